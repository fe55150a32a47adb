// Where a centred window stands (the splash, the message box, the setup and help windows): a
// little above the middle of the screen. Beside it, tool_column.h places the tool column.
#pragma once

namespace tempolan {

// All values in twips, computed in single precision: top = screen height / 2.4 - height / 2,
// left = screen width / 2 - width / 2.
struct CentrePos {
    float left;
    float top;
};

inline CentrePos CentrePosition(float screenWidth, float screenHeight, float width, float height) {
    float top = screenHeight / 2.4f - height / 2.0f;
    float left = screenWidth / 2.0f - width / 2.0f;
    return {left, top};
}

}  // namespace tempolan
