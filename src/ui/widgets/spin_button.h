// A spin button: two small arrow buttons, "up" above "down", that repeat while held.
#pragma once

#include <QToolButton>
#include <QWidget>

namespace tempolan {

class SpinButton : public QWidget {
    Q_OBJECT
  public:
    SpinButton(const QString& name, int repeatMs, QWidget* parent);
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

  signals:
    void spinUp();
    void spinDown();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace tempolan
