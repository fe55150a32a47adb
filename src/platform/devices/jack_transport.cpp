#include "platform/jack_transport.h"

#include <jack/jack.h>
#include <jack/transport.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <optional>

#include "platform/devices/devices.h"
#include "platform/devices/jack_client.h"

namespace tempolan {
namespace {

// A client of its own, with no ports: the transport is the server's, and any client may ask
// where it stands. Its process callback only notes, while the transport rolls, how far the
// transport's frame runs ahead of the server's frame time, so a position can be put on the
// same clock the program's timed MIDI and sound are placed by.
class JackTransport : public TransportReader {
  public:
    TransportReading read() override {
        TransportReading reading;
        jack_client_t* client = connect();
        if (!client) return reading;
        reading.server = true;
        jack_position_t pos;
        const jack_transport_state_t state = jack_transport_query(client, &pos);
        reading.rolling = state == JackTransportRolling;
        reading.frameRate = pos.frame_rate;
        reading.frame = pos.frame;
        if (pos.valid & JackPositionBBT) {
            reading.bbt = true;
            reading.beatsPerMinute = pos.beats_per_minute;
            reading.beatsPerBar = pos.beats_per_bar;
            reading.beatType = pos.beat_type;
            reading.bar = pos.bar;
            reading.beat = pos.beat;
            reading.tick = pos.tick;
            reading.ticksPerBeat = pos.ticks_per_beat;
        }
        return reading;
    }

    std::int64_t steadyNsOf(double transportFrame) override {
        // The frame on the server's frame time, that moment on the JACK clock (as the server
        // estimates the frames' pace), then moved onto the steady clock.
        const std::optional<double> frameTime = serverFrameOf(transportFrame);
        if (!frameTime) return 0;
        jack_client_t* client = client_.raw();
        const double whole = std::floor(*frameTime);
        const auto us = static_cast<std::int64_t>(
            jack_frames_to_time(client, static_cast<jack_nframes_t>(whole)));
        const double rate = jack_get_sample_rate(client);
        return us * 1000 + std::llround((*frameTime - whole) * 1e9 / rate) + SteadyMinusJackNs();
    }

    std::optional<double> serverFrameOf(double transportFrame) override {
        const std::int64_t ahead = ahead_.load(std::memory_order_relaxed);
        if (!client_.get() || ahead == kUnknown) return std::nullopt;
        // The server's frame time is 32 bits wide and wraps.
        constexpr double kWrap = 4294967296.0;
        const double frameTime = std::fmod(transportFrame - static_cast<double>(ahead), kWrap);
        return frameTime < 0 ? frameTime + kWrap : frameTime;
    }

  private:
    using Clock = std::chrono::steady_clock;

    jack_client_t* connect() {
        if (jack_client_t* live = client_.get()) return live;
        const Clock::time_point now = Clock::now();
        if (triedAt_ && now - *triedAt_ < std::chrono::seconds(1)) return nullptr;
        triedAt_ = now;
        jack_set_error_function([](const char*) {});
        jack_set_info_function([](const char*) {});
        if (!client_.open("Tempolan Pro Transport")) return nullptr;
        ahead_.store(kUnknown);
        jack_set_process_callback(client_.raw(), &JackTransport::process, this);
        if (jack_activate(client_.raw()) != 0) {
            client_.close();
            return nullptr;
        }
        return client_.get();
    }

    static int process(jack_nframes_t, void* arg) {
        auto* self = static_cast<JackTransport*>(arg);
        jack_client_t* client = self->client_.raw();
        jack_position_t pos;
        if (jack_transport_query(client, &pos) == JackTransportRolling)
            self->ahead_.store(static_cast<std::int64_t>(pos.frame) -
                                   static_cast<std::int64_t>(jack_last_frame_time(client)),
                               std::memory_order_relaxed);
        return 0;
    }

    static constexpr std::int64_t kUnknown = INT64_MIN;
    JackClientHandle client_;
    std::atomic<std::int64_t> ahead_{kUnknown};
    std::optional<Clock::time_point> triedAt_;
};

}  // namespace

TransportReader* MakeRealTransportReader() {
    return new JackTransport();
}

}  // namespace tempolan
