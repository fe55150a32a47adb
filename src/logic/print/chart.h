// The printed chart: a one-page summary of the calculation results, built here as a list of
// printer steps from the texts the windows show, and played onto a printer by the print setup
// window.
//
//   window texts (ChartValues) + the four check boxes (ChartSections)
//     -> ChartSteps: font size, bold, lines of text, the banner and the icon, in page order
//     -> the print setup window plays them onto a Printer and ends the job
//
// Most values are printed in NumText form; the delay with two decimals; the time signature,
// the note name, the stopwatch and the sample captions as shown. An indent of n print
// positions is n blanks before the text. The footer gives the maker's contact address, the
// build setting TEMPOLAN_CONTACT.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tempolan {

// The caption that shows the diagnostics message instead of printing, in any mix of cases.
inline constexpr const char* kDiagnosticsKeyword = "QZDIAGNOPROBE";
bool IsDiagnosticsKeyword(std::string_view caption);

// The number read from the start of text (blanks skipped, sign, digits, one "." and an
// exponent; no number reads as 0), written with a leading blank when not negative and "-" when
// negative, in the shortest form of up to 15 significant digits with no "0" before the point:
// "120.00" -> " 120", "120.50" -> " 120.5", "0.5" -> " .5", "-0.25" -> "-.25".
// Empty when the number is beyond a double's range.
std::optional<std::string> NumText(std::string_view text);

// A numeric text with exactly two decimals ("500" -> "500.00"); a text that is not a number
// comes back unchanged. Empty when the number is beyond a double's range.
std::optional<std::string> TwoDecimals(std::string_view text);

// The texts of the controls the chart reads, each as its window shows it.
struct ChartValues {
    std::string date, caption;
    // The main window.
    std::string tempo, beatsPerBar, beatValue, delay;
    // Song Length, the Stopwatch and Bars per Minute.
    std::string songSeconds, songBars, stopwatch, barsPerMinute;
    // The Sample Calculator.
    std::string sampleRate, note, pitch, samplesPerCycle, quantizePrefix, quantizeUnit,
        samplesPerMeasure, sampleLength, totalSamples;
};

// Which blocks the user left checked.
struct ChartSections {
    bool timing = true;       // tempo, time signature and delay time
    bool song = true;         // song length, stopwatch and bars per minute
    bool sample = true;       // the Sample Calculator's figures
    bool captionDate = true;  // the caption and the date
};

// One step of the chart on the printer.
struct ChartStep {
    enum class Kind {
        Portrait,  // portrait orientation
        FontSize,  // points
        Bold,      // on
        Line,      // text at the current position, then the next line; empty: an empty line
        Banner,    // the header banner at (60, 60) twips in its own size
        Icon,      // the program's icon, 480 x 480 twips, centred across the page at the line
    };
    Kind kind = Kind::Line;
    double points = 0;
    bool on = false;
    std::string text;
};

// The chart's steps in page order; empty when a value cannot be formatted.
std::optional<std::vector<ChartStep>> ChartSteps(const ChartValues& values,
                                                 const ChartSections& sections);

}  // namespace tempolan
