// The program's MIDI input and output ports, MIDIInput1 and MIDIOutput1, over a MidiBackend.
//
// The output port holds a status, two data bytes and an extra field; send() puts the held
// values on the wire as one short message whose length follows its status (a program change
// is two bytes). A message with a byte outside its range (data outside 0 to 127, a status
// below 128) is dropped, never sent: a stray byte would corrupt the receiver's MIDI stream.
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
    int isOpen() const { return open_ ? 1 : 0; }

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
    QString deviceName() const;

    void open();
    void close();
    void stop() {}
    // All notes off and controllers reset on every channel.
    void reset();

    void setStatus(int v) { status_ = v; }
    void setData1(int v) { data1_ = v; }
    void setData2(int v) { data2_ = v; }
    void setExtra(int v) { extra_ = v; }
    // The moment (steady clock, ns) the following sends belong to; 0, the default, is "now".
    void setDueTime(std::int64_t ns) { dueNs_ = ns; }
    int status() const { return status_; }
    int data1() const { return data1_; }
    int data2() const { return data2_; }
    void send();

  private:
    int status_ = 0, data1_ = 0, data2_ = 0, extra_ = 0;
    std::int64_t dueNs_ = 0;
};

// The bytes of a short message for a status and two data values, or nothing when a value is
// outside its range. Exposed for tests.
std::vector<unsigned char> ShortMessage(int status, int data1, int data2);

class MIDIInput : public MidiPort {
    Q_OBJECT
  public:
    explicit MIDIInput(MidiBackend& backend, QObject* parent = nullptr);
    ~MIDIInput() override;

    int deviceCount();
    QString deviceName() const;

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
