/*
 * Drives two JACK clients from values a test thread sets and JACK's callbacks read. The setters
 * store into atomics and each callback loads them afresh, so tempo, jitter and metre can change
 * while the clients run, without a lock. One callback writes MIDI clock bytes into its port's
 * buffer; the other fills in the bar, beat and tick for the transport's frame. Each client must be
 * opened successfully before it is of use.
 */
#include "jack_test_clients.h"

#include <jack/midiport.h>
#include <jack/transport.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace tempolan::test {

// The port and sample rate are set before activation, because process() uses both from its first
// cycle.
bool ClockSource::open(const char* name) {
    if (!client_.open(name)) return false;
    jack_client_t* client = client_.raw();
    out_ = jack_port_register(client, "clock", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    sampleRate_ = jack_get_sample_rate(client);
    jack_set_process_callback(client, &ClockSource::process, this);
    return out_ && jack_activate(client) == 0;
}

bool ClockSource::connectTo(const std::string& port) {
    jack_client_t* client = client_.get();
    return client && jack_connect(client, jack_port_name(out_), port.c_str()) == 0;
}

std::string ClockSource::outName() const {
    return out_ ? jack_port_name(out_) : "";
}

// Jitter is stored first and process() loads the tempo first, so a cycle that sees the new tempo
// also sees its jitter.
void ClockSource::play(double quarterBpm, double jitterMs) {
    jitterMs_.store(jitterMs);
    bpm_.store(quarterBpm);
}

int ClockSource::process(jack_nframes_t frames, void* arg) {
    auto* self = static_cast<ClockSource*>(arg);
    void* out = jack_port_get_buffer(self->out_, frames);
    jack_midi_clear_buffer(out);
    const double bpm = self->bpm_.load();
    const auto start = static_cast<double>(jack_last_frame_time(self->client_.raw()));
    if (bpm <= 0) {
        // Forgets the grid, so the next play() puts its first clock at the start of a cycle.
        self->nextFrame_ = -1;
        return 0;
    }
    // MIDI clock runs at 24 to the quarter: at 48000 Hz and 120 bpm, 48000 * 60 / (120 * 24) =
    // 1000 frames.
    const double period = self->sampleRate_ * 60 / (bpm * 24);
    if (self->nextFrame_ < 0) self->nextFrame_ = start;
    // Each clock on its ideal frame moved by its jitter; the grid itself never moves.
    const double jitterFrames = self->jitterMs_.load() * self->sampleRate_ / 1000;
    std::uniform_real_distribution<double> jitter(-jitterFrames, jitterFrames);
    jack_nframes_t last = 0;
    // A clock that jitter could push past this cycle's end waits for the next: with 256 frames and
    // 48 of jitter, only ideal places below 208 are written now.
    while (self->nextFrame_ < start + frames - jitterFrames) {
        const double at = self->nextFrame_ + (jitterFrames > 0 ? jitter(self->random_) : 0);
        // JACK takes a buffer's events in time order and inside the cycle, so the offset never
        // falls below the previous one.
        const auto offset = static_cast<jack_nframes_t>(
            std::clamp(std::floor(at - start), static_cast<double>(last), frames - 1.0));
        const unsigned char clock = 0xF8;
        if (jack_midi_event_write(out, offset, &clock, 1) == 0) self->written_.fetch_add(1);
        last = offset;
        self->nextFrame_ += period;
    }
    return 0;
}

bool TimebaseMaster::open(const char* name, double bpm, double beatsPerBar, double beatType) {
    set(bpm, beatsPerBar, beatType);
    if (!client_.open(name)) return false;
    jack_client_t* client = client_.raw();
    // The 0 makes the takeover unconditional, even when another client is timebase master.
    if (jack_set_timebase_callback(client, 0, &TimebaseMaster::timebase, this) != 0 ||
        jack_activate(client) != 0)
        return false;
    // Started where it stands: a locate asked for in the same cycle as the start can leave the
    // transport starting for good. The bar/beat/tick follow from the frame anyway.
    jack_transport_start(client);
    // Rolling within a second, or the master is of no use to a test.
    for (int i = 0; i < 100; ++i) {
        if (jack_transport_query(client, nullptr) == JackTransportRolling) return true;
        usleep(10'000);
    }
    return false;
}

void TimebaseMaster::set(double bpm, double beatsPerBar, double beatType) {
    beatsPerBar_.store(beatsPerBar);
    beatType_.store(beatType);
    bpm_.store(bpm);
}

void TimebaseMaster::close() {
    if (jack_client_t* client = client_.get()) {
        jack_transport_stop(client);
        jack_release_timebase(client);
    }
    client_.close();
}

// Bar, beat and tick of the cycle's first frame at a steady tempo from frame 0.
void TimebaseMaster::timebase(jack_transport_state_t, jack_nframes_t, jack_position_t* pos, int,
                              void* arg) {
    auto* self = static_cast<TimebaseMaster*>(arg);
    const double bpm = self->bpm_.load();
    const double beatsPerBar = self->beatsPerBar_.load();
    const double ticksPerBeat = 1920;
    // At 48000 Hz, 120 bpm and four beats to the bar, frame 126000 is 5.25 beats: bar 2, beat 2,
    // tick 480, with bar_start_tick 7680. A new tempo is applied as if it had held since frame 0,
    // so the position can jump.
    const double beats = static_cast<double>(pos->frame) / pos->frame_rate * bpm / 60;
    const double bars = std::floor(beats / beatsPerBar);
    const double inBar = beats - bars * beatsPerBar;
    pos->valid = JackPositionBBT;
    pos->bar = static_cast<std::int32_t>(bars) + 1;
    pos->beat = static_cast<std::int32_t>(inBar) + 1;
    pos->tick = static_cast<std::int32_t>((inBar - std::floor(inBar)) * ticksPerBeat);
    pos->bar_start_tick = bars * beatsPerBar * ticksPerBeat;
    pos->beats_per_bar = static_cast<float>(beatsPerBar);
    pos->beat_type = static_cast<float>(self->beatType_.load());
    pos->ticks_per_beat = ticksPerBeat;
    pos->beats_per_minute = bpm;
}

}  // namespace tempolan::test
