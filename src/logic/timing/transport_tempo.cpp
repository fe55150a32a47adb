/*
 * Converts a transport's beat rate to quarter notes per minute, and passes on each half of the
 * time signature only if it can be shown.
 */
#include "logic/timing/transport_tempo.h"

#include <cmath>

namespace tempolan {

std::optional<FollowedTransport> FollowTransport(const TransportBeat& beat) {
    if (!(beat.beatsPerMinute > 0) || !(beat.beatType > 0) || !std::isfinite(beat.beatsPerMinute))
        return std::nullopt;
    const double tempo = std::round(beat.beatsPerMinute * 4 / beat.beatType * 100) / 100;
    // The range applies to the rounded tempo, so 600.004 counts as 600 and is still taken.
    if (!(tempo >= 6 && tempo <= 600)) return std::nullopt;
    FollowedTransport followed;
    followed.tempo = tempo;
    for (int shown : {1, 2, 4, 8, 16})
        if (beat.beatType == shown) followed.bottom = shown;
    if (beat.beatsPerBar >= 1 && beat.beatsPerBar <= 17 &&
        beat.beatsPerBar == std::floor(beat.beatsPerBar))
        followed.top = static_cast<int>(beat.beatsPerBar);
    return followed;
}

}  // namespace tempolan
