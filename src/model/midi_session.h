// MidiSession: the program's MIDI, one for the whole run. It owns the input and output ports
// (MIDIInput1, MIDIOutput1), the THRU switch, the metronome's channel and click notes, and the
// last message taken in and sent out. Windows reach it through AppContext: the MIDI setup
// window edits it, Chord Cue and the Virtual Guitar listen to it and send through it, and the
// composition root connects the metronome's clicks to playClick().
//
//   incoming message -> lastReceived -> THRU to the output, unchanged, at once ->
//     messageReceived (every message) -> noteMessage (Note On and Note Off only)
//   a system real-time byte (clock, Start, Continue, Stop...) goes the same way, and also to
//     realtimeMessage with its arrival time and its place on the input's clock; THRU passes it
//     unless the real-time filter holds it back, and leaves the last message sent as it was
//   input error -> inputFailed (codes other than 0 and 8)
//
// The first call that uses the ports runs the first-use hook once, before it goes on; the
// program brings the MIDI setup window into being there, whose load lists the devices, opens
// the ports on its defaults and starts the input. The input port takes whole, defined short
// messages only (a bare status or an undefined one never arrives). A message with a byte
// outside its range is dropped by the output port and is not the last message sent; sending
// through a closed port does nothing.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "logic/midi/midi_lists.h"
#include "platform/midi_ports.h"

namespace tempolan {

// A short message: a status and up to two data bytes (0 for a byte the message lacks). Values
// are kept as given, also outside the MIDI range, so that what was asked for can be told.
struct MidiMessage {
    int status = 0;
    int data1 = 0;
    int data2 = 0;
    friend bool operator==(const MidiMessage&, const MidiMessage&) = default;
};

// The note and velocity one of the metronome's clicks plays; the note may lie outside 0 to 127
// (a list entry that names no MIDI note), and then the click stays silent.
struct MidiClick {
    int note = 0;
    int velocity = 0;
};

class MidiSession : public QObject {
    Q_OBJECT
  public:
    explicit MidiSession(MidiBackend& backend, QObject* parent = nullptr);
    ~MidiSession() override;

    // Run once, by the first call that uses the ports.
    void setFirstUseHook(std::function<void()> hook) { firstUse_ = std::move(hook); }

    MIDIInput& input() { return *in_; }
    MIDIOutput& output() { return *out_; }

    // ---- Devices -------------------------------------------------------------------------
    // The output devices as listed now, the program's own port (device -1) first.
    QStringList outputNames();
    // The input devices as listed now (device 0 first).
    QStringList inputNames();
    // Closes the output and opens it on the device.
    void openOutput(int device);
    // A device chosen in the list: applied while the output is open, or while it is on the
    // program's own port even when closed.
    void chooseOutput(int device);
    // Closes the input and opens it on the device; a started input stays started.
    void openInput(int device);
    void startInput();
    void stopInput();
    // Stops the input and closes both ports.
    void closePorts();
    // The 128 Note Offs on channel 1, controllers reset and all notes off on every channel,
    // then both ports closed.
    void totalReset();
    bool outputOpen();

    // ---- Settings -------------------------------------------------------------------------
    bool thru() const { return thru_; }
    void setThru(bool on) { thru_ = on; }
    // Whether THRU passes a system real-time byte on (all of them when unset).
    void setRealtimeThru(std::function<bool(int status)> passes) {
        realtimeThru_ = std::move(passes);
    }
    // The metronome's channel, 0 to 15 (shown 1 to 16).
    int channel() const { return channel_; }
    void setChannel(int channel) { channel_ = channel; }
    MidiClick click(bool downbeat) const { return downbeat ? downbeat_ : count_; }
    void setClickNote(bool downbeat, int note) { (downbeat ? downbeat_ : count_).note = note; }
    void setClickVelocity(bool downbeat, int velocity) {
        (downbeat ? downbeat_ : count_).velocity = velocity;
    }

    // ---- Sending --------------------------------------------------------------------------
    // dueNs: the moment on the output's clock (MidiBackend::outputClock) the message belongs
    // to, 0 for "now".
    void send(const MidiMessage& message, std::int64_t dueNs = 0);
    // The metronome's click: a Note On of the downbeat or count note on the channel.
    void playClick(bool downbeat, std::int64_t dueNs = 0);
    // The end of a test note: the click's Note Off with its note and velocity.
    void endClick(bool downbeat);
    // The 128-note reset: a Note Off for every note 0 to 127 on the channel (0 to 15). Each
    // carries the velocity of the last message sent, as the reset always has.
    void allNotesOff(int channel);
    // A Note Off on the channel for the note and velocity of the last message sent, whoever
    // sent it.
    void releaseLastNote(int channel);
    // The last message sent whose values the output takes (also while it is closed): one with a
    // value out of range is refused and leaves the one before.
    const MidiMessage& lastSent() const { return lastSent_; }
    // A system real-time byte (0xF8 to 0xFF) at its due time, through an open output only.
    // It leaves the last message sent as it was: it falls between the messages, not in their
    // place.
    void sendRealtime(int status, std::int64_t dueNs = 0);

    // ---- Receiving ------------------------------------------------------------------------
    // The last message taken from the input; status 0 until one came.
    const MidiMessage& lastReceived() const { return lastReceived_; }
    // The last error the input reported (code 0: none).
    int inputErrorCode() const { return inputErrorCode_; }
    const QString& inputErrorText() const { return inputErrorText_; }

  signals:
    void messageReceived(const tempolan::MidiMessage& message);
    void noteMessage(int status, int note, int velocity);
    void inputFailed(int code, const QString& text);
    // A system real-time byte arrived; timeNs: when, on the steady clock; clockNs: where, on
    // the input's own clock (a JACK input's frames; the arrival time elsewhere).
    void realtimeMessage(int status, qint64 timeNs, qint64 clockNs);
    // An input device was chosen (openInput).
    void inputDeviceChosen();

  private:
    void use();
    void takeInput();
    void inputError(int code, const QString& text);

    MIDIInput* in_;
    MIDIOutput* out_;
    std::function<void()> firstUse_;
    std::function<bool(int)> realtimeThru_;
    bool used_ = false;
    bool thru_ = false;
    int channel_ = MidiSetup{}.ClickChannel;
    MidiClick downbeat_{60, 100};
    MidiClick count_{37, 90};
    MidiMessage lastSent_;
    MidiMessage lastReceived_;
    int inputErrorCode_ = 0;
    QString inputErrorText_;
};

}  // namespace tempolan
