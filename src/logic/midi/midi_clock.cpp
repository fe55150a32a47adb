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
constexpr std::size_t kLeastForLine = 6;
// No clock source sends faster than this (in quarter notes per minute).
constexpr double kFastestBpm = 1000;
// A clock may follow a gap of up to this many lost (or left out) clocks, and so may this many
// in a row; gap after gap beyond that is a slower tempo.
constexpr double kLostInGap = 2;
constexpr int kGapsInRow = 2;
// The clocks of two beats, which always make the fit; older ones join it while the fit through
// them stays within this share of the two beats' jitter band, or this many nanoseconds more.
constexpr std::size_t kReachShort = 2 * kClocksPerQuarter;
constexpr double kBendSlack = 1.25;
constexpr double kBendLeastNs = 2e4;
// A beat of evenly spaced clocks this share of the period away from the line is a new tempo.
constexpr double kSteppedAway = 0.02;
// A clock on the line that lies this much beyond the scatter of the clocks fitted is in doubt.
constexpr double kDoubtLeastNs = 1e5;
// The clocks held that make the first estimate worth showing: nearly a beat's, so that a clock
// or two in doubt that hold an offer back still leave the next one, a beat later, within two
// beats.
constexpr std::size_t kFirstOffer = kClocksPerQuarter - 2;
// Clocks in a row on the line's places past a gap that mean the stream's clock goes on after a
// run of lost ones. A new tempo's clocks after a step never start past a gap: the first of them
// lies within a clock of the last one held.
constexpr std::size_t kResumeClocks = 2;
// How many of the last clocks held are remembered for which side of the scatter they lay on.
constexpr std::size_t kSidesKept = 4;

double Round2(double v) {
    return std::round(v * 100) / 100;
}

// The jitter band of a stream, judged from the spread of n clocks about their best line: n
// draws from a band cover (n - 2) / (n + 1) of it on average once a line is fitted to them.
double BandOf(double spread, std::size_t n) {
    return n > 2 ? spread * static_cast<double>(n + 1) / static_cast<double>(n - 2) : spread;
}

// The shortest and the longest gap between clocks one after another (two clocks at least).
struct Gaps {
    double least, most;
};
Gaps GapsOf(const std::deque<std::int64_t>& clocks) {
    Gaps g{0, 0};
    for (std::size_t i = 1; i < clocks.size(); ++i) {
        const double gap = static_cast<double>(clocks[i] - clocks[i - 1]);
        if (i == 1 || gap < g.least) g.least = gap;
        if (i == 1 || gap > g.most) g.most = gap;
    }
    return g;
}
}  // namespace

double ClockPeriodMs(double quarterBpm) {
    return quarterBpm > 0 ? 60000.0 / (quarterBpm * kClocksPerQuarter) : 0;
}

// The line that keeps the largest miss of any clock from `from` on smallest (a Chebyshev
// line). The largest miss above a line of some slope is at a corner of the upper hull of the
// clocks, the largest below at one of the lower hull, and the best slope is that of an edge of
// one of them, so only the hulls' corners and edges are looked at.
void ClockTempoEstimator::fitFrom(std::size_t from, std::size_t end) {
    const std::size_t n = std::min(end, times_.size());
    from_ = from;
    upper_.clear();
    lower_.clear();
    auto x = [&](std::size_t i) { return static_cast<double>(counts_[i] - counts_[from]); };
    auto y = [&](std::size_t i) { return static_cast<double>(times_[i] - times_[from]); };
    // Whether b lies above (or on) the line from a to c.
    auto turn = [&](std::size_t a, std::size_t b, std::size_t c) {
        return (x(b) - x(a)) * (y(c) - y(a)) - (y(b) - y(a)) * (x(c) - x(a));
    };
    for (std::size_t i = from; i < n; ++i) {
        while (upper_.size() >= 2 && turn(upper_[upper_.size() - 2], upper_.back(), i) >= 0)
            upper_.pop_back();
        upper_.push_back(i);
        while (lower_.size() >= 2 && turn(lower_[lower_.size() - 2], lower_.back(), i) <= 0)
            lower_.pop_back();
        lower_.push_back(i);
    }
    double best = -1;
    period_ = n - from >= 2 ? y(n - 1) / x(n - 1) : 0;
    for (const auto* hull : {&upper_, &lower_}) {
        for (std::size_t k = 1; k < hull->size(); ++k) {
            const std::size_t a = (*hull)[k - 1], b = (*hull)[k];
            const double slope = (y(b) - y(a)) / (x(b) - x(a));
            const double spread = spreadAt(slope, nullptr);
            if (best < 0 || spread < best) {
                best = spread;
                period_ = slope;
            }
        }
    }
    spread_ = spreadAt(period_, &intercept_);
}

double ClockTempoEstimator::spreadAt(double period, double* middle) const {
    double most = 0, least = 0;
    for (std::size_t k = 0; k < upper_.size(); ++k) {
        const std::size_t i = upper_[k];
        const double miss = static_cast<double>(times_[i] - times_[from_]) -
                            period * static_cast<double>(counts_[i] - counts_[from_]);
        if (k == 0 || miss > most) most = miss;
    }
    for (std::size_t k = 0; k < lower_.size(); ++k) {
        const std::size_t i = lower_[k];
        const double miss = static_cast<double>(times_[i] - times_[from_]) -
                            period * static_cast<double>(counts_[i] - counts_[from_]);
        if (k == 0 || miss < least) least = miss;
    }
    if (middle) *middle = (most + least) / 2;
    return most - least;
}

void ClockTempoEstimator::refit() {
    const std::size_t n = times_.size();
    period_ = 0;
    intercept_ = 0;
    spread_ = 0;
    from_ = 0;
    if (n < 2) return;
    // The last two beats give the band the stream's jitter fills; the fit reaches further back
    // only while the older clocks stay within it (a bend means the tempo changed).
    const std::size_t shortReach = std::min<std::size_t>(n, kReachShort);
    fitFrom(n - shortReach);
    double band = BandOf(spread_, shortReach);
    if (n >= 2 * kReachShort) {
        // The band of two beats alone is sometimes judged narrow; the two beats before them
        // give a second judgement, and the wider of the two is taken, up to twice the first
        // (two beats of one stream's jitter judge its band alike; a bend among the older ones,
        // as where the fit started afresh at a step, is no judgement of it).
        fitFrom(n - 2 * kReachShort, n - kReachShort);
        band = std::max(band, std::min(BandOf(spread_, kReachShort), 2 * band));
    }
    std::size_t reach = shortReach;
    for (std::size_t longer :
         {n, std::size_t{6 * kClocksPerQuarter}, std::size_t{4 * kClocksPerQuarter},
          std::size_t{3 * kClocksPerQuarter}}) {
        if (longer > n || longer <= shortReach) continue;
        fitFrom(n - longer);
        if (spread_ <= band * kBendSlack + kBendLeastNs) {
            reach = longer;
            break;
        }
    }
    fitFrom(n - reach);
    // Every slope that keeps all clocks within the band could be the stream's; the middle of
    // them is the best guess, and is far nearer than the slope of the narrowest fit alone.
    const double width = BandOf(spread_, reach);
    if (width > spread_ && period_ > 0) {
        const double center = period_;
        auto edge = [&](double direction) {
            double inside = center, outside = center;
            double step = std::max(width / static_cast<double>(reach * reach), 1e-3);
            for (int k = 0; k < 60 && spreadAt(outside, nullptr) <= width; ++k) {
                inside = outside;
                outside = center + direction * step;
                step *= 2;
            }
            for (int k = 0; k < 40; ++k) {
                const double mid = (inside + outside) / 2;
                (spreadAt(mid, nullptr) <= width ? inside : outside) = mid;
            }
            return inside;
        };
        period_ = (edge(-1) + edge(1)) / 2;
    }
    spread_ = spreadAt(period_, &intercept_);
}

std::int64_t ClockTempoEstimator::predictedNs(std::size_t ahead) const {
    return times_[from_] +
           static_cast<std::int64_t>(
               intercept_ + period_ * static_cast<double>(counts_.back() + 1 - counts_[from_] +
                                                          static_cast<std::int64_t>(ahead)));
}

double ClockTempoEstimator::offLineNs() const {
    return std::max(kOffLineLeastNs, kOffLine * period_);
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
    counts_.clear();
    sides_.clear();
    offLine_.clear();
    heldBack_ = 0;
    gapsInRow_ = 0;
    doubted_ = false;
    refit();
    sinceOffer_ = 0;
    recent_.clear();
}

std::optional<double> ClockTempoEstimator::clock(std::int64_t timeNs) {
    if (!times_.empty() && timeNs <= times_.back()) return std::nullopt;  // out of order
    recent_.push_back(timeNs);
    if (recent_.size() > 2 * kClocksPerQuarter + 1) recent_.pop_front();
    if (times_.size() >= kLeastForLine && steppedAway()) {
        // The fit starts again from the last two beats' clocks, which all keep the new tempo.
        fitAfresh(recent_);
        return offerWhenDue();
    }
    std::int64_t count = counts_.empty() ? 0 : counts_.back() + 1;
    bool doubtful = false;
    double off = 0;  // how far this clock lies from the line
    int side = 0;    // beyond the scatter of the clocks fitted: -1 early, 1 late
    if (times_.size() >= kLeastForLine) {
        const double tolerance = offLineNs() + spread_ / 2;
        // The line's place of the last clock held, and how many clocks on from it this one is.
        const double lastSlot = static_cast<double>(predictedNs(0)) - period_;
        auto miss = [&](std::int64_t t, double slots) {
            return std::abs(static_cast<double>(t) - lastSlot - period_ * slots);
        };
        const double slots = std::round((static_cast<double>(timeNs) - lastSlot) / period_);
        // The next clock, or one a clock or two later when some went missing (or came too far
        // off the line to keep). A clock after a gap must meet the line more closely: the
        // clocks of a slower tempo drift across the places of the old one's.
        const bool onLine = slots == 1
                                ? miss(timeNs, 1) <= tolerance
                                : slots > 1 && slots <= 1 + kLostInGap && gapsInRow_ < kGapsInRow &&
                                      miss(timeNs, slots) <= tolerance / 2;
        if (!onLine && miss(timeNs, 0) <= tolerance) {
            // A second clock at the place of the last one (doubled, a burst, a stray): of the
            // two, the one nearer the line is the stream's. The line is judged without the last
            // clock, which may itself be a stray that came just before the stream's and bent
            // the line towards it.
            const std::int64_t last = times_.back();
            const std::int64_t lastCount = counts_.back();
            times_.pop_back();
            counts_.pop_back();
            refit();
            const double place = static_cast<double>(times_[from_]) + intercept_ +
                                 period_ * static_cast<double>(lastCount - counts_[from_]);
            const bool nearer = std::abs(static_cast<double>(timeNs) - place) <
                                std::abs(static_cast<double>(last) - place);
            times_.push_back(nearer ? timeNs : last);
            counts_.push_back(lastCount);
            sides_.clear();
            refit();
            return std::nullopt;
        }
        // Clocks off the line are held back; with them, even one that meets the line may show
        // a faster tempo whose every few clocks fall on the old one.
        offLine_.push_back(timeNs);
        ++heldBack_;
        if (offLine_.size() > kStepClocks) offLine_.pop_front();
        if (resumedAfterGap(lastSlot, tolerance / 2)) {
            // The stream's own clocks after a run of lost ones (a sender or a cable that
            // dropped out for a moment): they join the fit with the gap in the count.
            const std::int64_t before = counts_.back();
            for (std::size_t k = offLine_.size() - kResumeClocks; k < offLine_.size(); ++k) {
                const auto t = static_cast<double>(offLine_[k]);
                keep(offLine_[k], before + std::llround((t - lastSlot) / period_), 0);
            }
            offLine_.clear();
            heldBack_ = 0;
            gapsInRow_ = 0;
            doubted_ = false;
            refit();
            return offerWhenDue();
        }
        if (newTempo(tolerance) && !catchingUp(lastSlot, tolerance)) {
            // A new tempo: the fit starts again from the clocks that keep it, and from the
            // last ones held just before them, one spacing apart, that already lay beyond the
            // scatter on their side (the first clocks of a step stay close enough to the old
            // line to be held).
            const double spacing = static_cast<double>(offLine_.back() - offLine_.front()) /
                                   static_cast<double>(offLine_.size() - 1);
            const int stepSide = spacing < period_ ? -1 : 1;
            std::deque<std::int64_t> kept = offLine_;
            for (std::size_t k = sides_.size(); k-- > 0 && sides_[k] == stepSide;) {
                const std::int64_t before = times_[times_.size() - sides_.size() + k];
                if (std::abs(static_cast<double>(kept.front() - before) - spacing) > tolerance)
                    break;
                kept.push_front(before);
            }
            fitAfresh(kept);
            ++sinceOffer_;
            return std::nullopt;
        }
        if (!onLine) return std::nullopt;
        // The stream's next clock; anything held back since was extra.
        offLine_.clear();
        heldBack_ = 0;
        gapsInRow_ = slots > 1 ? gapsInRow_ + 1 : 0;
        count = counts_.back() + static_cast<std::int64_t>(slots);
        // A clock on the line but beyond the scatter of the clocks before it may be a stray
        // just ahead of the stream's own, which then takes its place; the tempo with it waits
        // for the next clock (one clock only, so a change of tempo is not held up). Another
        // beyond it on the same side is the line bending at a step: the tempo waits again,
        // for the step to show, instead of showing the old tempo bent a little.
        off = miss(timeNs, slots);
        if (off > spread_ / 2 + kDoubtLeastNs)
            side = static_cast<double>(timeNs) - lastSlot - period_ * slots < 0 ? -1 : 1;
        doubtful = side != 0 && (!doubted_ || (!sides_.empty() && sides_.back() == side));
        // A clock in doubt beyond the whole jitter band the scatter stands for, followed by
        // one within that band, was a stray or a clock a late cycle held up: it leaves the
        // fit, and its place becomes a gap.
        const double band = BandOf(spread_, times_.size() - from_) / 2 * kBendSlack + kDoubtLeastNs;
        if (doubted_ && times_.size() - from_ >= kClocksPerQuarter && doubtOff_ > band &&
            off <= band) {
            times_.pop_back();
            counts_.pop_back();
            if (!sides_.empty()) sides_.pop_back();
        }
    } else if (times_.size() >= 2 &&
               static_cast<double>(timeNs - times_.back()) < kTooSoon * period_) {
        return std::nullopt;  // a burst while the line is still being found
    }
    keep(timeNs, count, side);
    refit();
    doubted_ = doubtful;
    doubtOff_ = doubtful ? off : 0;
    if (doubtful) {
        ++sinceOffer_;
        return std::nullopt;
    }
    return offerWhenDue();
}

void ClockTempoEstimator::keep(std::int64_t timeNs, std::int64_t count, int side) {
    times_.push_back(timeNs);
    counts_.push_back(count);
    sides_.push_back(side);
    if (sides_.size() > kSidesKept) sides_.pop_front();
    while (static_cast<int>(times_.size()) > kWindow) {
        times_.pop_front();
        counts_.pop_front();
    }
}

bool ClockTempoEstimator::resumedAfterGap(double lastSlot, double tolerance) const {
    if (offLine_.size() < kResumeClocks) return false;
    double previous = 0;
    for (std::size_t k = offLine_.size() - kResumeClocks; k < offLine_.size(); ++k) {
        const double t = static_cast<double>(offLine_[k]);
        const double slots = std::round((t - lastSlot) / period_);
        const bool first = k == offLine_.size() - kResumeClocks;
        if ((first ? slots < 2 || slots > kClocksPerQuarter : slots != previous + 1) ||
            std::abs(t - lastSlot - period_ * slots) > tolerance)
            return false;
        previous = slots;
    }
    return true;
}

std::optional<double> ClockTempoEstimator::offerWhenDue() {
    // The first estimate is shown once nearly a beat's clocks are held. The count runs from
    // the last offer, so a change held back by the once-a-beat limit still comes a beat after
    // it.
    if (++sinceOffer_ < kClocksPerQuarter || times_.size() < kFirstOffer) return std::nullopt;
    const double tempo = Round2(estimate());
    if (tempo <= 0 || std::abs(tempo - shown_) < 0.005) return std::nullopt;
    sinceOffer_ = 0;
    shown_ = tempo;
    return tempo;
}

void ClockTempoEstimator::fitAfresh(const std::deque<std::int64_t>& clocks) {
    times_.assign(clocks.begin(), clocks.end());
    counts_.clear();
    sides_.clear();
    for (std::size_t i = 0; i < times_.size(); ++i) counts_.push_back(static_cast<std::int64_t>(i));
    offLine_.clear();
    heldBack_ = 0;
    gapsInRow_ = 0;
    doubted_ = false;
    refit();
}

bool ClockTempoEstimator::catchingUp(double lastSlot, double tolerance) const {
    double first = 0, late = 0;
    for (std::size_t k = 0; k < offLine_.size(); ++k) {
        // Clock k of those held back is the stream's clock this many places after the last
        // one held.
        const double places = static_cast<double>(heldBack_ - offLine_.size() + k + 1);
        late = static_cast<double>(offLine_[k]) - lastSlot - period_ * places;
        // The first clock late, none early by more than the line allows (clocks bunched
        // after a late cycle come in any order of lateness).
        if ((k == 0 && late <= tolerance) || late < -tolerance) return false;
        if (k == 0) first = late;
    }
    // And the last one nearer its place again.
    return late < first;
}

bool ClockTempoEstimator::steppedAway() const {
    if (recent_.size() <= 2 * kClocksPerQuarter || period_ <= 0) return false;
    const Gaps gaps = GapsOf(recent_);
    const double tolerance = offLineNs();
    // Each beat's mean spacing; ±1 ms of jitter moves it by well under 0.5 %.
    const std::size_t middle = kClocksPerQuarter;
    const double earlier = static_cast<double>(recent_[middle] - recent_.front()) / middle;
    const double later = static_cast<double>(recent_.back() - recent_[middle]) / middle;
    // Evenly spaced as a stream's clocks are (a burst or a stray among them is not), both beats
    // at one tempo (not the step itself), and that tempo 2 % or more away from the line's.
    return gaps.least >= ClockPeriodMs(kFastestBpm) * 1e6 &&
           gaps.most - gaps.least <= 2 * tolerance &&
           std::abs(earlier - later) < kSteppedAway / 2 * period_ &&
           std::abs((earlier + later) / 2 - period_) > kSteppedAway * period_;
}

// Clocks off the line mean a new tempo when there are enough of them in a row, evenly spaced
// (each gap within twice the tolerance of the others: both ends of a gap jitter) and no
// faster than the fastest tempo a clock source sends; strays and bursts are neither.
bool ClockTempoEstimator::newTempo(double tolerance) const {
    if (offLine_.size() < kStepClocks) return false;
    const Gaps gaps = GapsOf(offLine_);
    return gaps.least >= ClockPeriodMs(kFastestBpm) * 1e6 &&
           gaps.most - gaps.least <= 2 * tolerance;
}

}  // namespace tempolan
