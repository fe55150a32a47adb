// TimingModel: the program's one record of musical settings and what the main window tells
// the other windows about it.
//
// The main window's text boxes are the source of truth; its handlers write the record and then
// announce each change here. A window that shows a part of it (Chord Cue's captions, Bars per
// Minute, Song Length, the Sample Calculator) connects to the signal it needs when it is built.
// Signals are delivered at once, nested inside the main window's flow, in the order the flow
// announces them:
//   tempo typed -> tempoChanged -> barsPerMinuteChanged -> (delay) sampleCaptionsChanged
//     -> lengthRecalculationDue
//   time signature -> beatsPerBarChanged / beatValueChanged
#pragma once

#include <QObject>
#include <QString>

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

    void announceTempo(int wholeTempo) { emit tempoChanged(wholeTempo); }
    void announceBarsPerMinute(const QString& text) { emit barsPerMinuteChanged(text); }
    void announceBeatsPerBar(int beats) { emit beatsPerBarChanged(beats); }
    void announceBeatValue(int value) { emit beatValueChanged(value); }
    void announceSampleCaptions(const QString& samplesPerDelay) {
        emit sampleCaptionsChanged(QuantizePrefix, QuantizeUnit, samplesPerDelay);
    }
    void announceLengthDue() { emit lengthRecalculationDue(); }

  signals:
    void tempoChanged(int wholeTempo);
    void barsPerMinuteChanged(const QString& text);
    void beatsPerBarChanged(int beatsPerBar);
    void beatValueChanged(int beatValue);
    void sampleCaptionsChanged(const QString& prefix, const QString& unit,
                               const QString& samplesPerDelay);
    // The Song Length window recalculates from the new tempo.
    void lengthRecalculationDue();
};

}  // namespace tempolan
