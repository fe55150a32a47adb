#include "logic/midi/midi_clock.h"

#include <algorithm>
#include <cmath>

namespace tempolan {

namespace {
constexpr double kNsPerMinute = 60e9;
// A clock sooner than this share of the period after the one before is a burst's.
constexpr double kTooSoon = 0.4;
// A clock this far from the line (a share of the period, or 2.5 ms, whichever is more, beyond
// the scatter of the clocks in the fit) is off it; the line is trusted for that from this many
// clocks on.
constexpr double kOffLine = 0.12;
constexpr double kOffLineLeastNs = 2.5e6;
constexpr std::size_t kLeastForLine = 12;

double Round2(double v) {
    return std::round(v * 100) / 100;
}
}  // namespace

double ClockPeriodMs(double quarterBpm) {
    return quarterBpm > 0 ? 60000.0 / (quarterBpm * kClocksPerQuarter) : 0;
}

// The line that keeps the largest miss of any clock in the fit smallest. Clock jitter is
// bounded (a cycle, a timer's granularity), and against bounded jitter this line's slope
// converges far faster than a least-squares one: its error falls with the square of the
// clocks held, not with their square root. The largest miss is convex in the slope, so a
// search by thirds around the two ends' slope finds it.
void ClockTempoEstimator::refit() {
    const std::size_t n = times_.size();
    period_ = 0;
    intercept_ = 0;
    spread_ = 0;
    if (n < 2) return;
    auto at = [&](std::size_t i) { return static_cast<double>(times_[i] - times_.front()); };
    auto spread = [&](double slope, double* mid) {
        double least = 0, most = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double r = at(i) - slope * static_cast<double>(i);
            if (i == 0 || r < least) least = r;
            if (i == 0 || r > most) most = r;
        }
        if (mid) *mid = (least + most) / 2;
        return most - least;
    };
    const double ends = at(n - 1) / static_cast<double>(n - 1);
    double lo = ends * 0.5, hi = ends * 1.5;
    for (int step = 0; step < 80 && hi - lo > 1e-3; ++step) {
        const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if (spread(a, nullptr) <= spread(b, nullptr))
            hi = b;
        else
            lo = a;
    }
    period_ = (lo + hi) / 2;
    spread_ = spread(period_, &intercept_);
}

std::int64_t ClockTempoEstimator::predictedNs(std::size_t ahead) const {
    return times_.front() + static_cast<std::int64_t>(
                                intercept_ + period_ * static_cast<double>(times_.size() + ahead));
}

double ClockTempoEstimator::estimate() const {
    const double period = period_;
    return period > 0 ? kNsPerMinute / (period * kClocksPerQuarter) : 0;
}

bool ClockTempoEstimator::stalled(std::int64_t nowNs) const {
    if (times_.empty()) return false;
    const double period = period_;
    const double limit = std::max(5e8, period * kClocksPerQuarter / 2);
    return static_cast<double>(nowNs - times_.back()) > limit;
}

void ClockTempoEstimator::restart() {
    times_.clear();
    offLine_.clear();
    refit();
    sinceOffer_ = 0;
    rejected_ = 0;
}

std::optional<double> ClockTempoEstimator::clock(std::int64_t timeNs) {
    if (!times_.empty() && timeNs <= times_.back()) return std::nullopt;  // out of order
    if (times_.size() >= 2) {
        const double period = period_;
        const double since = static_cast<double>(timeNs - times_.back());
        if (since < kTooSoon * period && times_.size() >= kLeastForLine) {
            // Of two clocks close together, the one nearer the line is the stream's.
            const double slot = static_cast<double>(predictedNs(0)) - period_;
            if (std::abs(static_cast<double>(timeNs) - slot) <
                std::abs(static_cast<double>(times_.back()) - slot)) {
                times_.back() = timeNs;
                refit();
            }
        }
        if (since < kTooSoon * period && ++rejected_ < kClocksPerQuarter) return std::nullopt;
        if (rejected_ >= kClocksPerQuarter) {
            // A whole beat of clocks "too soon": the tempo really is that much faster.
            restart();
        }
        rejected_ = 0;
    }
    if (times_.size() >= kLeastForLine) {
        // The clocks' own scatter about the line widens the band a clock may miss it by.
        const double tolerance = std::max(kOffLineLeastNs, kOffLine * period_) + spread_ / 2;
        auto onLine = [&](std::size_t ahead) {
            return std::abs(static_cast<double>(timeNs - predictedNs(ahead))) <= tolerance;
        };
        if (!offLine_.empty() && onLine(offLine_.size())) {
            // The clocks held back were the stream's own, only late or early.
            for (std::int64_t t : offLine_) times_.push_back(t);
        } else if (!onLine(0)) {
            offLine_.push_back(timeNs);
            if (static_cast<int>(offLine_.size()) < kStepClocks) return std::nullopt;
            // A new tempo: the fit starts from the last good clock and the ones off the line.
            const std::int64_t last = times_.back();
            times_.assign({last});
            times_.insert(times_.end(), offLine_.begin(), offLine_.end());
            offLine_.clear();
            refit();
            ++sinceOffer_;
            return std::nullopt;
        }
        // Otherwise clocks held back were extra ones between the stream's: left out.
        offLine_.clear();
    }
    times_.push_back(timeNs);
    while (static_cast<int>(times_.size()) > kWindow) times_.pop_front();
    refit();
    if (++sinceOffer_ < kClocksPerQuarter || times_.size() < kClocksPerQuarter / 2)
        return std::nullopt;
    sinceOffer_ = 0;
    const double tempo = Round2(estimate());
    if (tempo <= 0 || std::abs(tempo - shown_) < 0.005) return std::nullopt;
    shown_ = tempo;
    return tempo;
}

}  // namespace tempolan
