// The program's MIDI input and output ports, MIDIInput1 and MIDIOutput1, over a MidiBackend.
//
// The output port's send() puts a status and two data values on the wire as one short message
// whose length follows its status (a program change is two bytes). A message with a byte
// outside its range (data outside 0 to 127, a status below 128) or of an undefined status (F4,
// F5, F9, FD) is dropped, never sent: a stray byte would corrupt the receiver's MIDI stream.
// The input port queues what arrives on the backend's thread while it is started (a
// MidiInputQueue: no lock, no allocation on that thread) and raises Message on the interface
// thread once per wake-up while messages wait; the handler reads the current message and
// discards it until none wait. Using a port that is not open does nothing and never fails the
// caller.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <string>
#include <vector>

#include "platform/midi_backend.h"

namespace tempolan {

// What both ports hold: the chosen device, whether it is open, and the device names of the
// last listing.
class MidiPort : public QObject {
  public:
    MidiPort(MidiBackend& backend, int device, QObject* parent)
        : QObject(parent), backend_(backend), device_(device) {}
    void selectDevice(int device) { device_ = device; }
    int device() const { return device_; }
    bool isOpen() const { return open_; }
    // The name of a device of the last listing (deviceCount()); empty for one not in it.
    virtual QString deviceName(int device) const;
    QString deviceName() const { return deviceName(device_); }

  protected:
    MidiBackend& backend_;
    int device_;
    bool open_ = false;
    std::vector<std::string> names_;
};

class MIDIOutput : public MidiPort {
    Q_OBJECT
  public:
    explicit MIDIOutput(MidiBackend& backend, QObject* parent = nullptr);
    ~MIDIOutput() override;

    int deviceCount();
    using MidiPort::deviceName;
    QString deviceName(int device) const override;

    void open();
    void close();
    // All notes off and controllers reset on every channel.
    void reset();

    // dueNs: the moment on the output's clock the message belongs to, 0 for "now". False when
    // nothing went out (the port closed, a value out of range, the MIDI system refusing).
    bool send(int status, int data1, int data2, std::int64_t dueNs = 0);
};

// The bytes of a short message for a status and two data values, or nothing when a value is
// outside its range or the status begins no short message. Exposed for tests.
std::vector<unsigned char> ShortMessage(int status, int data1, int data2);

class MIDIInput : public MidiPort {
    Q_OBJECT
  public:
    explicit MIDIInput(MidiBackend& backend, QObject* parent = nullptr);
    ~MIDIInput() override;

    int deviceCount();

    void open();
    void close();
    void start();
    void stop();

    int waitingCount() const;
    int currentStatus() const;
    int currentData1() const;
    int currentData2() const;
    // When the current message arrived, on the steady clock (ns).
    std::int64_t currentTimeNs() const;
    // Where it lies on the input's own clock (ns): JACK's frames, the arrival time elsewhere.
    std::int64_t currentClockNs() const;
    void discard();

  signals:
    void Message();
    void Error(int code, const QString& text);

  private:
    void deliver();

    MidiInputQueue queue_;
    QSocketNotifier* wake_ = nullptr;
};

}  // namespace tempolan
