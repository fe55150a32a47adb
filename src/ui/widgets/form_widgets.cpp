/*
 * Builds the fixed-layout controls of the windows and keeps the cursor steady in text boxes that
 * the program rewrites during typing. Input events that can change a NumberBox's text run inside
 * userEdit, which raises a flag. While it is up, the textChanged handler connected in the
 * constructor records the first change, and once the edit and its rewrites are over userEdit
 * places the cursor from that record. The Make functions return controls named for lookup, and
 * SetCaption and ShownText share the "caption" property, one writing it and the other reading it
 * back.
 */
#include "ui/widgets/form_widgets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>

#include "logic/timing/two_decimal_entry.h"

namespace tempolan {

NumberBox::NumberBox(const QString& initial, QWidget* parent) : QLineEdit(initial, parent) {
    // Connected before any window's change handler, so this sees the user's edit before the
    // handler rewrites it, and each rewrite before the handler's nested run.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!typing_) {
            setCursorPosition(0);
        } else if (!edited_) {
            // Only the first change of an edit is recorded; later ones are rewrites and would
            // replace what the user typed.
            edited_ = true;
            typed_ = text();
            typedAt_ = cursorPosition();
        }
    });
}

// QLineEdit::setText is not virtual, so a call through a QLineEdit pointer bypasses this
// comparison.
void NumberBox::setText(const QString& text) {
    if (text != this->text()) QLineEdit::setText(text);
}

// Without a point the whole text counts as whole-number part. Typed "12.5" with the cursor at 4,
// rewritten to "12.50", gives 2 + (4 - 2) = 4, before the added zero. Typed "0125" at 4, rewritten
// to "125.00", is held at the point, 3.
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
    // A nested call leaves the flags and the cursor to the outer one, which is still running.
    if (typing_) {
        edit();
        return;
    }
    typing_ = true;
    edited_ = false;
    // The change handlers run inside edit() and may delete this box, after which no member may be
    // touched here.
    QPointer<NumberBox> self(this);
    edit();
    if (!self) return;
    typing_ = false;
    // Without a text change the cursor stays where the event put it, as after an arrow key or a
    // click.
    if (edited_) setCursorPosition(CursorAfterRewrite(typed_, typedAt_, text()));
}

void NumberBox::keyPressEvent(QKeyEvent* event) {
    // Keypad and shifted keys count as plain ones; combinations with Ctrl or Alt go to QLineEdit.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (twoDecimals_ && !isReadOnly() && mods == Qt::NoModifier) {
        const int selected = static_cast<int>(selectedText().size());
        const QString typed = event->text();
        const EntryKey key = event->key() == Qt::Key_Backspace ? EntryKey::Backspace
                             : event->key() == Qt::Key_Delete  ? EntryKey::Delete
                                                               : EntryKey::Typed;
        // selectionStart() is -1 without a selection, so 0 is passed instead. A key whose text is
        // not one ASCII character is passed as '\0'.
        const auto found = TwoDecimalKey(
            text().toStdString(), cursorPosition(), selected ? selectionStart() : 0, selected, key,
            typed.size() == 1 && typed[0].unicode() < 128 ? typed[0].toLatin1() : '\0');
        if (found) {
            const QString editedText = QString::fromStdString(found->text);
            event->accept();
            userEdit([&] {
                if (editedText != text()) {
                    // One edit, as typing it would be: its change handler runs once, and
                    // Undo takes it back.
                    setSelection(0, static_cast<int>(text().size()));
                    insert(editedText);
                }
            });
            // userEdit has already placed the cursor for the rewritten text, and the positions in
            // found belong to the text before it.
            if (editedText != text()) return;  // the change handler rewrote it
            // Comes after userEdit, which would otherwise move the cursor again: insert leaves it
            // at the end of the text.
            if (found->selectionLength > 0)
                setSelection(found->selectionStart, found->selectionLength);
            else
                setCursorPosition(found->cursor);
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
    // Without this a child widget does not paint its Window brush and its parent shows through.
    widget->setAutoFillBackground(true);
}

QWidget* MakeTipArea(QWidget* parent, const char* name, QRect rect) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setGeometry(rect);
    // Goes beneath the siblings that exist already; those created later are stacked above it
    // anyway.
    w->lower();
    return w;
}

void SetCaption(QLabel* label, const QString& caption) {
    label->setProperty("caption", caption);
    int amp = caption.indexOf('&');
    // No "&", or one with nothing after it to underline: "Save &" is shown as plain "Save ".
    if (amp < 0 || amp + 1 >= caption.size()) {
        label->setTextFormat(Qt::PlainText);
        label->setText(QString(caption).remove('&'));
        return;
    }
    label->setTextFormat(Qt::RichText);
    // Each piece is escaped separately so that "<" in a caption is not read as markup while the
    // underline tags still work: "&File" becomes "<u>F</u>ile".
    label->setText(caption.left(amp).toHtmlEscaped() + "<u>" +
                   caption.mid(amp + 1, 1).toHtmlEscaped() + "</u>" +
                   caption.mid(amp + 2).toHtmlEscaped());
}

QString ShownText(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    if (auto* list = qobject_cast<const QComboBox*>(control)) return list->currentText();
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        const QVariant caption = label->property("caption");
        // A rich-text label's text() would return the markup, so the stored caption is returned,
        // "&File" in that example.
        return label->textFormat() == Qt::RichText && caption.isValid() ? caption.toString()
                                                                        : label->text();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    return {};
}

}  // namespace tempolan
