// TimingModel: the program's one record of musical settings and what the main window tells
// the other windows about it.
//
// The main window's text boxes are the source of truth; its handlers hand each settled value to
// the setters here, which keep what follows from it in step and announce every change as they
// make it. A window that shows a part of the record (Chord Cue's captions, Bars per Minute,
// Song Length, the Sample Calculator) connects to the signal it needs when it is built. Signals
// are delivered at once, nested inside the main window's flow:
//   setTempo -> tempoChanged, then the bars per minute that follow -> barsPerMinuteChanged
//   (the delay's processing) setQuantizeCaptions -> sampleCaptionsChanged
//   announceLengthDue -> lengthRecalculationDue
//   setBeatsPerBar -> beatsPerBarChanged; setBeatValue -> beatValueChanged
// A window or a source that wants another tempo or time signature (Tap Tempo's Copy/Close, a
// followed transport or MIDI clock) asks here; the main window answers by writing its boxes,
// so the tempo processing runs exactly as if the user had typed it:
//   requestTempo -> tempoRequested; requestTimeSignature -> timeSignatureRequested
#pragma once

#include <QObject>
#include <QString>

#include "logic/timing/numbers.h"
#include "logic/timing/timing_state.h"

namespace tempolan {

class TimingModel : public QObject {
    Q_OBJECT
  public:
    TimingState state;
    double SamplePitch = 440;  // the Sample Calculator's pitch in Hz
    double SampleRate = 44.1;  // the Sample Calculator's sample rate in kHz
    // The quantize captions of the Sample Calculator ("Triplet", "1/8 Beat"), kept while that
    // window is closed.
    QString QuantizePrefix;
    QString QuantizeUnit;

    // The tempo, and the bars per minute it gives at the current time signature.
    void setTempo(double tempo) {
        state.Tempo = tempo;
        emit tempoChanged(static_cast<int>(tempo));
        state.BarsPerMinute = BarsPerMinuteFromTempo(state);
        emit barsPerMinuteChanged(QString::fromStdString(Format00(state.BarsPerMinute)));
    }
    void setBeatsPerBar(std::int16_t beats) {
        state.BeatsPerBar = beats;
        emit beatsPerBarChanged(beats);
    }
    void setBeatValue(std::int16_t value) {
        state.BeatValue = value;
        emit beatValueChanged(value);
    }
    // The Sample Calculator's captions for the current delay.
    void setQuantizeCaptions(const QString& prefix, const QString& unit,
                             const QString& samplesPerDelay) {
        QuantizePrefix = prefix;
        QuantizeUnit = unit;
        emit sampleCaptionsChanged(prefix, unit, samplesPerDelay);
    }
    void announceLengthDue() { emit lengthRecalculationDue(); }
    void requestTempo(const QString& text) { emit tempoRequested(text); }
    // A part given as 0 stays as it is.
    void requestTimeSignature(int beatsPerBar, int beatValue) {
        emit timeSignatureRequested(beatsPerBar, beatValue);
    }

  signals:
    void tempoChanged(int wholeTempo);
    void barsPerMinuteChanged(const QString& text);
    void beatsPerBarChanged(int beatsPerBar);
    void beatValueChanged(int beatValue);
    void sampleCaptionsChanged(const QString& prefix, const QString& unit,
                               const QString& samplesPerDelay);
    // The Song Length window recalculates from the new tempo.
    void lengthRecalculationDue();
    void tempoRequested(const QString& text);
    void timeSignatureRequested(int beatsPerBar, int beatValue);
};

}  // namespace tempolan
