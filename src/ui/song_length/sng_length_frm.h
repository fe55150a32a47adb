// SngLengthFrm: Song Length, a song's length in seconds and in bars at the main window's tempo
// and time signature.
//
// The box that last got the keyboard focus drives (SongLengthState::BarsDrive): a valid number
// typed into it recomputes the other box (CalcLength). The main window's flow announces
// lengthRecalculationDue after every new bars-per-minute value, and the box that does not
// drive follows. Closing destroys the window; the seconds, bars and driving box are kept in
// the program state, and the next opening starts from the boxes' initial texts with the seconds
// driving.
#pragma once

#include <QLineEdit>
#include <QWidget>

#include "logic/tools/song_length.h"
#include "ui/widgets/app_context.h"
#include "ui/widgets/display_colours.h"

namespace tempolan {

class NumberBox;

class SngLengthFrm : public QWidget, public ColouredWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "SngLengthFrm";
    explicit SngLengthFrm(AppContext& context);
    void load();

    ColourTargets colourTargets() const override;

    // Recomputes the box that does not drive.
    void recalculate();
    const SongLengthState& length() const;
    // What the seconds and bars boxes show.
    QString shownSeconds() const;
    QString shownBars() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onSecondsEdited();
    void onBarsEdited();

    AppContext& context_;
    NumberBox* secondsBox_ = nullptr;
    NumberBox* barsBox_ = nullptr;
    SongLengthState& length_;
};

}  // namespace tempolan
