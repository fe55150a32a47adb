// Where Chord Cue's panels stand for a window size: the bottom strip keeps to the bottom and
// spans the width, the chord display is centred above it, and the logo panel at the strip's
// right end goes for good once the screen is too narrow to hold it. All values in twips; the
// window size is its outer size.
#pragma once

namespace tempolan {

namespace chord_cue {
inline constexpr double kStripHeight = 1230;  // SSPanel1
// The title bar and borders the layout's outer height counts on: with them the strip, 350
// twips above the outer bottom, lies on the bottom edge of the window's inside.
inline constexpr double kFrameHeight = 350;
// The hidden reset button's top at the design size; a taller window puts it below its bottom.
inline constexpr double kResetButtonTop = 10000;
inline constexpr double kDisplayWidth = 7770;  // SSPanel2
inline constexpr double kDisplayHeight = 4035;
inline constexpr double kLogoLeft = 7950;  // SSPanel4, in the strip
inline constexpr double kLogoWidth = 3855;
}  // namespace chord_cue

struct ChordCueLayout {
    double stripTop;
    double stripWidth;
    double displayTop;
    double displayLeft;
    bool logoFits;  // false: hide the logo panel, never to show it again
};

ChordCueLayout LayOutChordCue(double windowHeight, double windowWidth, double screenWidth);

}  // namespace tempolan
