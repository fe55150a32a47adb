// Units of the window layouts: positions and sizes in twips (15 to a logical pixel; Qt
// scales logical pixels on high-density screens) and colours as &H00BBGGRR values.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <cmath>
#include <cstdint>

namespace tempolan {

inline constexpr double kTwipsPerPixel = 15.0;

inline int Tw(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}
inline QRect TwRect(double x, double y, double w, double h) {
    return {Tw(x), Tw(y), Tw(w), Tw(h)};
}
inline double ToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// A colour value red + 256 × green + 65536 × blue.
inline QColor FromColourValue(std::int32_t v) {
    return QColor(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff);
}
inline std::int32_t ToColourValue(const QColor& c) {
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

// The grey of window backgrounds and button faces, &H00C0C0C0.
inline constexpr std::int32_t kButtonFace = 0xC0C0C0;

inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string S(const QString& s) {
    return s.toStdString();
}

}  // namespace tempolan
