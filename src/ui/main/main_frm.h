// MainFrm: the calculator window the user works in.
//
// The text boxes are the source of truth for tempo, delay and time signature. Setting a box to
// a different text runs its change processing at once, nested (QLineEdit::textChanged and
// QComboBox::currentIndexChanged behave so), and the flows below rely on that to settle:
//   TempoTxt change -> range check -> "0.00" -> Tempo -> bars per minute -> DelayMs ->
//     DelTimeTxt (delay processing: when the delay drives, the whole-number tempo goes back
//     into TempoTxt) -> song length -> metronome period
//   time signature or quantize change -> TimingState -> the tempo processing again -> blocks
// What the other windows show of this (tempo, bars per minute, time signature, the sample
// captions) is announced through the TimingModel; the metronome's switch and voice menus
// drive the Metronome engine, whose light colours come back here. The window owns the
// status-clearing timer HiTime1 and refuses every request to close it, asking the exit
// question instead.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QToolButton>
#include <map>

#include "logic/timing/grid_layout.h"
#include "logic/timing/timing_state.h"
#include "platform/hitime.h"
#include "ui/widgets/app_context.h"
#include "ui/widgets/display_colours.h"

namespace tempolan {

class NumberBox;

class EchoGrid;
class Metronome;

class MainFrm : public QMainWindow, public ColouredWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "MainFrm";
    explicit MainFrm(AppContext& context);
    void load();

    ColourTargets colourTargets() const override;
    void applyDisplayOptions() override;

    HiTime* hiTime1() const { return hiTime1_; }

    // What other windows hand to this one.
    // The text goes into the tempo box, which runs the tempo processing as typing does.
    void enterTempo(const QString& text);
    // Fills the echo grid's backdrop with one colour.
    void fillBackdrop(const QColor& colour);
    const GridLabels& grid() const { return grid_; }
    // What the tempo, time signature and delay boxes show.
    struct ShownTiming {
        QString tempo, beatsPerBar, beatValue, delay;
    };
    ShownTiming shownTiming() const;

    // Event handlers.
    void onTempoEdited();
    void onDelayEdited();
    void onBeatsPerBarEdited();
    void onBeatValueEdited();
    void onBeatValueKeyUp();
    void applyQuantize();
    void tempoSpinUp();
    void tempoSpinDown();
    void beatsPerBarUp();
    void beatsPerBarDown();
    void beatValueUp();
    void beatValueDown();
    void nudgeTempoUp();
    void nudgeTempoDown();
    void nudgeDelayUp();
    void nudgeDelayDown();
    void onQtzToggled();
    void onStatusTimerTick();
    void askToExit();
    void resetTempo();
    void resetTimeSignature(const char* top);
    void startCalculator();
    void toggleGrid();
    void resetToThreeFour();
    void openChordCue();
    void resetToFourFour();
    void openDisplayPrefs();
    void openPrinting();
    void openMidiSetup();
    void openSampleCalculator();
    void openGuitar();
    void openTapTempo();
    void exitFromMenu();
    void openSongLength();
    void openBarsPerMinute();
    void openStopwatch();
    void openHelp();
    void openAbout();

    // The metronome.
    void showMetronomeRunning(bool running);
    void toggleMetronome();
    void toggleMidiClick();
    void toggleAudioClick();
    QColor ledColour() const;
    void onGridStartMoved(int value);
    void onNoteLengthMoved(int value);

    // The echo grid.
    void placeEchoBlocks();
    void useBlackGridLines();
    void useRedGridLines();
    // Black lines for a GridLineScheme of 0, dark red for anything else.
    void ApplyGridLineScheme();
    bool gridShown() const { return gridShown_; }

    // The status line.
    QString statusText() const;
    void setStatusText(const QString& text);
    // The Tempo Source submenu and Send MIDI Clock, after the MIDI Setup entry.
    void buildTempoSourceMenu();
    void setStatusLineVisible(bool visible);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildUpperPanel(QWidget* area);
    void buildGrid(QWidget* area);
    void buildStatusLine(QWidget* area);
    void buildMenus();
    void fitHeight();
    // Sets the box to its value plus by; delayDrives says which box drives the other.
    void step(NumberBox* box, bool delayDrives, double by);

    AppContext& context_;
    TimingState& timing_;
    Metronome& metronome_;

    QWidget* area_ = nullptr;
    NumberBox* tempoTxt_ = nullptr;
    NumberBox* delTimeTxt_ = nullptr;
    NumberBox* tstTxt_ = nullptr;
    NumberBox* tsbTxt_ = nullptr;
    QComboBox* quantFracCombo_ = nullptr;
    QComboBox* comboQType_ = nullptr;
    QCheckBox* metCheck_ = nullptr;
    EchoGrid* grid1_ = nullptr;
    QWidget* statusPanel_ = nullptr;
    QLabel* statusMsgPanel_ = nullptr;
    QAction* showGridMnu_ = nullptr;
    QAction* metroMnu_ = nullptr;
    QAction* midClikMnu_ = nullptr;
    QAction* audiOutMnu_ = nullptr;
    QLabel* metBtnUp_ = nullptr;
    QLabel* metBtnDn_ = nullptr;
    QFrame* ledPanel_ = nullptr;
    QAction* calculatorMnu_ = nullptr;
    HiTime* hiTime1_ = nullptr;
    GridLabels grid_;
    bool gridShown_ = true;
    double statusTop_ = 3765;  // twips: where the status line stands
};

}  // namespace tempolan
