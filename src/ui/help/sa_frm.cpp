/*
 * Lists the related titles in a borderless popup over the help viewer and passes the picked one
 * back to it. load places the popup and fills the list from the shared SeeAlsoList; a clicked row
 * or Enter goes through chooseRow, while other clicks, Escape and loss of activation lead straight
 * to close. closing_ is shared by these paths and makes them stand aside once closeEvent has
 * begun.
 */
#include "ui/help/sa_frm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "model/program_state.h"
#include "ui/help/help_frm.h"
#include "ui/widgets/display_colours.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/ui_units.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {
namespace {

// Sizes in twips: of the height of 1770, the box on top takes 270 and the list the other 1500.
constexpr double kWidth = 3345, kHeight = 1770;
constexpr double kBoxHeight = 270;
constexpr double kInset = 100;  // from the viewer's text area

}  // namespace

SaFrm::SaFrm(AppContext& context) : context_(context) {
    setObjectName(kName);
    setWindowTitle("See Also");
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(Tw(kWidth), Tw(kHeight));
    FillBackground(this, Qt::white);

    box_ = MakeTextBox(this, "SaText", "See Also...", TwRect(0, 0, kWidth, kBoxHeight),
                       Font("MS Sans Serif", 8.25, false), Qt::AlignLeft | Qt::AlignVCenter);
    box_->setReadOnly(true);
    box_->setAccessibleName("See Also");
    box_->installEventFilter(this);

    saList_ = new QListWidget(this);
    saList_->setObjectName("saList");
    saList_->setAccessibleName("Related help topics");
    saList_->setGeometry(TwRect(0, kBoxHeight, kWidth, kHeight - kBoxHeight));
    saList_->setFrameShape(QFrame::NoFrame);
    saList_->setFont(Font("MS Sans Serif", 9.75, true));
    SetBackColour(saList_, Qt::white);
    SetTextColour(saList_, FromColourValue(0x008000));
    saList_->viewport()->setCursor(Qt::PointingHandCursor);
    // Mouse presses reach the list's viewport and key presses the list itself, so eventFilter has
    // to watch both.
    saList_->viewport()->installEventFilter(this);
    saList_->installEventFilter(this);
    connect(saList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { chooseRow(saList_->row(item)); });

    // A thin line round the popup, drawn over the edges of the box and the list, which would
    // otherwise melt into the white help text behind it.
    auto* border = new QFrame(this);
    border->setObjectName("SaBorder");
    border->setGeometry(rect());
    border->setFrameStyle(QFrame::Box | QFrame::Plain);
    border->setLineWidth(1);
    // The frame covers the whole popup, so without this it would take the clicks meant for the box
    // and the list.
    border->setAttribute(Qt::WA_TransparentForMouseEvents);
    border->raise();
}

// Placed just inside the viewer's text area, by the white cover that lies over it.
void SaFrm::load() {
    // A top-level window is moved in screen coordinates, hence mapToGlobal. Without a viewer the
    // popup is not moved.
    if (auto* viewer = context_.forms.find<HelpFrm>())
        move(viewer->shutter()->mapToGlobal(QPoint(Tw(kInset), Tw(kInset))));
    fillList();
}

void SaFrm::fillList() {
    saList_->clear();
    saList_->addItem(QString());
    for (const std::string& title : context_.state.Help.SeeAlsoList) saList_->addItem(Q(title));
}

// The title is read before close, which hands this form over to be destroyed. A blank row, or a
// row outside the list such as the -1 of no current row, gives an empty title: the popup closes
// and the viewer is not called.
void SaFrm::chooseRow(int row) {
    const QString title =
        row >= 0 && row < saList_->count() ? saList_->item(row)->text() : QString();
    close();
    if (title.isEmpty()) return;
    if (auto* viewer = context_.forms.find<HelpFrm>()) viewer->showSeeAlsoChoice(title);
}

void SaFrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The focus must start in the list, because the box closes the popup when it receives the
    // focus.
    saList_->setFocus();
}

bool SaFrm::event(QEvent* e) {
    // Closing the popup deactivates it too; the flag keeps that from starting a second close.
    if (!closing_) {
        if (e->type() == QEvent::WindowActivate) KeepOnTop(this);
        if (e->type() == QEvent::WindowDeactivate) close();
    }
    return QWidget::event(e);
}

// A click on the popup's background closes it.
void SaFrm::mousePressEvent(QMouseEvent* event) {
    event->accept();
    close();
}

bool SaFrm::eventFilter(QObject* watched, QEvent* e) {
    if (closing_) return QWidget::eventFilter(watched, e);
    if (watched == box_ &&
        (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress)) {
        close();
        return true;
    }
    // Below the last row the list is background too.
    if (watched == saList_->viewport() && e->type() == QEvent::MouseButtonPress &&
        !saList_->itemAt(static_cast<QMouseEvent*>(e)->position().toPoint())) {
        close();
        return true;
    }
    if (watched == saList_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseRow(saList_->currentRow());
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void SaFrm::closeEvent(QCloseEvent* event) {
    if (closing_) return;
    closing_ = true;
    event->accept();
    context_.forms.destroy(kName);
}

TEMPOLAN_REGISTER_WINDOW(SaFrm, 0)

}  // namespace tempolan
