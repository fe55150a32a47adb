/*
 * Builds the MIDI setup window and runs the program's MIDI input and output from its controls.
 * load() fills the lists and opens the ports; from then on MIDIInput1_Message passes arriving
 * messages to the tempo source, to the output for THRU and to Chord Cue, while MBtTop and MBtBtm
 * play the clicks from what the note and velocity boxes hold at that moment. The senders share one
 * out_ object whose status and data stay set between sends, so a sender must set the fields it
 * depends on. Hiding the window leaves the ports open; unload() closes them.
 */
#include "ui/midi_setup/set_midi_frm.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QMouseEvent>

#include "logic/midi/midi_lists.h"
#include "logic/timing/numbers.h"
#include "model/program_state.h"
#include "model/tempo_source.h"
#include "ui/chord_cue/cq1_frm.h"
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
// Rows are keyed by the object names given in the constructor together with an event type, so
// renaming a control there means renaming it here. SSPanel7 stands twice because moving over it
// and pressing on it give different texts.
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

// The prompt shows while no entry is current (index -1), which is how a list without devices
// stays.
QComboBox* DeviceBox(QWidget* parent, const char* name, QRect rect, const char* prompt) {
    QComboBox* c = ListBox(parent, name, rect);
    c->setPlaceholderText(prompt);
    return c;
}

// NoInsert keeps typed text from becoming a new entry. The list must stay as FillNoteCombos built
// it, because an entry's position is what yields its note number.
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
    // Typing into an editable box can leave currentIndex() where it was, so the index alone proves
    // nothing. With entry 5 chosen and its text changed, the index is still 5 but the texts
    // differ, and the result is -1.
    return i >= 0 && box->itemText(i) == box->currentText() ? i : -1;
}

}  // namespace

// Creates and wires the controls but opens no device and fills no list; load() does both.
SetMIDIfrm::SetMIDIfrm(AppContext& context) : context_(context) {
    setObjectName(kName);
    setWindowTitle("Tempolan Pro - MIDI Setup");
    // No title bar of the system's: the panel across the top serves as one.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(420, 382);
    FillBackground(this, FromColourValue(kButtonFace));
    const QFont small = Font("Arial", 7.5, true);

    in_ = new MIDIInput(context_.midi, this);
    out_ = new MIDIOutput(context_.midi, this);
    connect(in_, &MIDIInput::Message, this, &SetMIDIfrm::MIDIInput1_Message);
    connect(in_, &MIDIInput::Error, this, &SetMIDIfrm::MIDIInput1_Error);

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
    midInDevCmb_ =
        DeviceBox(inGroup, "MidInDevCmb", QRect(8, 22, 270, 24), "Select MIDI In Device >>>");
    midInDevCmb_->setAccessibleDescription("The MIDI In device");
    // activated is emitted for a choice made by the user, not for setCurrentIndex(), so
    // buildDeviceLists calls the handler itself after setting the index.
    connect(midInDevCmb_, &QComboBox::activated, this, &SetMIDIfrm::MidInDevCmb_Click);
    thruCheck_ = new QCheckBox("MIDI THRU", inGroup);
    thruCheck_->setObjectName("MIDIthruCheck");
    thruCheck_->setGeometry(290, 4, 110, 18);
    thruCheck_->setFont(small);
    auto* ledBase = new QLabel(inGroup);
    ledBase->setObjectName("MidiInLEDBase");
    ledBase->setAccessibleName("MIDI In indicator");
    ledBase->setGeometry(292, 26, 20, 20);
    ledBase->setStyleSheet("background: #008000; border-radius: 10px;");
    // Created after its base, so it is drawn above it: 14 pixels wide and inset by 3 on each side
    // of the 20-pixel disc. Hiding it uncovers the dark green base, which reads as the light being
    // off.
    midiInLed_ = new QLabel(inGroup);
    midiInLed_->setObjectName("MidiInLED");
    midiInLed_->setGeometry(295, 29, 14, 14);
    midiInLed_->setStyleSheet("background: #00FF00; border-radius: 7px;");
    MakeLabel(inGroup, "MidiInLbl", "MIDI IN", QRect(318, 28, 80, 16), small);

    // MIDI out.
    auto* outGroup = MakePanel(this, "SSPanel1", QRect(8, 92, 404, 52), QFrame::Sunken);
    MakeLabel(outGroup, "MidOutLbl", "MIDI-OUT DEVICE...", QRect(8, 4, 200, 14), small);
    midOutDevCmb_ =
        DeviceBox(outGroup, "MidOutDevCmb", QRect(8, 20, 388, 24), "Select MIDI out device >>>");
    midOutDevCmb_->setAccessibleDescription("The MIDI Out device");
    connect(midOutDevCmb_, &QComboBox::activated, this, &SetMIDIfrm::MidOutDevCmb_Click);

    // Channel and patch.
    auto* frame = new QGroupBox("OUTPUT CHANNEL AND PATCH SETTINGS", this);
    frame->setObjectName("SSFrame1");
    frame->setGeometry(8, 150, 404, 124);
    frame->setFont(small);
    metMidiChLbl_ = MakeLabel(frame, "MetMidiChLbl", QString(kDefaultChannelText.data()),
                              QRect(10, 26, 50, 40), Font("Arial", 20, true), Qt::AlignCenter);
    metMidiChLbl_->setToolTip("current MIDI channel");
    GreenOnBlack(metMidiChLbl_);
    auto* channelSpin = new SpinButton("SpinButton1", 250, frame);
    channelSpin->setGeometry(62, 26, 16, 40);
    channelSpin->setToolTip("set MIDI channel");
    // The channel stops at its ends instead of wrapping: at 16 a step up does nothing, and at 1 a
    // step down does nothing.
    connect(channelSpin, &SpinButton::spinUp, this, [this] {
        int ch = metMidiChLbl_->text().toInt();
        if (ch < 16) setChannelText(QString::number(ch + 1));
    });
    connect(channelSpin, &SpinButton::spinDown, this, [this] {
        int ch = metMidiChLbl_->text().toInt();
        if (ch > 1) setChannelText(QString::number(ch - 1));
    });
    soundList_ = new QListWidget(frame);
    soundList_->setObjectName("lst_sound_list");
    soundList_->setGeometry(88, 20, 236, 96);
    soundList_->setToolTip("patch list for current MIDI channel");
    GreenOnBlack(soundList_);
    // Sends a Program Change, 192 plus the zero-based channel: channel 10 is stored as 9 and gives
    // 201. The row number is the patch number in each list mode, so the first row sends 0 even
    // where the numbering begins at 01. itemClicked comes from the mouse, so refilling the list
    // sends nothing.
    connect(soundList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        out_->setStatus(192 + context_.state.Midi.ClickChannel);
        out_->setData1(soundList_->row(item));
        out_->setData2(0);
        out_->setExtra(0);
        out_->send();
    });
    // The three buttons each keep their own copy of this lambda, so it may outlive the
    // constructor; it holds nothing but the window pointer.
    auto mode = [this](PatchListMode m) {
        context_.state.Midi.PatchListMode = m;
        FillPatchList();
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
    dnBtCombo_ = NoteBox(clicks, "DnBtCombo", QRect(8, 34, 104, 22), "downbeat sound");
    dnBtVelTxt_ = VelocityBox(clicks, "DnBtVelTxt", kDefaultDownbeatVelocityText.data(),
                              QRect(116, 34, 36, 22));
    countCombo_ = NoteBox(clicks, "CountCombo", QRect(206, 34, 104, 22), "count sound");
    countVelTxt_ = VelocityBox(clicks, "CountVelTxt", kDefaultCountVelocityText.data(),
                               QRect(314, 34, 36, 22));
    // Steps the number read from the box, so "100" becomes "101" or "99". No limit is applied
    // here: setText() fires textChanged, and velocityChanged then corrects the result. The box
    // pointer is captured by value because the parameter is gone by the time the button is used.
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
    velocitySpin("SpinButton2", 154, dnBtVelTxt_);
    velocitySpin("SpinButton3", 352, countVelTxt_);
    // Connected after VelocityBox has set the default texts, so those do not pass through the
    // correction.
    connect(dnBtVelTxt_, &QLineEdit::textChanged, this, [this] { velocityChanged(dnBtVelTxt_); });
    connect(countVelTxt_, &QLineEdit::textChanged, this, [this] { velocityChanged(countVelTxt_); });
    // These two have no clicked handler. The event filter installed below acts on press and
    // release instead, so that the note lasts as long as the button is held.
    tstDnBtCmd_ = MakeButton(clicks, "TstDnBtCmd", "", QRect(172, 34, 20, 22), "test sound");
    tstCountCmd_ = MakeButton(clicks, "TstCountCmd", "", QRect(370, 34, 20, 22), "test sound");

    // The MIDI buttons.
    connect(MakeButton(this, "SSCommand1", "&NOTES OFF", QRect(8, 350, 92, 24),
                       "kill any existing notes"),
            &QPushButton::clicked, this, &SetMIDIfrm::NotesOff_Click);
    connect(MakeButton(this, "MIDIoffBtn", "&CLOSE MIDI", QRect(106, 350, 92, 24),
                       "terminate MIDI access"),
            &QPushButton::clicked, this, &SetMIDIfrm::CloseMidi_Click);
    connect(MakeButton(this, "ResetMidiDevsBtn", "&TOTAL RESET", QRect(204, 350, 104, 24),
                       "reset MIDI system "),
            &QPushButton::clicked, this, &SetMIDIfrm::TotalReset_Click);
    okBtn_ = MakeButton(this, "SSCommand3", "&OK", QRect(340, 350, 72, 24));
    connect(okBtn_, &QPushButton::clicked, this, &QWidget::hide);

    // Watched only once every control the filter compares with exists.
    for (QWidget* w :
         {titlePanel_, static_cast<QWidget*>(tstDnBtCmd_), static_cast<QWidget*>(tstCountCmd_)})
        w->installEventFilter(this);
    new StatusTips(this, kTips, context_.control);
}

SetMIDIfrm::~SetMIDIfrm() = default;

// Brings the window and the session to their starting state. The order matters for the ports:
// buildDeviceLists opens the input, and start() comes after it.
void SetMIDIfrm::load() {
    KeepOnTop(this);
    context_.state.Midi.PatchListMode = PatchListMode::GeneralMidi;
    FillPatchList();
    buildDeviceLists();
    FillNoteCombos();
    in_->start();
    thruCheck_->setChecked(true);
    midiInLed_->hide();
    // The label already shows this text; the call is made for its other effect, storing the
    // matching ClickChannel before a click or a patch change uses it.
    setChannelText(metMidiChLbl_->text());
    CentreWindow(this);
}

// The one place where the channel shown (from 1) and the channel stored (from 0) are set together:
// "10" stores 9, which the senders add to a status byte. Text that toInt() cannot read counts as 0
// and would store -1.
void SetMIDIfrm::setChannelText(const QString& text) {
    metMidiChLbl_->setText(text);
    context_.state.Midi.ClickChannel = static_cast<std::int16_t>(text.toInt() - 1);
}

void SetMIDIfrm::FillPatchList() {
    soundList_->clear();
    for (std::string_view name : PatchList(context_.state.Midi.PatchListMode))
        soundList_->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    // No row is current after a refill, since the list does not know which patch is in use on the
    // channel.
    soundList_->setCurrentRow(-1);
}

// Entries keep the order of NoteList(), because click() turns a position, not a name, into the
// note number. Refilling also puts both boxes back to their default entries.
void SetMIDIfrm::FillNoteCombos() {
    for (QComboBox* box : {dnBtCombo_, countCombo_}) {
        box->clear();
        for (std::string_view name : NoteList())
            box->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    dnBtCombo_->setCurrentIndex(kDefaultDownbeatEntry);
    countCombo_->setCurrentIndex(kDefaultCountEntry);
}

// ---- Device lists and ports --------------------------------------------------------------

void SetMIDIfrm::buildDeviceLists() {
    // Device numbers start at -1 here, so the list is shifted by one: with two outputs, entries 0,
    // 1 and 2 stand for devices -1, 0 and 1. Selecting each device in turn is how its name is
    // read.
    midOutDevCmb_->clear();
    int outputs = out_->deviceCount();
    for (int d = -1; d < outputs; ++d) {
        out_->selectDevice(d);
        midOutDevCmb_->addItem(out_->deviceName());
    }
    midOutDevCmb_->setCurrentIndex(0);
    // The loop leaves the last device selected. Going back to -1 is what lets MidOutDevCmb_Click
    // past its first test: with a closed port still on device 1 it would return without opening
    // anything.
    out_->selectDevice(-1);
    MidOutDevCmb_Click();

    midInDevCmb_->clear();
    int inputs = in_->deviceCount();
    for (int d = 0; d < inputs; ++d) {
        in_->selectDevice(d);
        midInDevCmb_->addItem(in_->deviceName());
    }
    // On an empty list this has no effect and the index stays -1, which keeps the prompt in view.
    midInDevCmb_->setCurrentIndex(0);
    // The empty list keeps its prompt; the prompt's tip says why it offers nothing.
    midInDevCmb_->setToolTip(inputs == 0 ? kNoInputDeviceTip : QString());
    MidInDevCmb_Click();
}

void SetMIDIfrm::MidOutDevCmb_Click() {
    // A closed port is reopened on a new choice only when it was on the program's own port.
    if (out_->device() != -1 && !out_->isOpen()) return;
    // The old port is closed before another device is selected. The entry minus one is the device
    // number, undoing the shift made in buildDeviceLists: entry 0 is device -1 and entry 3 is
    // device 2.
    out_->close();
    out_->selectDevice(midOutDevCmb_->currentIndex() - 1);
    out_->open();
}

void SetMIDIfrm::MidInDevCmb_Click() {
    if (in_->isOpen()) in_->close();
    // Input entries start at device 0, so here the index is the device number without the shift
    // used for outputs.
    in_->selectDevice(midInDevCmb_->currentIndex());
    in_->open();
    // Once input has been seen, choosing a device brings Chord Cue's chord display back.
    if (context_.state.MidiIn.Status != 0) context_.forms.get<CQ1Frm>()->RestoreChordDisplay();
}

// Drains the queue, since several messages may be waiting when the signal arrives. Each pass must
// reach discard(): a continue or an early exit added above it would leave the same message at the
// front and the loop would never end. The last message stays in state.MidiIn, where
// MidInDevCmb_Click looks at its status.
void SetMIDIfrm::MIDIInput1_Message() {
    MidiInMessage& m = context_.state.MidiIn;
    while (in_->waitingCount() > 0) {
        m.Status = static_cast<std::int16_t>(in_->currentStatus());
        m.Data1 = static_cast<std::int16_t>(in_->currentData1());
        m.Data2 = static_cast<std::int16_t>(in_->currentData2());
        // Clock and Start/Stop go to the tempo source, which keeps them from THRU while the
        // program sends its own clock.
        const bool thru = context_.tempoSource.midiIn(m.Status, in_->currentTimeNs());
        // The tempo source was called outside this test on purpose of order: it receives each
        // message even when THRU is unchecked, and the check box decides only about passing it on.
        if (thru && thruCheck_->isChecked()) {
            out_->setStatus(m.Status);
            out_->setData1(m.Data1);
            out_->setData2(m.Data2);
            out_->send();
        }
        // Chord Cue takes the note messages while it is shown. A closed Chord Cue is not
        // shown, and asking does not bring it back: its load would cut every sounding note
        // with a Note Off on channel 1 in the middle of what is played through THRU.
        CQ1Frm* chordCue = context_.forms.find<CQ1Frm>();
        // 128 to 159 covers Note Off (128 to 143) and Note On (144 to 159) on all sixteen
        // channels.
        if (chordCue && chordCue->isVisible() && m.Status >= 128 && m.Status <= 159)
            chordCue->GetInNote(m.Status, m.Data1);
        in_->discard();
    }
    // Judged after the loop, so the last message drained decides: a Note On followed by a Note Off
    // in one batch leaves the light off. Other kinds of message leave it as it was.
    if (m.Status >= 144 && m.Status <= 159) midiInLed_->show();
    if (m.Status >= 128 && m.Status <= 143) midiInLed_->hide();
}

void SetMIDIfrm::MIDIInput1_Error(int code, const QString&) {
    // Nothing shows here; Chord Cue turns to its no-input warning.
    if (code != 0 && code != 8) context_.forms.get<CQ1Frm>()->ShowNoMidiInput();
}

// Sends 128 separate Note Offs on channel 1, one for each note from 0 to 127. Data2 is not set, so
// they carry the velocity left by the last message.
void SetMIDIfrm::NotesOff_Click() {
    for (int note = 0; note <= 127; ++note) {
        out_->setStatus(128);
        out_->setData1(note);
        out_->send();
    }
}

// Leaves the window usable with both ports closed. If the output was on a device other than -1,
// choosing from its list no longer opens it; "&TOTAL RESET" does, by building the window anew.
void SetMIDIfrm::CloseMidi_Click() {
    in_->stop();
    in_->close();
    out_->stop();
    out_->close();
}

// Has to cope with ports that are closed already, because TotalReset_Click closes both before
// calling it.
void SetMIDIfrm::unload() {
    in_->stop();
    in_->close();
    out_->close();
}

void SetMIDIfrm::TotalReset_Click() {
    // Comes first because the Note Offs need the output while it is still open.
    NotesOff_Click();
    in_->stop();
    in_->close();
    out_->stop();
    out_->reset();
    out_->close();
    unload();
    // Taken while the window still exists. After destroy() no member may be touched, so the last
    // two lines use just this reference and the static name. get() then creates a new window,
    // whose load() opens the ports again.
    Forms& forms = context_.forms;
    forms.destroy(kName);
    forms.get<SetMIDIfrm>()->show();
}

// ---- Clicks and settings -------------------------------------------------------------------

void SetMIDIfrm::click(QComboBox* note, QLineEdit* velocity) {
    // Note On is 144 plus the zero-based channel, so channel 10 gives 153. Note, velocity and
    // channel are read afresh for each click, and a change in the window is heard at the next one.
    out_->setStatus(144 + context_.state.Midi.ClickChannel);
    out_->setData2(static_cast<int>(RoundHalfEven(LeadingValue(S(velocity->text())))));
    out_->setData1(NoteNumberAt(ChosenPosition(note)));
    out_->setExtra(0);
    out_->send();
}

// Starts the downbeat note and sends no Note Off; MBtBtm does the same for the count.
void SetMIDIfrm::MBtTop() {
    click(dnBtCombo_, dnBtVelTxt_);
}
void SetMIDIfrm::MBtBtm() {
    click(countCombo_, countVelTxt_);
}

// setText() fires textChanged and so calls this method again. The chain ends because the corrected
// text then compares equal, which requires CorrectedVelocityText to return its own results
// unchanged. Leaving good text alone also keeps the cursor in place while typing.
void SetMIDIfrm::velocityChanged(QLineEdit* box) {
    QString corrected = Q(CorrectedVelocityText(S(box->text())));
    if (corrected != box->text()) box->setText(corrected);
}

bool SetMIDIfrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == titlePanel_ && event->type() == QEvent::MouseButtonDblClick) hide();
    if (watched == tstDnBtCmd_ || watched == tstCountCmd_) {
        if (event->type() == QEvent::MouseButtonPress) {
            if (watched == tstDnBtCmd_)
                MBtTop();
            else
                MBtBtm();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // The test note ends with a Note Off reusing the held note and velocity.
            out_->setStatus(128 + context_.state.Midi.ClickChannel);
            out_->send();
        }
    }
    // The events watched above are passed on, so the test buttons still draw themselves pressed
    // and released.
    return QWidget::eventFilter(watched, event);
}

void SetMIDIfrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Set at each showing, not once at creation, because the window is hidden and shown again with
    // the focus wherever it was left.
    okBtn_->setFocus();
}

void SetMIDIfrm::closeEvent(QCloseEvent* event) {
    // Closing only hides the window; it lives on with its ports.
    event->ignore();
    hide();
}

TEMPOLAN_REGISTER_WINDOW(SetMIDIfrm, 0)

}  // namespace tempolan
