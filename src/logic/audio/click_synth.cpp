// Each click is a sum of a few decaying sine partials: the fundamental rings longest and an
// inharmonic overtone, dying faster, gives the knock its colour. A three-frame ramp takes the
// sound from zero to full level, so the onset is sharp without a step, and a short raised-cosine
// fade brings the tail to exactly zero.
#include "logic/audio/click_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tempolan {

namespace {

struct Partial {
    double frequency;  // Hz
    double amplitude;  // relative, before scaling to the peak
    double decay;      // time constant of the exponential decay, seconds
};

struct Voice {
    double length;  // seconds
    double fade;    // seconds of raised-cosine fade at the end
    double peak;    // largest absolute sample
    Partial partials[3];
};

// Woodblock-like: strong 1.8 kHz tone with a bright overtone near 5 kHz.
constexpr Voice kDownbeat{
    0.050, 0.012, 0.85, {{1800.0, 1.00, 0.0090}, {4970.0, 0.35, 0.0030}, {3420.0, 0.15, 0.0040}}};

// Lower and rounder: 1.1 kHz with only faint overtones.
constexpr Voice kCountBeat{
    0.040, 0.010, 0.70, {{1100.0, 1.00, 0.0075}, {2530.0, 0.15, 0.0025}, {3740.0, 0.05, 0.0015}}};

// Frames over which the level rises from zero; kept in frames, not time, so the click is already
// loud in its first few frames at any rate.
constexpr int kAttackFrames = 3;

}  // namespace

std::vector<float> SynthesiseClick(ClickKind kind, int sampleRate) {
    if (sampleRate <= 0) return {};
    const Voice& voice = kind == ClickKind::Downbeat ? kDownbeat : kCountBeat;
    const double rate = sampleRate;
    const int frames =
        std::max(kAttackFrames + 1, static_cast<int>(std::lround(voice.length * rate)));
    const int fadeFrames = std::max(1, static_cast<int>(std::lround(voice.fade * rate)));
    const int fadeStart = std::max(0, frames - fadeFrames);

    std::vector<double> wave(static_cast<std::size_t>(frames));
    double loudest = 0.0;
    for (int n = 0; n < frames; ++n) {
        const double t = n / rate;
        double sum = 0.0;
        for (const Partial& p : voice.partials) {
            if (p.frequency >= 0.45 * rate) continue;  // would fold back as a stray tone
            // Cosine phase: each partial is at its crest when the ramp opens.
            sum += p.amplitude * std::exp(-t / p.decay) *
                   std::cos(2.0 * std::numbers::pi * p.frequency * t);
        }
        double envelope = n < kAttackFrames ? static_cast<double>(n) / kAttackFrames : 1.0;
        if (n >= fadeStart) {
            // Reaches exactly zero on the last frame.
            const double x =
                static_cast<double>(n - fadeStart) / std::max(1, frames - 1 - fadeStart);
            envelope *= 0.5 * (1.0 + std::cos(std::numbers::pi * x));
        }
        wave[static_cast<std::size_t>(n)] = sum * envelope;
        loudest = std::max(loudest, std::abs(sum * envelope));
    }

    std::vector<float> samples(wave.size());
    const double gain = loudest > 0.0 ? voice.peak / loudest : 0.0;
    std::transform(wave.begin(), wave.end(), samples.begin(),
                   [gain](double v) { return static_cast<float>(v * gain); });
    return samples;
}

}  // namespace tempolan
