// CQ1Frm: Chord Cue, the chord held on the MIDI keyboard in giant green letters on black, for
// the stage.
//
// It listens to the MIDI session and takes each note message (takeNote) while it is shown:
//   note message -> the program's chord memory (counters per pitch class) -> sortChord ->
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

    void takeNote(int status, int note);
    void sortChord();
    void resetNoteMemory();
    void checkNoteMemory();
    // An input error: the warning instead of the chord display.
    void showNoMidiInput();
    // The chord display back (an input device chosen after input was seen).
    void restoreChordDisplay();

    void toggleMetronome();
    void closeTempoPanel();
    QTimer* memoryTimer() const { return memoryTimer_; }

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
    void lastNoteChanged();
    void setTempoPanelWidth(double twips);
    void showMainWindow();

    AppContext& context_;
    QWidget* strip_ = nullptr;
    QWidget* display_ = nullptr;
    QWidget* logoPanel_ = nullptr;
    QLabel* rootLbl_ = nullptr;
    QLabel* qualityLbl_ = nullptr;
    QLabel* accidentalImg_ = nullptr;
    QLabel* noMidiLbl_ = nullptr;
    QLabel* flatPicture_ = nullptr;   // the flat sign
    QLabel* sharpPicture_ = nullptr;  // the sharp sign
    QWidget* tempoPanel_ = nullptr;
    double tempoPanelWidth_ = 975;  // twips
    QLabel* beatsLbl_ = nullptr;
    QLabel* beatValueLbl_ = nullptr;
    QLabel* tempoLbl_ = nullptr;
    QWidget* keyView_ = nullptr;
    QLabel* keyHotOverlay_ = nullptr;
    std::array<QWidget*, 12> keyMarkers_{};
    QLabel* hideKeysBtn_ = nullptr;
    QLabel* showKeysBtn_ = nullptr;
    QWidget* beatStrip_ = nullptr;
    QWidget* beatFlash_ = nullptr;
    QLabel* lastNoteLbl_ = nullptr;
    QLabel* logo_ = nullptr;
    QPushButton* resetBtn_ = nullptr;
    QTimer* memoryTimer_ = nullptr;
};

}  // namespace tempolan
