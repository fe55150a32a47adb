// How far MIDI clocks land from their ideal grid, in frames. The grid's period is the tempo's;
// its phase is unknown to a receiver, so it is fitted to all clocks (the median of each
// clock's place less its place on the grid): measuring against the first clock alone would
// add that clock's own rounding to every other one.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tempolan::test {

// JACK frame times as frames from the first (frame times wrap at 2^32).
inline std::vector<double> FromFirst(const std::vector<std::uint32_t>& frames) {
    std::vector<double> at;
    for (std::uint32_t f : frames)
        at.push_back(static_cast<double>(static_cast<std::uint32_t>(f - frames.front())));
    return at;
}

// Moments on the server's microsecond clock as frames from the first.
inline std::vector<double> FromFirst(const std::vector<std::uint64_t>& us, double rate) {
    std::vector<double> at;
    for (std::uint64_t u : us) at.push_back(static_cast<double>(u - us.front()) * rate / 1e6);
    return at;
}

// Each clock's signed deviation from the fitted grid, in frames.
inline std::vector<double> GridDeviations(const std::vector<double>& at, double periodFrames) {
    std::vector<double> place;  // each clock's place less its place on the grid
    for (std::size_t i = 0; i < at.size(); ++i)
        place.push_back(at[i] - periodFrames * static_cast<double>(i));
    if (place.empty()) return place;
    std::vector<double> sorted = place;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2),
                     sorted.end());
    const double phase = sorted[sorted.size() / 2];
    for (double& p : place) p -= phase;
    return place;
}

// The q-quantile (0..1) of the deviations' sizes.
inline double QuantileOfSize(const std::vector<double>& deviations, double q) {
    if (deviations.empty()) return 0;
    std::vector<double> sizes;
    for (double d : deviations) sizes.push_back(std::abs(d));
    std::sort(sizes.begin(), sizes.end());
    return sizes[static_cast<std::size_t>(q * static_cast<double>(sizes.size() - 1) + 0.5)];
}

}  // namespace tempolan::test
