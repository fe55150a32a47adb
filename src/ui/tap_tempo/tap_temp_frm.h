// TapTempFrm: Tap Tempo, a tempo found from the user's taps.
//
//   Timer1 (HiTime, 0.2 × TapTrim ms) -> the tap clock advances 0.028 a tick while the window
//     is shown; the first tick after it is hidden stops the timer
//   a key on TapBtn (every key repeat too) or a mouse button pressed on it -> tap: the clock
//     into the next of three intervals -> Label1 shows 420 / (I1 + I2 + I3), from the third
//     tap after a reset
//   ResetBtn -> "- - -", the next tap fills I1
//   SSCommand1 -> the figure into the main window's tempo box and onto the clipboard; closes
//   double-click on "TRIM" (Label2) -> the calibration window TapTrimFrm
// Loading reads TapTrim from the settings store. Closing destroys the window; the next opening
// builds and loads it afresh.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <cstdint>

#include "logic/tools/tap_tempo.h"
#include "ui/widgets/app_context.h"
#include "ui/widgets/display_colours.h"

namespace tempolan {

class HiTime;
struct ToolValues;

class TapTempFrm : public QWidget, public ColouredWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "TapTempFrm";
    explicit TapTempFrm(AppContext& context);
    void load();

    ColourTargets colourTargets() const override;

    // Switches the tap timer off (the help viewer opening); activating the window switches it
    // on again.
    void pauseTapTimer();
    // The calibration moved: the timer's period follows at once.
    void followTrim(int tapTrim);

    void tap();
    void resetCount();
    // Hands the figure shown to the main window's tempo and the clipboard, and closes.
    void copyAndClose();
    void onTimerTick();
    HiTime* timer1() const { return timer1_; }
    const TapCounter& counter() const { return counter_; }

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void place();
    void focusTapButton();

    AppContext& context_;
    ToolValues& tools_;
    TapCounter counter_;
    HiTime* timer1_ = nullptr;
    QWidget* ssPanel1_ = nullptr;
    QWidget* ssPanel2_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QPushButton* tapBtn_ = nullptr;
    bool closing_ = false;
};

}  // namespace tempolan
