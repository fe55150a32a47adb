/*
 * Draws the grid on which a note, its first echo and the first fed-back echo stand as three
 * blocks, and lets the user drag the note to a new start. Positions come in as twips through the
 * setters and are turned into pixels here. A press on orig_ reaches eventFilter, which hands the
 * mouse to the grid; the release then leads through mouseReleaseEvent to drop. drop moves no block
 * itself: it sets the start scroll bar, emits startChangeRequested and leaves the placing to the
 * setters.
 */
#include "ui/main/echo_grid.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/widgets/form_widgets.h"
#include "ui/widgets/ui_units.h"

namespace tempolan {

namespace {
constexpr double kGridWidth = 8745;
constexpr double kGridHeight = 1770;
constexpr double kBlockHeight = 240;
const QColor kDarkRed = FromColourValue(128);
const QColor kLightGrey = FromColourValue(kButtonFace);
}  // namespace

// The lines of the grid, drawn above the backdrop Shape1 and below labels and blocks.
class EchoGrid::Lines : public QWidget {
  public:
    explicit Lines(QWidget* parent) : QWidget(parent) {
        setObjectName("GridLines");
        // Without this the layer, which covers the whole grid, would swallow presses meant for
        // what lies below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    std::array<int, 33> widths{};
    QColor schemeColour = Qt::black;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        auto x = [](double twips) { return twips / kTwipsPerPixel; };
        // Row lines of the three blocks; the top one dotted.
        const double rows[] = {1125, 855, 585};
        for (int r = 0; r < 3; ++r) {
            QPen pen(kDarkRed, 1, r == 2 ? Qt::DotLine : Qt::SolidLine);
            p.setPen(pen);
            p.drawLine(QPointF(x(390), x(rows[r])), QPointF(x(8580), x(rows[r])));
        }
        for (int i = 0; i <= 32; ++i) {
            QColor colour = KindOfLine(i) == LineKind::Column       ? schemeColour
                            : KindOfLine(i) == LineKind::HalfColumn ? kDarkRed
                                                                    : kLightGrey;
            // A width of 0 still draws: QPen treats it as a line one pixel wide.
            p.setPen(QPen(colour, widths[static_cast<std::size_t>(i)], Qt::SolidLine, Qt::FlatCap));
            double lx = x(kLineX[static_cast<std::size_t>(i)]);
            p.drawLine(QPointF(lx, x(360)), QPointF(lx, x(i == 0 ? 1440 : 1365)));
        }
        p.setPen(QPen(schemeColour, 4, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x(465), x(1425)), QPointF(x(8595), x(1440)));
    }
};

EchoGrid::EchoGrid(QWidget* parent) : QFrame(parent) {
    setObjectName("Grid1");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    resize(Tw(kGridWidth), Tw(kGridHeight));

    backdrop_ = new QWidget(this);
    backdrop_->setObjectName("Shape1");
    backdrop_->setGeometry(TwRect(450, 450, 8145, 960));
    backdrop_->setAutoFillBackground(true);
    MakeTipArea(this, "Image4", TwRect(0, 0, kGridWidth, 75));
    MakeTipArea(this, "Image1", TwRect(420, 1470, 4260, 270));
    lines_ = new Lines(this);
    // Covering the whole grid makes coordinates inside the layer equal to the grid's own.
    lines_->setGeometry(rect());

    // The index does not run from left to right: entry 1 stands at 4710, between entries 5 (4200)
    // and 6 (5220). setLabels fills the captions by the same index.
    static constexpr double kLabelX[13] = {210,  4710, 1230, 2220, 3210, 4200, 5220,
                                           6210, 7200, 8190, 5700, 6720, 7710};
    const QFont small = Font("Arial", 8.25, false);
    for (int i = 0; i < 13; ++i)
        label1_[i] = MakeLabel(this, QString("Label1(%1)").arg(i), "",
                               TwRect(kLabelX[i], 90, 495, 300), small, Qt::AlignCenter);
    const QFont tiny = Font("Arial", 6.75, false);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    MakeLabel(this, "Label8", "S", TwRect(90, 405, 200, 240), tiny);
    // The seconds labels stand at the panel's edge; narrow type keeps their longest reading
    // ("120.00" at 1 bpm) inside the panel's border.
    const QFont seconds = Font("Arial Narrow", 6.75, false);
    MakeLabel(this, "zerolabel(0)", "0.00", TwRect(0, 1170, 420, 240), seconds, right);
    graphDTlbl_ = MakeLabel(this, "graphDTlbl", "0.50", TwRect(0, 900, 420, 240), seconds, right);
    graphDT2lbl_ = MakeLabel(this, "GraphDT2lbl", "1.00", TwRect(0, 630, 420, 240), seconds, right);
    MakeLabel(this, "zerolabel(1)", "START", TwRect(450, 1530, 500, 210), tiny);
    MakeLabel(this, "zerolabel(2)", "LENGTH", TwRect(2430, 1530, 640, 210), tiny);

    orig_ =
        makeBlock("Orig", "ORIG.", "original note - drag'n'drop ", 450, 1125, QColor(30, 60, 150));
    echo_ = makeBlock("echo", "ECHO", "first echo", 1440, 855, QColor(70, 110, 190));
    fbecho_ = makeBlock("fbecho", "FB", "first fed-back echo ", 2430, 585, QColor(130, 160, 220));
    orig_->installEventFilter(this);
    orig_->setCursor(Qt::OpenHandCursor);

    // Each with a short name for a screen reader; the status tip is its description.
    auto scroll = [this](const char* name, const char* spoken, double x, int min, int initial) {
        auto* s = new QScrollBar(Qt::Horizontal, this);
        s->setObjectName(name);
        s->setAccessibleName(spoken);
        s->setGeometry(TwRect(x, 1530, 1425, 195));
        // The upper end is chosen by comparing min with kStartMin, so this works as long as
        // kStartMin and kLengthMin differ. The range is set before the value, which would
        // otherwise be clamped to the default range.
        s->setRange(min, min == kStartMin ? kStartMax : kLengthMax);
        s->setSingleStep(20);
        s->setPageStep(100);
        s->setValue(initial);
        s->setFocusPolicy(Qt::StrongFocus);
        return s;
    };
    startScroll_ = scroll("StartScroll", "Sound position on the grid", 960, kStartMin, kStartMin);
    noteScroll_ = scroll("NoteScroll(1)", "Sound length on the grid", 3090, kLengthMin, kLengthMin);

    hideButton_ = new QPushButton("Hide &Grid", this);
    hideButton_->setObjectName("SSCommand1");
    hideButton_->setGeometry(TwRect(7965, 1500, 630, 195));
    hideButton_->setFont(tiny);
    hideButton_->setFlat(false);
}

QLabel* EchoGrid::makeBlock(const char* name, const char* caption, const char* tip, double x,
                            double y, const QColor& fill) {
    auto* b = new QLabel(caption, this);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAlignment(Qt::AlignCenter);
    b->setFont(Font("Arial", 6.75, true));
    b->setFrameShape(QFrame::Box);
    QPalette pal = b->palette();
    pal.setColor(QPalette::Window, fill);
    pal.setColor(QPalette::WindowText, Qt::white);
    b->setPalette(pal);
    b->setAutoFillBackground(true);
    setBlock(b, x, 580);
    // setBlock keeps the y the label already has, so the row is set here once, and later calls
    // move the block sideways.
    b->move(Tw(x), Tw(y));
    return b;
}

// The exact twips are kept as properties because the geometry is in whole pixels; setOrigLeft and
// setBlockWidths read back the value they do not change, and no rounding error builds up. A width
// that comes to 0 pixels is raised to 1, so the block does not vanish.
void EchoGrid::setBlock(QLabel* block, double left, double width) {
    block->setProperty("leftTwips", left);
    block->setProperty("widthTwips", width);
    block->setGeometry(Tw(left), block->y(), std::max(1, Tw(width)), Tw(kBlockHeight));
}

void EchoGrid::setLabels(const GridLabels& labels) {
    for (int i = 0; i < 13; ++i) {
        SetCaption(label1_[i], QString::fromStdString(labels.caption[static_cast<std::size_t>(i)]));
        label1_[i]->setVisible(labels.visible[static_cast<std::size_t>(i)]);
    }
    lines_->widths = labels.lineWidth;
    // The widths are plain data of the layer, so it must be told to repaint.
    lines_->update();
}

void EchoGrid::setSecondsLabels(const QString& one, const QString& two) {
    SetCaption(graphDTlbl_, one);
    SetCaption(graphDT2lbl_, two);
}

void EchoGrid::setLineColour(const QColor& colour) {
    lines_->schemeColour = colour;
    lines_->update();
}

void EchoGrid::setOrigLeft(double twips) {
    setBlock(orig_, twips, orig_->property("widthTwips").toDouble());
}

void EchoGrid::setBlockWidths(double twips) {
    for (QLabel* b : {orig_, echo_, fbecho_})
        setBlock(b, b->property("leftTwips").toDouble(), twips);
}

void EchoGrid::placeEchoBlocks(const EchoBlocks& blocks) {
    setBlock(echo_, blocks.echo.left, blocks.echo.width);
    setBlock(fbecho_, blocks.fbecho.left, blocks.fbecho.width);
}

void EchoGrid::showBlocks(bool shown) {
    for (QLabel* b : {orig_, echo_, fbecho_}) b->setVisible(shown);
}

bool EchoGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == orig_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The drag begins: the blocks hide and the grid follows the mouse until the drop.
        dragging_ = true;
        showBlocks(false);
        // The press belonged to the label, which is now hidden; the grab makes the grid receive
        // the release, wherever the mouse is by then.
        grabMouse(Qt::ClosedHandCursor);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void EchoGrid::mousePressEvent(QMouseEvent* event) {
    // Pressing another button during a drag must not bring the blocks back before the drop.
    if (!dragging_) showBlocks(true);
    QFrame::mousePressEvent(event);
}

void EchoGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) return QFrame::mouseReleaseEvent(event);
    dragging_ = false;
    releaseMouse();
    // Dropped outside the grid, the blocks stay hidden until the next click on the grid.
    if (rect().contains(event->position().toPoint())) drop(ToTwips(1) * event->position().x());
}

void EchoGrid::drop(double xTwips) {
    // A drop at exactly 7424 is covered by no rule and keeps the start where it was.
    if (std::optional<int> start = DropStart(xTwips)) startScroll_->setValue(*start);
    // Sent even when the start did not change. The blocks are shown afterwards, so that slots
    // called directly can place them while they are hidden.
    emit startChangeRequested();
    showBlocks(true);
}

}  // namespace tempolan
