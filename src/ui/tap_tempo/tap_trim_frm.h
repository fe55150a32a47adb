// TapTrimFrm: Tap Tempo Calibration. One scroll bar, 55 to 65, sets TapTrim: the tap timer's
// period follows at once and record 1 of the settings file is written at once. The window
// opens the settings file as it loads and closes it as it closes; closing destroys it.
#pragma once

#include <QLabel>
#include <QScrollBar>
#include <QWidget>

#include "ui/widgets/app_context.h"

namespace tempolan {

class TapTrimFrm : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* kName = "TapTrimFrm";
    explicit TapTrimFrm(AppContext& context);
    void load();

    void HScroll1_Change(int value);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    AppContext& context_;
    QScrollBar* hScroll1_ = nullptr;
    QLabel* trimValueLbl_ = nullptr;
};

}  // namespace tempolan
