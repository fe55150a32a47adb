// XFrm: the Stopwatch, seconds and hundredths counted by a 109 ms HiTime (Timer1) that adds
// 10.9 hundredths on each tick (logic/tools/stopwatch.h).
//
// StStpBtn starts and stops it on a mouse button going down or a key going down (each repeat
// of a held key toggles it again; Tab still moves the focus); ResetBtn clears the count, by
// mouse to 0, by key to the start offset while running. Neither reset stops a running watch.
// Closing the window stops the timer and destroys the window, so the next opening starts
// afresh.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "logic/tools/stopwatch.h"
#include "ui/widgets/app_context.h"
#include "ui/widgets/display_colours.h"

namespace tempolan {

class HiTime;

class XFrm : public QWidget, public ColouredWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "XFrm";
    explicit XFrm(AppContext& context);
    void load();

    ColourTargets colourTargets() const override;

    bool isRunning() const { return watch_.Running; }
    // What the time display shows.
    QString shownTime() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void onTick();
    void startOrStop();
    void resetByMouse();
    void resetByKey();
    void showTime(const QString& text);

    AppContext& context_;
    Stopwatch watch_;
    QLabel* display_ = nullptr;
    QPushButton* startStopButton_ = nullptr;
    QPushButton* resetButton_ = nullptr;
    QLabel* goPicture_ = nullptr;
    QLabel* stopPicture_ = nullptr;
    HiTime* timer_ = nullptr;
};

}  // namespace tempolan
