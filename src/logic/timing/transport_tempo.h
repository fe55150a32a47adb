// What the main window takes from a JACK transport's bar/beat/tick position: the transport
// counts beats of its beat type (an eighth in 7/8) while the program's tempo counts quarter
// notes, so the tempo shown is the transport's beats per minute × 4 / beat type (97.5 in 7/8
// shows 48.75, whose "Beat" delay is then the transport's own beat). The time signature is
// taken where the program can show it: a whole number of beats from 1 to 17 over 1, 2, 4, 8 or
// 16; a part that cannot be shown is left alone, and the tempo still uses the transport's
// beat type.
#pragma once

#include <optional>

namespace tempolan {

struct TransportBeat {
    double beatsPerMinute = 0;
    double beatsPerBar = 0;
    double beatType = 0;
    bool operator==(const TransportBeat&) const = default;
};

struct FollowedTransport {
    double tempo = 0;           // quarter notes per minute, rounded to 0.01
    std::optional<int> top;     // beats per bar, when the program can show it
    std::optional<int> bottom;  // the beat type, when the program can show it
};

// Nothing when the transport's figures make no tempo (zero or negative, not a number) or one
// outside the program's range of 6 to 600.
std::optional<FollowedTransport> FollowTransport(const TransportBeat& beat);

}  // namespace tempolan
