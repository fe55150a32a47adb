#include "ui/guitar/tune_frm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

#include "model/midi_session.h"
#include "model/program_state.h"
#include "platform/sound_player.h"
#include "ui/midi_setup/set_midi_frm.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/display_colours.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/spin_button.h"
#include "ui/widgets/status_tips.h"
#include "ui/widgets/ui_units.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {

namespace {

constexpr double kWidth = 3165;
constexpr double kHeight = 2880;
constexpr double kPanelWidth = kWidth - kStringPanelHome;
constexpr double kRowPitch = 450;  // strings and note lists, top to bottom
constexpr int kBarsPerString = 74;

constexpr std::int32_t kWindowGrey = 0x808080;
const QColor kFretboard(62, 38, 24);

constexpr QEvent::Type kMove = QEvent::MouseMove;
const TipRow kTips[] = {
    {"StringPanel", kMove,
     " Strum the strings using the mouse or use the cursor keys and space bar."},
    {"MuteBtn", kMove, " Simply move the mouse over the Mute pad to halt notes."},
    {"SetPanel", kMove,
     " Select the note each string will play, then click on that note. You can also set the MIDI "
     "channel and volume."},
    {"SSCommand8", kMove,
     " Use the MIDI Setup window to change the MIDI patch for the Virtual Guitar's channel."},
};

// A string as it lies on the fretboard: a row of 74 vertical bars over its core, as tall as the
// string is thick. Strings 1 to 4 are wound (bronze), 5 and 6 plain steel.
QPixmap StringPicture(int string, QSize size, qreal ratio) {
    QPixmap pm(size * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    static constexpr double kThickness[kGuitarStrings] = {7, 6, 5, 4, 3, 2};
    const double thick = kThickness[string - 1];
    const bool wound = string <= 4;
    const QColor bar = wound ? QColor(214, 170, 92) : QColor(222, 222, 228);
    const QColor core = wound ? QColor(120, 84, 36) : QColor(150, 150, 160);
    const double mid = size.height() / 2.0;
    p.fillRect(QRectF(0, mid - thick / 4, size.width(), std::max(1.0, thick / 2)), core);
    const double pitch = static_cast<double>(size.width()) / kBarsPerString;
    for (int i = 0; i < kBarsPerString; ++i) {
        const double x = i * pitch + pitch * 0.2;
        p.fillRect(QRectF(x, mid - thick / 2, std::max(1.0, pitch * 0.6), thick), bar);
    }
    return pm;
}

// Keys that belong to the window rather than to a string: moving the focus with Tab (the
// string then sounds as it loses the focus) and the modifiers of an access key.
bool PassesThrough(int key) {
    switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
            return true;
        default:
            return false;
    }
}

StringKey KeyOnString(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            return StringKey::Previous;
        case Qt::Key_Down:
        case Qt::Key_Right:
            return StringKey::Next;
        default:
            return StringKey::Other;
    }
}

}  // namespace

TuneFrm::TuneFrm(AppContext& context) : context_(context) {
    setObjectName(kName);
    setWindowTitle("Virtual Guitar");
    setWindowIcon(ProgramIcon());
    // A fixed dialog frame without minimise and maximise buttons, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Tw(kWidth), Tw(kHeight));
    FillBackground(this, FromColourValue(kWindowGrey));
    const QFont buttons = Font("Arial", 7.5, true);

    setBtn_ = MakeButton(this, "SSCommand7", "&SET", TwRect(45, 45, 480, 450));
    setBtn_->setFont(buttons);
    connect(setBtn_, &QPushButton::clicked, this, &TuneFrm::switchPanels);
    auto* ssCommand8 = MakeButton(this, "SSCommand8", "M&IDI", TwRect(45, kHeight - 495, 480, 450));
    ssCommand8->setFont(buttons);
    connect(ssCommand8, &QPushButton::clicked, this, &TuneFrm::openMidiSetup);
    muteBtn_ = MakeButton(this, "MuteBtn", "&MUTE", TwRect(570, 45, 495, kHeight - 90));
    muteBtn_->setFont(buttons);
    muteBtn_->setMouseTracking(true);

    // The settings, under the strings.
    setPanel_ = MakePanel(this, "SetPanel", TwRect(kStringPanelHome, 0, kPanelWidth, kHeight),
                          QFrame::Raised);
    FillBackground(setPanel_, FromColourValue(kButtonFace));
    const QFont listFont = Font("Arial", 8.25, true);
    for (int i = 0; i < kGuitarStrings; ++i) {
        auto* list = new QListWidget(setPanel_);
        list->setObjectName(QString("List%1").arg(i + 1));
        list->setAccessibleName(QString("String %1 tuning").arg(i + 1));
        list->setGeometry(TwRect(60, 75 + i * kRowPitch, 945, 405));
        list->setFont(listFont);
        list->setUniformItemSizes(true);
        GreenOnBlack(list);
        lists_[static_cast<std::size_t>(i)] = list;
    }
    const QFont small = Font("Arial", 7.5, true);
    const QFont value = Font("Arial", 9.75, true);
    MakeLabel(setPanel_, "ChLbl", "ch.", TwRect(1080, 90, 540, 210), small);
    channelLbl_ =
        MakeLabel(setPanel_, "Label1", "1", TwRect(1080, 300, 330, 330), value, Qt::AlignCenter);
    GreenOnBlack(channelLbl_);
    auto* spin2 = new SpinButton("SpinButton2", 250, setPanel_);
    spin2->setAccessibleName("MIDI channel up or down");
    spin2->setGeometry(TwRect(1425, 300, 210, 330));
    connect(spin2, &SpinButton::spinUp, this, &TuneFrm::channelUp);
    connect(spin2, &SpinButton::spinDown, this, &TuneFrm::channelDown);
    MakeLabel(setPanel_, "VelLbl", "vel", TwRect(1080, 930, 540, 210), small);
    velocityLbl_ =
        MakeLabel(setPanel_, "Label3", "100", TwRect(1080, 1140, 390, 330), value, Qt::AlignCenter);
    GreenOnBlack(velocityLbl_);
    auto* spin1 = new SpinButton("SpinButton1", 100, setPanel_);
    spin1->setAccessibleName("Velocity up or down");
    spin1->setGeometry(TwRect(1485, 1140, 195, 330));
    connect(spin1, &SpinButton::spinUp, this, &TuneFrm::velocityUp);
    connect(spin1, &SpinButton::spinDown, this, &TuneFrm::velocityDown);

    // The strings, over the settings.
    stringPanel_ = MakePanel(this, "StringPanel", TwRect(kStringPanelHome, 0, kPanelWidth, kHeight),
                             QFrame::Sunken);
    FillBackground(stringPanel_, kFretboard);
    stringPanel_->setMouseTracking(true);
    stringPanel_->installEventFilter(this);
    const QRect stringRect = TwRect(45, 0, kPanelWidth - 90, kRowPitch - 60);
    for (int i = 0; i < kGuitarStrings; ++i) {
        auto* s = new QPushButton(stringPanel_);
        s->setObjectName(QString("SSCommand%1").arg(i + 1));
        s->setAccessibleName(QString("string %1").arg(i + 1));
        s->setFlat(true);
        // The string that has the focus, and sounds when it loses it, glows a little.
        s->setStyleSheet(
            "QPushButton { border: none; background: transparent; }"
            "QPushButton:focus { background: rgba(255, 220, 150, 70); border-radius: 3px; }");
        s->setFocusPolicy(Qt::StrongFocus);
        s->setGeometry(stringRect.translated(0, Tw(120 + i * kRowPitch)));
        s->setIcon(QIcon(StringPicture(i + 1, s->size() - QSize(6, 0), devicePixelRatioF())));
        s->setIconSize(s->size() - QSize(6, 0));
        s->setMouseTracking(true);
        s->installEventFilter(this);
        strings_[static_cast<std::size_t>(i)] = s;
    }
    stringPanel_->raise();
    muteBtn_->installEventFilter(this);

    // Outside the visible window: takes the focus away from the strings.
    restingPlace_ = new QRadioButton("Option1", this);
    restingPlace_->setObjectName("Option1");
    restingPlace_->setGeometry(TwRect(kWidth + 300, 0, 900, 300));

    // After the window's own filters, so the tips see every move first.
    new StatusTips(this, kTips, context_.control);
}

void TuneFrm::load() {
    fillNoteLists();
    guitarVelocity_ = kGuitarDefaultVelocity;
    setLabelText(velocityLbl_, QString::number(kGuitarDefaultVelocity));
    setLabelText(channelLbl_, QString::number(context_.state.GuitarChannel + 1));
    KeepOnTop(this);
    CentreWindow(this);
}

void TuneFrm::fillNoteLists(std::span<const std::string_view> names) {
    for (QListWidget* list : lists_) list->clear();
    for (int i = 0; i < kGuitarStrings; ++i) {
        QListWidget* list = lists_[static_cast<std::size_t>(i)];
        for (std::string_view name : names)
            list->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        const int entry = kGuitarDefaultEntries[static_cast<std::size_t>(i)];
        if (entry >= list->count()) {
            lists_[0]->addItem("ERROR");
            return;
        }
        list->setCurrentRow(entry);
        list->scrollToItem(list->item(entry), QAbstractItemView::PositionAtTop);
    }
}

// ---- Playing ------------------------------------------------------------------------------

void TuneFrm::playString(int string) {
    const std::optional<int> note =
        GuitarNoteAt(lists_[static_cast<std::size_t>(string - 1)]->currentRow());
    if (!note) return;
    context_.midiSession.send(
        {GuitarNoteOnStatus(context_.state.GuitarChannel), *note, guitarVelocity_});
    soundedSinceMute_ = true;
}

void TuneFrm::pointerOverString(int string) {
    QPushButton* s = strings_[static_cast<std::size_t>(string - 1)];
    if (!s->hasFocus()) s->setFocus(Qt::MouseFocusReason);
}

void TuneFrm::stringPressed(int string) {
    playString(string);
}

void TuneFrm::keyOnString(int string, StringKey key) {
    if (std::optional<int> next = StringAfterKey(string, key))
        strings_[static_cast<std::size_t>(*next - 1)]->setFocus(Qt::OtherFocusReason);
    else
        playString(string);
}

void TuneFrm::stringLostFocus(int string) {
    playString(string);
}

void TuneFrm::pointerOverStrings() {
    restingPlace_->setFocus(Qt::MouseFocusReason);
}

// ---- Mute pad -----------------------------------------------------------------------------

void TuneFrm::muteAll() {
    context_.midiSession.allNotesOff(context_.state.GuitarChannel);
    soundedSinceMute_ = false;
}

void TuneFrm::mutePressed() {
    muteAll();
}
void TuneFrm::muteKey() {
    muteAll();
}

void TuneFrm::pointerOverMute() {
    // The string that had the focus sounds as it loses it, and is silenced at once. Further
    // movements repeat the Note Offs only once a string has sounded again: each round is 128
    // messages, more than a MIDI cable carries between two mouse movements.
    restingPlace_->setFocus(Qt::MouseFocusReason);
    if (soundedSinceMute_) muteAll();
}

void TuneFrm::muteReleased() {
    context_.midiSession.releaseLastNote(context_.state.GuitarChannel);
}

// ---- Settings -----------------------------------------------------------------------------

void TuneFrm::switchPanels() {
    const PanelSwitch to = SwitchPanels(ToTwips(stringPanel_->x()));
    if (to.noteOff) {
        context_.midiSession.releaseLastNote(context_.state.GuitarChannel);
    }
    stringPanel_->move(Tw(to.stringPanelLeft), stringPanel_->y());
    setBtn_->setText(
        QString::fromLatin1(to.caption.data(), static_cast<qsizetype>(to.caption.size())));
    context_.sound.play((context_.state.Folders.SoundFolder + "b.wav").toStdString(), 0);
}

void TuneFrm::openMidiSetup() {
    context_.forms.get<SetMIDIfrm>()->show();
}

void TuneFrm::setLabelText(QLabel* label, const QString& text) {
    if (label->text() == text) return;
    label->setText(text);
    if (label == channelLbl_) channelShown();
    if (label == velocityLbl_) velocityShown();
}

void TuneFrm::channelUp() {
    setLabelText(channelLbl_,
                 QString::number(ChannelShownAfterSpin(channelLbl_->text().toInt(), +1)));
}
void TuneFrm::channelDown() {
    setLabelText(channelLbl_,
                 QString::number(ChannelShownAfterSpin(channelLbl_->text().toInt(), -1)));
}
void TuneFrm::velocityUp() {
    setLabelText(velocityLbl_,
                 QString::number(VelocityAfterSpin(velocityLbl_->text().toInt(), +1)));
}
void TuneFrm::velocityDown() {
    setLabelText(velocityLbl_,
                 QString::number(VelocityAfterSpin(velocityLbl_->text().toInt(), -1)));
}

void TuneFrm::channelShown() {
    context_.state.GuitarChannel =
        static_cast<std::int16_t>(GuitarChannelFromShown(channelLbl_->text().toInt()));
}
void TuneFrm::velocityShown() {
    guitarVelocity_ = velocityLbl_->text().toInt();
}

// ---- Events -------------------------------------------------------------------------------

int TuneFrm::stringOf(QObject* watched) const {
    for (int i = 0; i < kGuitarStrings; ++i)
        if (watched == strings_[static_cast<std::size_t>(i)]) return i + 1;
    return 0;
}

bool TuneFrm::eventFilter(QObject* watched, QEvent* event) {
    // Nothing sounds while the window or the program goes away.
    if (closing_ || context_.state.Ended) return QWidget::eventFilter(watched, event);
    const int string = stringOf(watched);
    switch (event->type()) {
        case QEvent::MouseMove:
            if (string) {
                pointerOverString(string);
                return true;  // the panel under the string takes no part
            }
            if (watched == stringPanel_) pointerOverStrings();
            if (watched == muteBtn_) pointerOverMute();
            break;
        case QEvent::MouseButtonPress:
            if (string) stringPressed(string);
            if (watched == muteBtn_) mutePressed();
            break;
        case QEvent::MouseButtonRelease:
            if (watched == muteBtn_) muteReleased();
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (PassesThrough(key->key())) break;
            if (string) {
                keyOnString(string, KeyOnString(key->key()));
                return true;
            }
            // A key held on the pad silences once, not at every repeat.
            if (watched == muteBtn_ && !key->isAutoRepeat()) muteKey();
            break;
        }
        case QEvent::Shortcut:
            // Alt+M, the pad's access key: the pad takes the focus first, as a click gives it,
            // so the string that had it sounds before the silence, not after.
            if (watched == muteBtn_) {
                muteBtn_->setFocus(Qt::ShortcutFocusReason);
                muteKey();
            }
            break;
        case QEvent::FocusOut: {
            // A string sounds when the focus moves on inside the window, not when another
            // window takes over or a popup opens.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (string && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                stringLostFocus(string);
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void TuneFrm::closeEvent(QCloseEvent* event) {
    closing_ = true;
    event->accept();
    // Closing destroys the window: the next opening builds it afresh.
    context_.forms.destroy(kName);
}

TEMPOLAN_REGISTER_WINDOW(TuneFrm, 0)

}  // namespace tempolan
