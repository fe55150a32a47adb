#include "ui/main/main_frm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "core/artwork.h"
#include "core/program.h"
#include "core/ui_units.h"
#include "core/window_helpers.h"

namespace tempolan {

namespace {
constexpr std::int32_t kGrey = 12632256;
constexpr double kWidth = 8745;
constexpr double kClientHeight = 4065;  // the client area under the menu bar, grid shown
const char* const kCreditLine = " Tempolan Pro 6.0  -  tempo, delay and timing for musicians.";
}  // namespace

MainFrm::MainFrm() {
    setObjectName(kName);
    setWindowTitle("Tempolan Pro 6.0");
    setWindowIcon(ProgramIcon());
    // Fixed frame with a minimise button and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    central_ = new QWidget(this);
    central_->setObjectName("MainArea");
    setCentralWidget(central_);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, FromColourValue(kGrey));
    setPalette(pal);
    setAutoFillBackground(true);

    statusPanel_ = new QWidget(central_);
    statusPanel_->setObjectName("StatusPanel");
    statusPanel_->setGeometry(TwRect(0, 3765, kWidth, 300));
    statusMsgPanel_ = new QLabel(kCreditLine, statusPanel_);
    statusMsgPanel_->setObjectName("StatusMsgPanel");
    statusMsgPanel_->setGeometry(TwRect(0, 0, 7665, 300));
    statusMsgPanel_->setFrameShape(QFrame::Panel);
    statusMsgPanel_->setFrameShadow(QFrame::Sunken);

    exitBtn_ = new QPushButton("E&XIT", statusPanel_);
    exitBtn_->setObjectName("ExitBtn");
    exitBtn_->setToolTip("quit Tempolan Pro");
    exitBtn_->setGeometry(TwRect(7680, 0, 1050, 300));
    connect(exitBtn_, &QPushButton::clicked, this, &MainFrm::ExitBtn_Click);

    regT_ = new HiTime(1000, this);
    regT_->setObjectName("RegT");
    hiTime1_ = new HiTime(1000, this);
    hiTime1_->setObjectName("HiTime1");
    connect(hiTime1_, &HiTime::timer, this, &MainFrm::HiTime1_Timer);
    // The status-clearing timer runs from the moment the window is created.
    hiTime1_->setEnabled(true);
}

void MainFrm::load() {
    BusyCursor busy;
    central_->setFixedSize(Tw(kWidth), Tw(kClientHeight));
    setFixedSize(sizeHint());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        double left = ToTwips(screen->size().width()) / 2 - ToTwips(width()) / 2 + 50;
        move(Tw(left), Tw(50));
    }
    ApplyColours(this);
    if (App().Prefs.GridLineScheme == 0)
        LineColSetBlack();
    else
        LineColSetRed();
    setStatusLineVisible(App().Prefs.TipsOn != 0);
}

ColourTargets MainFrm::colourTargets() const {
    ColourTargets t;
    t.back = {"TempoTxt", "TSTtxt",        "TSBtxt",     "Picture1",  "Picture2",
              "Picture3", "QuantFracCombo", "ComboQType", "DelTimeTxt", "Shape1"};
    t.text = {"TempoTxt", "TSTtxt", "TSBtxt",         "Picture1",   "Picture2",
              "Picture3", "Label6", "QuantFracCombo", "ComboQType", "DelTimeTxt"};
    for (int i = 0; i <= 12; ++i) t.label << QString("Label1(%1)").arg(i);
    for (int i = 0; i <= 3; ++i) t.label << QString("Label2(%1)").arg(i);
    t.label << "Label4" << "Label5(1)" << "Label5(2)" << "zerolabel(0)" << "zerolabel(1)"
            << "zerolabel(2)" << "Label8" << "graphDTlbl" << "GraphDT2lbl" << "StatusMsgPanel"
            << "MetCheck" << "Label3" << "SSCommand1";
    return t;
}

void MainFrm::HiTime1_Timer() {
    int ticks = ++App().StartupTicks;
    if (ticks == 10) setStatusText("");
    if (ticks == 11) hiTime1_->setEnabled(false);
}

void MainFrm::ExitBtn_Click() { ConfirmExit(false); }

QString MainFrm::statusText() const { return statusMsgPanel_->text(); }
void MainFrm::setStatusText(const QString& text) { statusMsgPanel_->setText(text); }
void MainFrm::setStatusLineVisible(bool visible) { statusMsgPanel_->setVisible(visible); }

void MainFrm::LineColSetBlack() { App().Prefs.GridLineScheme = 0; }
void MainFrm::LineColSetRed() { App().Prefs.GridLineScheme = kDarkRedLines; }

void MainFrm::closeEvent(QCloseEvent* event) {
    if (App().Ended) {
        event->accept();
        return;
    }
    event->ignore();
    ConfirmExit(true);
}

}  // namespace tempolan
