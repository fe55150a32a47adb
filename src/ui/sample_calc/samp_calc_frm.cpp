/*
 * Builds the sample calculator window and turns sample rate, pitch, length and transpose step into
 * sample counts and note changes. The constructor creates the controls and connects the edit
 * boxes, then load() fills the two lists, connects them and picks the starting rate and note,
 * which brings the read-outs up to date. From then on Qt's change signals drive the work: a
 * handler parses its text, stores the rate or pitch in the shared TimingModel and rewrites the
 * labels that depend on it. The pitch box and note list call each other and stop once neither
 * changes.
 */
#include "ui/sample_calc/samp_calc_frm.h"

#include <QCloseEvent>
#include <algorithm>

#include "logic/midi/midi_lists.h"
#include "logic/timing/numbers.h"
#include "logic/tools/sample_calc.h"
#include "model/program_state.h"
#include "model/timing_model.h"
#include "ui/main/main_frm.h"
#include "ui/message_box/cmbox.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/spin_button.h"
#include "ui/widgets/status_tips.h"
#include "ui/widgets/ui_units.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {
namespace {

// Measured in the units that Tw and TwRect turn into pixels. The groups sit 60 apart: the rate
// group ends at 60 + 4020 = 4080, the note group runs from 4140 to 6180, and the transpose group
// from 6240 to 8685, 60 short of this width. Widening one group means moving those to its right.
constexpr double kWidth = 8745;
constexpr double kHeight = 1815;

constexpr QEvent::Type kMove = QEvent::MouseMove;
const char* const kGroupTip = " You can select either select a note or enter a pitch value.";
const char* const kSumTip =
    " The Total Samples display show the number of samples in the musical duration set in the "
    "main window.";
// clang-format off
const TipRow kTips[] = {
    {"SSPanel1", kMove, " The Sample Calculator allows easy calculation of precise sample rates and transpositions."},
    {"SSPanel2", kMove, " Set the amount of transpose in semitones, then click either Up or Down to move to the new note."},
    {"SSPanel4(0)", kMove, kGroupTip},
    {"SSPanel4(1)", kMove, kGroupTip},
    {"SSPanel4(2)", kMove, kGroupTip},
    {"SampCycleLbl", kMove, " This figure is the number of samples required to produce one complete wave cycle at the set frequency."},
    {"SampleSumLbl", kMove, kSumTip},
    {"QuantzLbl(1)", kMove, kSumTip},
    {"SampLthTxt", kMove, " Enter the length of a sample or a recording here to calculate the total samples. Remember to double for stereo."},
    {"TotSamLbl", kMove, " The total samples figure is useful for checking how much memory will be required."},
    {"SampRateCombo", QEvent::FocusIn, " You can enter any sample rate you wish. The list provides instant access to the most commonly used sample rates."},
};
// clang-format on

QFrame* Group(QWidget* parent, const char* name, QRect rect, QFrame::Shadow shadow) {
    QFrame* panel = MakePanel(parent, name, rect, shadow);
    FillBackground(panel, FromColourValue(kButtonFace));
    return panel;
}

// A bordered read-out.
QLabel* Display(QWidget* parent, const char* name, const QString& text, QRect rect,
                const QFont& font) {
    QLabel* l = MakeLabel(parent, name, text, rect, font, Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// The list starts empty and not editable. load() adds the entries, and only the rate list is given
// an edit box.
QComboBox* List(QWidget* parent, const char* name, QRect rect, const QFont& font,
                const QString& tip) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setGeometry(rect);
    combo->setFont(font);
    combo->setToolTip(tip);
    return combo;
}

}  // namespace

SampCalcFrm::SampCalcFrm(AppContext& context) : context_(context) {
    setObjectName(kName);
    PlaceWhenFramed(this, [this] { place(); });
    setWindowTitle("Tempolan Pro Sample Calculator");
    setWindowIcon(ProgramIcon());
    // A fixed border without a maximise button, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Tw(kWidth), Tw(kHeight));
    FillBackground(this, FromColourValue(kButtonFace));

    const QFont value = Font("Arial", 12, true);
    const QFont caption = Font("Arial", 6.75, true);
    QFrame* ssPanel1 = Group(this, "SSPanel1", TwRect(0, 0, kWidth, kHeight), QFrame::Raised);

    // The sample rate, samples per note cycle, and the samples in the main window's duration.
    QFrame* rateGroup = Group(ssPanel1, "SSPanel4(1)", TwRect(60, 60, 4020, 1695), QFrame::Raised);
    MakeLabel(rateGroup, "SLLabel1(0)", "SAMPLE RATE (KHz)", TwRect(90, 60, 1860, 210), caption,
              Qt::AlignCenter);
    rateCombo_ = List(rateGroup, "SampRateCombo", TwRect(90, 285, 1860, 450), value,
                      "select or enter sample rate");
    // setLineEdit makes the list editable and takes ownership of the box. It must come before
    // setCompleter, which needs an edit box to act on, and without it editTextChanged would not
    // report typed rates.
    rateCombo_->setLineEdit(new NumberBox(QString(), rateCombo_));
    // A typed rate stays as typed: not completed from the list, not added to it.
    rateCombo_->setCompleter(nullptr);
    rateCombo_->setInsertPolicy(QComboBox::NoInsert);
    // The two longest captions take narrow type of the same size to fit their boxes.
    const QFont narrowCaption = Font("Arial Narrow", 6.75, true);
    MakeLabel(rateGroup, "SLLabel1(1)", "SAMPLES PER NOTE CYCLE", TwRect(2070, 60, 1860, 210),
              narrowCaption, Qt::AlignCenter);
    samplesPerCycle_ = Display(rateGroup, "SampCycleLbl", "", TwRect(2070, 285, 1860, 450), value);
    QFrame* sumGroup = Group(rateGroup, "SSPanel4(2)", TwRect(45, 825, 3930, 825), QFrame::Sunken);
    MakeLabel(sumGroup, "SLLabel1(2)", "TOTAL SAMPLES PER", TwRect(45, 60, 1860, 210), caption,
              Qt::AlignCenter);
    delayNote_ = MakeLabel(sumGroup, "PrQtzLbl(0)", "x", TwRect(90, 330, 900, 210), caption);
    delayUnit_ = MakeLabel(sumGroup, "QuantzLbl(1)", "x", TwRect(990, 330, 915, 210), caption,
                           Qt::AlignRight | Qt::AlignVCenter);
    samplesPerDelay_ = Display(sumGroup, "SampleSumLbl", "", TwRect(2025, 240, 1860, 450), value);

    // The note and its pitch.
    QFrame* noteGroup =
        Group(ssPanel1, "SSPanel4(0)", TwRect(4140, 60, 2040, 1695), QFrame::Raised);
    MakeLabel(noteGroup, "SLLabel1(3)", "NOTE", TwRect(90, 60, 1860, 210), caption,
              Qt::AlignCenter);
    noteCombo_ = List(noteGroup, "NoteCombo", TwRect(90, 285, 1860, 450), value, "select note");
    MakeLabel(noteGroup, "SLLabel1(4)", "PITCH (Hz)", TwRect(90, 870, 1860, 210), caption,
              Qt::AlignCenter);
    pitchBox_ = MakeTextBox(noteGroup, "PitchTxt", "440.0", TwRect(90, 1095, 1860, 450), value,
                            Qt::AlignCenter);
    pitchBox_->setFrame(true);
    pitchBox_->setAccessibleName("Pitch in hertz");

    // The transpose step and buttons.
    QFrame* ssPanel2 = Group(ssPanel1, "SSPanel2", TwRect(6240, 60, 2445, 825), QFrame::Raised);
    MakeLabel(ssPanel2, "SLLabel1(5)", "TRANSPOSE", TwRect(60, 60, 2325, 210), caption,
              Qt::AlignCenter);
    stepBox_ = MakeTextBox(ssPanel2, "TranspValTxt", "0", TwRect(60, 300, 720, 450), value,
                           Qt::AlignCenter);
    stepBox_->setFrame(true);
    stepBox_->setAccessibleName("Transpose step in semitones");
    auto* spin = new SpinButton("SpinButton1", 250, ssPanel2);
    spin->setGeometry(TwRect(795, 300, 255, 450));
    spin->setToolTip("set transpose jump");
    downButton_ =
        MakeButton(ssPanel2, "TranspDnBtn", "DOWN", TwRect(1110, 300, 630, 450), "transpose down");
    upButton_ =
        MakeButton(ssPanel2, "TranspUpBtn", "UP", TwRect(1755, 300, 630, 450), "transpose up");
    for (QPushButton* b : {downButton_, upButton_}) b->setFont(caption);

    // A length and the samples in it.
    MakeLabel(ssPanel1, "SLLabel1(6)", "LENGTH (secs)", TwRect(6240, 930, 945, 210), narrowCaption,
              Qt::AlignCenter);
    lengthBox_ = MakeTextBox(ssPanel1, "SampLthTxt", "1.00", TwRect(6240, 1155, 945, 450), value,
                             Qt::AlignRight | Qt::AlignVCenter);
    lengthBox_->setFrame(true);
    lengthBox_->setToolTip("enter length of sample / track etc.");
    // A short name for a screen reader; the status tip is its description.
    lengthBox_->setAccessibleName("Length in seconds");
    MakeLabel(ssPanel1, "SLLabel1(7)", "TOTAL SAMPLES", TwRect(7245, 930, 1440, 210), caption,
              Qt::AlignCenter);
    // Agrees with the starting length and rate: 1.00 second at 44.100 kHz is 44100 samples.
    totalSamples_ = Display(ssPanel1, "TotSamLbl", "44100", TwRect(7245, 1155, 1440, 450), value);

    // Connected after the boxes have their first texts and every control exists, so building the
    // window runs no handler, and a handler can use any of the other controls.
    connect(pitchBox_, &QLineEdit::textChanged, this, &SampCalcFrm::onPitchEdited);
    connect(lengthBox_, &QLineEdit::textChanged, this, &SampCalcFrm::onLengthEdited);
    connect(stepBox_, &QLineEdit::textChanged, this, &SampCalcFrm::onStepEdited);
    connect(spin, &SpinButton::spinUp, this, &SampCalcFrm::stepUp);
    connect(spin, &SpinButton::spinDown, this, &SampCalcFrm::stepDown);
    connect(downButton_, &QPushButton::clicked, this, [this] { transpose(false); });
    connect(upButton_, &QPushButton::clicked, this, [this] { transpose(true); });
    // Lets eventFilter() see the box's clicks and focus changes before the box handles them.
    lengthBox_->installEventFilter(this);

    // The rows refer to controls by the object names given above, as colourTargets() does, so
    // renaming a control means changing those lists too.
    new StatusTips(this, kTips, context_.control);

    // The main window's duration, on every change of its delay.
    connect(&context_.timing, &TimingModel::sampleCaptionsChanged, this,
            [this](const QString& prefix, const QString& unit, const QString& samplesPerDelay) {
                // The connection has this window as its context object, so Qt drops it when the
                // window is destroyed and later announcements do not reach deleted labels.
                // rateUpdate() writes samplesPerDelay_ as well, for changes of rate made here.
                delayNote_->setText(prefix);
                delayUnit_->setText(unit);
                samplesPerDelay_->setText(samplesPerDelay);
            });
}

void SampCalcFrm::load() {
    TimingModel& model = context_.timing;
    model.SamplePitch = kInitialPitch;
    ApplyColours(this, context_.state.Prefs);

    // The lists are filled before their handlers listen: a list's first item becomes its
    // selection, which is not the user's choice.
    for (const char* rate : kSampleRateTexts) rateCombo_->addItem(rate);
    connect(rateCombo_, &QComboBox::editTextChanged, this, &SampCalcFrm::onRateEdited);
    // The handler is already connected, so a change from the first item's text runs
    // onRateEdited(), which stores the rate and fills the read-outs.
    rateCombo_->setCurrentIndex(rateCombo_->findText(kInitialSampleRateText));

    for (std::string_view note : NoteList()) noteCombo_->addItem(QString::fromLatin1(note));
    connect(noteCombo_, &QComboBox::currentIndexChanged, this, &SampCalcFrm::onNoteChosen);
    // Moving to this entry runs onNoteChosen(). The pitch box then goes from "440.0" to "440.00",
    // and that change of text makes onPitchEdited() fill the samples per cycle.
    noteCombo_->setCurrentIndex(kInitialNoteEntry);

    const TimingState& t = model.state;
    // The signal tells this window only of later changes, so the captions for the present
    // selection are read from the model here. With nothing selected they are blank.
    delayUnit_->setText(t.QuantSelection ? kQuantTexts[static_cast<std::size_t>(*t.QuantSelection)]
                                         : "");
    delayNote_->setText(t.NoteSelection ? kNoteTypeTexts[static_cast<std::size_t>(*t.NoteSelection)]
                                        : "");

    // The step box got its "0" before its signal was connected, so the handler is called directly
    // to set the jump and the button colours.
    onStepEdited();
}

SampCalcFrm::ShownFigures SampCalcFrm::shownFigures() const {
    // The values fill ShownFigures by position. All are strings, so a swapped pair would still
    // compile; keep this order the same as the struct's.
    return {ShownText(rateCombo_),       ShownText(noteCombo_), ShownText(pitchBox_),
            ShownText(samplesPerCycle_), ShownText(delayNote_), ShownText(delayUnit_),
            ShownText(samplesPerDelay_), ShownText(lengthBox_), ShownText(totalSamples_)};
}

ColourTargets SampCalcFrm::colourTargets() const {
    ColourTargets t;
    t.back = {"PitchTxt",      "NoteCombo",    "SampleSumLbl", "SampCycleLbl",
              "SampRateCombo", "TranspValTxt", "SampLthTxt",   "TotSamLbl"};
    t.text = t.back;
    // Covers the captions SLLabel1(0) to SLLabel1(7). A further caption needs a higher bound to be
    // coloured.
    for (int i = 0; i <= 7; ++i) t.label << QString("SLLabel1(%1)").arg(i);
    t.label << "PrQtzLbl(0)"
            << "QuantzLbl(1)";
    return t;
}

// ---- Note and pitch ------------------------------------------------------------------------

void SampCalcFrm::onNoteChosen() {
    TimingModel& model = context_.timing;
    const int entry = noteCombo_->currentIndex();
    // The end marker and an empty selection have no pitch of their own, so the model keeps the
    // pitch it has and the box only shows it in two decimals.
    if (entry >= 0 && entry <= kHighestNoteEntry) model.SamplePitch = NotePitch(entry);
    setPitchText(Q(Format00(model.SamplePitch)));
}

void SampCalcFrm::onPitchEdited() {
    TimingModel& model = context_.timing;
    if (const std::optional<float> pitch = PitchFromText(S(pitchBox_->text()))) {
        model.SamplePitch = *pitch;
    } else {
        // This change of text runs onPitchEdited() again, nested, before the next line. If the box
        // already shows the lowest pitch, nothing is set and the calls end there.
        setPitchText(kLowestPitchText);
        model.SamplePitch = 1.0f;
    }
    showSamplesPerCycle();
    // Typing 440 while another note is selected picks the 440 Hz note, and onNoteChosen() rewrites
    // the box as 440.00. The nested edit finds the same entry, setCurrentIndex signals nothing,
    // and the chain ends.
    noteCombo_->setCurrentIndex(NoteEntryForPitch(Single(model.SamplePitch)));
}

void SampCalcFrm::setPitchText(const QString& text) {
    // Setting equal text would still move the caret to the end.
    if (pitchBox_->text() == text) return;
    const int caret = pitchBox_->cursorPosition();
    pitchBox_->setText(text);
    // The length is taken from the box, not from the argument, because handlers run by setText may
    // have replaced the text again. A caret after "440" stays at position 3 in "440.00"; in a
    // shorter text it stops at the end.
    pitchBox_->setCursorPosition(std::min(caret, static_cast<int>(pitchBox_->text().size())));
}

void SampCalcFrm::showSamplesPerCycle() {
    const TimingModel& model = context_.timing;
    // At 44.100 kHz and 440 Hz one cycle takes 44100 / 440, about 100.2 samples.
    samplesPerCycle_->setText(
        Q(SamplesPerCycle(Single(model.SampleRate), Single(model.SamplePitch))));
}

// ---- Sample rate and length ----------------------------------------------------------------

// Choosing a rate from the list puts its text into the box, which runs this as typing does.
void SampCalcFrm::onRateEdited() {
    const QString text = rateCombo_->currentText();
    // Text that gives no rate leaves the model and the read-outs as they were, and the box keeps
    // what was typed.
    if (const std::optional<float> rate = SampleRateFromText(S(text))) rateUpdate(*rate);
}

void SampCalcFrm::rateUpdate(float rate) {
    TimingModel& model = context_.timing;
    // Stored first, because the samples per delay and per cycle below are worked out from the
    // model's rate. The total instead uses the text of the two boxes.
    model.SampleRate = rate;
    samplesPerDelay_->setText(Q(SamplesPerDelay(model.state, model.SampleRate)));
    showSamplesPerCycle();
    // When no total can be worked out, the old one stays on show and the length box is left alone,
    // unlike in onLengthEdited().
    if (const auto total = SamplesInLength(S(lengthBox_->text()), S(rateCombo_->currentText())))
        totalSamples_->setText(Q(*total));
}

void SampCalcFrm::onLengthEdited() {
    if (const auto total = TotalSamples(S(lengthBox_->text()), S(rateCombo_->currentText()))) {
        totalSamples_->setText(Q(*total));
        return;
    }
    // Putting the old text back runs this handler again, which then refreshes the total. If the
    // box already holds that text, no signal follows, so a refused text cannot loop.
    lengthBox_->setText(rememberedLength_);
}

// ---- Transpose -----------------------------------------------------------------------------

void SampCalcFrm::onStepEdited() {
    // The jump is kept as a number for the spin button, which steps from it, and for
    // transposeJump().
    transposeJump_ = TransposeJumpFrom(S(stepBox_->text()));
    const TransposeColours colours = TransposeButtonColours(transposeJump_);
    SetTextColour(downButton_, FromColourValue(colours.down));
    SetTextColour(upButton_, FromColourValue(colours.up));
}

void SampCalcFrm::stepUp() {
    // setText runs onStepEdited() before it returns, so transposeJump_ already reflects the new
    // step when the last line reads it.
    if (const std::optional<int> step = SpinUpStep(transposeJump_))
        stepBox_->setText(Q(FormatWhole(*step)));
    // Writes the box from the stored jump. When no further step is possible, this still replaces
    // typed text with the number read from it.
    stepBox_->setText(Q(FormatWhole(transposeJump_)));
}

void SampCalcFrm::stepDown() {
    // Works as stepUp() does, with SpinDownStep choosing the next value.
    if (const std::optional<int> step = SpinDownStep(transposeJump_))
        stepBox_->setText(Q(FormatWhole(*step)));
    stepBox_->setText(Q(FormatWhole(transposeJump_)));
}

void SampCalcFrm::transpose(bool up) {
    // Qt reports -1 for an empty selection; the end marker stands in for it, so TransposeTarget
    // gets a list position.
    const int entry =
        noteCombo_->currentIndex() < 0 ? kNoteListEndMarker : noteCombo_->currentIndex();
    const std::optional<int> target = TransposeTarget(entry, S(stepBox_->text()), up);
    // The message is the only effect: note, pitch and step stay as they were.
    if (!target) {
        ShowMessage(context_, msg::kExcessiveTransposition);
        return;
    }
    // Selecting the target runs onNoteChosen(), which carries the new pitch to the model, the box
    // and the samples per cycle. A step of 0 that leads to the same entry signals nothing.
    noteCombo_->setCurrentIndex(*target);
}

// ---- Window --------------------------------------------------------------------------------

// Directly below the main window, its left edge at the main window's. The main window has its
// place on the screen only once it is shown, so this window is placed when first shown, and
// again once it is framed.
void SampCalcFrm::place() {
    QWidget* main = context_.forms.find<MainFrm>();
    // Without a main window there is no edge to line up with, so the window is centred.
    if (!main) return CentreWindow(this);
    const QRect frame = OuterFrame(main);
    // With the main window's frame at (100, 50) and 300 high, this one goes to (100, 350). Outer
    // frames are used so that title bar and borders do not overlap.
    MoveFrameTo(this, QPoint(frame.x(), frame.y() + frame.height()));
}

void SampCalcFrm::closeEvent(QCloseEvent* event) {
    // Work that needs the controls belongs before the destroy call below.
    event->accept();
    // Closing destroys the window: the next opening loads it afresh.
    context_.forms.destroy(kName);
}

bool SampCalcFrm::eventFilter(QObject* watched, QEvent* event) {
    // The length box remembers its text as the user clicks or tabs into it; text that is no
    // length goes back to it.
    if (watched == lengthBox_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn))
        rememberedLength_ = lengthBox_->text();
    // The base class returns false, so the event still reaches the box and clicking or tabbing
    // into it works as usual.
    return QWidget::eventFilter(watched, event);
}

TEMPOLAN_REGISTER_WINDOW(SampCalcFrm, 5)

}  // namespace tempolan
