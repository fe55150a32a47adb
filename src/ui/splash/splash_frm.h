// SplashFrm: the start-up window, and later the About window.
//
// Its loading reads the settings file and applies the display preferences, which brings the
// main window and the accessory windows into being, hidden. It closes at the first click or
// key, or by itself when the shared start-up counter passes 5 (the main window's status timer
// counts too), and shows the main window. As the About window (AboutMode) it waits for a
// click or key.
#pragma once

#include <QLabel>
#include <QWidget>

#include "platform/hitime.h"
#include "ui/widgets/app_context.h"

namespace tempolan {

class SplashFrm : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* kName = "SplashFrm";
    explicit SplashFrm(AppContext& context);
    void load();

    HiTime* animTimer() const { return animTimer_; }
    HiTime* autoCloseTimer() const { return autoCloseTimer_; }

    void AnimTimer_Timer();
    void AutoCloseTimer_Timer();
    // Closes the window and shows the main window (a click, a key or the timer).
    void closeAndShowMain();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    AppContext& context_;
    QLabel* notesImg_;
    HiTime* animTimer_;
    HiTime* autoCloseTimer_;
};

}  // namespace tempolan
