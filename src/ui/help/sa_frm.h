// SaFrm: the See Also popup, a small white window without a title bar listing the shown
// topic's related titles: an empty first row, then the six slots of SeeAlsoList (empty slots
// as empty rows), always seven rows. A click on a title shows that topic in the viewer with
// one step of history; any click in the popup, and the popup losing the focus, close it.
// It opens just inside the top left corner of the viewer's text area.
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

#include "ui/widgets/app_context.h"

namespace tempolan {

class SaFrm : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* kName = "SaFrm";
    explicit SaFrm(AppContext& context);
    void load();

    void fillList();
    void chooseRow(int row);

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    AppContext& context_;
    QLineEdit* box_ = nullptr;
    QListWidget* saList_ = nullptr;
    bool closing_ = false;
};

}  // namespace tempolan
