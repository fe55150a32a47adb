#include "logic/audio/stream_clock.h"

#include <algorithm>
#include <cmath>

namespace tempolan {
namespace {

constexpr double kLateNs = 1e6;  // a callback this late on the mapping counts as late
// No callback on time for this long: the stream lost time. Callbacks catching up after their
// thread was held up all run within a few ms, and a server's cycles are shorter than this.
constexpr std::int64_t kLostAfterNs = 100'000'000;
constexpr std::int64_t kRateSpanNs = 500'000'000;  // readings needed before the rate is measured
constexpr double kRateLimit = 0.02;  // a measured rate further off the nominal is ignored

}  // namespace

StreamClock::StreamClock(double nominalRate)
    : nominalFramesPerNs_(nominalRate / 1e9), framesPerNs_(nominalFramesPerNs_) {
    mapping_.framesPerNs = framesPerNs_;
}

const StreamClock::Reading& StreamClock::earliest(std::size_t from, std::size_t to,
                                                  double framesPerNs) const {
    const Reading* best = &at(from);
    for (std::size_t i = from + 1; i < to; ++i) {
        const Reading& r = at(i);
        // Ahead of the best at this rate: the same moment reached with more frames.
        if (static_cast<double>(r.frame - best->frame) >
            static_cast<double>(r.ns - best->ns) * framesPerNs)
            best = &r;
    }
    return *best;
}

void StreamClock::callback(std::int64_t firstFrame, std::int64_t nowNs) {
    if (next_ > from_) {
        const double lateNs =
            (mapping_.frameAt(nowNs) - static_cast<double>(firstFrame)) / framesPerNs_;
        if (lateNs <= kLateNs) {
            lateSinceNs_.reset();
        } else if (!lateSinceNs_) {
            lateSinceNs_ = nowNs;
            lateFrom_ = next_;
        } else if (nowNs - *lateSinceNs_ >= kLostAfterNs) {
            // The earliest of the late readings places the stream from here on.
            from_ = lateFrom_;
            lateSinceNs_.reset();
        }
    }
    history_[next_ % history_.size()] = {firstFrame, nowNs};
    ++next_;
    const std::size_t first = next_ - std::min(next_ - from_, history_.size());
    const std::size_t n = next_ - first;

    // Rate: between the earliest readings of the oldest and the newest quarter, chosen at the
    // rate measured so far.
    if (n >= 8) {
        const Reading& old = earliest(first, first + n / 4, framesPerNs_);
        const Reading& young = earliest(next_ - n / 4, next_, framesPerNs_);
        if (young.ns - old.ns >= kRateSpanNs) {
            const double measured = static_cast<double>(young.frame - old.frame) /
                                    static_cast<double>(young.ns - old.ns);
            if (std::fabs(measured / nominalFramesPerNs_ - 1) < kRateLimit) framesPerNs_ = measured;
        }
    }
    const Reading& best = earliest(first, next_, framesPerNs_);
    mapping_.baseNs = best.ns;
    mapping_.frameAtBase = static_cast<double>(best.frame);
    mapping_.framesPerNs = framesPerNs_;
}

}  // namespace tempolan
