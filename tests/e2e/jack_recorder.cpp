/*
 * Runs a JACK client whose realtime callback and the test's own thread meet only in lock-free ring
 * buffers and two atomic counters. In each cycle the callback copies incoming MIDI, and audio if
 * asked for, into rings as length-headed records, and writes queued messages to the output port,
 * noting when each went out. The test thread queues messages with send() and collects whole
 * records with the take functions, which hand over each record once. open() must succeed before
 * the rings and ports are used. The onset and lead-in functions need no client: they work on
 * collected audio or a sound file.
 */
#include "jack_recorder.h"

#include <jack/midiport.h>
#include <jack/transport.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/devices/devices.h"

namespace tempolan::test {

// The client is closed first, which ends the callback, as the callback still uses the rings. A
// ring is null when open() failed early or audio was not asked for.
JackRecorder::~JackRecorder() {
    client_.close();
    for (jack_ringbuffer_t* rb : {received_, toSend_, sent_, audio_})
        if (rb) jack_ringbuffer_free(rb);
}

// Ports and rings must exist before jack_activate, since the callback may run at once and uses
// them unchecked. Only audioIn_ is tested there: left null, it turns audio recording off.
bool JackRecorder::open(const char* name, bool withAudio) {
    // The test's clients count their losses with the program's, as the JACK library frees
    // them together.
    UseJackLossBoard(&ProgramJackLosses());
    if (!client_.open(name)) return false;
    jack_client_t* client = client_.raw();
    midiIn_ = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    midiOut_ = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    received_ = jack_ringbuffer_create(1 << 22);
    toSend_ = jack_ringbuffer_create(1 << 20);
    sent_ = jack_ringbuffer_create(1 << 20);
    if (withAudio) {
        audioIn_ = jack_port_register(client, "audio", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        // Room for 200 seconds of mono samples at 48000 Hz. The 24 bytes that head each cycle's
        // record come out of the same space.
        audio_ = jack_ringbuffer_create(sizeof(float) * 48000 * 200);
    }
    jack_set_process_callback(client, &JackRecorder::process, this);
    jack_set_xrun_callback(client, &JackRecorder::xrun, this);
    return jack_activate(client) == 0;
}

// Runs on JACK's realtime thread, so it neither locks nor allocates. It is the only writer of
// received_, sent_ and audio_ and the only reader of toSend_, which is what a JACK ring buffer
// requires.
int JackRecorder::process(jack_nframes_t frames, void* arg) {
    auto* self = static_cast<JackRecorder*>(arg);
    jack_client_t* client = self->client_.raw();
    jack_nframes_t start = jack_last_frame_time(client);
    // How long after its first frame's moment, as the server estimates it, this cycle really
    // ran (negative when the estimate lies after it).
    const std::uint64_t startUs = jack_frames_to_time(client, start);
    // The signed difference travels in an unsigned header word and drain() casts it back: 5
    // microseconds early is stored as 4294967291 and read as -5.
    const auto ranUs = static_cast<std::uint32_t>(static_cast<std::int32_t>(
        static_cast<std::int64_t>(jack_get_time()) - static_cast<std::int64_t>(startUs)));
    jack_position_t pos;
    // Widened before subtracting, so a transport behind the frame time gives a negative number:
    // 100 less 48000 is -47900. While the transport stands still, the last value is kept.
    if (jack_transport_query(client, &pos) == JackTransportRolling)
        self->transportAhead_.store(static_cast<std::int64_t>(pos.frame) - start);
    void* in = jack_port_get_buffer(self->midiIn_, frames);
    jack_nframes_t count = jack_midi_get_event_count(in);
    for (jack_nframes_t i = 0; i < count; ++i) {
        jack_midi_event_t ev;
        if (jack_midi_event_get(&ev, in, i) != 0) continue;
        std::uint32_t header[3] = {start + ev.time, static_cast<std::uint32_t>(ev.size), ranUs};
        std::uint64_t us = jack_frames_to_time(client, start + ev.time);
        // A record goes in whole or not at all, or the reader would take message bytes for a
        // header. When the ring is full, the rest of this cycle's events are dropped.
        if (jack_ringbuffer_write_space(self->received_) < sizeof header + sizeof us + ev.size)
            break;
        jack_ringbuffer_write(self->received_, reinterpret_cast<const char*>(header),
                              sizeof header);
        jack_ringbuffer_write(self->received_, reinterpret_cast<const char*>(&us), sizeof us);
        jack_ringbuffer_write(self->received_, reinterpret_cast<const char*>(ev.buffer), ev.size);
    }
    void* out = jack_port_get_buffer(self->midiOut_, frames);
    jack_midi_clear_buffer(out);
    for (int written = 0;
         written < kMostMidiEventsPerCycle && jack_ringbuffer_read_space(self->toSend_) >= 1;
         ++written) {
        unsigned char len = 0;
        jack_ringbuffer_peek(self->toSend_, reinterpret_cast<char*>(&len), 1);
        // send() writes the length and the message in two steps, so the length can be here before
        // its message. It was only peeked at, so the next cycle finds it again.
        if (jack_ringbuffer_read_space(self->toSend_) < 1u + len) break;
        unsigned char message[256];  // a length byte and up to 255 bytes of message
        jack_ringbuffer_peek(self->toSend_, reinterpret_cast<char*>(message), 1u + len);
        // A full port buffer keeps the message for the next cycle.
        if (jack_midi_event_write(out, 0, message + 1, len) != 0) break;
        jack_ringbuffer_read_advance(self->toSend_, 1u + len);
        // Noted like a received message: written at offset 0, the cycle's first frame.
        std::uint32_t header[3] = {start, len, ranUs};
        if (jack_ringbuffer_write_space(self->sent_) >= sizeof header + sizeof startUs + len) {
            jack_ringbuffer_write(self->sent_, reinterpret_cast<const char*>(header),
                                  sizeof header);
            jack_ringbuffer_write(self->sent_, reinterpret_cast<const char*>(&startUs),
                                  sizeof startUs);
            jack_ringbuffer_write(self->sent_, reinterpret_cast<const char*>(message + 1), len);
        }
    }
    if (self->audioIn_) {
        auto* samples = static_cast<float*>(jack_port_get_buffer(self->audioIn_, frames));
        jack_nframes_t cycleFrame;
        jack_time_t cycleUs, nextUs;
        float periodUs;
        // Without the server's cycle times, the nominal length is used: 256 frames at 48000 Hz
        // make about 5333 microseconds.
        if (jack_get_cycle_times(client, &cycleFrame, &cycleUs, &nextUs, &periodUs) != 0) {
            cycleFrame = start;
            cycleUs = startUs;
            periodUs = 1e6f * static_cast<float>(frames) /
                       static_cast<float>(jack_get_sample_rate(client));
        }
        std::uint32_t header[3] = {cycleFrame, frames, self->xruns_.load()};
        std::uint64_t us = cycleUs;
        std::size_t need = sizeof header + sizeof us + sizeof periodUs + frames * sizeof(float);
        // A full ring loses the whole cycle, which onsets() then sees as a jump in the frame
        // numbers.
        if (jack_ringbuffer_write_space(self->audio_) >= need) {
            jack_ringbuffer_write(self->audio_, reinterpret_cast<const char*>(header),
                                  sizeof header);
            jack_ringbuffer_write(self->audio_, reinterpret_cast<const char*>(&us), sizeof us);
            jack_ringbuffer_write(self->audio_, reinterpret_cast<const char*>(&periodUs),
                                  sizeof periodUs);
            jack_ringbuffer_write(self->audio_, reinterpret_cast<const char*>(samples),
                                  frames * sizeof(float));
        }
    }
    return 0;
}

int JackRecorder::xrun(void* arg) {
    ++static_cast<JackRecorder*>(arg)->xruns_;
    return 0;
}

// A matching port that refuses the connection is passed over for the next match. Audio needs a
// client opened with audio, as audioIn_ is null otherwise.
bool JackRecorder::connectFrom(const char* pattern, bool audio) {
    const char** ports =
        jack_get_ports(client_.raw(), nullptr,
                       audio ? JACK_DEFAULT_AUDIO_TYPE : JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
    if (!ports) return false;
    bool done = false;
    for (const char** p = ports; *p && !done; ++p)
        if (std::strstr(*p, pattern))
            done = jack_connect(client_.raw(), *p, jack_port_name(audio ? audioIn_ : midiIn_)) == 0;
    jack_free(ports);
    return done;
}

std::string JackRecorder::midiOutName() const {
    return jack_port_name(midiOut_);
}

// A message may have at most 255 bytes, as its length is sent in one byte. When the ring is full
// this spins until the callback has made room, so the client must be active. Call it from one
// thread at a time.
void JackRecorder::send(std::vector<unsigned char> bytes) {
    auto len = static_cast<unsigned char>(bytes.size());
    while (jack_ringbuffer_write_space(toSend_) < 1u + len) {
    }
    jack_ringbuffer_write(toSend_, reinterpret_cast<const char*>(&len), 1);
    jack_ringbuffer_write(toSend_, reinterpret_cast<const char*>(bytes.data()), len);
}

// The process callback writes a record in several pieces: read one only once it is whole.
std::vector<JackRecorder::Event> JackRecorder::drain(jack_ringbuffer_t* rb) {
    std::vector<Event> events;
    std::uint32_t header[3];
    // The header is only peeked at until the whole record is there: a 3-byte message needs 12 + 8
    // + 3 = 23 bytes. An unfinished record stays for the next call.
    while (jack_ringbuffer_peek(rb, reinterpret_cast<char*>(header), sizeof header) ==
               sizeof header &&
           jack_ringbuffer_read_space(rb) >= sizeof header + sizeof(std::uint64_t) + header[1]) {
        jack_ringbuffer_read_advance(rb, sizeof header);
        Event e{header[0], 0, static_cast<std::int32_t>(header[2]),
                std::vector<unsigned char>(header[1])};
        jack_ringbuffer_read(rb, reinterpret_cast<char*>(&e.timeUs), sizeof e.timeUs);
        jack_ringbuffer_read(rb, reinterpret_cast<char*>(e.bytes.data()), header[1]);
        events.push_back(std::move(e));
    }
    return events;
}

std::vector<JackRecorder::Event> JackRecorder::take() {
    return drain(received_);
}
std::vector<JackRecorder::Event> JackRecorder::takeSent() {
    return drain(sent_);
}

// Works as drain() does, with the cycle's length and samples after the time: 256 frames take 12 +
// 8 + 4 + 1024 = 1048 bytes. Needs a client opened with audio.
std::vector<JackRecorder::AudioChunk> JackRecorder::takeAudio() {
    std::vector<AudioChunk> chunks;
    std::uint32_t header[3];
    while (jack_ringbuffer_peek(audio_, reinterpret_cast<char*>(header), sizeof header) ==
               sizeof header &&
           jack_ringbuffer_read_space(audio_) >=
               sizeof header + sizeof(std::uint64_t) + sizeof(float) + header[1] * sizeof(float)) {
        jack_ringbuffer_read_advance(audio_, sizeof header);
        AudioChunk c{header[0], 0, 0, header[2], std::vector<float>(header[1])};
        jack_ringbuffer_read(audio_, reinterpret_cast<char*>(&c.timeUs), sizeof c.timeUs);
        jack_ringbuffer_read(audio_, reinterpret_cast<char*>(&c.periodUs), sizeof c.periodUs);
        jack_ringbuffer_read(audio_, reinterpret_cast<char*>(c.samples.data()),
                             c.samples.size() * sizeof(float));
        chunks.push_back(std::move(c));
    }
    return chunks;
}

// The chunks must be in time order, as takeAudio() returns them. The quiet count starts at zero,
// so a sound at the very start of the recording is not reported.
std::vector<JackRecorder::Onset> JackRecorder::onsets(const std::vector<AudioChunk>& chunks,
                                                      std::size_t quietFrames, float threshold) {
    std::vector<Onset> found;
    std::size_t quiet = 0;
    std::uint32_t expected = chunks.empty() ? 0 : chunks.front().frame;
    for (const auto& c : chunks) {
        if (c.frame != expected) quiet = 0;
        expected = c.frame + static_cast<std::uint32_t>(c.samples.size());
        double usPerFrame = c.periodUs / static_cast<double>(c.samples.size());
        for (std::size_t i = 0; i < c.samples.size(); ++i) {
            if (std::fabs(c.samples[i]) > threshold) {
                // Strictly more than quietFrames: with 4800, a sound after exactly 4800 quiet
                // samples is not an onset, after 4801 it is. Every loud sample restarts the count,
                // so the short dips within a sound do not split it.
                if (quiet > quietFrames)
                    found.push_back(
                        {static_cast<double>(c.timeUs) + usPerFrame * static_cast<double>(i), true,
                         c.frame + static_cast<std::uint32_t>(i)});
                quiet = 0;
            } else {
                ++quiet;
            }
        }
    }
    // The xrun count of the first chunk starting at or after the moment, or of the last chunk when
    // the moment lies past the end. It is called only for found onsets, so chunks is not empty
    // here.
    auto xrunsAt = [&](double us) {
        auto it = std::lower_bound(chunks.begin(), chunks.end(), us, [](const auto& c, double t) {
            return static_cast<double>(c.timeUs) < t;
        });
        return it == chunks.end() ? chunks.back().xruns : it->xruns;
    };
    // Equal counts a second before and after mean no report came between: 3 and 3 is clear, 3 and
    // 4 is not.
    for (Onset& o : found) o.clear = xrunsAt(o.us - 1e6) == xrunsAt(o.us + 1e6);
    return found;
}

std::uint32_t JackRecorder::sampleRate() const {
    return jack_get_sample_rate(client_.raw());
}
std::uint32_t JackRecorder::bufferSize() const {
    return jack_get_buffer_size(client_.raw());
}
// Returns 0 for an unreadable file, one without "data", or one that never exceeds the threshold,
// just as for a sound that is loud from its first frame.
std::uint32_t JackRecorder::leadFrames(const std::string& wavPath, float threshold) {
    std::ifstream file(wavPath, std::ios::binary);
    const std::string wav((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t data = wav.find("data");
    if (data == std::string::npos) return 0;
    const std::size_t channels = wav.size() > 23 ? static_cast<unsigned char>(wav[22]) : 1;
    // Bytes from one frame to the next, so only the first channel is measured: in stereo the step
    // is 4, and frame 10 begins 40 bytes into the samples.
    const std::size_t step = 2 * std::max<std::size_t>(1, channels);
    std::uint32_t frame = 0;
    for (std::size_t at = data + 8; at + 1 < wav.size(); at += step, ++frame) {
        // Samples are little-endian: bytes 00 80 give -32768, a level of 1.0. At the default
        // threshold of 0.02, the first size that counts as loud is 656.
        const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(wav[at]) |
                                                      static_cast<unsigned char>(wav[at + 1]) << 8);
        if (std::abs(sample / 32768.0f) > threshold) return frame;
    }
    return 0;
}

// An estimate of the present frame for use outside the callback; the callback itself uses
// jack_last_frame_time, the start of its cycle.
std::uint32_t JackRecorder::frameTime() const {
    return jack_frame_time(client_.raw());
}
std::uint64_t JackRecorder::timeUs() const {
    return jack_get_time();
}

}  // namespace tempolan::test
