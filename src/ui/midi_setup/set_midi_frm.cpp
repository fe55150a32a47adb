#include "ui/midi_setup/set_midi_frm.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QMouseEvent>

#include "logic/midi/midi_lists.h"
#include "logic/timing/numbers.h"
#include "model/midi_session.h"
#include "model/program_state.h"
#include "ui/widgets/display_colours.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/spin_button.h"
#include "ui/widgets/status_tips.h"
#include "ui/widgets/ui_units.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {

namespace {

constexpr QEvent::Type kMove = QEvent::MouseMove;
const char* const kNoInputDeviceTip = "No MIDI input device found";
const TipRow kTips[] = {
    {"SetMIDIfrm", kMove, " Select the MIDI in device."},
    {"SSPanel1", kMove, " You can select one MIDI out device from the list."},
    {"SSFrame1", kMove,
     " The metronome will use the MIDI channel set. You can also change patches for other MIDI "
     "channels."},
    {"lst_sound_list", kMove,
     " Select the patch for the current MIDI channel. Choose General MIDI or numeric options."},
    {"SSCommand6", kMove,
     " GM patches are General MIDI standards. You can also view patches numerically starting at "
     "either 00 or 01."},
    {"SSPanel7", kMove,
     " You can set different notes and velocities for the metronome downbeat and count beats."},
    {"DnBtVelTxt", kMove,
     " You can set different notes and velocities for the metronome downbeat and count beats."},
    {"SSPanel7", QEvent::MouseButtonPress,
     " You can select the note and the velocity for both metronome clicks."},
    {"SSPanel4", kMove,
     " The MIDI In indicator is simply a guide to whether MIDI events are being received."},
    {"MIDIthruCheck", kMove,
     " If MIDI Thru is checked MIDI-in signals are passed to the MIDI-out."},
    {"SSCommand1", kMove, " Sends MIDI all-notes-off message."},
    {"MIDIoffBtn", kMove, " Closes all the MIDI devices in use by Tempolan Pro."},
    {"ResetMidiDevsBtn", kMove, " Closes all MIDI devices in use by Tempolan Pro then resets."},
    {"SSCommand3", kMove, " Click the OK button when you're happy with the settings."},
};

// A green-on-black list box at its place.
QComboBox* ListBox(QWidget* parent, const char* name, QRect rect) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setGeometry(rect);
    GreenOnBlack(c);
    return c;
}

QComboBox* DeviceBox(QWidget* parent, const char* name, QRect rect, const char* prompt) {
    QComboBox* c = ListBox(parent, name, rect);
    c->setPlaceholderText(prompt);
    return c;
}

QComboBox* NoteBox(QWidget* parent, const char* name, QRect rect, const char* tip) {
    QComboBox* c = ListBox(parent, name, rect);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setToolTip(tip);
    return c;
}

QLineEdit* VelocityBox(QWidget* parent, const char* name, const char* text, QRect rect) {
    auto* e = new NumberBox(text, parent);
    e->setObjectName(name);
    e->setGeometry(rect);
    e->setToolTip("velocity");
    e->setAlignment(Qt::AlignCenter);
    GreenOnBlack(e);
    return e;
}

// The entry a note box has chosen: -1 once its text was typed over.
int ChosenPosition(const QComboBox* box) {
    int i = box->currentIndex();
    return i >= 0 && box->itemText(i) == box->currentText() ? i : -1;
}

}  // namespace

SetMIDIfrm::SetMIDIfrm(AppContext& context) : context_(context), session_(context.midiSession) {
    setObjectName(kName);
    setWindowTitle("Tempolan Pro - MIDI Setup");
    // No title bar of the system's: the panel across the top serves as one.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(420, 382);
    FillBackground(this, FromColourValue(kButtonFace));
    const QFont small = Font("Arial", 7.5, true);

    connect(&session_, &MidiSession::messageReceived, this,
            [this](const MidiMessage& m) { showInputLight(m.status); });

    titlePanel_ = MakePanel(this, "SSPanel6", QRect(0, 0, 420, 22), QFrame::Raised);
    titlePanel_->setToolTip("sorry - this window can't be moved");
    QPalette title = titlePanel_->palette();
    title.setColor(QPalette::Window, QColor(0, 0, 128));
    title.setColor(QPalette::WindowText, Qt::white);
    titlePanel_->setPalette(title);
    titlePanel_->setAutoFillBackground(true);
    MakeLabel(titlePanel_, "TitleLbl", " Tempolan Pro - MIDI Setup", QRect(4, 2, 360, 18),
              Font("Arial", 8.25, true));
    auto* closeBtn = MakeButton(titlePanel_, "SSCommand4", "x", QRect(398, 3, 18, 16));
    closeBtn->setFocusPolicy(Qt::NoFocus);
    connect(closeBtn, &QPushButton::clicked, this, &QWidget::hide);

    // MIDI in.
    auto* inGroup = MakePanel(this, "SSPanel4", QRect(8, 28, 404, 58), QFrame::Sunken);
    MakeLabel(inGroup, "MidInLbl", "MIDI-IN DEVICE...", QRect(8, 4, 200, 14), small);
    inputList_ =
        DeviceBox(inGroup, "MidInDevCmb", QRect(8, 22, 270, 24), "Select MIDI In Device >>>");
    inputList_->setAccessibleDescription("The MIDI In device");
    connect(inputList_, &QComboBox::activated, this, &SetMIDIfrm::inputChosen);
    thruCheck_ = new QCheckBox("MIDI THRU", inGroup);
    thruCheck_->setObjectName("MIDIthruCheck");
    thruCheck_->setGeometry(290, 4, 110, 18);
    thruCheck_->setFont(small);
    connect(thruCheck_, &QCheckBox::toggled, this, [this](bool on) { session_.setThru(on); });
    auto* ledBase = new QLabel(inGroup);
    ledBase->setObjectName("MidiInLEDBase");
    ledBase->setAccessibleName("MIDI In indicator");
    ledBase->setGeometry(292, 26, 20, 20);
    ledBase->setStyleSheet("background: #008000; border-radius: 10px;");
    inputLight_ = new QLabel(inGroup);
    inputLight_->setObjectName("MidiInLED");
    inputLight_->setGeometry(295, 29, 14, 14);
    inputLight_->setStyleSheet("background: #00FF00; border-radius: 7px;");
    MakeLabel(inGroup, "MidiInLbl", "MIDI IN", QRect(318, 28, 80, 16), small);

    // MIDI out.
    auto* outGroup = MakePanel(this, "SSPanel1", QRect(8, 92, 404, 52), QFrame::Sunken);
    MakeLabel(outGroup, "MidOutLbl", "MIDI-OUT DEVICE...", QRect(8, 4, 200, 14), small);
    outputList_ =
        DeviceBox(outGroup, "MidOutDevCmb", QRect(8, 20, 388, 24), "Select MIDI out device >>>");
    outputList_->setAccessibleDescription("The MIDI Out device");
    connect(outputList_, &QComboBox::activated, this, &SetMIDIfrm::outputChosen);

    // Channel and patch.
    auto* frame = new QGroupBox("OUTPUT CHANNEL AND PATCH SETTINGS", this);
    frame->setObjectName("SSFrame1");
    frame->setGeometry(8, 150, 404, 124);
    frame->setFont(small);
    channelLbl_ = MakeLabel(frame, "MetMidiChLbl", QString(kDefaultChannelText.data()),
                            QRect(10, 26, 50, 40), Font("Arial", 20, true), Qt::AlignCenter);
    channelLbl_->setToolTip("current MIDI channel");
    GreenOnBlack(channelLbl_);
    auto* channelSpin = new SpinButton("SpinButton1", 250, frame);
    channelSpin->setGeometry(62, 26, 16, 40);
    channelSpin->setToolTip("set MIDI channel");
    connect(channelSpin, &SpinButton::spinUp, this, [this] {
        int ch = channelLbl_->text().toInt();
        if (ch < 16) setChannelText(QString::number(ch + 1));
    });
    connect(channelSpin, &SpinButton::spinDown, this, [this] {
        int ch = channelLbl_->text().toInt();
        if (ch > 1) setChannelText(QString::number(ch - 1));
    });
    patchList_ = new QListWidget(frame);
    patchList_->setObjectName("lst_sound_list");
    patchList_->setGeometry(88, 20, 236, 96);
    patchList_->setToolTip("patch list for current MIDI channel");
    GreenOnBlack(patchList_);
    connect(patchList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        session_.send({192 + session_.channel(), patchList_->row(item), 0});
    });
    auto mode = [this](PatchListMode m) {
        context_.state.Midi.PatchListMode = m;
        fillPatchList();
    };
    connect(MakeButton(frame, "SSCommand6", "&GM", QRect(334, 20, 62, 26), "General MIDI patches"),
            &QPushButton::clicked, this, [mode] { mode(PatchListMode::GeneralMidi); });
    connect(MakeButton(frame, "OOSelect", "0&0", QRect(334, 52, 62, 26),
                       "numbered patches beginning '00'"),
            &QPushButton::clicked, this, [mode] { mode(PatchListMode::NumbersFrom00); });
    connect(MakeButton(frame, "SSCommand7", "0&1", QRect(334, 84, 62, 26),
                       "numbered patches beginning '01'"),
            &QPushButton::clicked, this, [mode] { mode(PatchListMode::NumbersFrom01); });

    // Metronome clicks.
    auto* clicks = MakePanel(this, "SSPanel7", QRect(8, 280, 404, 62), QFrame::Sunken);
    MakeLabel(clicks, "MetOptLbl", "METRONOME OPTIONS", QRect(8, 2, 200, 14), small);
    MakeLabel(clicks, "DnBtLbl", "DOWNBEAT", QRect(8, 18, 100, 14), small);
    MakeLabel(clicks, "CountLbl", "TIME COUNT", QRect(206, 18, 100, 14), small);
    downbeatNote_ = NoteBox(clicks, "DnBtCombo", QRect(8, 34, 104, 22), "downbeat sound");
    downbeatVelocity_ = VelocityBox(clicks, "DnBtVelTxt", kDefaultDownbeatVelocityText.data(),
                                    QRect(116, 34, 36, 22));
    countNote_ = NoteBox(clicks, "CountCombo", QRect(206, 34, 104, 22), "count sound");
    countVelocity_ = VelocityBox(clicks, "CountVelTxt", kDefaultCountVelocityText.data(),
                                 QRect(314, 34, 36, 22));
    auto velocitySpin = [this, clicks](const char* name, int x, QLineEdit* box) {
        auto* spin = new SpinButton(name, 250, clicks);
        spin->setGeometry(x, 34, 14, 22);
        spin->setToolTip("adjust velocity");
        connect(spin, &SpinButton::spinUp, this, [box] {
            box->setText(Q(FormatGeneral(RoundHalfEven(LeadingValue(S(box->text()))) + 1)));
        });
        connect(spin, &SpinButton::spinDown, this, [box] {
            box->setText(Q(FormatGeneral(RoundHalfEven(LeadingValue(S(box->text()))) - 1)));
        });
    };
    velocitySpin("SpinButton2", 154, downbeatVelocity_);
    velocitySpin("SpinButton3", 352, countVelocity_);
    connect(downbeatVelocity_, &QLineEdit::textChanged, this, [this] { velocityChanged(true); });
    connect(countVelocity_, &QLineEdit::textChanged, this, [this] { velocityChanged(false); });
    for (bool downbeat : {true, false}) {
        QComboBox* box = downbeat ? downbeatNote_ : countNote_;
        connect(box, &QComboBox::currentIndexChanged, this,
                [this, downbeat] { noteChanged(downbeat); });
        connect(box, &QComboBox::currentTextChanged, this,
                [this, downbeat] { noteChanged(downbeat); });
    }
    testDownbeatBtn_ = MakeButton(clicks, "TstDnBtCmd", "", QRect(172, 34, 20, 22), "test sound");
    testCountBtn_ = MakeButton(clicks, "TstCountCmd", "", QRect(370, 34, 20, 22), "test sound");

    // The MIDI buttons.
    connect(MakeButton(this, "SSCommand1", "&NOTES OFF", QRect(8, 350, 92, 24),
                       "kill any existing notes"),
            &QPushButton::clicked, this, &SetMIDIfrm::notesOff);
    connect(MakeButton(this, "MIDIoffBtn", "&CLOSE MIDI", QRect(106, 350, 92, 24),
                       "terminate MIDI access"),
            &QPushButton::clicked, this, &SetMIDIfrm::closeMidi);
    connect(MakeButton(this, "ResetMidiDevsBtn", "&TOTAL RESET", QRect(204, 350, 104, 24),
                       "reset MIDI system "),
            &QPushButton::clicked, this, &SetMIDIfrm::totalReset);
    okBtn_ = MakeButton(this, "SSCommand3", "&OK", QRect(340, 350, 72, 24));
    connect(okBtn_, &QPushButton::clicked, this, &QWidget::hide);

    // Watched only once every control the filter compares with exists.
    for (QWidget* w : {titlePanel_, static_cast<QWidget*>(testDownbeatBtn_),
                       static_cast<QWidget*>(testCountBtn_)})
        w->installEventFilter(this);
    new StatusTips(this, kTips, context_.control);
}

SetMIDIfrm::~SetMIDIfrm() = default;

void SetMIDIfrm::load() {
    KeepOnTop(this);
    context_.state.Midi.PatchListMode = PatchListMode::GeneralMidi;
    fillPatchList();
    buildDeviceLists();
    fillNoteLists();
    velocityChanged(true);
    velocityChanged(false);
    session_.startInput();
    thruCheck_->setChecked(true);
    session_.setThru(true);
    inputLight_->hide();
    setChannelText(channelLbl_->text());
    CentreWindow(this);
}

void SetMIDIfrm::setChannelText(const QString& text) {
    channelLbl_->setText(text);
    session_.setChannel(text.toInt() - 1);
}

void SetMIDIfrm::fillPatchList() {
    patchList_->clear();
    for (std::string_view name : PatchList(context_.state.Midi.PatchListMode))
        patchList_->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    patchList_->setCurrentRow(-1);
}

void SetMIDIfrm::fillNoteLists() {
    for (QComboBox* box : {downbeatNote_, countNote_}) {
        box->clear();
        for (std::string_view name : NoteList())
            box->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    downbeatNote_->setCurrentIndex(kDefaultDownbeatEntry);
    countNote_->setCurrentIndex(kDefaultCountEntry);
}

// ---- Devices and ports ---------------------------------------------------------------------

void SetMIDIfrm::buildDeviceLists() {
    outputList_->clear();
    outputList_->addItems(session_.outputNames());
    outputList_->setCurrentIndex(0);
    session_.openOutput(-1);

    inputList_->clear();
    const QStringList inputs = session_.inputNames();
    inputList_->addItems(inputs);
    inputList_->setCurrentIndex(0);
    // The empty list keeps its prompt; the prompt's tip says why it offers nothing.
    inputList_->setToolTip(inputs.isEmpty() ? kNoInputDeviceTip : QString());
    inputChosen();
}

void SetMIDIfrm::outputChosen() {
    session_.chooseOutput(outputList_->currentIndex() - 1);
}

void SetMIDIfrm::inputChosen() {
    session_.openInput(inputList_->currentIndex());
}

void SetMIDIfrm::showInputLight(int status) {
    if (status >= 144 && status <= 159) inputLight_->show();
    if (status >= 128 && status <= 143) inputLight_->hide();
}

void SetMIDIfrm::notesOff() {
    session_.allNotesOff(0);
}

void SetMIDIfrm::closeMidi() {
    session_.closePorts();
}

void SetMIDIfrm::totalReset() {
    session_.totalReset();
    Forms& forms = context_.forms;
    forms.destroy(kName);
    forms.get<SetMIDIfrm>()->show();
}

// ---- Clicks --------------------------------------------------------------------------------

void SetMIDIfrm::noteChanged(bool downbeat) {
    session_.setClickNote(downbeat,
                          NoteNumberAt(ChosenPosition(downbeat ? downbeatNote_ : countNote_)));
}

void SetMIDIfrm::velocityChanged(bool downbeat) {
    QLineEdit* box = downbeat ? downbeatVelocity_ : countVelocity_;
    QString corrected = Q(CorrectedVelocityText(S(box->text())));
    if (corrected != box->text()) box->setText(corrected);
    session_.setClickVelocity(downbeat,
                              static_cast<int>(RoundHalfEven(LeadingValue(S(box->text())))));
}

bool SetMIDIfrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == titlePanel_ && event->type() == QEvent::MouseButtonDblClick) hide();
    if (watched == testDownbeatBtn_ || watched == testCountBtn_) {
        const bool downbeat = watched == testDownbeatBtn_;
        if (event->type() == QEvent::MouseButtonPress)
            session_.playClick(downbeat);
        else if (event->type() == QEvent::MouseButtonRelease)
            session_.endClick(downbeat);
    }
    return QWidget::eventFilter(watched, event);
}

void SetMIDIfrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    okBtn_->setFocus();
}

void SetMIDIfrm::closeEvent(QCloseEvent* event) {
    // Closing only hides the window.
    event->ignore();
    hide();
}

TEMPOLAN_REGISTER_WINDOW(SetMIDIfrm, 0)

}  // namespace tempolan
