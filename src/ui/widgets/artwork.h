// The program's pictures, drawn here in code: the program icon, the start-up window's title
// picture, the small note picture, and the message box's icons.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "logic/messages.h"

namespace tempolan {

QPixmap ProgramIconPixmap(int size = 32);
QIcon ProgramIcon();
QPixmap TitlePicture(int width, int height);
QPixmap NotesPicture(int width, int height);
// The printed chart's header banner: the title picture over a thin rule, 480 x 46 in its own
// size, drawn at three times that density for the printer.
QPixmap ChartHeadPicture();
QPixmap MessageIconPixmap(IconKind kind);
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
