/*
 * Shows a frameless start-up window while the settings are read and the display colours applied,
 * then gives way to the main window. load() does that work in order and only at its end starts the
 * timers built in the constructor. One timer moves a picture, the other counts towards closing by
 * itself; a click, a key or that count all end in closeAndShowMain(). Both counters live in the
 * program state, not in the window.
 */
#include "ui/splash/splash_frm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>

#include "model/program_state.h"
#include "platform/settings_file.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/display_colours.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/ui_units.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {
namespace {

QFrame* Band(QWidget* parent, const char* name, QRect rect, const QBrush& brush) {
    QFrame* band = MakePanel(parent, name, rect, QFrame::Raised);
    FillBackground(band, brush);
    return band;
}

QLabel* Text(QWidget* parent, const char* name, const QString& text, QRect rect, const QFont& font,
             const QColor& colour) {
    QLabel* label = MakeLabel(parent, name, text, rect, font);
    SetTextColour(label, colour);
    return label;
}

}  // namespace

SplashFrm::SplashFrm(AppContext& context) : context_(context) {
    setObjectName(kName);
    // Qt deletes the window through the event loop after an accepted close, not inside close()
    // itself.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle("Tempolan Pro");
    setWindowIcon(ProgramIcon());
    setFixedSize(Tw(4395), Tw(3015));
    setFocusPolicy(Qt::StrongFocus);
    FillBackground(this, Qt::white);

    const int w = width();
    const QFont small = Font("Arial", 8, false);
    const QFont bold12 = Font("Arial", 12, true);

    QFrame* banner = Band(this, "Panel1", QRect(0, 0, w, 20), QColor(20, 40, 130));
    Text(banner, "BannerLbl", "Timing tools for musicians and studios", QRect(0, 0, w, 20), small,
         Qt::white)
        ->setAlignment(Qt::AlignCenter);

    // The four bands stack without gaps: 0 to 20, 20 to 128, 128 to 152, and the last takes the
    // remaining height.
    QFrame* middle = Band(this, "Panel2", QRect(0, 20, w, 108), Qt::white);
    auto* title = new QLabel(middle);
    title->setObjectName("TitleImg");
    title->setGeometry(6, 2, w - 12, 40);
    title->setPixmap(TitlePicture(w - 12, 40));
    title->setAccessibleName("Tempolan Pro");
    // The tag line twice: a light grey shadow under the dark blue text.
    const QString tag = "Tempo and Delay Time Calculator";
    // Later siblings are drawn over earlier ones, so the shadow has to be created before the text
    // it lies under.
    Text(middle, "TagShadowLbl", tag, QRect(Tw(525), Tw(735), w - Tw(525), 22), bold12,
         FromColourValue(14737632));
    Text(middle, "TagLbl", tag, QRect(Tw(510), Tw(690), w - Tw(510), 22), bold12,
         FromColourValue(4194304));
    Text(middle, "VersionLbl", "VERSION  6.0  for Linux", QRect(0, 80, w, 20), small,
         QColor(60, 60, 60))
        ->setAlignment(Qt::AlignCenter);

    Band(this, "Panel3", QRect(0, 128, w, 24), QColor(200, 205, 225));
    QFrame* bottom = Band(this, "Panel4", QRect(0, 152, w, height() - 152),
                          QBrush(QColor(150, 160, 200), Qt::BDiagPattern));

    notesImg_ = new QLabel(bottom);
    notesImg_->setObjectName("NotesImg");
    notesImg_->setGeometry(56, 8, 40, 32);
    notesImg_->setPixmap(NotesPicture(40, 32));
    // A label holding only a pixmap has no text for a screen reader, so it is given a name.
    notesImg_->setAccessibleName("Notes");
    auto* icon = new QLabel(bottom);
    icon->setObjectName("IconImg");
    icon->setGeometry(w - 44, 8, 32, 32);
    icon->setPixmap(ProgramIconPixmap(32));
    icon->setAccessibleName("Tempolan Pro icon");

    animTimer_ = new HiTime(300, this);
    animTimer_->setObjectName("AnimTimer");
    connect(animTimer_, &HiTime::timer, this, &SplashFrm::AnimTimer_Timer);
    autoCloseTimer_ = new HiTime(1000, this);
    autoCloseTimer_->setObjectName("AutoCloseTimer");
    connect(autoCloseTimer_, &HiTime::timer, this, &SplashFrm::AutoCloseTimer_Timer);
}

void SplashFrm::load() {
    BusyCursor busy;
    // The window is on screen while it loads, so the user sees it at once.
    CentreWindow(this);
    show();
    // Paints the window now, before the event loop gets its turn. Clicks and keys stay queued,
    // since handling one here would run closeAndShowMain() before the settings are read.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ProgramState& app = context_.state;
    SetSettingsFolder(ChooseSettingsFolder(S(app.AppFolder), UserConfigFolder()));

    OpenSettings();
    app.TapTrim = CheckedTapTrim(ReadRecord(record::kTapTrim).number());
    // Writing the checked value back leaves the settings with the value the program actually uses.
    WriteRecord(record::kTapTrim, TaggedValue::Int16(app.TapTrim));
    DisplayPrefs read = ReadDisplayPrefs();
    app.TempoSource = DecodeTempoSource(ReadRecord(record::kTempoSource));

    // Check the preferences and apply them; the first touch creates the windows, hidden.
    app.Prefs = Checked(read);
    auto applyAll = [this] {
        ApplyBackColour(context_);
        ApplyTextColour(context_);
        ApplyLabelColour(context_);
        // loaded() is asked after the three calls above, so windows they bring into being are
        // included. Windows that are not a ColouredWindow, this one among them, are skipped by the
        // cast.
        for (QWidget* w : context_.forms.loaded())
            if (auto* coloured = dynamic_cast<ColouredWindow*>(w)) coloured->applyDisplayOptions();
    };
    applyAll();
    CloseSettings();

    CentreWindow(this);
    animTimer_->setEnabled(true);
    // In About mode this timer stays off, so the window waits for the user.
    if (!app.AboutMode) autoCloseTimer_->setEnabled(true);
    KeepOnTop(this);
    applyAll();
}

void SplashFrm::AnimTimer_Timer() {
    // Odd counts put the picture at 198, even ones at 56, its starting place. Should the shared
    // count stand at 7 when the window opens, the first tick makes it 8 and the picture stays put
    // for one more tick.
    int ticks = ++context_.state.SplashAnimTicks;
    notesImg_->move(ticks % 2 == 1 ? 198 : 56, notesImg_->y());
}

void SplashFrm::AutoCloseTimer_Timer() {
    // Counting from 0, the sixth count is the first to pass 5, about six seconds if only this
    // one-second timer counts.
    if (++context_.state.StartupTicks > 5) closeAndShowMain();
}

void SplashFrm::closeAndShowMain() {
    // Stopped first, so that no tick can call this method again before the window is deleted.
    animTimer_->setEnabled(false);
    autoCloseTimer_->setEnabled(false);
    close();
    // context_ can still be used after close(), because the deletion is deferred to the event
    // loop.
    QWidget* main = context_.forms.get("MainFrm");
    main->show();
    main->activateWindow();
}

// Labels and frames ignore mouse presses by default, so a click on a picture or band reaches this
// handler too.
void SplashFrm::mousePressEvent(QMouseEvent* event) {
    event->accept();
    closeAndShowMain();
}

// A modifier such as Shift pressed by itself counts as a key here.
void SplashFrm::keyPressEvent(QKeyEvent* event) {
    event->accept();
    closeAndShowMain();
}

// Also covers a close that does not come through closeAndShowMain(): the timers must not tick
// while the window awaits deletion.
void SplashFrm::closeEvent(QCloseEvent* event) {
    animTimer_->setEnabled(false);
    autoCloseTimer_->setEnabled(false);
    QWidget::closeEvent(event);
}

TEMPOLAN_REGISTER_WINDOW(SplashFrm, 0)

}  // namespace tempolan
