/*
 * Builds labels, panels and tip areas owned by the parent passed in, and turns a caption's & mark
 * into an underlined letter.
 */
#include "core/form_widgets.h"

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

QWidget* MakeTipArea(QWidget* parent, const char* name, QRect rect) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setGeometry(rect);
    // Goes beneath the siblings that already exist, so a control lying over the area still gets
    // the mouse.
    w->lower();
    return w;
}

// Only the first & marks a letter: "E&xit" has it at index 1 and gives "E", an underlined "x",
// then "it". The pieces are escaped because rich text would read signs in them as markup. With no
// &, or the first at the very end, the label is plain text.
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
