// The program's pictures, drawn here in code: the program icon, the start-up window's title
// picture, the small note picture, the message box's icons and the help viewer's banner.
#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;

#include "logic/messages.h"

namespace tempolan {

// The program icon, drawn on any painter (a pixmap, or the SVG and PNG files the build makes
// for the desktop) as a size x size square.
void PaintProgramIcon(QPainter& p, double size);
QPixmap ProgramIconPixmap(int size = 32);
QIcon ProgramIcon();
QPixmap TitlePicture(int width, int height);
QPixmap NotesPicture(int width, int height);
// The printed chart's header: the help viewer's banner in its on-screen size (306 x 36),
// drawn at three times that density for the printer.
QPixmap ChartHeadPicture();
QPixmap MessageIconPixmap(IconKind kind);
// The help viewer's header banner, shown in place of a title and at the top of a printed topic.
QPixmap HelpBannerPicture(int width, int height);
// The metronome switch: a raised button when stopped, pressed in when running.
QPixmap MetronomeSwitchPixmap(bool running, QSize size);

// Chord Cue's pictures: a one-octave keyboard (C to B, white keys with the five black ones
// over them), the sharp and flat signs in green on black, the keyboard view's hide and show
// buttons, and the strip beside the last note.
QPixmap KeyboardPicture(QSize size);
QPixmap SharpPicture(QSize size);
QPixmap FlatPicture(QSize size);
QPixmap KeyboardButtonPicture(bool showing, QSize size);
QPixmap ChordCueStripPicture(QSize size);

}  // namespace tempolan
