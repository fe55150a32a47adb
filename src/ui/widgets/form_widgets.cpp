#include "ui/widgets/form_widgets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>

namespace tempolan {

NumberBox::NumberBox(const QString& initial, QWidget* parent) : QLineEdit(initial, parent) {
    // Connected before any window's change handler, so this sees the user's edit before the
    // handler rewrites it, and each rewrite before the handler's nested run.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!typing_) {
            setCursorPosition(0);
        } else if (!edited_) {
            edited_ = true;
            typed_ = text();
            typedAt_ = cursorPosition();
        }
    });
}

void NumberBox::setText(const QString& text) {
    if (text != this->text()) QLineEdit::setText(text);
}

int NumberBox::CursorAfterRewrite(const QString& typed, int cursor, const QString& rewritten) {
    auto point = [](const QString& s) {
        qsizetype p = s.indexOf('.');
        return static_cast<int>(p < 0 ? s.size() : p);
    };
    const int typedPoint = point(typed);
    const int rewrittenPoint = point(rewritten);
    if (cursor <= typedPoint) return std::min(cursor, rewrittenPoint);
    return std::min(rewrittenPoint + (cursor - typedPoint), static_cast<int>(rewritten.size()));
}

template <class Edit>
void NumberBox::userEdit(Edit&& edit) {
    if (typing_) {
        edit();
        return;
    }
    typing_ = true;
    edited_ = false;
    QPointer<NumberBox> self(this);
    edit();
    if (!self) return;
    typing_ = false;
    if (edited_) setCursorPosition(CursorAfterRewrite(typed_, typedAt_, text()));
}

std::optional<NumberBox::KeyEdit> NumberBox::TwoDecimalKey(const QString& text, int cursor,
                                                           int selectionStart, int selectionLength,
                                                           int key, const QString& typed) {
    static const QRegularExpression twoDecimals("^[0-9]*\\.[0-9]{2}$");
    if (!twoDecimals.match(text).hasMatch()) return std::nullopt;
    const int point = static_cast<int>(text.indexOf('.'));
    const int size = static_cast<int>(text.size());
    const auto at = [](QString t, int c) { return KeyEdit{std::move(t), c, c, 0}; };
    // Deleting [from, from + count) of the whole-number part deletes as usual, unless it would
    // leave no digit there but zeros (a value below 1): then the whole-number part is selected.
    const auto deleteInWhole = [&](int from, int count) -> std::optional<KeyEdit> {
        const QString whole = text.left(point).remove(from, count);
        if (std::any_of(whole.begin(), whole.end(), [](QChar c) { return c != '0'; }))
            return std::nullopt;
        return KeyEdit{text, point, 0, point};
    };
    const bool erase = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    if (selectionLength > 0) {
        if (erase && selectionStart + selectionLength <= point)
            return deleteInWhole(selectionStart, selectionLength);
        return std::nullopt;
    }
    if (typed == ".") return at(text, point + 1);
    if (typed.size() == 1 && typed[0].isDigit() && cursor > point) {
        if (cursor >= size) return at(text, cursor);  // no third decimal
        QString t = text;
        t[cursor] = typed[0];
        return at(t, cursor + 1);
    }
    if (key == Qt::Key_Backspace && cursor > 0) {
        if (cursor == point + 1) return at(text, point);
        if (cursor > point + 1) {
            QString t = text;
            t[cursor - 1] = '0';
            return at(t, cursor - 1);
        }
        return deleteInWhole(cursor - 1, 1);
    }
    if (key == Qt::Key_Delete && cursor < size) {
        if (cursor == point) return at(text, point + 1);
        if (cursor > point) {
            QString t = text;
            t[cursor] = '0';
            return at(t, cursor + 1);
        }
        return deleteInWhole(cursor, 1);
    }
    return std::nullopt;
}

void NumberBox::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (twoDecimals_ && !isReadOnly() && mods == Qt::NoModifier) {
        const int selected = static_cast<int>(selectedText().size());
        if (auto edit = TwoDecimalKey(text(), cursorPosition(), selected ? selectionStart() : 0,
                                      selected, event->key(), event->text())) {
            event->accept();
            userEdit([&] {
                if (edit->text != text()) {
                    // One edit, as typing it would be: its change handler runs once, and
                    // Undo takes it back.
                    setSelection(0, static_cast<int>(text().size()));
                    insert(edit->text);
                }
            });
            if (edit->text != text()) return;  // the change handler rewrote it
            if (edit->selectionLength > 0)
                setSelection(edit->selectionStart, edit->selectionLength);
            else
                setCursorPosition(edit->cursor);
            return;
        }
    }
    userEdit([&] { QLineEdit::keyPressEvent(event); });
}
void NumberBox::inputMethodEvent(QInputMethodEvent* event) {
    userEdit([&] { QLineEdit::inputMethodEvent(event); });
}
void NumberBox::contextMenuEvent(QContextMenuEvent* event) {
    userEdit([&] { QLineEdit::contextMenuEvent(event); });
}
void NumberBox::dropEvent(QDropEvent* event) {
    userEdit([&] { QLineEdit::dropEvent(event); });
}
void NumberBox::mouseReleaseEvent(QMouseEvent* event) {
    userEdit([&] { QLineEdit::mouseReleaseEvent(event); });
}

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

NumberBox* MakeTextBox(QWidget* parent, const char* name, const QString& text, QRect rect,
                       const QFont& font, Qt::Alignment align) {
    auto* box = new NumberBox(text, parent);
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

QString ShownText(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    if (auto* list = qobject_cast<const QComboBox*>(control)) return list->currentText();
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        const QVariant caption = label->property("caption");
        return label->textFormat() == Qt::RichText && caption.isValid() ? caption.toString()
                                                                        : label->text();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    return {};
}

}  // namespace tempolan
