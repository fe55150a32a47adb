/*
 * Carries MIDI messages between the interface thread and a MidiBackend. Outgoing values are
 * checked and packed into bytes by ShortMessage before the backend gets them. Incoming ones wait
 * in queue_, whose descriptor wakes deliver() through a socket notifier; the signal's handler then
 * reads the front message and discards it. Input flows only after both open() and start(), in
 * either order. The ports hold the backend by reference and close it when destroyed, so it must
 * outlive them.
 */
#include "platform/midi_ports.h"

#include <cstdint>

namespace tempolan {

std::vector<unsigned char> ShortMessage(int status, int data1, int data2) {
    auto inRange = [](int v) { return v >= 0 && v <= 127; };
    const std::size_t length = ShortMessageLength(status);
    if (length == 0) return {};
    // Only data the status uses is checked: (0xC0, 5, 999) passes, and the resize below cuts its
    // third byte off, leaving C0 05.
    if (length >= 2 && !inRange(data1)) return {};
    if (length == 3 && !inRange(data2)) return {};
    std::vector<unsigned char> bytes{static_cast<unsigned char>(status),
                                     static_cast<unsigned char>(data1),
                                     static_cast<unsigned char>(data2)};
    bytes.resize(length);
    return bytes;
}

QString MidiPort::deviceName(int device) const {
    if (device < 0 || device >= static_cast<int>(names_.size())) return {};
    return QString::fromStdString(names_[static_cast<std::size_t>(device)]);
}

// ---- Output ------------------------------------------------------------------------------

MIDIOutput::MIDIOutput(MidiBackend& backend, QObject* parent) : MidiPort(backend, -1, parent) {
    setObjectName("MIDIOutput1");
}

MIDIOutput::~MIDIOutput() {
    close();
}

int MIDIOutput::deviceCount() {
    names_ = backend_.outputNames();
    return static_cast<int>(names_.size());
}

QString MIDIOutput::deviceName(int device) const {
    return device == -1 ? QString(kOwnOutputName) : MidiPort::deviceName(device);
}

void MIDIOutput::open() {
    // A device selected while the port is open takes effect only after close() and another open().
    if (open_) return;
    open_ = backend_.openOutput(device_);
}

void MIDIOutput::close() {
    if (!open_) return;
    backend_.closeOutput();
    open_ = false;
}

void MIDIOutput::reset() {
    if (!open_) return;
    for (int channel = 0; channel < 16; ++channel) {
        backend_.sendOutput(ShortMessage(0xB0 + channel, 123, 0), 0);  // all notes off
        backend_.sendOutput(ShortMessage(0xB0 + channel, 121, 0), 0);  // reset all controllers
    }
}

bool MIDIOutput::send(int status, int data1, int data2, std::int64_t dueNs) {
    if (!open_) return false;
    std::vector<unsigned char> bytes = ShortMessage(status, data1, data2);
    return !bytes.empty() && backend_.sendOutput(bytes, dueNs);
}

// ---- Input -------------------------------------------------------------------------------

MIDIInput::MIDIInput(MidiBackend& backend, QObject* parent) : MidiPort(backend, 0, parent) {
    setObjectName("MIDIInput1");
    // Without a descriptor no signal is ever raised, though waitingCount() still shows what has
    // queued.
    if (queue_.wakeFd() >= 0) {
        wake_ = new QSocketNotifier(queue_.wakeFd(), QSocketNotifier::Read, this);
        connect(wake_, &QSocketNotifier::activated, this, &MIDIInput::deliver);
    }
}

MIDIInput::~MIDIInput() {
    close();
    delete wake_;  // before the queue closes its fd
}

int MIDIInput::deviceCount() {
    names_ = backend_.inputNames();
    return static_cast<int>(names_.size());
}

void MIDIInput::open() {
    if (open_) return;
    open_ = backend_.openInput(device_, queue_);
}

void MIDIInput::close() {
    // The backend stops first, so its thread can't push a message from the old device after the
    // clear.
    if (open_) backend_.closeInput();
    open_ = false;
    // A started port stays started: a device chosen afterwards delivers at once.
    queue_.clear();
}

void MIDIInput::start() {
    queue_.setAccepting(true);
}

void MIDIInput::stop() {
    queue_.setAccepting(false);
}

void MIDIInput::deliver() {
    // Rearming comes before looking: a message that arrives after the look then wakes this again
    // instead of waiting unnoticed.
    queue_.rearm();
    int code = 0;
    std::string text;
    if (queue_.takeError(code, text)) emit Error(code, QString::fromStdString(text));
    // The size is read after Error, so a directly connected handler that closes the port
    // suppresses Message.
    if (queue_.size() > 0) emit Message();
}

int MIDIInput::waitingCount() const {
    return static_cast<int>(queue_.size());
}

int MIDIInput::currentStatus() const {
    // Zero means nothing waits, since a queued message has a status of at least 0x80.
    return queue_.front().status;
}

int MIDIInput::currentData1() const {
    return queue_.front().data1;
}

int MIDIInput::currentData2() const {
    return queue_.front().data2;
}

std::int64_t MIDIInput::currentTimeNs() const {
    return queue_.front().timeNs;
}

std::int64_t MIDIInput::currentClockNs() const {
    return queue_.front().clockNs;
}

void MIDIInput::discard() {
    queue_.pop();
}

}  // namespace tempolan
