// The kinds of message the program shows, the texts of the messages raised by the timing
// arithmetic, and the status line's texts. Logic names a message; only windows show it
// (ShowMessage, the main window's status line).
#pragma once

namespace tempolan {

enum class IconKind { Question, Info, Exclaim, AppIcon };
enum class Buttons { OkOnly, YesNo };

struct MessageText {
    const char* text;
    const char* title;
    IconKind icon;
};

namespace msg {
inline constexpr MessageText kTempoLow{"Tempo out of range, Reset to 6 bpm!", "Tempo Range - Low",
                                       IconKind::Exclaim};
inline constexpr MessageText kTempoHigh{"Tempo out of range, Reset to 600 bpm!",
                                        "Tempo Range - High", IconKind::Exclaim};
inline constexpr MessageText kTempoError{"Tempo Range Error, Reset to 120 bpm!",
                                         "Tempo Range Error", IconKind::Exclaim};
inline constexpr MessageText kDelayRange{"Delay time out of range, reset to 2000 ms.",
                                         "Delay Time Error", IconKind::Exclaim};
inline constexpr MessageText kBadTimeSignature{"An invalid time signature was entered.",
                                               "Tempolan Pro", IconKind::Info};
inline constexpr MessageText kConfirmExit{"Have you finished using Tempolan Pro?", "Tempolan Pro",
                                          IconKind::Question};
}  // namespace msg

// The status line's texts for a tempo followed from elsewhere.
namespace tempo_msg {
inline constexpr const char* kNoJackServer = "No JACK server: keeping the program's own tempo.";
inline constexpr const char* kNoTimebaseMaster =
    "No JACK timebase master: keeping the program's own tempo.";
inline constexpr const char* kFollowingTransport = "Following the JACK transport's tempo.";
inline constexpr const char* kBeatTypeLeftAlone =
    "The JACK transport's beat type %1 cannot be shown: time signature left alone.";
inline constexpr const char* kTransportTempoOutOfRange =
    "The JACK transport's tempo is outside 6 to 600: keeping the tempo.";
inline constexpr const char* kClockStopped = "MIDI clock stopped arriving: keeping the tempo.";
}  // namespace tempo_msg

}  // namespace tempolan
