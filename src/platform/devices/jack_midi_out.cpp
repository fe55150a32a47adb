#include "platform/devices/jack_midi_out.h"

#include <jack/midiport.h>

#include <algorithm>

namespace tempolan {

bool JackMidiOut::open(const std::string& portName, const std::string& connectTo) {
    if (!client_.open("Tempolan Pro")) return false;
    jack_client_t* client = client_.raw();
    port_ =
        jack_port_register(client, portName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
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
    return true;
}

void JackMidiOut::close() {
    client_.close();
    if (buffer_) jack_ringbuffer_free(buffer_);
    buffer_ = nullptr;
}

std::int64_t JackMidiOut::latencyNs() {
    jack_client_t* client = client_.get();
    if (!client) return 0;
    return static_cast<std::int64_t>(jack_get_buffer_size(client)) * 1'000'000'000 /
               std::max<std::int64_t>(1, jack_get_sample_rate(client)) +
           kSlackUs * 1000;
}

bool JackMidiOut::send(const MidiBytes& message, std::int64_t dueNs) {
    jack_client_t* client = client_.get();
    if (!client || message.empty() || message.size() > 3) return false;
    Record r;
    if (dueNs != 0) {
        // The due moment on JACK's clock.
        const std::int64_t cycleUs = static_cast<std::int64_t>(jack_get_buffer_size(client)) *
                                     1'000'000 /
                                     std::max<std::int64_t>(1, jack_get_sample_rate(client));
        r.atUs = (dueNs - SteadyMinusJackNs()) / 1000 + cycleUs + kSlackUs;
        r.atUs = std::max<std::int64_t>(r.atUs, 1);
    }
    r.length = static_cast<unsigned char>(message.size());
    std::copy(message.begin(), message.end(), r.bytes);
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
        if (r.atUs != 0) {
            auto at = static_cast<std::int32_t>(
                jack_time_to_frames(self->client_.raw(), static_cast<jack_time_t>(r.atUs)) -
                cycleStart);
            if (at >= static_cast<std::int32_t>(frames)) break;  // a later cycle's
            offset = std::max(last, static_cast<jack_nframes_t>(std::max(at, 0)));
        }
        if (jack_midi_event_write(out, offset, r.bytes, r.length) != 0) break;  // full: next cycle
        last = offset;
        jack_ringbuffer_read_advance(self->buffer_, sizeof r);
    }
    return 0;
}

}  // namespace tempolan
