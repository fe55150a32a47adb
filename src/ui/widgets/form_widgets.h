// Small helpers that lay out a window's controls the same way everywhere: fonts asked for by
// name, labels with "&" captions, text boxes, buttons, sunken or raised panels, window
// backgrounds, and transparent areas that only catch the mouse for a status tip.
#pragma once

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

namespace tempolan {

QFont Font(const char* family, double points, bool bold);
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, QRect rect,
                  const QFont& font, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
QFrame* MakePanel(QWidget* parent, const char* name, QRect rect, QFrame::Shadow shadow);
// A text box the program rewrites while the user types in it (the tempo and the delay, the
// time signature, the accessory windows' values). While the user types, a rewrite keeps the
// cursor where the typing left it relative to the decimal point: before as many characters of
// the whole-number part as before (or, in the fraction, after as many of its characters), so
// that typing "125" over "120.00" reads 1.00, 12.00, 125.00. A rewrite by the program alone
// puts the cursor at the start, so that a number longer than the box shows its leading digits.
class NumberBox : public QLineEdit {
  public:
    explicit NumberBox(const QString& initial, QWidget* parent = nullptr);

    // Where the cursor goes when the text the user's edit left (with the cursor at `cursor`)
    // is rewritten to `rewritten`.
    static int CursorAfterRewrite(const QString& typed, int cursor, const QString& rewritten);

    // A box whose text the program always writes with two decimals (the tempo, the song
    // length): while it shows such a number, keys edit it as a box with a fixed point
    // (TwoDecimalKey, logic/timing/two_decimal_entry.h).
    void setTwoDecimals(bool on) { twoDecimals_ = on; }

    // The program's own write: as QLineEdit::setText, but the same text again leaves the box
    // as it is, its cursor and view included (QLineEdit would move the cursor to the end, and
    // a number longer than the box would show its tail). The windows write their number boxes
    // through this.
    void setText(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;  // the middle button pastes

  private:
    template <class Edit>
    void userEdit(Edit&& edit);

    bool twoDecimals_ = false;
    bool typing_ = false;  // inside an event of the user's that may edit the text
    bool edited_ = false;  // ... which did edit it, leaving typed_ with the cursor at typedAt_
    QString typed_;
    int typedAt_ = 0;
};

// A frameless text box.
NumberBox* MakeTextBox(QWidget* parent, const char* name, const QString& text, QRect rect,
                       const QFont& font, Qt::Alignment align);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect rect,
                        const QString& tip = {});
// Fills a window's or a panel's background (children keep their own colours).
void FillBackground(QWidget* widget, const QBrush& brush);
// A transparent area that only catches the mouse for a status tip; it lies under the
// controls it surrounds.
QWidget* MakeTipArea(QWidget* parent, const char* name, QRect rect);

// Sets a label's caption: "&" underlines the next character and is not shown. The caption
// as written is kept in the label's "caption" property.
void SetCaption(QLabel* label, const QString& caption);
// What a control shows the user: a box's or a list's text, a label's caption as written.
QString ShownText(const QWidget* control);

}  // namespace tempolan
