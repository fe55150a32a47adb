/*
 * Keeps a clock that counts a JACK server's frames, and queues MIDI messages so that timed ones
 * are written on their frame. send() turns a due time into a frame through the clock, adds the
 * latency and puts a fixed-size record into a ring buffer. process() takes the records out on
 * JACK's thread and never touches the clock's mutex. The clock's conversions first call look()
 * under that mutex, because their arithmetic is relative to the frame it last counted.
 */
#include "platform/devices/jack_midi_out.h"

#include <jack/midiport.h>

#include <algorithm>
#include <cstdlib>

namespace tempolan {
namespace {

constexpr std::int64_t kNsPerS = 1'000'000'000;

// Whole frames at the rate in ns (rounded down, also below zero), and the ns left over.
std::int64_t FramesIn(std::int64_t ns, std::int64_t rate, std::int64_t& restNs) {
    std::int64_t seconds = ns / kNsPerS, part = ns % kNsPerS;
    // Division truncates toward zero, so a negative rest borrows a second: at 48000, -1 ns becomes
    // second -1 plus 999999999 ns, which gives frame -1 with 20833 ns left over.
    if (part < 0) part += kNsPerS, --seconds;
    const std::int64_t frames = seconds * rate + part * rate / kNsPerS;
    restNs = part - (part * rate / kNsPerS) * kNsPerS / rate;
    return frames;
}

// Past this many frames from now (about six hours at 48 kHz) a frame is not told apart from
// one a wrap of the counter away; a timer never looks that far.
constexpr std::int64_t kNearFrames = std::int64_t{1} << 30;

}  // namespace

void JackOutputClock::attach(const JackClientHandle& client) {
    std::lock_guard lock(mutex_);
    jack_client_t* c = client.get();
    if (!c) return;
    client_ = &client;
    rate_ = RateOf(c);
    lastFrame_ = jack_frame_time(c);
    counted_ = 0;
    // Carrying the last offset over lets frame 0 start at the time the clock had reached, without
    // a jump.
    originNs_ = SteadyNowNs() + offsetNs_;
}

void JackOutputClock::detach() {
    std::lock_guard lock(mutex_);
    // Refreshes offsetNs_ while the client can still be asked; from then on nowNs() is the steady
    // clock plus that offset.
    look();
    client_ = nullptr;
}

jack_client_t* JackOutputClock::look() {
    jack_client_t* c = client_ ? client_->get() : nullptr;
    if (!c) return nullptr;
    const jack_nframes_t now = jack_frame_time(c);
    // Must come before lastFrame_ changes, since unwrap() measures from it. The signed 32-bit
    // difference carries the count over a wrap (4294967290 to 10 adds 16) as long as looks are
    // less than 2^31 frames apart, about 12 hours at 48 kHz.
    counted_ = unwrap(now);
    lastFrame_ = now;
    offsetNs_ = nsOfFrames(counted_) - SteadyNowNs();
    return c;
}

std::int64_t JackOutputClock::nsOfFrames(std::int64_t frames) const {
    return originNs_ + NsOfFrames(frames, rate_);
}

jack_nframes_t JackOutputClock::frameOf(std::int64_t ns) {
    std::lock_guard lock(mutex_);
    if (!look()) return 0;
    std::int64_t restNs = 0;
    std::int64_t frames = FramesIn(ns - originNs_, rate_, restNs);
    // At 48000 half a frame is about 10416.7 ns, so a rest of 10417 rounds up and 10416 does not.
    if (restNs * 2 * rate_ >= kNsPerS) ++frames;  // the nearest frame
    return static_cast<jack_nframes_t>(lastFrame_ + static_cast<jack_nframes_t>(frames - counted_));
}

std::int64_t JackOutputClock::nowNs() {
    std::lock_guard lock(mutex_);
    if (!look()) return SteadyNowNs() + offsetNs_;
    return nsOfFrames(counted_);
}

std::int64_t JackOutputClock::toSteadyNs(std::int64_t ns) {
    std::lock_guard lock(mutex_);
    jack_client_t* c = look();
    std::int64_t restNs = 0;
    const std::int64_t frames = c ? FramesIn(ns - originNs_, rate_, restNs) : 0;
    if (!c || std::abs(frames - counted_) > kNearFrames) return ns - offsetNs_;
    const auto frame = static_cast<jack_nframes_t>(lastFrame_ + (frames - counted_));
    return static_cast<std::int64_t>(jack_frames_to_time(c, frame)) * 1000 + SteadyMinusJackNs() +
           restNs;
}

std::int64_t JackOutputClock::fromSteadyNs(std::int64_t steadyNs) {
    std::lock_guard lock(mutex_);
    jack_client_t* c = look();
    const std::int64_t jackUs = (steadyNs - SteadyMinusJackNs()) / 1000;
    // jack_time_t is unsigned, so a moment at or before JACK's zero takes the plain offset
    // instead.
    if (!c || jackUs <= 0) return steadyNs + offsetNs_;
    const auto at = static_cast<jack_time_t>(jackUs);
    const jack_nframes_t frame = jack_time_to_frames(c, at);
    const std::int64_t frames = unwrap(frame);
    if (std::abs(frames - counted_) > kNearFrames) return steadyNs + offsetNs_;
    // The part of a frame the moment lies past its frame's start.
    const auto past =
        static_cast<std::int64_t>(at) - static_cast<std::int64_t>(jack_frames_to_time(c, frame));
    return nsOfFrames(frames) + std::clamp<std::int64_t>(past * 1000, 0, kNsPerS / rate_);
}

bool JackMidiOut::open(const std::string& portName, const std::string& connectTo) {
    if (!client_.open("Tempolan Pro")) return false;
    jack_client_t* client = client_.raw();
    port_ =
        jack_port_register(client, portName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    // Created before activation, because process() reads it from its first cycle.
    buffer_ = jack_ringbuffer_create(1 << 20);
    jack_set_process_callback(client, &JackMidiOut::process, this);
    if (!port_ || jack_activate(client) != 0) {
        close();
        return false;
    }
    if (!connectTo.empty() && jack_connect(client, jack_port_name(port_), connectTo.c_str()) != 0) {
        close();
        return false;
    }
    clock_.attach(client_);
    return true;
}

void JackMidiOut::close() {
    // The clock takes its last look while the client is still open, and the client closes before
    // the buffer its callback reads is freed.
    clock_.detach();
    client_.close();
    if (buffer_) jack_ringbuffer_free(buffer_);
    buffer_ = nullptr;
}

jack_nframes_t JackMidiOut::latencyFrames(jack_client_t* client) {
    // With 1024-frame cycles at 48 kHz this is 1024 + 480 = 1504 frames, about 31 ms.
    return jack_get_buffer_size(client) +
           static_cast<jack_nframes_t>(kSlackUs * RateOf(client) / 1'000'000);
}

std::int64_t JackMidiOut::latencyNs() {
    jack_client_t* client = client_.get();
    return client ? NsOfFrames(latencyFrames(client), RateOf(client)) : 0;
}

bool JackMidiOut::send(const MidiBytes& message, std::int64_t dueNs) {
    jack_client_t* client = client_.get();
    if (!client || message.empty() || message.size() > 3) return false;
    Record r;
    if (dueNs != 0) {
        r.timed = true;
        r.frame = clock_.frameOf(dueNs) + latencyFrames(client);
    }
    r.length = static_cast<unsigned char>(message.size());
    std::copy(message.begin(), message.end(), r.bytes);
    // Only whole records go in, so a full buffer refuses the message. The ring buffer allows one
    // writer at a time, so calls must not overlap.
    if (jack_ringbuffer_write_space(buffer_) < sizeof r) return false;
    jack_ringbuffer_write(buffer_, reinterpret_cast<const char*>(&r), sizeof r);
    return true;
}

int JackMidiOut::process(jack_nframes_t frames, void* arg) {
    auto* self = static_cast<JackMidiOut*>(arg);
    void* out = jack_port_get_buffer(self->port_, frames);
    jack_midi_clear_buffer(out);
    const jack_nframes_t cycleStart = jack_last_frame_time(self->client_.raw());
    jack_nframes_t last = 0;  // events of a cycle must not go back in time
    Record r;
    for (int written = 0;
         written < kMostMidiEventsPerCycle &&
         jack_ringbuffer_peek(self->buffer_, reinterpret_cast<char*>(&r), sizeof r) == sizeof r;
         ++written) {
        jack_nframes_t offset = last;
        if (r.timed) {
            // The signed difference survives a counter wrap. With 256 frames from 1000, frame 1100
            // gives offset 100, a late 990 gives 0, and 1300 waits, holding back everything queued
            // behind it.
            const auto at = static_cast<std::int32_t>(r.frame - cycleStart);
            if (at >= static_cast<std::int32_t>(frames)) break;  // a later cycle's
            offset = std::max(last, static_cast<jack_nframes_t>(std::max(at, 0)));
        }
        if (jack_midi_event_write(out, offset, r.bytes, r.length) != 0) break;  // full: next cycle
        last = offset;
        // Consumed only after a successful write, so a record that did not fit stays first in
        // line.
        jack_ringbuffer_read_advance(self->buffer_, sizeof r);
    }
    return 0;
}

}  // namespace tempolan
