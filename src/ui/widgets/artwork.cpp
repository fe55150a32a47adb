/*
 * Draws the program's icon, banners, signs and button faces with QPainter, loading no image files;
 * the message box symbols come from the Qt style instead. Sizes are mostly fractions of the
 * requested width or height, so one routine serves several sizes. DrawNote() and Drawn() are the
 * shared helpers, and some pictures build on others: the chart header on the help banner, the
 * keyboard button on the keyboard. Functions that make a pixmap need the Qt application object to
 * exist, while PaintProgramIcon() only needs a painter.
 */
#include "ui/widgets/artwork.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace tempolan {
namespace {

// One eighth note: an oval head with a stem and a flag, head centre at (x, y), scaled by s.
void DrawNote(QPainter& p, double x, double y, double s, const QColor& colour) {
    // The shift and tilt are for the oval head alone; restoring here lets the stem and flag be
    // placed in the caller's coordinates.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.translate(x, y);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 3.2 * s, 2.2 * s);
    p.restore();
    p.save();
    // Small notes would get a hairline stem, so the pen never goes below 1: at s = 0.65 the
    // product is 0.52 and 1 is used.
    p.setPen(QPen(colour, std::max(1.0, 0.8 * s)));
    double stemX = x + 2.8 * s;
    p.drawLine(QPointF(stemX, y - 0.5 * s), QPointF(stemX, y - 11 * s));
    QPainterPath flag;
    flag.moveTo(stemX, y - 11 * s);
    flag.cubicTo(stemX + 1 * s, y - 8 * s, stemX + 5 * s, y - 7 * s, stemX + 3.5 * s, y - 3 * s);
    // The flag is an open curve. Without this the caller's brush, such as the icon's gradient,
    // would fill it.
    p.setBrush(Qt::NoBrush);
    p.drawPath(flag);
    p.restore();
}

}  // namespace

void PaintProgramIcon(QPainter& p, double size) {
    p.setRenderHint(QPainter::Antialiasing);
    // The icon is laid out on a 32-unit grid. At size 64, s is 2 and the frame runs from 2 to 62.
    const double s = size / 32.0;
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, QColor(40, 70, 160));
    g.setColorAt(1, QColor(10, 20, 70));
    p.setBrush(g);
    p.setPen(QPen(QColor(230, 230, 240), s));
    p.drawRoundedRect(QRectF(1 * s, 1 * s, 30 * s, 30 * s), 5 * s, 5 * s);
    // Three echoes of one note, fading to the right.
    DrawNote(p, 9 * s, 23 * s, 1.3 * s, QColor(255, 255, 255));
    DrawNote(p, 17 * s, 23 * s, 1.0 * s, QColor(255, 210, 90, 200));
    DrawNote(p, 24 * s, 23 * s, 0.75 * s, QColor(255, 160, 60, 150));
}

QPixmap ProgramIconPixmap(int size) {
    QPixmap pm(size, size);
    // A new pixmap's contents are undefined, so it is cleared before drawing; the corners outside
    // the rounded frame stay transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    PaintProgramIcon(p, size);
    return pm;
}

QIcon ProgramIcon() {
    // Drawn once and shared by every window; released with the application, before the
    // pixmaps could outlive it.
    static QIcon* icon = nullptr;
    if (!icon) {
        icon = new QIcon;
        // Several sizes are drawn separately so that Qt can pick a close one instead of scaling a
        // single picture.
        for (int size : {16, 24, 32, 48, 64}) icon->addPixmap(ProgramIconPixmap(size));
        // Clearing the pointer as well as deleting means a later call would build a new icon and
        // not use a dangling one.
        qAddPostRoutine([] {
            delete icon;
            icon = nullptr;
        });
    }
    return *icon;
}

QPixmap TitlePicture(int width, int height) {
    QPixmap pm(width, height);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // An echo trail: the same word three times, each fainter and further right.
    QFont f("Times New Roman");
    // Multiplying before dividing keeps the integer result close: height 36 gives 252 / 10 = 25
    // pixels. Very low pictures still get 10.
    f.setPixelSize(std::max(10, height * 7 / 10));
    f.setBold(true);
    f.setItalic(true);
    p.setFont(f);
    const QColor colours[] = {QColor(200, 210, 235), QColor(130, 150, 210), QColor(20, 40, 130)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(colours[i]);
        // The left edge is 8, 12 and 16 for i = 0, 1 and 2, and the colours darken in the same
        // order, so the darkest copy is drawn last, on top of the others.
        p.drawText(QRect(8 - 4 * (2 - i) + 8, 0, width, height), Qt::AlignVCenter | Qt::AlignLeft,
                   "Tempolan Pro");
    }
    return pm;
}

QPixmap ChartHeadPicture() {
    constexpr int kWidth = 306, kHeight = 36, kDensity = 3;  // the help viewer's HeadPic
    // The banner is drawn at 918 x 108 real pixels. The ratio is set only afterwards, so the
    // drawing works in plain pixels and the result then counts as 306 x 36.
    QPixmap pm = HelpBannerPicture(kWidth * kDensity, kHeight * kDensity);
    pm.setDevicePixelRatio(kDensity);
    return pm;
}

QPixmap NotesPicture(int width, int height) {
    QPixmap pm(width, height);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Units are sixteenths of the height; the width only decides how much fits. The heads sit at x
    // = 4, 13 and 22 units, with the middle one 2 units higher.
    const double s = height / 16.0;
    for (int i = 0; i < 3; ++i)
        DrawNote(p, (4 + i * 9) * s, (12 - (i % 2) * 2) * s, s * 0.9, QColor(20, 40, 130));
    return pm;
}

QPixmap MessageIconPixmap(IconKind kind) {
    QStyle* style = QApplication::style();
    switch (kind) {
        case IconKind::Question:
            return style->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32);
        case IconKind::Info:
            return style->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32);
        case IconKind::Exclaim:
            return style->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32);
        case IconKind::AppIcon:
            return ProgramIconPixmap(32);
    }
    // Reached only by a value outside the cases above, which gives a null pixmap.
    return {};
}

QPixmap HelpBannerPicture(int width, int height) {
    QPixmap pm(width, height);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width, 0);
    g.setColorAt(0, QColor(10, 20, 70));
    g.setColorAt(1, QColor(40, 70, 160));
    p.fillRect(pm.rect(), g);
    // A row of fading notes along the right, the name and "Help" on the left.
    const double s = height / 16.0;
    // Counts from the right edge inwards: the notes lie 6, 14, 22 and 30 units from it with
    // opacity 230, 180, 130 and 80, so they fade towards the text.
    for (int i = 0; i < 4; ++i) {
        QColor c(255, 210, 90);
        c.setAlpha(230 - i * 50);
        DrawNote(p, width - (6 + i * 8) * s, (12 - (i % 2) * 2) * s, s * 0.8, c);
    }
    QFont f("Times New Roman");
    f.setPixelSize(std::max(8, height * 11 / 20));
    f.setBold(true);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(Qt::white);
    const QRect text(height / 4, 0, width, height);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, "Tempolan Pro");
    // Measured while f is still bold and italic, as the name was drawn; after the changes below
    // the width would be wrong. The trailing space in the text makes the gap before "Help".
    const int nameWidth = QFontMetrics(f).horizontalAdvance("Tempolan Pro ");
    f.setItalic(false);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(255, 210, 90));
    p.drawText(text.translated(nameWidth, 0), Qt::AlignVCenter | Qt::AlignLeft, "Help");
    return pm;
}

QPixmap MetronomeSwitchPixmap(bool running, QSize size) {
    QPixmap pm(size);
    pm.fill(QColor(192, 192, 192));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the bevel lines on the outermost pixels.
    const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    // Bevel: light top-left and dark bottom-right when raised, the other way round when in.
    QColor light(255, 255, 255), dark(96, 96, 96);
    if (running) std::swap(light, dark);
    p.setPen(QPen(light, 1.5));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QPen(dark, 1.5));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    // A small metronome: a trapezoid body with its pendulum.
    const double w = size.width(), h = size.height();
    // When running, the drawing moves one pixel right and down, so it appears to sink with the
    // pressed button.
    const double shift = running ? 1 : 0;
    QPolygonF body(
        {QPointF(w * 0.38 + shift, h * 0.2 + shift), QPointF(w * 0.62 + shift, h * 0.2 + shift),
         QPointF(w * 0.75 + shift, h * 0.82 + shift), QPointF(w * 0.25 + shift, h * 0.82 + shift)});
    p.setPen(QPen(QColor(60, 40, 20), 1));
    p.setBrush(running ? QColor(200, 60, 40) : QColor(150, 100, 50));
    p.drawPolygon(body);
    p.setPen(QPen(QColor(240, 240, 240), 1.5));
    // Moves only the pendulum's upper end: running puts it at 0.38 of the width, stopped at 0.5,
    // straight above its foot.
    double swing = running ? -0.12 : 0.0;
    p.drawLine(QPointF(w * 0.5 + shift, h * 0.75 + shift),
               QPointF(w * (0.5 + swing) + shift, h * 0.3 + shift));
    return pm;
}

namespace {
const QColor kSignGreen(0, 255, 0);

// A picture of the given size on a background, drawn with smooth edges.
template <class Draw>
QPixmap Drawn(QSize size, const QColor& background, Draw draw) {
    // The callback receives width and height as doubles, so callers can place strokes by fractions
    // without integer rounding.
    QPixmap pm(size);
    pm.fill(background);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, static_cast<double>(size.width()), static_cast<double>(size.height()));
    return pm;
}
}  // namespace

QPixmap KeyboardPicture(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::black);
    QPainter p(&pm);
    const double w = size.width() / 7.0;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // One pixel less in height keeps the lower outline inside the picture.
    for (int i = 0; i < 7; ++i) p.drawRect(QRectF(i * w, 0, w, size.height() - 1));
    // Black keys after C, D, F, G and A.
    p.setBrush(Qt::black);
    // Each black key is centred on the line between two white ones. At width 70 a white key is 10
    // wide, and the black ones are 6 wide and start at 7, 17, 37, 47 and 57. Indexes 2 and 6 (E
    // and B) have none.
    for (int after : {0, 1, 3, 4, 5})
        p.drawRect(QRectF((after + 1) * w - w * 0.3, 0, w * 0.6, size.height() * 0.58));
    return pm;
}

QPixmap SharpPicture(QSize size) {
    // The background is transparent, so the sign shows on whatever colour lies behind it.
    return Drawn(size, Qt::transparent, [](QPainter& p, double w, double h) {
        p.setPen(QPen(kSignGreen, w * 0.1, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(w * 0.38, h * 0.18), QPointF(w * 0.38, h * 0.86));
        p.drawLine(QPointF(w * 0.64, h * 0.12), QPointF(w * 0.64, h * 0.80));
        p.setPen(QPen(kSignGreen, h * 0.07, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(w * 0.15, h * 0.42), QPointF(w * 0.88, h * 0.34));
        p.drawLine(QPointF(w * 0.15, h * 0.66), QPointF(w * 0.88, h * 0.58));
    });
}

QPixmap FlatPicture(QSize size) {
    return Drawn(size, Qt::transparent, [](QPainter& p, double w, double h) {
        p.setPen(QPen(kSignGreen, w * 0.1, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(w * 0.3, h * 0.08), QPointF(w * 0.3, h * 0.88));
        QPainterPath bowl;
        // The bowl begins on the stem at 0.6 of the height and returns to it at 0.88, where the
        // stem ends, so the two strokes join.
        bowl.moveTo(w * 0.3, h * 0.6);
        bowl.cubicTo(w * 0.55, h * 0.45, w * 0.9, h * 0.52, w * 0.72, h * 0.68);
        bowl.cubicTo(w * 0.6, h * 0.78, w * 0.45, h * 0.82, w * 0.3, h * 0.88);
        p.setPen(QPen(kSignGreen, w * 0.09));
        p.setBrush(Qt::NoBrush);
        p.drawPath(bowl);
    });
}

QPixmap KeyboardButtonPicture(bool showing, QSize size) {
    QPixmap pm(size);
    pm.fill(QColor(192, 192, 192));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF keys(size.width() * 0.2, size.height() * 0.3, size.width() * 0.6,
                      size.height() * 0.4);
    // The keyboard is drawn at the size of its target area, so that it needs little or no scaling.
    p.drawPixmap(keys.toRect(), KeyboardPicture(keys.size().toSize()));
    // An arrow: into the panel to hide the keyboard, out of it to show it.
    p.setPen(QPen(QColor(0, 100, 0), std::max(1.0, size.width() / 16.0)));
    const double y = size.height() * 0.15, x0 = size.width() * 0.3, x1 = size.width() * 0.7;
    p.drawLine(QPointF(x0, y), QPointF(x1, y));
    // The tip picks the end of the shaft and back the way its barbs run. At width 100 the shaft
    // spans 30 to 70: showing puts the tip at 70 with barbs back to 58, otherwise it is at 30 with
    // barbs to 42.
    const double tip = showing ? x1 : x0, back = showing ? -1 : 1;
    p.drawLine(QPointF(tip, y),
               QPointF(tip + back * size.width() * 0.12, y - size.height() * 0.08));
    p.drawLine(QPointF(tip, y),
               QPointF(tip + back * size.width() * 0.12, y + size.height() * 0.08));
    return pm;
}

QPixmap ChordCueStripPicture(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f("Times New Roman");
    // The type size follows the height alone, at six tenths of it and no less than 8 pixels; the
    // width plays no part.
    f.setPixelSize(std::max(8, size.height() * 6 / 10));
    f.setBold(true);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(kSignGreen);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, "Tempolan Pro  Chord Cue");
    return pm;
}

}  // namespace tempolan
