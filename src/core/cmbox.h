// CMBox: the program's one message box, filled and shown by ShowMessage, which returns at
// once. The box stays in front and takes the focus back while it is open. "&Yes" on a Yes/No
// box ends the program; every other button just closes it. Closing destroys the box; the next
// message creates it again.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "core/messages.h"

namespace tempolan {

class CMBox : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kName = "CMBox";
    CMBox();
    void load();

    void fill(const QString& text, IconKind icon, const QString& title, Buttons buttons);

    void CanclBtn_Click();
    void OKBtn_Click();

protected:
    void changeEvent(QEvent* event) override;

private:
    void takeFocusBack(QWindow* focused);

    QLabel* message_;
    QLabel* mIcon_;
    QPushButton* canclBtn_;
    QPushButton* okBtn_;
    QLabel* iconSources_[4];
};

void ShowMessage(const QString& text, IconKind icon, const QString& title,
                 Buttons buttons = Buttons::OkOnly);
void ShowMessage(const MessageText& message, Buttons buttons = Buttons::OkOnly);

}  // namespace tempolan
