// MainFrm: the calculator window the user works in. It owns the program's TimingState, the
// metronome timer RegT and the status-clearing timer HiTime1, and refuses every request to
// close it, asking the exit question instead.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

#include "core/hitime.h"
#include "prefs/display_colours.h"

namespace tempolan {

class MainFrm : public QMainWindow, public ColouredWindow {
    Q_OBJECT
public:
    static constexpr const char* kName = "MainFrm";
    MainFrm();
    void load();

    ColourTargets colourTargets() const override;

    // Request flags: an accessory window merely touched stays hidden unless its flag is set.
    bool BarsPMRequested = false;
    bool SongLengthRequested = false;
    bool StopwatchRequested = false;
    bool HelpRequested = false;
    bool PrintRequested = false;

    HiTime* regT() const { return regT_; }
    HiTime* hiTime1() const { return hiTime1_; }

    void HiTime1_Timer();
    void ExitBtn_Click();

    // The status line.
    QString statusText() const;
    void setStatusText(const QString& text);
    void setStatusLineVisible(bool visible);

    // Grid line colours: black, or dark red.
    void LineColSetBlack();
    void LineColSetRed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* central_;
    QWidget* statusPanel_;
    QLabel* statusMsgPanel_;
    QPushButton* exitBtn_;
    HiTime* regT_;
    HiTime* hiTime1_;
};

}  // namespace tempolan
