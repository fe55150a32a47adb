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
    const GridLabels& grid() const { return grid_; }

    // Event handlers.
    void TempoTxt_Change();
    void DelTimeTxt_Change();
    void TSTtxt_Change();
    void TSBtxt_Change();
    void TSBtxt_KeyUp();
    void QuantizeProcessing();
    void SpinButton3_SpinUp();
    void SpinButton3_SpinDown();
    void SpinButton1_SpinUp();
    void SpinButton1_SpinDown();
    void SpinButton2_SpinUp();
    void SpinButton2_SpinDown();
    void TempoUp_Click();
    void TempoDn_Click();
    void DelayUp_Click();
    void DelayDn_Click();
    void MetCheck_Click();
    void HiTime1_Timer();
    void ExitBtn_Click();
    void ResetTempo_Click();
    void ResetTimeSignature(const char* top);
    void Calculator_Click();
    void ShowGrid_Click();
    void Reset34Mnu_Click();
    void ChordCueMnu_Click();
    void Reset44Mnu_Click();
    void DisplayPrefsMnu_Click();
    void PrintingMnu_Click();
    void MidiSetupMnu_Click();
    void SampleCalcMnu_Click();
    void GuitarMnu_Click();
    void TapTempoMnu_Click();
    void ExitMnu_Click();
    void SongLengthMnu_Click();
    void BarsPMMnu_Click();
    void StopwatchMnu_Click();
    void UsingMnu_Click();
    void AboutMnu_Click();

    // The metronome.
    void MetBtnUp_Click();
    void MetBtnDn_Click();
    void MetroOnOff();
    void MidClikMnu_Click();
    void AudiOutMnu_Click();
    QColor ledColour() const;
    void StartScroll_Change(int value);
    void NoteScroll1_Change(int value);

    // The echo grid.
    void PlaceEchoBlocks();
    void LineColSetBlack();
    void LineColSetRed();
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
    void step(QLineEdit* box, bool delayDrives, double by);

    AppContext& context_;
    TimingState& timing_;
    Metronome& metronome_;

    QWidget* area_ = nullptr;
    QLineEdit* tempoTxt_ = nullptr;
    QLineEdit* delTimeTxt_ = nullptr;
    QLineEdit* tstTxt_ = nullptr;
    QLineEdit* tsbTxt_ = nullptr;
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
