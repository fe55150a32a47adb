#include "platform/jack_transport.h"

#include <jack/jack.h>
#include <jack/transport.h>

#include <chrono>
#include <optional>

#include "platform/devices/devices.h"
#include "platform/devices/jack_client.h"

namespace tempolan {
namespace {

// A client of its own, with no ports and no process callback: the transport is the server's,
// and any client may ask where it stands.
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
        if (jack_activate(client_.raw()) != 0) {
            client_.close();
            return nullptr;
        }
        return client_.get();
    }

    JackClientHandle client_;
    std::optional<Clock::time_point> triedAt_;
};

}  // namespace

TransportReader* MakeRealTransportReader() {
    return new JackTransport();
}

}  // namespace tempolan
