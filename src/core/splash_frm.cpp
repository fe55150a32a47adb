/*
 * Draws the start-up window, which doubles as the About window, and does the program's start-up
 * work in load(): settings are read and checked, then applied to the windows. Two timers run
 * afterwards, one moving the notes picture and one closing the window after a few ticks unless it
 * was opened as About. A click, a key press or that second timer leads to closeAndShowMain(),
 * which hands over to the main window. The tick counts live in the Program, not in the window.
 */
#include "core/splash_frm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/artwork.h"
#include "core/program.h"
#include "core/settings_file.h"
#include "core/ui_units.h"
#include "core/window_helpers.h"
#include "prefs/display_colours.h"
#include "ui/main/main_frm.h"

namespace tempolan {
namespace {

QFrame* Band(QWidget* parent, const char* name, QRect rect, const QBrush& brush) {
    auto* band = new QFrame(parent);
    band->setObjectName(name);
    band->setGeometry(rect);
    band->setFrameShape(QFrame::Panel);
    band->setFrameShadow(QFrame::Raised);
    QPalette pal = band->palette();
    pal.setBrush(QPalette::Window, brush);
    band->setPalette(pal);
    // A child widget does not paint its palette's window brush without this, so the band's colour
    // would not show.
    band->setAutoFillBackground(true);
    return band;
}

QLabel* Text(QWidget* parent, const char* name, const QString& text, QRect rect, const QFont& font,
             const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(rect);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

}  // namespace

SplashFrm::SplashFrm() {
    setObjectName(kName);
    // Closing also deletes the window, so the next request for it builds a new one and runs load()
    // again.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle("Tempolan Pro");
    setWindowIcon(ProgramIcon());
    setFixedSize(Tw(4395), Tw(3015));
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    const int w = width();
    QFont small("Arial");
    small.setPointSizeF(8);
    QFont bold12("Arial");
    bold12.setPointSizeF(12);
    bold12.setBold(true);

    // The four bands stack without gaps: 0 to 20, 20 to 128, 128 to 152, and 152 to the bottom
    // edge. A change to one height must be carried into the tops below it.
    QFrame* banner = Band(this, "Panel1", QRect(0, 0, w, 20), QColor(20, 40, 130));
    Text(banner, "BannerLbl", "Timing tools for musicians and studios", QRect(0, 0, w, 20), small,
         Qt::white)
        ->setAlignment(Qt::AlignCenter);

    QFrame* middle = Band(this, "Panel2", QRect(0, 20, w, 108), Qt::white);
    auto* title = new QLabel(middle);
    title->setObjectName("TitleImg");
    title->setGeometry(6, 2, w - 12, 40);
    title->setPixmap(TitlePicture(w - 12, 40));
    // The tag line twice: a light grey shadow under the dark blue text.
    const QString tag = "Tempo and Delay Time Calculator";
    // Made first because later siblings lie on top; it sits slightly right of and below the blue
    // text.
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
    // 56 is also the resting x in AnimTimer_Timer, so the two must agree.
    notesImg_->setGeometry(56, 8, 40, 32);
    notesImg_->setPixmap(NotesPicture(40, 32));
    auto* icon = new QLabel(bottom);
    icon->setObjectName("IconImg");
    icon->setGeometry(w - 44, 8, 32, 32);
    icon->setPixmap(ProgramIconPixmap(32));

    animTimer_ = new HiTime(300, this);
    animTimer_->setObjectName("AnimTimer");
    connect(animTimer_, &HiTime::timer, this, &SplashFrm::AnimTimer_Timer);
    autoCloseTimer_ = new HiTime(1000, this);
    autoCloseTimer_->setObjectName("AutoCloseTimer");
    connect(autoCloseTimer_, &HiTime::timer, this, &SplashFrm::AutoCloseTimer_Timer);
}

// Runs once per window, after it is registered, so code called from here that asks for the
// start-up window finds this one. The order matters: folder, open, read, check, apply.
void SplashFrm::load() {
    BusyCursor busy;
    // The window is on screen while it loads, so the user sees it at once.
    CentreWindow(this);
    show();
    // Paints the window before the slow part. User input is held back, since a click or key
    // handled here would close the window in the middle of loading.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Program& app = App();
    SetSettingsFolder(S(app.AppFolder));

    OpenSettings();
    app.TapTrim = CheckedTapTrim(ReadRecord(record::kTapTrim).number());
    // Stores the checked value, so an out-of-range entry in the file is replaced. The display
    // preferences below are checked for this run but not written back here.
    WriteRecord(record::kTapTrim, TaggedValue::Int16(app.TapTrim));
    DisplayPrefs read = ReadDisplayPrefs();

    // Check the preferences and apply them; the first touch creates the windows, hidden.
    app.Prefs = Checked(read);
    auto applyAll = [&app] {
        ApplyBackColour();
        ApplyTextColour();
        ApplyLabelColour();
        MainFrm* main = app.forms.mainFrm();
        main->ApplyGridLineScheme();
        // This only hides the line; any other value leaves it as it is.
        if (app.Prefs.TipsOn == 0) main->setStatusLineVisible(false);
    };
    applyAll();
    CloseSettings();

    CentreWindow(this);
    animTimer_->setEnabled(true);
    // As the About window it stays open until a click or key press.
    if (!app.AboutMode) autoCloseTimer_->setEnabled(true);
    KeepOnTop(this);
    applyAll();
}

// The count goes up first, so tick 1 moves the picture to x 198, tick 2 back to 56, and so on; its
// height stays the same.
void SplashFrm::AnimTimer_Timer() {
    int ticks = ++App().SplashAnimTicks;
    notesImg_->move(ticks % 2 == 1 ? 198 : 56, notesImg_->y());
}

void SplashFrm::AutoCloseTimer_Timer() {
    // Ticks 1 to 5 pass and the sixth closes the window.
    if (++App().StartupTicks > 5) closeAndShowMain();
}

// The timers stop first so that no later tick comes here again. close() only schedules the
// deletion, so it is fine to go on running in this object and show the main window.
void SplashFrm::closeAndShowMain() {
    animTimer_->setEnabled(false);
    autoCloseTimer_->setEnabled(false);
    close();
    MainFrm* main = App().forms.mainFrm();
    main->show();
    main->activateWindow();
}

void SplashFrm::mousePressEvent(QMouseEvent* event) {
    event->accept();
    closeAndShowMain();
}

void SplashFrm::keyPressEvent(QKeyEvent* event) {
    event->accept();
    closeAndShowMain();
}

// Covers a close that did not come through closeAndShowMain(); stopping the timers twice does no
// harm.
void SplashFrm::closeEvent(QCloseEvent* event) {
    animTimer_->setEnabled(false);
    autoCloseTimer_->setEnabled(false);
    QWidget::closeEvent(event);
}

}  // namespace tempolan
