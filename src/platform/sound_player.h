// Playing the click sounds and the beep.
//
// The real player keeps one audio output stream open (RtAudio: PulseAudio, ALSA or JACK,
// whatever the desktop runs), decodes each sound file once with libsndfile and mixes clicks
// into the stream (ClickMixer). A click given the due time of its metronome tick starts on the
// frame of that time plus a small constant latency, however late the interface thread ran.
// A missing or unreadable file gives the platform's alert instead; no audio device leaves the
// program silent. Tests put a recording double in its place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tempolan {

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // Opens the output stream and decodes the files ahead of their first play(), so that
    // play() has nothing slow left to do and a run's first click sounds on its frame too. A
    // file that cannot be read is left for play() to report.
    virtual void prepare(const std::vector<std::string>& paths) = 0;
    // dueNs: monotonic time the sound belongs to; 0 plays it as soon as possible.
    virtual void play(const std::string& path, std::int64_t dueNs) = 0;
    // Plays a sound from a frame of the JACK server's frame time (the count
    // jack_last_frame_time() gives) when the output stream runs on a JACK server: exact to the
    // frame, as long as the stream has not passed it. False, with nothing done, when the stream
    // is not on JACK (play() places the sound there).
    virtual bool playOnJackFrame(const std::string& path, std::uint32_t frame) {
        (void)path, (void)frame;
        return false;
    }
    virtual void beep() = 0;
    // Whether a played sound can be heard: false when no sound device could be opened (the
    // output stream is opened by prepare() or the first play(); one that could not be opened,
    // or was lost with its JACK server, is tried again by a later call, at most every half
    // second).
    virtual bool canSound() { return true; }
};

// The real player; the device module behind it is loaded on the first sound. alert: what
// stands in for a sound that cannot be played (the platform's alert when null).
std::unique_ptr<SoundPlayer> MakeAudioPlayer(void (*alert)() = nullptr);

// How long after its due time a click sounds: room for the interface thread to run late and
// for the stream's buffer.
inline constexpr std::int64_t kSoundLatencyNs = 30'000'000;

}  // namespace tempolan
