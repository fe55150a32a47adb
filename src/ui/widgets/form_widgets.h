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
// A frameless text box.
QLineEdit* MakeTextBox(QWidget* parent, const char* name, const QString& text, QRect rect,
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

}  // namespace tempolan
