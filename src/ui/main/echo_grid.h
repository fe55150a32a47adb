// Grid1: the echo grid under the calculator. It draws the bar and beat lines, the rows of the
// original sound, its echo and the fed-back echo with their seconds scale, and the three
// blocks, and carries the START and LENGTH scroll bars and the "Hide &Grid" button. Where the
// blocks go is decided by the main window (placeEchoBlocks); the grid only shows it.
// The original block can be dragged along the grid: the blocks hide while it is dragged, and a
// drop on the grid moves the start (DropStart); a click on the grid shows them again.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "logic/timing/echo_blocks.h"
#include "logic/timing/grid_layout.h"

namespace tempolan {

class EchoGrid : public QFrame {
    Q_OBJECT
  public:
    // The backdrop behind the lines (Shape1).
    QWidget* backdrop() const { return backdrop_; }
    explicit EchoGrid(QWidget* parent);

    void setLabels(const GridLabels& labels);
    void setSecondsLabels(const QString& one, const QString& two);
    void setLineColour(const QColor& colour);

    QScrollBar* startScroll() const { return startScroll_; }
    QScrollBar* noteScroll() const { return noteScroll_; }
    QPushButton* hideButton() const { return hideButton_; }

    void setOrigLeft(double twips);
    void setBlockWidths(double twips);
    void placeEchoBlocks(const EchoBlocks& blocks);
    void showBlocks(bool shown);
    bool dragging() const { return dragging_; }

  signals:
    // The drop asks for the START scroll bar's change processing to run, even when the value
    // stays the same.
    void startChangeRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    class Lines;
    void drop(double xTwips);
    QLabel* makeBlock(const char* name, const char* caption, const char* tip, double x, double y,
                      const QColor& fill);
    static void setBlock(QLabel* block, double left, double width);

    Lines* lines_;
    QLabel* label1_[13] = {};
    QLabel* graphDTlbl_;
    QLabel* graphDT2lbl_;
    QLabel* orig_;
    QLabel* echo_;
    QLabel* fbecho_;
    QScrollBar* startScroll_;
    QScrollBar* noteScroll_;
    QPushButton* hideButton_;
    bool dragging_ = false;
    QWidget* backdrop_ = nullptr;
};

}  // namespace tempolan
