// The kinds of message the program shows, and the texts of the messages raised by the
// timing arithmetic. Logic names a message; only windows show it (ShowMessage).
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

}  // namespace tempolan
