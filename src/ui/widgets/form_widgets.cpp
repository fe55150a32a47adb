#include "ui/widgets/form_widgets.h"

namespace tempolan {

QFont Font(const char* family, double points, bool bold) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, QRect rect,
                  const QFont& font, Qt::Alignment align) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(rect);
    l->setFont(font);
    l->setAlignment(align);
    SetCaption(l, caption);
    return l;
}

QFrame* MakePanel(QWidget* parent, const char* name, QRect rect, QFrame::Shadow shadow) {
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setGeometry(rect);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(shadow);
    return p;
}

QLineEdit* MakeTextBox(QWidget* parent, const char* name, const QString& text, QRect rect,
                       const QFont& font, Qt::Alignment align) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setGeometry(rect);
    box->setFont(font);
    box->setAlignment(align);
    box->setFrame(false);
    return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect rect,
                        const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(rect);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}

void FillBackground(QWidget* widget, const QBrush& brush) {
    QPalette pal = widget->palette();
    pal.setBrush(QPalette::Window, brush);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

QWidget* MakeTipArea(QWidget* parent, const char* name, QRect rect) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setGeometry(rect);
    w->lower();
    return w;
}

void SetCaption(QLabel* label, const QString& caption) {
    label->setProperty("caption", caption);
    int amp = caption.indexOf('&');
    if (amp < 0 || amp + 1 >= caption.size()) {
        label->setTextFormat(Qt::PlainText);
        label->setText(QString(caption).remove('&'));
        return;
    }
    label->setTextFormat(Qt::RichText);
    label->setText(caption.left(amp).toHtmlEscaped() + "<u>" +
                   caption.mid(amp + 1, 1).toHtmlEscaped() + "</u>" +
                   caption.mid(amp + 2).toHtmlEscaped());
}

}  // namespace tempolan
