/*
 * Keeps a song's seconds and bars in step at a given bar rate. CalcLength reads the box that
 * drives, updates the state and returns the text for one box; the helpers trim and check the input
 * first.
 */
#include "logic/tools/song_length.h"

#include <cmath>

#include "logic/timing/numbers.h"

namespace tempolan {
namespace {

bool IsBoxBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string_view TrimBox(std::string_view text) {
    while (!text.empty() && IsBoxBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBoxBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsBoxNumber(std::string_view text) {
    text = TrimBox(text);
    return IsNumeric(text) && std::isfinite(NumericValue(text));
}

double UsableBarsPerMinute(double barsPerMinute) {
    return std::isfinite(barsPerMinute) && barsPerMinute > 0 ? barsPerMinute : 1;
}

double SecondsPerBar(double barsPerMinute) {
    return 60 / UsableBarsPerMinute(barsPerMinute);
}

LengthUpdate CalcLength(SongLengthState& state, double& barsPerMinute, std::string_view secondsText,
                        std::string_view barsText) {
    // Written back to the caller, so an unusable rate becomes 1 there too.
    barsPerMinute = UsableBarsPerMinute(barsPerMinute);
    const double perBar = SecondsPerBar(barsPerMinute);
    if (state.BarsDrive) {
        const double bars = LeadingValue(TrimBox(barsText));
        // A refused bar count keeps the previous one, but the seconds are still recomputed, so a
        // new rate takes effect.
        if (bars > 0 && std::isfinite(bars * perBar)) state.SongBars = bars;
        state.SongSeconds = perBar * state.SongBars;
        return {LengthBox::Seconds, Format00(state.SongSeconds)};
    }
    const double seconds = IsBoxNumber(secondsText) ? NumericValue(TrimBox(secondsText)) : 0;
    // Returns before the state is touched, so the last valid length survives the reset.
    if (!(seconds > 0) || !std::isfinite(seconds / perBar))
        return {LengthBox::Seconds, kSongSecondsReset};
    state.SongSeconds = seconds;
    // At 30 bars per minute a bar lasts 2 s, so 180 s gives 90 bars.
    state.SongBars = state.SongSeconds / perBar;
    return {LengthBox::Bars, Format00(state.SongBars)};
}

}  // namespace tempolan
