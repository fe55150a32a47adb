// TapTrimFrm: Tap Tempo Calibration. One scroll bar, 55 to 65, sets TapTrim: the tap timer's
// period follows at once and the settings store saves it at once. Loading reads the trim
// back from the store; closing destroys the window.
#pragma once

#include <QLabel>
#include <QScrollBar>
#include <QWidget>

#include "ui/widgets/app_context.h"

namespace tempolan {

struct ToolValues;

class TapTrimFrm : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* kName = "TapTrimFrm";
    explicit TapTrimFrm(AppContext& context);
    void load();

    void onTrimMoved(int value);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    AppContext& context_;
    ToolValues& tools_;
    QScrollBar* hScroll1_ = nullptr;
    QLabel* trimValueLbl_ = nullptr;
};

}  // namespace tempolan
