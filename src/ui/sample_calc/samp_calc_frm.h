// SampCalcFrm: the Sample Calculator, sample counts at a sample rate (logic/tools/sample_calc.h).
//
//   NoteCombo change -> onNoteChosen: the note's pitch -> PitchTxt in two decimals
//   PitchTxt change  -> onPitchEdited: SamplePitch (below 1 Hz: "1") -> SampCycleLbl -> the note
//                       whose shown pitch it is, else "  = = =  ", into NoteCombo
//     Each sets the other only when the value really changes, so the pair settles: choosing a
//     note ends with its two-decimal pitch, typing a note's pitch selects that note.
//   SampRateCombo text (typed or chosen) -> rate update: SampleRate -> SampleSumLbl,
//                       SampCycleLbl, TotSamLbl
//   SampLthTxt change -> TotSamLbl; text that is no length goes back to the text the box held
//                       when it was last clicked or entered
//   TranspValTxt change -> TransposeJump and the transpose buttons' colours; SpinButton1 steps
//                       it between 0 and 121; TranspDnBtn / TranspUpBtn move NoteCombo by the
//                       step, or report "Excessive Transposition"
// The main window announces the captions after "TOTAL SAMPLES PER" and the samples per delay
// (TimingModel::sampleCaptionsChanged) on every change of its delay, and reads SampleRate from
// the model. Start-up creates the window hidden; only the Accessories menu shows it. Closing
// destroys it, and the next opening loads it afresh at 440 Hz and 44.100 kHz.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <cstdint>

#include "ui/widgets/app_context.h"
#include "ui/widgets/display_colours.h"

namespace tempolan {

class NumberBox;

class SampCalcFrm : public QWidget, public ColouredWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "SampCalcFrm";
    explicit SampCalcFrm(AppContext& context);
    void load();

    ColourTargets colourTargets() const override;

    void onNoteChosen();
    void onPitchEdited();
    void onRateEdited();
    void onLengthEdited();
    void onStepEdited();
    void stepUp();  // the spin button
    void stepDown();
    void transpose(bool up);  // the UP and DOWN buttons

    std::int16_t transposeJump() const { return transposeJump_; }

    // What the calculator's boxes, lists and displays show.
    struct ShownFigures {
        QString sampleRate, note, pitch, samplesPerCycle, quantizePrefix, quantizeUnit,
            samplesPerMeasure, sampleLength, totalSamples;
    };
    ShownFigures shownFigures() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void rateUpdate(float rate);
    void showSamplesPerCycle();
    // Rewrites the pitch box, the caret staying where the user was typing.
    void setPitchText(const QString& text);
    void place();

    AppContext& context_;
    QComboBox* rateCombo_ = nullptr;
    QLabel* samplesPerCycle_ = nullptr;
    QLabel* samplesPerDelay_ = nullptr;
    QLabel* delayNote_ = nullptr;
    QLabel* delayUnit_ = nullptr;
    QComboBox* noteCombo_ = nullptr;
    NumberBox* pitchBox_ = nullptr;
    NumberBox* stepBox_ = nullptr;
    QPushButton* downButton_ = nullptr;
    QPushButton* upButton_ = nullptr;
    NumberBox* lengthBox_ = nullptr;
    QLabel* totalSamples_ = nullptr;

    std::int16_t transposeJump_ = 0;
    QString rememberedLength_;
};

}  // namespace tempolan
