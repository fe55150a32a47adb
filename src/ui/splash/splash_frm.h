// SplashFrm: the start-up window, and later the About window.
//
// It only shows: its loading puts it on screen at once, while the program reads the settings
// and brings the other windows into being; startShowing() then starts its timers. It closes
// at the first click or key, or by itself when the shared start-up counter passes 5 (the main
// window's status timer counts too), and shows the main window. As the About window it waits
// for a click or key.
#pragma once

#include <QLabel>
#include <QWidget>

#include "platform/hitime.h"
#include "ui/widgets/app_context.h"

namespace tempolan {

struct StartupCounters;

class SplashFrm : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* kName = "SplashFrm";
    explicit SplashFrm(AppContext& context);
    void load();
    // Centred and kept on top, the picture moving; the auto-close timer runs unless the window
    // is the About window.
    void startShowing(bool aboutWindow);

    HiTime* animTimer() const { return animTimer_; }
    HiTime* autoCloseTimer() const { return autoCloseTimer_; }

    void onAnimationTick();
    void onAutoCloseTick();
    // Closes the window and shows the main window (a click, a key or the timer).
    void closeAndShowMain();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    AppContext& context_;
    StartupCounters& startup_;
    QLabel* notesImg_;
    HiTime* animTimer_;
    HiTime* autoCloseTimer_;
};

}  // namespace tempolan
