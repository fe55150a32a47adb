// CQ1Frm: Chord Cue, the chord held on the MIDI keyboard in giant green letters on black, for
// the stage.
//
// It listens to the MIDI session and takes each note message (GetInNote) while it is shown:
//   note message -> the program's chord memory (counters per pitch class) -> MidiChordSort ->
//   root and quality captions, the sharp or flat sign, the key markers; a Note On also writes
//   its name into the last-note display, whose change clears the "NO  MIDI  INPUT" warning.
// The five-second Timer1 runs the memory's check from the first activation until the window
// closes. The tempo panel follows the timing model, the beat strip the metronome. Every resize
// lays the panels out anew (centred display, bottom strip across the width).
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>

#include "logic/midi/chord_recognition.h"
#include "ui/widgets/app_context.h"
#include "ui/widgets/display_colours.h"

namespace tempolan {

class CQ1Frm : public QWidget, public ColouredWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "CQ1Frm";
    explicit CQ1Frm(AppContext& context);
    void load();

    ColourTargets colourTargets() const override;

    void GetInNote(int status, int note);
    void MidiChordSort();
    void ResetDisplayMemory();
    void CheckNoteMemory();
    // An input error: the warning instead of the chord display.
    void ShowNoMidiInput();
    // The chord display back (an input device chosen after input was seen).
    void RestoreChordDisplay();

    void Timer1_Timer() { CheckNoteMemory(); }
    void SSCommand5_Click();
    void SSCommand1_Click();
    QTimer* timer1() const { return timer1_; }

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void publish(const ChordReading& chord);
    void buildDisplay();
    void buildStrip();
    void layOut();
    void CurrntNoteDisply_Change();
    void setTempoPanelWidth(double twips);
    void showMainWindow();
    void showWindow(const char* name);

    AppContext& context_;
    QWidget* ssPanel1_ = nullptr;
    QWidget* ssPanel2_ = nullptr;
    QWidget* ssPanel4_ = nullptr;
    QLabel* chrdRootLbl_ = nullptr;
    QLabel* majMinLbl_ = nullptr;
    QLabel* shaFlaImg_ = nullptr;
    QLabel* noMidiLbl_ = nullptr;
    QLabel* image2_ = nullptr;  // the flat sign
    QLabel* image3_ = nullptr;  // the sharp sign
    QWidget* tsDisp_ = nullptr;
    double tsDispWidth_ = 975;  // twips
    QLabel* tstd_ = nullptr;
    QLabel* tsbd_ = nullptr;
    QLabel* tempd_ = nullptr;
    QWidget* keyView_ = nullptr;
    QLabel* keyHotOverlay_ = nullptr;
    std::array<QWidget*, 12> ki_{};
    QLabel* cueBtnIn_ = nullptr;
    QLabel* cueBtnOut_ = nullptr;
    QWidget* flashPanel_ = nullptr;
    QWidget* mFlsh_ = nullptr;
    QLabel* currntNoteDisply_ = nullptr;
    QLabel* image1_ = nullptr;
    QPushButton* cqRstBtn_ = nullptr;
    QTimer* timer1_ = nullptr;
};

}  // namespace tempolan
