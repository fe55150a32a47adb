/*
 * Builds the main window and turns the text of its number boxes into one shared timing state. Spin
 * buttons, nudge arrows, resets and requests from other windows write text into a box; the box's
 * change signal then stores the value, works out its counterpart and writes that into the other
 * box. The DelayEditing flag says whether the delay drives the tempo or follows it, and code that
 * changes it does so before writing text. The constructor makes widgets and connections; load()
 * must follow to fill in the starting values. The metronome reports back by signals, which keep
 * pictures and menu marks in step.
 */
#include "ui/main/main_frm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

#include "logic/timing/beat_count.h"
#include "logic/timing/numbers.h"
#include "model/metronome.h"
#include "model/program_state.h"
#include "model/timing_model.h"
#include "ui/chord_cue/cq1_frm.h"
#include "ui/guitar/tune_frm.h"
#include "ui/help/help_frm.h"
#include "ui/main/echo_grid.h"
#include "ui/message_box/cmbox.h"
#include "ui/midi_setup/set_midi_frm.h"
#include "ui/prefs/colour_frm.h"
#include "ui/print/print_dialg_frm.h"
#include "ui/sample_calc/samp_calc_frm.h"
#include "ui/song_length/bars_pm_frm.h"
#include "ui/song_length/sng_length_frm.h"
#include "ui/stopwatch/x_frm.h"
#include "ui/tap_tempo/tap_temp_frm.h"
#include "ui/widgets/accessibility.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/menu_keys.h"
#include "ui/widgets/spin_button.h"
#include "ui/widgets/status_tips.h"
#include "ui/widgets/ui_units.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {

namespace {

// These sizes are in twips, which Tw and TwRect turn into screen units. kGridTop is at once the
// height of the upper panel, the top of the grid and the place of the status line while the grid
// is hidden. The grid therefore has 3780 - 2025 = 1755 twips between the panel and the status
// line.
constexpr double kWidth = 8745;
constexpr double kGridTop = 2025;
constexpr double kStatusHeight = 300;
constexpr double kStatusTopGridShown = 3780;

const char* const kCreditLine = " Tempolan Pro 6.0  -  tempo, delay and timing for musicians.";
const char* const kNoMidiOutputTip = " No MIDI output: the beep stands in for the MIDI click.";
const char* const kNoSoundDeviceTip = " No sound device: the beep stands in for the audio click.";
const char* const kCalculatorTip =
    " You can use [Ctrl] + [C] to copy and [Ctrl] + [V] to paste numbers between Tempolan Pro "
    "and Calculator or other programs.";

// Status tips: the control, the event that shows the tip, and the tip.
constexpr QEvent::Type kMove = QEvent::MouseMove;
constexpr QEvent::Type kFocus = QEvent::FocusIn;
constexpr QEvent::Type kDown = QEvent::MouseButtonPress;
// The first entry is the control's object name, so a control renamed in the build methods must be
// renamed here as well. One control can have several rows for different events: TempoUp has one
// text for the pointer moving over it and another for a press.
const TipRow kTips[] = {
    {"TempoTxt", kMove, " Tempo display shows 1/4 beats per minute."},
    {"Image8", kMove,
     " Up/down buttons adjust tempo in 1 bpm steps. Use nudge bar or keyboard to make very fine or "
     "very large adjustments."},
    {"TSTtxt", kMove, "Time signature display"},
    {"Image2", kMove, " You can set the time signature using the up/down buttons."},
    {"Image3", kMove,
     " Select quantize. Beat fractions and multiples are relative to the time signature note value "
     "e.g. 1/4 of a 4/4 beat is 1/16 beat."},
    {"ComboQType", kFocus, " Choose extended quantization options."},
    {"NudgeBay", kMove, " Nudge bar allows rapid fine adjustments to tempo and delay."},
    {"TempoUp", kMove, " Increments tempo by 1/10 bpm."},
    {"TempoUp", kDown, " Tip: You can use the cursor keys to select these buttons."},
    {"TempoDn", kMove, " Decrements tempo by 1/10 bpm."},
    {"TempoDn", kDown, " Tip: The space-bar let's you step through the numbers too."},
    {"DelayUp", kMove, " Increments delay time by 1/100 second."},
    {"DelayUp", kDown, " Tip: You can use the [Enter] key to make bigger adjustments."},
    {"DelayDn", kMove, " Decrements delay time by 1/100 second."},
    {"DelayDn", kDown, " Tip: There are other ways to change the settings."},
    {"DelTimeTxt", kMove,
     " Delay time display shows delay in milliseconds. Click to alter via keyboard, or use the "
     "nudge bar."},
    {"SSPanel3", kMove,
     " You can use [Ctrl]+[K] to switch the metronome on or off. [Ctrl]+[O] toggles audio output / "
     "internal click."},
    {"SSPanel8", kMove,
     " Use the button to switch the metronome on or off. With basic time signature, the light "
     "flashes once per bar."},
    {"Label3", kMove,
     " The metronome provides a convenient audible check on the tempo and quantize settings."},
    {"MetCheck", kMove,
     " Check the QTZ box to add sub quantize settings to the click, otherwise it uses the basic "
     "time signature."},
    {"Grid1", kMove,
     " The grid's horizontal axis shows musical time bars, beats and sub-beats. The vertical axis "
     "shows real time in seconds."},
    {"Orig", kMove,
     " This block illustrates the original sound. You can click and drag this to another position "
     "along the grid."},
    {"echo", kMove, " This block illustrates the echo which occurs at the delay time shown."},
    {"fbecho", kMove,
     " This block illustrates the first repeat echo of the first echo if it is fed back through "
     "the same delay."},
    {"Image1", kMove,
     " These scroll bars allow adjustment of the size and position of sounds on the grid."},
    {"StartScroll", kFocus, " Use this scrollbar to move sounds back and forth along the grid."},
    {"NoteScroll(1)", kFocus,
     " Use this scrollbar to adjust the length of the sound as it appears on the grid."},
    {"SSCommand1", kMove,
     " If you are not using the grid, you can hide it by clicking the Hide &Grid button. You can "
     "press [Ctrl]+[G] to get it back."},
    {"SSCommand1", kFocus,
     " You can use 'menu shortcuts' [Tab] or [Shift]+[Tab] to select individual controls from the "
     "keyboard."},
    {"Image4", kDown, ""},
    {"SSPanel1", kMove, ""},
    {"Image6", kMove, kCreditLine},
    {"StatusMsgPanel", kMove,
     " This area displays help tips. Position the mouse pointer over items on the screen to find "
     "out more about them."},
    {"ExitBtn", kMove, " The E&XIT button allows you to close the program down."},
};

QToolButton* MakeArrow(QWidget* parent, const char* name, Qt::ArrowType arrow, QRect rect,
                       const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(arrow);
    b->setGeometry(rect);
    b->setToolTip(tip);
    // By default a tool button takes the focus by Tab but not by a click. Strong focus adds the
    // click, so after one click the space bar can go on stepping the value.
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

}  // namespace

// The order of the steps matters: grid_ must be filled before buildGrid hands it to the grid as
// labels, the build methods need area_ as their parent, and the tips and signal connections come
// after the controls they refer to. timing_ refers to the state held by context.timing, so a value
// set through either is seen through both.
MainFrm::MainFrm(AppContext& context)
    : context_(context), timing_(context.timing.state), metronome_(context.metronome) {
    setObjectName(kName);
    setWindowTitle("Tempolan Pro 6.0");
    setWindowIcon(ProgramIcon());
    // Fixed frame with a minimise button and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    FillBackground(this, FromColourValue(kButtonFace));

    area_ = new QWidget(this);
    area_->setObjectName("MainArea");
    setCentralWidget(area_);
    grid_ = InitialGrid();
    buildUpperPanel(area_);
    buildGrid(area_);
    buildStatusLine(area_);
    buildMenus();
    buildTempoSourceMenu();
    GiveMenuKeysPriority(this);

    new StatusTips(this, kTips, context_.control);

    // The window is the context object of this connection, so the connection ends with the window
    // and the lambda cannot run on a destroyed one, although the metronome lives longer.
    connect(&metronome_, &Metronome::ledColour, this,
            [this](std::int32_t colour) { SetBackColour(ledPanel_, FromColourValue(colour)); });
    connect(&metronome_, &Metronome::runningChanged, this, &MainFrm::showMetronomeRunning);
    // Another window's or a source's tempo goes into the boxes, where its processing runs.
    connect(&context_.timing, &TimingModel::tempoRequested, this, &MainFrm::enterTempo);
    connect(&context_.timing, &TimingModel::timeSignatureRequested, this,
            [this](int top, int bottom) {
                // The requested tempo drives, not a delay the user typed last.
                timing_.DelayEditing = false;
                // A value of zero or less leaves its box as it is: a request for 3 and 0 changes
                // the beats per bar and keeps the beat value.
                if (top > 0) tstTxt_->setText(QString::number(top));
                if (bottom > 0) tsbTxt_->setText(QString::number(bottom));
            });
    // The metronome outlives the window; without it, a start keeps the period it has.
    metronome_.setPeriodSource([this, self = QPointer<MainFrm>(this), metronome = &metronome_] {
        // The QPointer turns null when the window is destroyed. timing_ and metCheck_ are reached
        // through the captured this, so they may be read only on the branch where self is still
        // set; the other branch uses the separately captured metronome pointer.
        return self ? MetronomePeriod(timing_, metCheck_->isChecked())
                    : metronome->regT()->interval();
    });
    connect(&metronome_, &Metronome::beepStandsIn, this, [this](bool midi) {
        context_.control.showTip(midi ? kNoMidiOutputTip : kNoSoundDeviceTip);
    });
    hiTime1_ = new HiTime(1000, this);
    hiTime1_->setObjectName("HiTime1");
    connect(hiTime1_, &HiTime::timer, this, &MainFrm::onStatusTimerTick);
    // The status-clearing timer runs from the moment the window is created.
    hiTime1_->setEnabled(true);
}

// Children of one parent stack in the order they are created, and the layout relies on it: a tip
// area is made before the controls that stand on it, so it gets the pointer in the margin around
// them while the controls still get their clicks.
void MainFrm::buildUpperPanel(QWidget* area) {
    const QFont caption = Font("Arial", 6.75, true);
    auto* panel = MakePanel(area, "SSPanel1", TwRect(0, 0, kWidth, kGridTop), QFrame::Raised);
    MakeTipArea(panel, "Image6", TwRect(0, 0, kWidth, 60));

    // Tempo.
    MakeLabel(panel, "Label2(0)", "TEMPO", TwRect(120, 90, 1200, 210), caption);
    auto* pic1 = MakePanel(panel, "Picture1", TwRect(120, 300, 2400, 660), QFrame::Sunken);
    pic1->setToolTip("bpm");
    auto* tempoBox = MakeTextBox(pic1, "TempoTxt", "120.00", TwRect(60, 90, 2280, 480),
                                 Font("Arial", 15.75, true), Qt::AlignRight | Qt::AlignVCenter);
    tempoBox->setTwoDecimals(true);
    tempoTxt_ = tempoBox;
    // The area reaches from 2520 to 2880 across and the spin button on it from 2580 to 2835. That
    // leaves 60 twips on the left and 45 on the right where the area itself is under the pointer.
    MakeTipArea(panel, "Image8", TwRect(2520, 240, 360, 780));
    auto* spin3 = new SpinButton("SpinButton3", 50, panel);
    spin3->setAccessibleName("Tempo up or down by one");
    spin3->setGeometry(TwRect(2580, 300, 255, 660));
    connect(spin3, &SpinButton::spinUp, this, &MainFrm::tempoSpinUp);
    connect(spin3, &SpinButton::spinDown, this, &MainFrm::tempoSpinDown);

    // Time signature.
    MakeLabel(panel, "Label4", "TIME SIG.", TwRect(3060, 90, 1500, 210), caption);
    MakeTipArea(panel, "Image2", TwRect(3000, 240, 1860, 780));
    auto* pic2 = MakePanel(panel, "Picture2", TwRect(3060, 300, 1440, 660), QFrame::Sunken);
    const QFont tsFont = Font("Arial", 14.25, true);
    tstTxt_ = MakeTextBox(pic2, "TSTtxt", "4", TwRect(60, 90, 540, 480), tsFont, Qt::AlignCenter);
    tstTxt_->setToolTip("beats per bar");
    auto* slash = new QLabel("/", pic2);
    slash->setObjectName("TSSlash");
    slash->setGeometry(TwRect(600, 90, 240, 480));
    slash->setFont(tsFont);
    slash->setAlignment(Qt::AlignCenter);
    tsbTxt_ = MakeTextBox(pic2, "TSBtxt", "4", TwRect(840, 90, 540, 480), tsFont, Qt::AlignCenter);
    tsbTxt_->setToolTip("beat value");
    auto* spin1 = new SpinButton("SpinButton1", 250, panel);
    spin1->setAccessibleName("Beats per bar up or down");
    spin1->setGeometry(TwRect(4530, 300, 255, 330));
    auto* spin2 = new SpinButton("SpinButton2", 250, panel);
    spin2->setAccessibleName("Beat value up or down");
    spin2->setGeometry(TwRect(4530, 630, 255, 330));
    connect(spin1, &SpinButton::spinUp, this, &MainFrm::beatsPerBarUp);
    connect(spin1, &SpinButton::spinDown, this, &MainFrm::beatsPerBarDown);
    connect(spin2, &SpinButton::spinUp, this, &MainFrm::beatValueUp);
    connect(spin2, &SpinButton::spinDown, this, &MainFrm::beatValueDown);

    // Quantize.
    MakeLabel(panel, "Label5(2)", "QUANTIZATION", TwRect(5010, 90, 2000, 210), caption);
    MakeTipArea(panel, "Image3", TwRect(4950, 240, 3700, 780));
    auto* pic3 = MakePanel(panel, "Picture3", TwRect(5010, 300, 3600, 660), QFrame::Sunken);
    quantFracCombo_ = new QComboBox(pic3);
    quantFracCombo_->setObjectName("QuantFracCombo");
    quantFracCombo_->setGeometry(TwRect(60, 60, 1800, 540));
    quantFracCombo_->setFont(Font("Arial", 14.25, true));
    quantFracCombo_->setToolTip("sub quantize");
    comboQType_ = new QComboBox(pic3);
    comboQType_->setObjectName("ComboQType");
    comboQType_->setGeometry(TwRect(1920, 120, 1620, 420));
    comboQType_->setFont(Font("Arial", 9.75, true));
    comboQType_->setToolTip("note type");

    // Delay time.
    MakeLabel(panel, "Label5(1)", "DELAY  TIME", TwRect(120, 1080, 1800, 210), caption);
    delTimeTxt_ = MakeTextBox(panel, "DelTimeTxt", "500", TwRect(120, 1290, 3480, 660),
                              Font("Arial", 26.25, true), Qt::AlignRight | Qt::AlignVCenter);
    MakeLabel(panel, "Label6", "ms", TwRect(3630, 1560, 420, 330), Font("Arial", 12, true));
    // A short name for a screen reader; the status tip is its description.
    delTimeTxt_->setAccessibleName("Delay time in milliseconds");

    // Nudge bar.
    auto* nudge = MakePanel(panel, "NudgeBay", TwRect(4110, 1080, 2160, 870), QFrame::Sunken);
    // Without tracking, Qt sends mouse move events only while a button is held down, and the
    // NudgeBay tip is tied to such a move.
    nudge->setMouseTracking(true);
    MakeLabel(nudge, "Label2(3)", "NUDGE BAR", TwRect(60, 30, 2040, 210), caption, Qt::AlignCenter);
    MakeLabel(nudge, "Label2(2)", "BPM", TwRect(60, 300, 600, 240), caption);
    MakeLabel(nudge, "Label2(1)", "DELAY", TwRect(60, 570, 600, 240), caption);
    auto* tempoDn =
        MakeArrow(nudge, "TempoDn", Qt::DownArrow, TwRect(720, 270, 630, 270), "lower tempo");
    auto* tempoUp =
        MakeArrow(nudge, "TempoUp", Qt::UpArrow, TwRect(1410, 270, 630, 270), "higher tempo");
    auto* delayDn =
        MakeArrow(nudge, "DelayDn", Qt::DownArrow, TwRect(720, 555, 630, 270), "shorter delay");
    auto* delayUp =
        MakeArrow(nudge, "DelayUp", Qt::UpArrow, TwRect(1410, 555, 630, 270), "longer delay");
    connect(tempoUp, &QToolButton::clicked, this, &MainFrm::nudgeTempoUp);
    connect(tempoDn, &QToolButton::clicked, this, &MainFrm::nudgeTempoDown);
    connect(delayUp, &QToolButton::clicked, this, &MainFrm::nudgeDelayUp);
    connect(delayDn, &QToolButton::clicked, this, &MainFrm::nudgeDelayDown);

    // Metronome.
    auto* metro = MakePanel(panel, "SSPanel3", TwRect(6360, 1080, 2250, 870), QFrame::Raised);
    MakeLabel(metro, "Label3", "CLICK", TwRect(60, 30, 900, 210), caption);
    auto* pad = MakePanel(metro, "SSPanel8", TwRect(60, 270, 1200, 540), QFrame::Sunken);
    // Two pictures in one place: the switch as it looks stopped (on top) and running.
    auto metButton = [pad](const char* name, const char* tip, bool running) {
        auto* b = new QLabel(pad);
        b->setObjectName(name);
        b->setGeometry(TwRect(60, 45, 660, 450));
        b->setToolTip(tip);
        b->setPixmap(MetronomeSwitchPixmap(running, b->size()));
        return b;
    };
    // The running picture is made first, so the stopped one covers it until showMetronomeRunning
    // is called. Each tool tip names what a press will do, not the state shown: the running
    // picture says "metronome off".
    metBtnDn_ = metButton("MetBtnDn", "metronome off", true);
    metBtnUp_ = metButton("MetBtnUp", "metronome on", false);
    // The pictures are plain labels, which have no clicked signal, so their presses are picked up
    // in eventFilter.
    metBtnUp_->installEventFilter(this);
    metBtnDn_->installEventFilter(this);
    ledPanel_ = new QFrame(pad);
    ledPanel_->setObjectName("LedPanel");
    ledPanel_->setGeometry(TwRect(840, 180, 240, 180));
    ledPanel_->setFrameShape(QFrame::Panel);
    ledPanel_->setFrameShadow(QFrame::Sunken);
    SetBackColour(ledPanel_, FromColourValue(kLedRest));
    metCheck_ = new QCheckBox("QTZ", metro);
    metCheck_->setObjectName("MetCheck");
    metCheck_->setGeometry(TwRect(1350, 360, 840, 300));
    metCheck_->setFont(caption);
    metCheck_->setToolTip("apply sub quantize");
    // Toggled, not clicked: a screen reader ticks the box without a click.
    connect(metCheck_, &QCheckBox::toggled, this, &MainFrm::onQtzToggled);

    // Connected after the boxes have received their first texts, so building the panel runs no
    // processing. That processing also writes to grid1_, which buildGrid creates only after this
    // method is done.
    connect(tempoTxt_, &QLineEdit::textChanged, this, &MainFrm::onTempoEdited);
    connect(delTimeTxt_, &QLineEdit::textChanged, this, &MainFrm::onDelayEdited);
    connect(tstTxt_, &QLineEdit::textChanged, this, &MainFrm::onBeatsPerBarEdited);
    connect(tsbTxt_, &QLineEdit::textChanged, this, &MainFrm::onBeatValueEdited);
    // Presses in the tempo and delay boxes choose which of them drives, and key releases matter in
    // the beat value box. tstTxt_ is left out because eventFilter has no rule for it.
    for (QObject* o : {static_cast<QObject*>(tempoTxt_), static_cast<QObject*>(delTimeTxt_),
                       static_cast<QObject*>(tsbTxt_)})
        o->installEventFilter(this);
}

void MainFrm::buildGrid(QWidget* area) {
    grid1_ = new EchoGrid(area);
    grid1_->move(0, Tw(kGridTop));
    grid1_->setLabels(grid_);
    connect(grid1_->startScroll(), &QScrollBar::valueChanged, this, &MainFrm::onGridStartMoved);
    // A scroll bar sends valueChanged only when its value really changes. A block dropped back
    // where it started would leave the other blocks hidden or misplaced without this second way
    // into the same processing.
    connect(grid1_, &EchoGrid::startChangeRequested, this,
            [this] { onGridStartMoved(grid1_->startScroll()->value()); });
    connect(grid1_->noteScroll(), &QScrollBar::valueChanged, this, &MainFrm::onNoteLengthMoved);
    connect(grid1_->hideButton(), &QPushButton::clicked, this, &MainFrm::toggleGrid);
}

void MainFrm::buildStatusLine(QWidget* area) {
    statusPanel_ = new QWidget(area);
    statusPanel_->setObjectName("StatusPanel");
    statusPanel_->setGeometry(TwRect(0, statusTop_, kWidth, kStatusHeight));
    statusMsgPanel_ = new StatusLabel(kCreditLine, statusPanel_);
    statusMsgPanel_->setObjectName("StatusMsgPanel");
    statusMsgPanel_->setGeometry(TwRect(0, 0, 7665, kStatusHeight));
    statusMsgPanel_->setFrameShape(QFrame::Panel);
    statusMsgPanel_->setFrameShadow(QFrame::Sunken);
    statusMsgPanel_->setFont(Font("Arial", 7.5, false));
    // A label otherwise guesses whether its text is rich text; this keeps a tip with angle
    // brackets in it as it was written.
    statusMsgPanel_->setTextFormat(Qt::PlainText);

    auto* exitBtn = new QPushButton("E&XIT", statusPanel_);
    exitBtn->setObjectName("ExitBtn");
    exitBtn->setToolTip("quit Tempolan Pro");
    exitBtn->setGeometry(TwRect(7680, 0, 1050, kStatusHeight));
    connect(exitBtn, &QPushButton::clicked, this, &MainFrm::askToExit);
}

// The menus, in their order. A row names the menu it stands in.
namespace {
enum class Kind { Entry, Checkable, Separator, Submenu };
// The name becomes the object name of the action or submenu, and the menu field refers to such a
// name. The handler may be null, as it is for separators and submenus, which are never connected.
struct MenuRow {
    const char* menu;
    Kind kind;
    const char* name;
    const char* caption;
    const char* key;
    void (MainFrm::*handler)();
};
}  // namespace

// Walks the table once from top to bottom, so the order of the rows is the order on screen. The
// three top menus are entered in the map first; a submenu joins it when its own row is reached.
void MainFrm::buildMenus() {
    static const MenuRow kRows[] = {
        {"OptionsMnu", Kind::Entry, "ResetTempoMnu", "&Reset to 120bpm", "F12",
         &MainFrm::resetTempo},
        {"OptionsMnu", Kind::Submenu, "ResetTSMnu", "Reset &Time Signature", "", nullptr},
        {"ResetTSMnu", Kind::Entry, "Reset34Mnu", "Re&set to 3/4", "F3",
         &MainFrm::resetToThreeFour},
        {"ResetTSMnu", Kind::Entry, "Reset44Mnu", "R&eset to 4/4", "F4", &MainFrm::resetToFourFour},
        {"OptionsMnu", Kind::Separator, "", "", "", nullptr},
        {"OptionsMnu", Kind::Entry, "DisplayPrefsMnu", "&Display Preferences", "Ctrl+D",
         &MainFrm::openDisplayPrefs},
        {"OptionsMnu", Kind::Checkable, "ShowGridMnu", "Show &Grid", "Ctrl+G",
         &MainFrm::toggleGrid},
        {"OptionsMnu", Kind::Separator, "", "", "", nullptr},
        {"OptionsMnu", Kind::Checkable, "MetroMnu", "Clic&k On", "Ctrl+K",
         &MainFrm::toggleMetronome},
        {"OptionsMnu", Kind::Checkable, "MidClikMnu", "MIDI Cl&ick", "Ctrl+I",
         &MainFrm::toggleMidiClick},
        {"OptionsMnu", Kind::Checkable, "AudiOutMnu", "Audi&o Click", "Ctrl+O",
         &MainFrm::toggleAudioClick},
        {"OptionsMnu", Kind::Separator, "", "", "", nullptr},
        {"OptionsMnu", Kind::Entry, "PrintingMnu", "&Printing", "Ctrl+P", &MainFrm::openPrinting},
        {"OptionsMnu", Kind::Entry, "MidiSetupMnu", "&MIDI Setup", "Ctrl+M",
         &MainFrm::openMidiSetup},
        {"OptionsMnu", Kind::Separator, "", "", "", nullptr},
        {"OptionsMnu", Kind::Entry, "ExitMnu", "E&xit", "Ctrl+X", &MainFrm::exitFromMenu},
        {"AccessoriesMnu", Kind::Entry, "ChordCueMnu", "Chord C&ue", "Ctrl+Q",
         &MainFrm::openChordCue},
        {"AccessoriesMnu", Kind::Entry, "SampleCalcMnu", "&Sample Calculator", "Ctrl+S",
         &MainFrm::openSampleCalculator},
        {"AccessoriesMnu", Kind::Entry, "GuitarMnu", "Virtual G&uitar", "Ctrl+U",
         &MainFrm::openGuitar},
        {"AccessoriesMnu", Kind::Entry, "TapTempoMnu", "&Tap Tempo", "Ctrl+T",
         &MainFrm::openTapTempo},
        {"AccessoriesMnu", Kind::Entry, "SongLengthMnu", "Song &Length", "Ctrl+L",
         &MainFrm::openSongLength},
        {"AccessoriesMnu", Kind::Entry, "BarsPMMnu", "&Bars Per Min", "Ctrl+B",
         &MainFrm::openBarsPerMinute},
        {"AccessoriesMnu", Kind::Entry, "StopwatchMnu", "Stop&watch", "Ctrl+W",
         &MainFrm::openStopwatch},
        {"AccessoriesMnu", Kind::Separator, "", "", "", nullptr},
        {"AccessoriesMnu", Kind::Entry, "CalculatorMnu", "MS C&alculator", "Ctrl+A",
         &MainFrm::startCalculator},
        {"HelpMnu", Kind::Entry, "UsingMnu", "&Using Tempolan Pro", "F1", &MainFrm::openHelp},
        {"HelpMnu", Kind::Entry, "AboutMnu", "&About Tempolan Pro", "F2", &MainFrm::openAbout},
    };
    static const std::pair<const char*, const char*> kMenus[] = {
        {"OptionsMnu", "&Options"}, {"AccessoriesMnu", "&Accessories"}, {"HelpMnu", "&Help"}};

    QMenuBar* bar = menuBar();
    bar->setObjectName("MenuBar");
    std::map<QString, QMenu*> menus;
    for (auto [name, caption] : kMenus) {
        menus[name] = bar->addMenu(caption);
        menus[name]->setObjectName(name);
    }
    for (const MenuRow& row : kRows) {
        // at() throws when the name is unknown. A Submenu row must therefore stand before the rows
        // placed in it, as ResetTSMnu does before Reset34Mnu and Reset44Mnu.
        QMenu* menu = menus.at(row.menu);
        if (row.kind == Kind::Separator) {
            menu->addSeparator();
            continue;
        }
        if (row.kind == Kind::Submenu) {
            menus[row.name] = menu->addMenu(row.caption);
            menus[row.name]->setObjectName(row.name);
            continue;
        }
        QAction* a = menu->addAction(row.caption);
        a->setObjectName(row.name);
        a->setShortcut(QKeySequence(row.key));
        a->setShortcutContext(Qt::WindowShortcut);
        // Qt flips the mark of a checkable action by itself before it sends triggered. The
        // handlers therefore set the mark again from the real state instead of relying on the
        // flip.
        a->setCheckable(row.kind == Kind::Checkable);
        if (row.handler) connect(a, &QAction::triggered, this, row.handler);
        // The window owns the shortcuts, so they work with the menus closed.
        addAction(a);
    }
    // The loop keeps no pointers, so the entries needed later are looked up by object name. A name
    // changed in the table but not here would give a null pointer, and the next line would already
    // use it.
    showGridMnu_ = findChild<QAction*>("ShowGridMnu");
    // The grid starts out shown. setChecked sends toggled but not triggered, so this does not run
    // toggleGrid.
    showGridMnu_->setChecked(true);
    metroMnu_ = findChild<QAction*>("MetroMnu");
    midClikMnu_ = findChild<QAction*>("MidClikMnu");
    audiOutMnu_ = findChild<QAction*>("AudiOutMnu");
    calculatorMnu_ = findChild<QAction*>("CalculatorMnu");
}

void MainFrm::resetToThreeFour() {
    resetTimeSignature("3");
}
void MainFrm::openChordCue() {
    context_.forms.present<CQ1Frm>();
}
void MainFrm::resetToFourFour() {
    resetTimeSignature("4");
}
void MainFrm::openDisplayPrefs() {
    context_.forms.present<ColourFrm>();
}
void MainFrm::openPrinting() {
    // Set before present, so the flag already stands while the window is being brought up.
    context_.state.Requests.PrintRequested = true;
    context_.forms.present<PrintDialgFrm>();
}
void MainFrm::openMidiSetup() {
    context_.forms.present<SetMIDIfrm>();
}
void MainFrm::openSampleCalculator() {
    context_.forms.present<SampCalcFrm>();
}
void MainFrm::openGuitar() {
    context_.forms.present<TuneFrm>();
}
void MainFrm::openTapTempo() {
    context_.forms.present<TapTempFrm>();
}
void MainFrm::exitFromMenu() {
    context_.control.confirmExit(false);
}
void MainFrm::openSongLength() {
    context_.state.Requests.SongLengthRequested = true;
    context_.forms.present<SngLengthFrm>();
}
void MainFrm::openBarsPerMinute() {
    context_.state.Requests.BarsPMRequested = true;
    context_.forms.present<BarsPMfrm>();
}
void MainFrm::openStopwatch() {
    context_.forms.present<XFrm>();
    context_.state.Requests.StopwatchRequested = true;
}
void MainFrm::openHelp() {
    context_.state.Requests.HelpRequested = true;
    context_.forms.present<HelpFrm>();
}
void MainFrm::openAbout() {
    tempoTxt_->setFocus();
    context_.control.showAbout();
}

// Sets the starting state after construction: size and place first, then colours, timing values
// and finally the combo boxes, whose last two changes run the normal processing and so bring
// boxes, grid and metronome into agreement.
void MainFrm::load() {
    BusyCursor busy;
    fitHeight();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres the window across the screen and shifts it 50 twips to the right. With a screen
        // 28800 twips wide and a window of 8745, the left edge is 14400 - 4372.5 + 50 = 10077.5.
        // Without a primary screen the window stays where the system puts it.
        double left = ToTwips(screen->size().width()) / 2 - ToTwips(width()) / 2 + 50;
        move(Tw(left), Tw(50));
    }
    const DisplayPrefs& prefs = context_.state.Prefs;
    ApplyColours(this, prefs);
    ApplyGridLineScheme();
    setStatusLineVisible(prefs.TipsOn != 0);

    // These values are written straight into the state, without signals, and must agree among
    // themselves: 120 beats a minute at 4 beats a bar are 30 bars a minute, and one beat lasts
    // 60000 / 120 = 500 ms.
    TimingState& t = timing_;
    t.BeatsPerBar = 4;
    t.BeatValue = 4;
    t.Tempo = 120;
    t.BarsPerMinute = 30;
    t.DelayMs = 500;
    t.QuantBase = 0.25;
    t.QuantFactor = 0.25;
    grid1_->noteScroll()->setValue(580);  // sets SoundLength and the block widths
    // Written without moving the START scroll bar. The blocks are placed from this value when the
    // first combo change below runs applyQuantize.
    t.GridStart = 450;
    context_.timing.SamplePitch = 440;

    for (const char* text : kNoteTypeTexts) comboQType_->addItem(text);
    for (const char* text : kQuantTexts) quantFracCombo_->addItem(text);
    // Adding the first item to an empty combo box selects it. Going back to -1 makes the later
    // choice of index 0 a real change, so its signal is sent. The connections come after this,
    // which keeps the filling itself from running applyQuantize.
    comboQType_->setCurrentIndex(-1);
    quantFracCombo_->setCurrentIndex(-1);
    connect(quantFracCombo_, &QComboBox::currentIndexChanged, this, &MainFrm::applyQuantize);
    connect(comboQType_, &QComboBox::currentIndexChanged, this, &MainFrm::applyQuantize);
    // "Beat" while no note type is selected (the delay passes through 125 ms), then "Normal".
    quantFracCombo_->setCurrentIndex(3);
    comboQType_->setCurrentIndex(0);

    // The Display Preferences window comes into being, hidden, with the tips option that
    // matches TipsOn selected; the status line follows the option.
    context_.forms.get<ColourFrm>();
    setStatusLineVisible(prefs.TipsOn != 0);
}

// Text equal to what the box already holds sends no change signal, so a repeated request for the
// same tempo has no effect.
void MainFrm::enterTempo(const QString& text) {
    tempoTxt_->setText(text);
}

// Returns the texts as they stand in the boxes, not the values in the timing state, so they keep
// the formatting the user sees.
MainFrm::ShownTiming MainFrm::shownTiming() const {
    return {tempoTxt_->text(), tstTxt_->text(), tsbTxt_->text(), delTimeTxt_->text()};
}

void MainFrm::fillBackdrop(const QColor& colour) {
    SetBackColour(grid1_->backdrop(), colour);
}

void MainFrm::fitHeight() {
    // The height follows statusTop_, which must be up to date before the call: 3780 + 300 = 4080
    // twips with the grid and 2025 + 300 = 2325 without it.
    area_->setFixedSize(Tw(kWidth), Tw(statusTop_ + kStatusHeight));
    // The menu bar is counted by its size hint, which is available before the window has been laid
    // out for the first time.
    setFixedSize(Tw(kWidth), menuBar()->sizeHint().height() + area_->height());
}

ColourTargets MainFrm::colourTargets() const {
    // The lists hold object names and sort the controls by what is coloured: background, text or
    // label. A control can be in more than one list, as TempoTxt is, while Label6 takes the text
    // colour without the background. A new control has to be named here to be among the targets.
    ColourTargets t;
    t.back = {"TempoTxt", "TSTtxt",         "TSBtxt",     "Picture1",   "Picture2",
              "Picture3", "QuantFracCombo", "ComboQType", "DelTimeTxt", "Shape1"};
    t.text = {"TempoTxt", "TSTtxt", "TSBtxt",         "Picture1",   "Picture2",
              "Picture3", "Label6", "QuantFracCombo", "ComboQType", "DelTimeTxt"};
    // Indexes 0 to 12 are the 13 entries of the grid's label1_ array, so both must change
    // together.
    for (int i = 0; i <= 12; ++i) t.label << QString("Label1(%1)").arg(i);
    for (int i = 0; i <= 3; ++i) t.label << QString("Label2(%1)").arg(i);
    t.label << "Label4"
            << "Label5(1)"
            << "Label5(2)"
            << "zerolabel(0)"
            << "zerolabel(1)"
            << "zerolabel(2)"
            << "Label8"
            << "graphDTlbl"
            << "GraphDT2lbl"
            << "StatusMsgPanel"
            << "MetCheck"
            << "Label3"
            << "SSCommand1";
    return t;
}

void MainFrm::applyDisplayOptions() {
    ApplyGridLineScheme();
    // Shown again too: the About window's fresh reading replaces an unsaved "tips off".
    setStatusLineVisible(context_.state.Prefs.TipsOn != 0);
}

// ---- Tempo and delay -------------------------------------------------------------------

void MainFrm::onTempoEdited() {
    // Carries a new tempo text into the state, the delay box and the metronome. Each setText that
    // changes a box sends textChanged at once, so this method can run inside itself, and the inner
    // run is finished before the outer one goes on. The nesting ends because a box that already
    // holds the text sends nothing.
    TimingState& t = timing_;
    TempoCheck check = CheckTempoText(S(tempoTxt_->text()));
    switch (check.verdict) {
        case TempoVerdict::Ignore:
            // The text is left alone and the last accepted tempo, delay and metronome period stay
            // in force.
            return;
        case TempoVerdict::ResetError:
            // Cleared before the box is reset, so that the delay follows the replacement tempo
            // instead of changing it again. The setText below starts a complete new run with the
            // replacement, which is why this one simply returns. The low and high cases work the
            // same way.
            t.DelayEditing = false;
            ShowMessage(context_, msg::kTempoError);
            tempoTxt_->setText(kTempoErrorReset);
            return;
        case TempoVerdict::ResetLow:
            t.DelayEditing = false;
            ShowMessage(context_, msg::kTempoLow);
            tempoTxt_->setText(kTempoLowReset);
            return;
        case TempoVerdict::ResetHigh:
            t.DelayEditing = false;
            ShowMessage(context_, msg::kTempoHigh);
            tempoTxt_->setText(kTempoHighReset);
            return;
        case TempoVerdict::Accept:
            break;
    }
    // A typed 90 becomes 90.00 here. That changes the text, so an inner run handles 90.00 in full,
    // and the outer run then repeats the steps with the same values.
    tempoTxt_->setText(Q(Format00(check.value)));
    // The tempo is read back from the box, not taken from check.value, so the state holds the
    // rounded number on display: 90.126 shown as 90.13 is stored as 90.13.
    context_.timing.setTempo(NumericValue(S(tempoTxt_->text())));
    // Stored before the delay box is written, because onDelayEdited runs inside that setText and
    // reads the state for its seconds labels and captions, and falls back on DelayMs when a text
    // is not a number.
    t.DelayMs = DelayFromTempo(t);
    delTimeTxt_->setText(Q(FormatGeneral(t.DelayMs)));
    context_.timing.announceLengthDue();
    // By now the new tempo is in the state. The QTZ box is passed in as well, because the period
    // depends on whether it is ticked.
    metronome_.setPeriod(MetronomePeriod(t, metCheck_->isChecked()));
}

// Runs both when the user changes the delay and when onTempoEdited writes it. In the first case
// the tempo is worked out from it; in the second, with DelayEditing off, just the labels and
// captions are brought up to date.
void MainFrm::onDelayEdited() {
    TimingState& t = timing_;
    // Text that is not a number is replaced by the last delay in the state. The replacement runs
    // this method once inside itself before the lines below go on.
    if (CheckDelayText(S(delTimeTxt_->text())) == DelayVerdict::NotNumeric)
        delTimeTxt_->setText(Q(FormatGeneral(t.DelayMs)));
    // Read only now, because the lines above may have replaced the text.
    const std::string text = S(delTimeTxt_->text());
    if (CheckDelayText(text) == DelayVerdict::OutOfRange) {
        ShowMessage(context_, msg::kDelayRange);
        // Set before the reset text goes in, so the tempo follows the reset delay. The run started
        // by that setText does the remaining work, so this one returns.
        t.DelayEditing = true;
        delTimeTxt_->setText(kDelayReset);
        return;
    }
    // Starting from one beat at 120 bpm, 500 ms, a typed 333 gives 60000 / 333 = 180.18, so the
    // tempo box gets 180.00. That tempo's own delay is 60000 / 180, about 333.33 ms, and this is
    // what the delay box shows in the end.
    if (t.DelayEditing) {
        // The tempo follows as a whole number, and the delay box then shows that tempo's
        // delay. When the tempo text already holds that number, setting it runs nothing, so
        // the tempo processing is run here to put the delay box back in step.
        const QString tempo = Q(Format00(TempoFromDelay(t, LeadingValue(text))));
        if (tempoTxt_->text() == tempo)
            onTempoEdited();
        else
            tempoTxt_->setText(tempo);
    }
    // Worked out after the tempo has been settled, since the labels and captions are taken from
    // the state and not from the text of the box.
    auto [first, second] = SecondsLabels(t);
    grid1_->setSecondsLabels(Q(first), Q(second));
    TimingModel& model = context_.timing;
    auto [prefix, unit] = QuantizeCaption(t, S(model.QuantizeUnit));
    model.setQuantizeCaptions(Q(prefix), Q(unit), Q(SamplesPerDelay(t, model.SampleRate)));
}

// The shared path of the spin and nudge buttons. The flag must be set before the text, because the
// whole processing runs inside setText and reads it there. The number is taken from the box, so a
// step counts from what is shown: 120.00 and a step of 0.1 give 120.1.
void MainFrm::step(NumberBox* box, bool delayDrives, double by) {
    timing_.DelayEditing = delayDrives;
    box->setText(Q(FormatGeneral(LeadingValue(S(box->text())) + by)));
}

void MainFrm::tempoSpinUp() {
    step(tempoTxt_, false, 1);
}
void MainFrm::tempoSpinDown() {
    step(tempoTxt_, false, -1);
}
void MainFrm::nudgeTempoUp() {
    step(tempoTxt_, false, 0.1);
}
void MainFrm::nudgeTempoDown() {
    step(tempoTxt_, false, -0.1);
}
// The box holds milliseconds, so 10 is the 1/100 second that the button's tip speaks of.
void MainFrm::nudgeDelayUp() {
    step(delTimeTxt_, true, 10);
}
void MainFrm::nudgeDelayDown() {
    step(delTimeTxt_, true, -10);
}

// Neither tempo nor delay changes here. The tempo processing is run for its last step, which gives
// the metronome a period that takes the new tick into account.
void MainFrm::onQtzToggled() {
    onTempoEdited();
}

void MainFrm::resetTempo() {
    tempoTxt_->setText("120.00");
}

void MainFrm::resetTimeSignature(const char* top) {
    tstTxt_->setText(top);
    tsbTxt_->setText("4");
}

// ---- Time signature and quantize -------------------------------------------------------

void MainFrm::onBeatsPerBarEdited() {
    // Brings the text into the range 1 to 17 and then carries the count into the state, the grid
    // and the metronome. Each correction runs this method inside itself: a typed 20 is set to 17,
    // the inner run processes 17, and the outer run goes on with 17 as well.
    TimingState& t = timing_;
    if (!IsNumeric(S(tstTxt_->text()))) {
        ShowMessage(context_, msg::kBadTimeSignature);
        tstTxt_->setText(kTimeSignatureReset);
    }
    if (NumericValue(S(tstTxt_->text())) < 1) tstTxt_->setText("1");
    if (NumericValue(S(tstTxt_->text())) > 17) tstTxt_->setText("17");
    context_.timing.setBeatsPerBar(ClampBeatsPerBar(NumericValue(S(tstTxt_->text()))));
    // t already shows the value stored by the line above. Writing it back as a whole number makes
    // box and state agree when a fraction such as 4.5 was typed.
    tstTxt_->setText(Q(FormatWhole(t.BeatsPerBar)));
    GridLayout(grid_, t.BeatsPerBar);
    grid1_->setLabels(grid_);
    // Must come after the count has been stored, since the quantize base and the place of the
    // blocks are both worked out from the beats per bar.
    applyQuantize();
    metronome_.restartBar(t.BeatsPerBar);
}

void MainFrm::onBeatValueEdited() {
    TimingState& t = timing_;
    if (!IsNumeric(S(tsbTxt_->text()))) {
        ShowMessage(context_, msg::kBadTimeSignature);
        tsbTxt_->setText(kTimeSignatureReset);
    }
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. The rounded number is then
    // normalised, and the box is rewritten below from the stored value, so it can show something
    // other than what was typed.
    context_.timing.setBeatValue(
        NormaliseBeatValue(RoundHalfEven(NumericValue(S(tsbTxt_->text())))));
    applyQuantize();
    tsbTxt_->setText(Q(FormatWhole(t.BeatValue)));
    applyQuantize();
}

// Called by eventFilter when a key is released in the beat value box. A 3 is turned into 4, in
// line with the spin button, which goes from 2 to 4 and back without stopping at 3. The new text
// runs onBeatValueEdited in the usual way.
void MainFrm::onBeatValueKeyUp() {
    if (IsNumeric(S(tsbTxt_->text())) && NumericValue(S(tsbTxt_->text())) == 3)
        tsbTxt_->setText("4");
}

void MainFrm::beatsPerBarDown() {
    TimingState& t = timing_;
    // A changed signature keeps the tempo and lets the delay follow. The flag is cleared even at 1
    // beat, where the box is left alone.
    t.DelayEditing = false;
    if (t.BeatsPerBar > 1) tstTxt_->setText(Q(FormatWhole(t.BeatsPerBar - 1)));
}

void MainFrm::beatsPerBarUp() {
    TimingState& t = timing_;
    t.DelayEditing = false;
    if (t.BeatsPerBar <= 30) tstTxt_->setText(Q(FormatWhole(t.BeatsPerBar + 1)));
}

void MainFrm::beatValueDown() {
    TimingState& t = timing_;
    t.DelayEditing = false;
    // From 4 the step goes straight to 2. From other values one less is written, and
    // onBeatValueEdited decides through NormaliseBeatValue what that becomes.
    tsbTxt_->setText(t.BeatValue == 4 ? QString("2") : Q(FormatWhole(t.BeatValue - 1)));
}

void MainFrm::beatValueUp() {
    TimingState& t = timing_;
    t.DelayEditing = false;
    // The counterpart of beatValueDown: 2 goes straight to 4, and other values are raised by one
    // and then normalised.
    tsbTxt_->setText(t.BeatValue == 2 ? QString("4") : Q(FormatWhole(t.BeatValue + 1)));
}

// Reads both combo boxes into the state, then runs the tempo processing and places the blocks. It
// always makes the tempo the driving side, so each caller, including a move of the START scroll
// bar, ends delay-driven editing.
void MainFrm::applyQuantize() {
    TimingState& t = timing_;
    t.DelayEditing = false;
    t.QuantSelection = QuantEntryFromText(S(quantFracCombo_->currentText()));
    t.NoteSelection = NoteTypeFromText(S(comboQType_->currentText()));
    // The base must be set first, because the factor is worked out from it. A combo box without a
    // recognised choice leaves the value from before, which is why load() gives both a starting
    // value of 0.25.
    if (t.QuantSelection) t.QuantBase = QuantBaseFor(*t.QuantSelection, t.BeatsPerBar);
    if (t.NoteSelection) t.QuantFactor = QuantFactorFor(*t.NoteSelection, t.QuantBase);
    onTempoEdited();
    placeEchoBlocks();
}

// ---- Echo grid -------------------------------------------------------------------------

void MainFrm::placeEchoBlocks() {
    const TimingState& t = timing_;
    // Neither tempo nor delay is passed on: the blocks stand in musical units. A tempo change
    // alone does not move them, while a new start, quantize choice or bar length does.
    grid1_->placeEchoBlocks(
        tempolan::PlaceEchoBlocks(t.GridStart, t.SoundLength, t.QuantFactor, t.BeatsPerBar));
}

void MainFrm::onGridStartMoved(int value) {
    grid1_->setOrigLeft(value);
    // The state keeps the position in 16 bits, so the range of the scroll bar must stay within
    // 32767.
    timing_.GridStart = static_cast<std::int16_t>(value);
    // Placing the blocks is the last step of this call and needs the new GridStart, so the state
    // is written first.
    applyQuantize();
}

// The length alters the widths and nothing else in the timing. The blocks keep their left edges,
// so neither applyQuantize nor placeEchoBlocks is needed.
void MainFrm::onNoteLengthMoved(int value) {
    timing_.SoundLength = static_cast<std::int16_t>(value);
    grid1_->setBlockWidths(value);
}

void MainFrm::ApplyGridLineScheme() {
    // Zero means black lines and every other value means red. useRedGridLines also stores
    // kDarkRedLines, so an unknown number in the preferences is replaced by that value.
    if (context_.state.Prefs.GridLineScheme == 0)
        useBlackGridLines();
    else
        useRedGridLines();
}

void MainFrm::useBlackGridLines() {
    context_.state.Prefs.GridLineScheme = 0;
    grid1_->setLineColour(FromColourValue(0));
}

void MainFrm::useRedGridLines() {
    context_.state.Prefs.GridLineScheme = kDarkRedLines;
    grid1_->setLineColour(FromColourValue(kDarkRedLines));
}

// Serves both the grid's hide button and the menu entry. After the button the menu mark has not
// changed by itself, so it is set here for both ways in.
void MainFrm::toggleGrid() {
    gridShown_ = !gridShown_;
    grid1_->setVisible(gridShown_);
    // Hiding the grid moves the status line from 3780 up to 2025, where the grid began. This must
    // be settled before fitHeight, which reads statusTop_ for the window height.
    statusTop_ = gridShown_ ? kStatusTopGridShown : kGridTop;
    statusPanel_->move(0, Tw(statusTop_));
    showGridMnu_->setChecked(gridShown_);
    fitHeight();
}

// ---- Status line, calculator, closing --------------------------------------------------

QString MainFrm::statusText() const {
    return statusMsgPanel_->text();
}
void MainFrm::setStatusText(const QString& text) {
    statusMsgPanel_->setText(text);
}
void MainFrm::setStatusLineVisible(bool visible) {
    statusMsgPanel_->setVisible(visible);
}

void MainFrm::onStatusTimerTick() {
    // The count lives in the shared program state. The tenth tick empties the status line,
    // whatever it shows by then, and the eleventh stops the timer. The tests are for equality, so
    // the count has to pass through 10 and 11 one by one.
    int ticks = ++context_.state.Startup.StartupTicks;
    if (ticks == 10) setStatusText("");
    if (ticks == 11) hiTime1_->setEnabled(false);
}

void MainFrm::askToExit() {
    context_.control.confirmExit(false);
}

void MainFrm::startCalculator() {
    if (context_.control.startCalculator()) {
        context_.control.showTip(kCalculatorTip);
        return;
    }
    ShowMessage(context_, "Microsoft Calculator Not Found.", IconKind::Info, "Tempolan Pro");
    // After a failed start the entry is hidden, so the menu no longer offers a program that could
    // not be started.
    calculatorMnu_->setVisible(false);
}

// ---- Metronome ------------------------------------------------------------------------

// The switch's two pictures and the menu entry follow the metronome, whoever switched it.
void MainFrm::showMetronomeRunning(bool running) {
    // The picture for the new state is shown and raised before the other is hidden, so the
    // switch's place is not empty in between.
    QWidget* shown = running ? metBtnDn_ : metBtnUp_;
    shown->show();
    shown->raise();
    (running ? metBtnUp_ : metBtnDn_)->hide();
    // Sends toggled but not triggered, so following the metronome here does not call
    // toggleMetronome and switch it back.
    metroMnu_->setChecked(running);
}

void MainFrm::toggleMetronome() {
    metronome_.toggle();
    // Qt has already flipped the mark for the menu click. It is set again from isRunning(), so it
    // stays right even if the metronome did not change its state.
    metroMnu_->setChecked(metronome_.isRunning());
}

void MainFrm::toggleMidiClick() {
    // Choosing the MIDI click brings the MIDI setup window, with its ports, into view.
    if (!metronome_.state.MidiClick) context_.forms.present<SetMIDIfrm>();
    // The test above has to come before the toggle: it looks at the old state, so the setup window
    // appears when the MIDI click is being switched on and not when it is being switched off.
    metronome_.toggleMidiClick();
    // Both marks are read back from the metronome after either toggle, so they show its state even
    // when switching one click affects the other.
    midClikMnu_->setChecked(metronome_.state.MidiClick);
    audiOutMnu_->setChecked(metronome_.state.AudioClick);
}

void MainFrm::toggleAudioClick() {
    metronome_.toggleAudioClick();
    midClikMnu_->setChecked(metronome_.state.MidiClick);
    audiOutMnu_->setChecked(metronome_.state.AudioClick);
}

QColor MainFrm::ledColour() const {
    // Read from the palette of the panel, so it is the colour on display and not a separately
    // stored value.
    return ledPanel_->palette().color(QPalette::Window);
}

// Sees the events of the two switch pictures and three of the boxes before the controls do. It
// acts on some of them but swallows none on its own account: each goes on to the base class.
bool MainFrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // The tests compare the watched object, not the picture now visible, so one press cannot
        // both start and stop the metronome although setRunning may swap the pictures in between.
        if (watched == metBtnUp_) metronome_.setRunning(true);
        if (watched == metBtnDn_) metronome_.setRunning(false);
        // A click chooses which box drives the other.
        if (watched == tempoTxt_) timing_.DelayEditing = false;
        // Reacting to the press sets the flag before the user can type. Reaching a box with Tab
        // does not pass through here and leaves the flag as it was.
        if (watched == delTimeTxt_) timing_.DelayEditing = true;
    }
    if (watched == tsbTxt_ && event->type() == QEvent::KeyRelease) onBeatValueKeyUp();
    return QMainWindow::eventFilter(watched, event);
}

void MainFrm::closeEvent(QCloseEvent* event) {
    // A close is accepted only when the program state is already marked as ended. Otherwise it is
    // refused first and the user is asked afterwards, so the window stays open during the question
    // and this close event does not end it, whatever the answer.
    if (context_.state.Ended) {
        event->accept();
        return;
    }
    event->ignore();
    context_.control.confirmExit(true);
}

TEMPOLAN_REGISTER_WINDOW(MainFrm, 1)

}  // namespace tempolan
