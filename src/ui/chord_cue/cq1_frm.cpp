/*
 * Shows the chord held on a MIDI keyboard by name, with lit keys, the last note, and a tempo and
 * beat display. Note messages go through takeNote() into the ChordMemory of the shared program
 * state, and the reading that comes back goes through publish() to the labels and key markers.
 * Tempo, time signature and beat flashes arrive as signals from the timing model and the
 * metronome. The constructor builds the widgets before connecting anything to them; load() then
 * fills in starting values and starts the input, and activating the window starts the timer behind
 * checkNoteMemory(). Clicks on pictures and keys on the reset button arrive through eventFilter().
 */
#include "ui/chord_cue/cq1_frm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "logic/midi/chord_cue_layout.h"
#include "logic/midi/chord_recognition.h"
#include "model/metronome.h"
#include "model/midi_session.h"
#include "model/program_state.h"
#include "model/timing_model.h"
#include "ui/guitar/tune_frm.h"
#include "ui/midi_setup/set_midi_frm.h"
#include "ui/stopwatch/x_frm.h"
#include "ui/tap_tempo/tap_temp_frm.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/status_tips.h"
#include "ui/widgets/ui_units.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {
namespace {

// Brings a window into being (hidden) when it does not exist yet; the caller shows it.
template <class T>
QWidget* Touch(Forms& forms) {
    // The conversion to QWidget* needs the full definition of T, so the header of each window
    // named in the tool table has to be included above.
    return forms.get<T>();
}

const QColor kGreen(0, 255, 0);
const QColor kDarkGreen = FromColourValue(0x008000);
const QColor kRed(255, 0, 0);

constexpr QEvent::Type kMove = QEvent::MouseMove;
// The first column holds object names given to widgets in buildDisplay() and buildStrip(); rename
// both together.
const TipRow kTips[] = {
    {"KeyHotOverlay", kMove,
     " The keyboard display shows notes which are currently on. Click to reset notes."},
    {"ChrdRootLbl", kMove, ""},
    {"SSPanel1", kMove, ""},
};

// Key markers by pitch class: left edge, and whether the key is black (white keys stand lower).
constexpr double kMarkerLeft[12] = {195,  390,  525,  705,  855,  1140,
                                    1335, 1470, 1635, 1800, 1980, 2130};
// Indexed like kMarkerLeft: entry 1 is a black key, entries 4 and 5 are two white neighbours.
constexpr bool kBlackKey[12] = {false, true,  false, true,  false, false,
                                true,  false, true,  false, true,  false};

// The parent owns the panel, as with the other helpers here, so the pointers kept in the window's
// fields need no delete.
QWidget* Panel(QWidget* parent, const char* name, QRect rect, const QColor& colour) {
    QFrame* panel = MakePanel(parent, name, rect, QFrame::Raised);
    FillBackground(panel, colour);
    return panel;
}

QLabel* Caption(QWidget* parent, const char* name, const QString& text, QRect rect,
                const QFont& font, const QColor& colour, Qt::Alignment align) {
    QLabel* label = MakeLabel(parent, name, text, rect, font, align);
    SetTextColour(label, colour);
    return label;
}

// An empty pixmap is allowed, for a picture whose image comes later: ShaFlaImg starts that way and
// gets its image in publish(). A QLabel has no click signal, so pictures that act as buttons also
// need the window's event filter.
QLabel* Picture(QWidget* parent, const char* name, QRect rect, const QPixmap& pixmap) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setGeometry(rect);
    picture->setPixmap(pixmap);
    return picture;
}

// The tempo panel: the fraction stroke between the two numbers and the rule above the tempo.
class TempoPanel : public QFrame {
  public:
    // The strokes are drawn at fixed places in twips and do not scale with the panel. While the
    // panel is narrower than 975 twips they are simply cut off at its edge, which gives the
    // opening and closing its sliding look.
    explicit TempoPanel(QWidget* parent) : QFrame(parent) {}

  protected:
    // The frame is painted first so that the strokes lie on top of it. The number labels are child
    // widgets and are painted after this, over the strokes. Positions stay fractional (QPointF),
    // so converting from twips rounds nothing away.
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter p(this);
        auto px = [](double twips) { return twips / kTwipsPerPixel; };
        p.setPen(QPen(kGreen, 2));
        p.drawLine(QPointF(px(180), px(720)), QPointF(px(810), px(375)));
        p.setPen(QPen(kDarkGreen, 1));
        p.drawLine(QPointF(px(45), px(1095)), QPointF(px(915), px(1095)));
    }
};

}  // namespace

// WA_DeleteOnClose destroys the window on closing, and its child widgets and timer with it. The
// connections below name this window as receiver or context, so they end at the same moment and no
// signal reaches a deleted label.
CQ1Frm::CQ1Frm(AppContext& context) : context_(context) {
    setObjectName(kName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Tempolan Pro - ChordCue");
    setWindowIcon(ProgramIcon());
    // A fixed single border that may be maximised, without a minimise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    FillBackground(this, Qt::black);
    // layOut() uses panels that do not exist yet at this point. That works because the window is
    // still hidden: Qt holds the resize event back until the window is shown, when both build
    // functions have run.
    resize(Tw(7800), Tw(5310));
    buildDisplay();
    buildStrip();

    // Only prepared here; event() starts it when the window is activated and closeEvent() stops
    // it.
    memoryTimer_ = new QTimer(this);
    memoryTimer_->setObjectName("Timer1");
    memoryTimer_->setInterval(5000);
    connect(memoryTimer_, &QTimer::timeout, this, &CQ1Frm::checkNoteMemory);

    new StatusTips(this, kTips, context_.control);

    // What the main window and the metronome write into the window.
    connect(&context_.timing, &TimingModel::tempoChanged, this,
            [this](int tempo) { tempoLbl_->setText(QString::number(tempo)); });
    connect(&context_.timing, &TimingModel::beatsPerBarChanged, this,
            [this](int beats) { beatsLbl_->setText(QString::number(beats)); });
    connect(&context_.timing, &TimingModel::beatValueChanged, this,
            [this](int value) { beatValueLbl_->setText(QString::number(value)); });
    connect(&context_.metronome, &Metronome::beatFlash, this,
            [this](std::int32_t colour) { SetBackColour(beatFlash_, FromColourValue(colour)); });
    connect(&context_.metronome, &Metronome::beatStripHidden, this, [this] { beatStrip_->hide(); });
    // The note messages while the window is shown. Hidden, it takes none: what is played
    // through THRU meanwhile is not its.
    connect(&context_.midiSession, &MidiSession::noteMessage, this, [this](int status, int note) {
        if (isVisible()) takeNote(status, note);
    });
}

void CQ1Frm::buildDisplay() {
    display_ = Panel(this, "SSPanel2", TwRect(15, 15, 7770, 4035), Qt::black);
    rootLbl_ =
        Caption(display_, "ChrdRootLbl", "", TwRect(60, 90, 3510, 3615),
                Font("Times New Roman", 180, true), kGreen, Qt::AlignRight | Qt::AlignVCenter);
    accidentalImg_ = Picture(display_, "ShaFlaImg", TwRect(3600, 180, 990, 1935), {});
    accidentalImg_->hide();
    qualityLbl_ =
        Caption(display_, "MajMinLbl", "", TwRect(3585, 2220, 4140, 1500),
                Font("Times New Roman", 63.75, true), kGreen, Qt::AlignLeft | Qt::AlignVCenter);
    qualityLbl_->setToolTip("This area displays chord information based on the MIDI input.");
    noMidiLbl_ = Caption(display_, "noMIDIlbl", "NO  MIDI  INPUT", TwRect(1485, 1710, 4710, 540),
                         Font("Sans Serif", 18, false), kRed, Qt::AlignCenter);
    noMidiLbl_->setToolTip("Check MIDI settings. leads, keyboard etc.");
    noMidiLbl_->hide();
    // Image2 and Image3 are never shown. They only store the two signs, and publish() copies the
    // pixmap of one of them into accidentalImg_, which has the same size of 990 by 1935 twips.
    flatPicture_ = Picture(this, "Image2", TwRect(0, 0, 990, 1935),
                           FlatPicture(TwRect(0, 0, 990, 1935).size()));
    sharpPicture_ = Picture(this, "Image3", TwRect(0, 0, 990, 1935),
                            SharpPicture(TwRect(0, 0, 990, 1935).size()));
    flatPicture_->hide();
    sharpPicture_->hide();

    // The tempo and time signature panel, hidden until the metronome button opens it.
    tempoPanel_ = new TempoPanel(display_);
    tempoPanel_->setObjectName("TSDISP");
    FillBackground(tempoPanel_, Qt::black);
    // The left edge stays at 6795 while the width changes, so the panel grows to the right. 6795 +
    // 975 = 7770 is the width of display_, so whatever a last step adds beyond 975 is cut off
    // there.
    tempoPanel_->setGeometry(TwRect(6795, -1, 975, 1590));
    tempoPanel_->hide();
    const QFont tsFont = Font("Times New Roman", 18, true);
    beatsLbl_ = Caption(tempoPanel_, "TSTD", "4", TwRect(90, 45, 450, 540), tsFont, kGreen,
                        Qt::AlignLeft | Qt::AlignTop);
    beatValueLbl_ = Caption(tempoPanel_, "TSBD", "4", TwRect(420, 480, 450, 540), tsFont, kGreen,
                            Qt::AlignRight | Qt::AlignTop);
    beatValueLbl_->setToolTip("time signature");
    tempoLbl_ = Caption(tempoPanel_, "TEMPD", "Label2", TwRect(60, 1140, 855, 375),
                        Font("Sans Serif", 13.5, false), kGreen, Qt::AlignCenter);
    tempoLbl_->setToolTip("tempo (bpm)");
    auto* closePanel = MakeButton(tempoPanel_, "SSCommand1", "", TwRect(765, 30, 180, 180));
    // Without focus a click here leaves the keyboard focus where it is, for instance on resetBtn_,
    // which needs it to catch keys.
    closePanel->setFocusPolicy(Qt::NoFocus);
    connect(closePanel, &QPushButton::clicked, this, &CQ1Frm::closeTempoPanel);
    for (QWidget* w : {static_cast<QWidget*>(tempoPanel_), static_cast<QWidget*>(beatsLbl_),
                       static_cast<QWidget*>(beatValueLbl_)})
        w->installEventFilter(this);
}

void CQ1Frm::buildStrip() {
    // Of this geometry only the height lasts: layOut() sets the top and the width from the
    // window's size.
    strip_ = Panel(this, "SSPanel1", TwRect(0, 4065, 11985, 1230), FromColourValue(kButtonFace));
    const QSize inSize = TwRect(0, 0, 540, 540).size();
    hideKeysBtn_ = Picture(strip_, "CueBtnIn", TwRect(90, 105, 540, 540),
                           KeyboardButtonPicture(false, inSize));
    hideKeysBtn_->setToolTip("hide keyboard display");
    // Lies on top of CueBtnIn and is slightly smaller. eventFilter() switches between the two by
    // showing or hiding this one alone.
    showKeysBtn_ = Picture(strip_, "CueBtnOut", TwRect(105, 105, 510, 510),
                           KeyboardButtonPicture(true, TwRect(0, 0, 510, 510).size()));
    showKeysBtn_->setToolTip("show keyboard display");
    showKeysBtn_->hide();
    auto* quit =
        MakeButton(strip_, "CQQuitBtn", "Quit", TwRect(90, 765, 540, 345), "closes Chord Cue");
    connect(quit, &QPushButton::clicked, this, &QWidget::close);

    keyView_ = Panel(strip_, "KeyView", TwRect(855, 90, 2415, 1095), Qt::black);
    // Made before the markers, because later siblings are stacked above earlier ones and the
    // markers have to appear on the picture.
    keyHotOverlay_ = Picture(keyView_, "KeyHotOverlay", TwRect(90, 90, 2235, 915),
                             KeyboardPicture(TwRect(90, 90, 2235, 915).size()));
    for (int pc = 0; pc < 12; ++pc) {
        auto* marker = new QWidget(keyView_);
        marker->setObjectName(QString("KI(%1)").arg(pc));
        // For pc 0, a white key, the marker runs from 490 to 955 twips; for pc 1, a black key,
        // from 180 to 630, so it stays in the upper part of the keyboard.
        marker->setGeometry(
            TwRect(kMarkerLeft[pc], kBlackKey[pc] ? 180 : 490, 90, kBlackKey[pc] ? 450 : 465));
        FillBackground(marker, kRed);
        // Lets a click on a lit marker through to KeyHotOverlay below it, whose press resets the
        // notes.
        marker->setAttribute(Qt::WA_TransparentForMouseEvents);
        marker->hide();
        keyMarkers_[static_cast<std::size_t>(pc)] = marker;
    }

    // The tool buttons: two rows of three.
    auto* tools =
        Panel(strip_, "SSPanel3", TwRect(3360, 360, 3030, 705), FromColourValue(kButtonFace));
    // Each shows a window, or runs a routine of this window.
    struct Tool {
        const char* name;
        const char* caption;
        const char* tip;
        QWidget* (*window)(Forms&);
        void (CQ1Frm::*click)();
    };
    // Each row sets exactly one of window and click. The loop below tests click first and
    // otherwise calls window without a null check, so a row with neither would crash when its
    // button is pressed.
    const Tool toolRows[] = {
        {"SSCommand2", "Main", "main window", nullptr, &CQ1Frm::showMainWindow},
        {"GtBtn", "Guitar", "Virtual Guitar", &Touch<TuneFrm>, nullptr},
        {"SSCommand3", "Tap", "check or set tempo", &Touch<TapTempFrm>, nullptr},
        {"SSCommand4", "Watch", "Stopwatch", &Touch<XFrm>, nullptr},
        {"SSCommand5", "Click", "start/stop metronome ", nullptr, &CQ1Frm::toggleMetronome},
        {"SSCommand6", "MIDI", "MIDI Setup", &Touch<SetMIDIfrm>, nullptr},
    };
    const QFont small = Font("Arial", 7.5, true);
    // The count has to match toolRows. The row of buttons follows from i: i = 4 gives column 4 % 3
    // = 1, so left 1005 + 7 = 1012, and top 345 for the second row.
    for (int i = 0; i < 6; ++i) {
        const Tool& t = toolRows[i];
        QPushButton* b =
            MakeButton(tools, t.name, t.caption,
                       TwRect(0 + 1005 * (i % 3) + 7, i < 3 ? 0 : 345, 1005, 345), t.tip);
        b->setFont(small);
        // toolRows is gone once this function returns, so the lambda copies the function pointer
        // instead of referring to t. The window is looked up at each click, not now, so no pointer
        // is kept to a window that may have been closed since.
        if (t.click)
            connect(b, &QPushButton::clicked, this, t.click);
        else
            connect(b, &QPushButton::clicked, this,
                    [this, window = t.window] { window(context_.forms)->show(); });
    }

    beatStrip_ = Panel(strip_, "FlashPanel", TwRect(3375, 45, 3000, 300), Qt::black);
    beatStrip_->hide();
    beatFlash_ = new QWidget(beatStrip_);
    beatFlash_->setObjectName("MFlsh");
    beatFlash_->setGeometry(TwRect(30, 30, 2925, 240));
    SetBackColour(beatFlash_, Qt::black);

    Caption(strip_, "Label1", "LAST NOTE", TwRect(6495, 90, 1140, 240),
            Font("Sans Serif", 6.75, false), Qt::white, Qt::AlignCenter);
    // The text is also the memory for the change rule: takeNote() compares the next note's name
    // with what stands here.
    lastNoteLbl_ = Caption(strip_, "CurrntNoteDisply", "=", TwRect(6495, 360, 1140, 705),
                           Font("Arial", 27.75, false), kGreen, Qt::AlignCenter);
    lastNoteLbl_->setFrameShape(QFrame::Box);
    lastNoteLbl_->setToolTip("the last note played");
    SetBackColour(lastNoteLbl_, FromColourValue(0x004000));

    logoPanel_ = Panel(strip_, "SSPanel4", TwRect(7950, 360, 3855, 690), Qt::black);
    logo_ = Picture(logoPanel_, "Image1", TwRect(120, 60, 3615, 570),
                    ChordCueStripPicture(TwRect(120, 60, 3615, 570).size()));
    logo_->setAccessibleName("Chord Cue");

    // Never seen: it only takes the keyboard focus, so that any key resets the memory.
    resetBtn_ =
        MakeButton(this, "CQRstBtn", "CQ Rst", TwRect(8010, chord_cue::kResetButtonTop, 765, 255));

    for (QWidget* w : {static_cast<QWidget*>(hideKeysBtn_), static_cast<QWidget*>(showKeysBtn_),
                       static_cast<QWidget*>(keyHotOverlay_), static_cast<QWidget*>(logo_),
                       static_cast<QWidget*>(resetBtn_)})
        w->installEventFilter(this);
}

// The signals connected in the constructor bring later changes only, so the current values have to
// be copied here. The input is started last, so that the reset cannot wipe a note it brings in.
void CQ1Frm::load() {
    ApplyColours(this, context_.state.Prefs);
    CentreWindow(this);
    // The tempo panel starts from the current tempo and time signature.
    const TimingState& t = context_.timing.state;
    tempoLbl_->setText(QString::number(static_cast<int>(t.Tempo)));
    beatsLbl_->setText(QString::number(t.BeatsPerBar));
    beatValueLbl_->setText(QString::number(t.BeatValue));
    resetNoteMemory();
    context_.midiSession.startInput();
}

// These are object names set in buildStrip(), so a widget renamed there must be renamed here as
// well.
ColourTargets CQ1Frm::colourTargets() const {
    ColourTargets t;
    t.back = {"CurrntNoteDisply"};
    t.text = {"CurrntNoteDisply"};
    t.label = {"Label1"};
    return t;
}

// ---- The chord memory --------------------------------------------------------------------

void CQ1Frm::takeNote(int status, int note) {
    ChordMemory& memory = context_.state.Chords;
    const NoteTaken taken = memory.GetInNote(status, note);
    if (taken.NoteOn) {
        // The change rule: the same name again changes nothing.
        const QString name = Q(std::string(memory.LastNoteName()));
        if (lastNoteLbl_->text() != name) {
            lastNoteLbl_->setText(name);
            lastNoteChanged();
        }
    }
    // Has to follow lastNoteChanged(), which shows the accidental picture whatever the chord is;
    // publish() then hides it again for a chord without a sharp or flat.
    publish(taken.Chord);
}

// Publishes a new reading of the notes already in memory; the last-note label is left alone.
void CQ1Frm::sortChord() {
    publish(context_.state.Chords.MidiChordSort());
}

// Held carries one bit per pitch class, bit 0 for marker KI(0) up to bit 11 for KI(11). A value of
// 0x091 has bits 0, 4 and 7 set and lights those three markers. Lighting happens even while the
// keyboard view is hidden, so the markers are already on when it returns.
void CQ1Frm::publish(const ChordReading& chord) {
    for (int pc = 0; pc < 12; ++pc)
        if (chord.Held & (1u << pc)) keyMarkers_[static_cast<std::size_t>(pc)]->show();
    rootLbl_->setText(Q(std::string(chord.Name.Root)));
    qualityLbl_->setText(Q(std::string(chord.Name.Quality)));
    // To a screen reader the root letter reads as the whole chord, announced as it changes
    // (a name changed), and the sign and the quality by themselves as what they show.
    rootLbl_->setAccessibleName(Q(SpokenChord(chord.Name)));
    qualityLbl_->setAccessibleName(qualityLbl_->text());
    if (chord.Name.Accidental == Accidental::None) {
        accidentalImg_->setAccessibleName("");
        accidentalImg_->hide();
    } else {
        accidentalImg_->setAccessibleName(chord.Name.Accidental == Accidental::Sharp ? "sharp"
                                                                                     : "flat");
        // The label gets its own copy of the pixmap, so the stored picture stays as it is for the
        // next chord.
        accidentalImg_->setPixmap(
            (chord.Name.Accidental == Accidental::Sharp ? sharpPicture_ : flatPicture_)->pixmap());
        accidentalImg_->show();
    }
    // Released keys go out only while the keyboard view is shown; hidden, it is brought up to
    // date by the first note after it comes back.
    if (keyView_->isVisible())
        for (int pc = 0; pc < 12; ++pc)
            if (!(chord.Held & (1u << pc))) keyMarkers_[static_cast<std::size_t>(pc)]->hide();
}

// Clears the memory, silences the notes and puts the markers out, but touches no label, so the
// last chord name can stay readable after the keys go dark.
void CQ1Frm::resetNoteMemory() {
    context_.state.Chords.ResetDisplayMemory();
    // A MIDI note-off status byte is 128 plus the channel, counted from 0 to 15, so subtracting
    // 128 leaves the channel: a status of 131 would mean channel 3.
    context_.midiSession.allNotesOff(kResetNoteOffStatus - 128);
    for (QWidget* marker : keyMarkers_) marker->hide();
}

// Runs every five seconds while the timer is on and does nothing unless the memory asks for a
// reset. After a reset the focus goes to resetBtn_, so that the next key resets again. It is left
// alone while the tap tempo window is visible; that window may not exist, hence the null test.
void CQ1Frm::checkNoteMemory() {
    if (!context_.state.Chords.CheckNoteMemory()) return;
    resetNoteMemory();
    QWidget* tapTempo = context_.forms.find<TapTempFrm>();
    if (!tapTempo || !tapTempo->isVisible()) resetBtn_->setFocus();
}

// Swaps the "NO MIDI INPUT" notice for the chord widgets, undoing showNoMidiInput().
void CQ1Frm::lastNoteChanged() {
    noMidiLbl_->hide();
    rootLbl_->show();
    qualityLbl_->show();
    accidentalImg_->show();
}

// The labels are hidden, not cleared, so restoreChordDisplay() brings back the same root and
// quality texts.
void CQ1Frm::showNoMidiInput() {
    noMidiLbl_->show();
    rootLbl_->hide();
    qualityLbl_->hide();
    accidentalImg_->hide();
}

void CQ1Frm::restoreChordDisplay() {
    lastNoteChanged();
}

// ---- Panels and buttons --------------------------------------------------------------------

void CQ1Frm::setTempoPanelWidth(double twips) {
    tempoPanelWidth_ = twips;
    tempoPanel_->resize(Tw(twips), tempoPanel_->height());
    // Each step is painted, so the panel visibly grows or shrinks.
    if (tempoPanel_->isVisible()) tempoPanel_->repaint();
}

// The panel is shown before the loop because setTempoPanelWidth() repaints only a visible panel.
// Steps of 30 may pass the limit: from 145 the width reaches 955, then 985, and stops. Stopping
// the metronome also opens the panel. The beat strip is only shown here; hiding it is left to the
// beatStripHidden signal.
void CQ1Frm::toggleMetronome() {
    tempoPanel_->show();
    while (tempoPanelWidth_ < 975) setTempoPanelWidth(tempoPanelWidth_ + 30);
    context_.metronome.toggle();
    if (context_.metronome.isRunning()) beatStrip_->show();
}

// Shrinks in steps of 50 until the width is 160 or less, then hides: from 985 it passes 185 and
// ends at 135. The next opening grows from that value. The metronome is not touched and keeps
// running if it was.
void CQ1Frm::closeTempoPanel() {
    while (tempoPanelWidth_ > 160) setTempoPanelWidth(tempoPanelWidth_ - 50);
    tempoPanel_->hide();
}

// show() alone would leave a minimised window minimised; showNormal() restores it.
void CQ1Frm::showMainWindow() {
    QWidget* main = context_.forms.get("MainFrm");
    main->show();
    main->showNormal();
}

// Works in twips throughout and converts to pixels only when placing widgets. The reset button is
// pushed below the bottom edge, at least as far down as the window is high, and not hidden,
// because a hidden widget cannot hold the keyboard focus.
void CQ1Frm::layOut() {
    QScreen* screen = this->screen();
    // With no screen known, 1e9 twips stands in, a width far beyond any real screen.
    const double screenWidth = screen ? ToTwips(screen->size().width()) : 1e9;
    // The outer size is the inside and the frame the layout counts on, not the frame the window
    // manager draws: that one is known only once the window has been framed (after its first
    // showing), and a bar thicker or thinner than it would cut the strip or leave a band of
    // black under it.
    const double outerHeight = ToTwips(height()) + chord_cue::kFrameHeight;
    const ChordCueLayout l = LayOutChordCue(outerHeight, ToTwips(width()), screenWidth);
    strip_->setGeometry(0, Tw(l.stripTop), Tw(l.stripWidth), strip_->height());
    display_->move(Tw(l.displayLeft), Tw(l.displayTop));
    if (!l.logoFits) logoPanel_->hide();
    // The reset button stays out of sight in every size.
    resetBtn_->move(resetBtn_->x(), std::max(Tw(chord_cue::kResetButtonTop), height()));
}

// ---- Events --------------------------------------------------------------------------------

bool CQ1Frm::event(QEvent* e) {
    // Comes with every activation, not just the first, so startInput() is called repeatedly, after
    // load() has called it too. Starting a timer that already runs begins its interval again, so
    // the next memory check comes a full five seconds after the latest activation.
    if (e->type() == QEvent::WindowActivate) {
        context_.midiSession.startInput();
        memoryTimer_->start();
    }
    return QWidget::event(e);
}

void CQ1Frm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layOut();
}

// Deletion on close happens later, from the event loop; stopping the timer keeps checkNoteMemory()
// from resetting notes or moving the focus in between.
void CQ1Frm::closeEvent(QCloseEvent* e) {
    memoryTimer_->stop();
    QWidget::closeEvent(e);
}

// The mouse cases only add an action and then pass the event on, so the widget still handles it.
// Only a key that resets the memory is consumed.
bool CQ1Frm::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (type == QEvent::MouseButtonPress) {
        if (watched == keyHotOverlay_) resetNoteMemory();
        // CueBtnIn stays visible underneath, so CueBtnOut is raised to be sure it lies on top and
        // takes the next press. While keyView_ is hidden, publish() leaves the markers of released
        // keys lit.
        if (watched == hideKeysBtn_) {
            showKeysBtn_->show();
            showKeysBtn_->raise();
            keyView_->hide();
        }
        if (watched == showKeysBtn_) {
            showKeysBtn_->hide();
            keyView_->show();
        }
    }
    if (type == QEvent::MouseButtonDblClick) {
        if (watched == logo_) context_.control.showAbout();
        if (watched == tempoPanel_ || watched == beatsLbl_ || watched == beatValueLbl_)
            showMainWindow();
    }
    if (watched == resetBtn_ && type == QEvent::KeyPress) {
        // Tab and Shift+Tab move the focus on, as everywhere; any other key resets the memory.
        // A modifier pressed alone is no key yet: it may begin Shift+Tab.
        const auto* key = static_cast<QKeyEvent*>(e);
        const int k = key->key();
        // Shift+Tab arrives as Key_Backtab and passes, since Shift is not among the excluded
        // modifiers. Ctrl+Tab or Alt+Tab, if it gets here, is treated like any other key and
        // resets the memory.
        const bool focusKey = (k == Qt::Key_Tab || k == Qt::Key_Backtab) &&
                              !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool modifier = k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt ||
                              k == Qt::Key_Meta || k == Qt::Key_AltGr;
        if (focusKey || modifier) return QWidget::eventFilter(watched, e);
        resetNoteMemory();
        // Stops the key here; otherwise Space would also press the button and the arrow keys could
        // move the focus away from it.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

TEMPOLAN_REGISTER_WINDOW(CQ1Frm, 7)

}  // namespace tempolan
