// CMBox: the program's one message box, filled and shown by ShowMessage, which returns at
// once. The box stays in front and takes the focus back while it is open. "&Yes" on a Yes/No
// box ends the program; every other button just closes it. Closing destroys the box; the next
// message creates it again.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "logic/messages.h"
#include "ui/widgets/app_context.h"

namespace tempolan {

class CMBox : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* kName = "CMBox";
    explicit CMBox(AppContext& context);
    void load();

    void fill(const QString& text, IconKind icon, const QString& title, Buttons buttons);

    void answerNo();
    void answerOk();

  protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void takeFocusBack(QWindow* focused);

    AppContext& context_;
    QLabel* message_;
    QLabel* icon_;
    QPushButton* noButton_;
    QPushButton* okButton_;
    QLabel* iconSources_[4];
};

void ShowMessage(AppContext& context, const QString& text, IconKind icon, const QString& title,
                 Buttons buttons = Buttons::OkOnly);
void ShowMessage(AppContext& context, const MessageText& message,
                 Buttons buttons = Buttons::OkOnly);

}  // namespace tempolan
