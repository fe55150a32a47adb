// The metronome's two click sounds, made in code: a bright, high woodblock-like knock for the
// first beat of a bar and a lower, softer one for the other beats (also the Virtual Guitar's
// switch click). Both are mono, short, start sharply on their first frame (clicks are lined up
// to that frame) and die away to silence. The build writes them as "a.wav" and "b.wav".
#pragma once

#include <vector>

namespace tempolan {

enum class ClickKind {
    Downbeat,   // "a.wav"
    CountBeat,  // "b.wav"
};

// One click at `sampleRate` frames per second, as mono samples in [-1, 1]. The length is fixed
// in time (about 40 to 50 ms), so it scales with the rate. A rate of zero or less gives an empty
// vector.
std::vector<float> SynthesiseClick(ClickKind kind, int sampleRate);

}  // namespace tempolan
