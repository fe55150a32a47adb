#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "logic/timing/steady_clock.h"
#include "platform/midi_backend.h"

// Built into the program and into the device module alike: the program owns the queue and
// reads it, the module's input threads fill it.
namespace tempolan {

MidiInputQueue::MidiInputQueue() : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

MidiInputQueue::~MidiInputQueue() {
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void MidiInputQueue::push(const unsigned char* bytes, std::size_t size, std::int64_t timeNs,
                          std::int64_t clockNs) {
    if (size == 0 || size > 3 || !accepting_.load(std::memory_order_relaxed)) return;
    const std::size_t length = ShortMessageLength(bytes[0]);
    if (length == 0 || size < length) return;
    const std::size_t w = write_.load(std::memory_order_relaxed);
    if (w - read_.load(std::memory_order_acquire) >= kCapacity) return;  // full
    Message& m = ring_[w % kCapacity];
    m.status = bytes[0];
    m.data1 = length > 1 ? bytes[1] : 0;
    m.data2 = length > 2 ? bytes[2] : 0;
    m.timeNs = timeNs != 0 ? timeNs : SteadyNowNs();
    m.clockNs = clockNs != 0 ? clockNs : m.timeNs;
    write_.store(w + 1, std::memory_order_release);
    wake();
}

void MidiInputQueue::fail(int code, const char* text) {
    int free = kNoError;
    if (!errorState_.compare_exchange_strong(free, kWriting)) return;
    errorCode_ = code;
    std::size_t n = 0;
    for (; text && text[n] && n + 1 < errorText_.size(); ++n) errorText_[n] = text[n];
    errorText_[n] = 0;
    errorState_.store(kWaiting);
    wake();
}

// One write per wake-up however many messages come before the interface thread runs: an
// eventfd write is a plain system call that neither locks in user space nor allocates.
void MidiInputQueue::wake() {
    if (wakeFd_ < 0 || woken_.exchange(true)) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

// The fd is emptied before the flag is cleared: a message pushed in between finds the flag
// still set and writes nothing, but is already in the ring for the reader that follows; one
// pushed after it writes again.
void MidiInputQueue::rearm() {
    if (wakeFd_ >= 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] ssize_t got = ::read(wakeFd_, &count, sizeof count);
    }
    woken_.store(false);
}

MidiInputQueue::Message MidiInputQueue::front() const {
    if (size() == 0) return {};
    return ring_[read_.load(std::memory_order_relaxed) % kCapacity];
}

void MidiInputQueue::pop() {
    if (size() > 0)
        read_.store(read_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

void MidiInputQueue::clear() {
    read_.store(write_.load(), std::memory_order_release);
}

bool MidiInputQueue::takeError(int& code, std::string& text) {
    if (errorState_.load() != kWaiting) return false;
    code = errorCode_;
    text = errorText_.data();
    errorState_.store(kNoError);
    return true;
}

}  // namespace tempolan
