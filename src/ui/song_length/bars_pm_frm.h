// BarsPMfrm: Bars per Minute, a read-only display of the bars in one minute at the main
// window's tempo and time signature. The main window's flow announces each new value
// (barsPerMinuteChanged) in its two-decimal form; the window shows it as it comes. Closing
// destroys the window.
#pragma once

#include <QLabel>
#include <QWidget>

#include "ui/widgets/app_context.h"
#include "ui/widgets/display_colours.h"

namespace tempolan {

class BarsPMfrm : public QWidget, public ColouredWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "BarsPMfrm";
    explicit BarsPMfrm(AppContext& context);
    void load();

    ColourTargets colourTargets() const override;
    // What the display shows.
    QString shownBarsPerMinute() const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    AppContext& context_;
    QLabel* display_ = nullptr;
};

}  // namespace tempolan
