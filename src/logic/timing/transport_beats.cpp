#include "logic/timing/transport_beats.h"

#include <algorithm>
#include <cmath>

namespace tempolan {

bool TransportBeatGrid::read(const TransportPosition& p) {
    if (!(p.beatsPerMinute > 0) || !(p.ticksPerBeat > 0) || !(p.beatsPerBar > 0) ||
        !(p.frameRate > 0) || p.bar < 1 || p.beat < 1 || p.tick < 0)
        return false;
    const double beatFrames = p.frameRate * 60 / p.beatsPerMinute;
    const double tickFrames = beatFrames / p.ticksPerBeat;
    // Beats since beat 1 of bar 1 at the start of the reading's tick; the exact place lies
    // within the tick, so beat 1 of bar 1 lies within a tick before this.
    const double beats = (p.bar - 1) * p.beatsPerBar + (p.beat - 1) + p.tick / p.ticksPerBeat;
    const double hi = p.frame - beats * beatFrames;
    const double lo = hi - tickFrames;
    // Bounds a tick or more apart: the transport moved, and the grid starts afresh from here.
    // Closer ones that miss each other (a master's own rounding) meet in the middle.
    if (beatFrames != beatFrames_ || p.beatsPerBar != beatsPerBar_ || lo > hi_ + tickFrames ||
        hi < lo_ - tickFrames) {
        beatFrames_ = beatFrames;
        beatsPerBar_ = p.beatsPerBar;
        lo_ = lo;
        hi_ = hi;
        return true;
    }
    lo_ = std::max(lo_, lo);
    hi_ = std::min(hi_, hi);
    if (lo_ > hi_) lo_ = hi_ = (lo_ + hi_) / 2;
    return true;
}

std::optional<BeatFrame> TransportBeatGrid::beatAfter(double frame) const {
    if (beatFrames_ <= 0) return std::nullopt;
    const double first = (lo_ + hi_) / 2;  // beat 1 of bar 1
    const double count = std::floor((frame - first) / beatFrames_) + 1;
    const double bars = std::floor(count / beatsPerBar_);
    const int inBar = static_cast<int>(std::lround(count - bars * beatsPerBar_)) + 1;
    return BeatFrame{first + count * beatFrames_, inBar};
}

std::optional<std::int64_t> TickOntoBeat(std::int64_t nextDueNs, double periodNs,
                                         std::int64_t beatNs) {
    if (!(periodNs > 0)) return std::nullopt;
    // The tick time nearest the next due time that lies on the beat's grid of ticks.
    const double ticks = std::round(static_cast<double>(nextDueNs - beatNs) / periodNs);
    const std::int64_t moved = beatNs + std::llround(ticks * periodNs);
    if (std::abs(static_cast<double>(moved - nextDueNs)) >= periodNs / 2) return std::nullopt;
    return moved;
}

}  // namespace tempolan
