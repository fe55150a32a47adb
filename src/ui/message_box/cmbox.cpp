#include "ui/message_box/cmbox.h"

#include <QAccessible>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include "model/program_state.h"
#include "ui/widgets/accessibility.h"
#include "ui/widgets/app_context.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/ui_units.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {

CMBox::CMBox(AppContext& context) : context_(context) {
    setObjectName(kName);
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed dialog frame with a caption but no control box, kept out of the task bar, in
    // front from its first showing (a shown window whose flags change is hidden and shown
    // again, which would hand the focus away).
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(Tw(4440), Tw(1515));
    // To a screen reader an alert, named by its title and described by its text once filled.
    ReadAsAlert(this);

    message_ = new QLabel(this);
    message_->setObjectName("Message");
    message_->setAccessibleDescription("The message");
    setAccessibleDescription("A message from Tempolan Pro");
    message_->setGeometry(TwRect(720, 90, 3375, 825));
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignCenter);
    message_->setFrameShape(QFrame::Panel);
    message_->setFrameShadow(QFrame::Sunken);

    icon_ = new QLabel(this);
    icon_->setObjectName("MIcon");
    icon_->setGeometry(TwRect(135, 210, 480, 480));
    icon_->setAlignment(Qt::AlignCenter);
    icon_->setAccessibleName("Message icon");

    noButton_ = new QPushButton("&No", this);
    noButton_->setObjectName("CanclBtn");
    noButton_->setGeometry(TwRect(195, 1050, 375, 345));
    noButton_->hide();
    connect(noButton_, &QPushButton::clicked, this, &CMBox::answerNo);

    okButton_ = new QPushButton("&Ok", this);
    okButton_->setObjectName("OKBtn");
    okButton_->setGeometry(TwRect(1950, 1050, 825, 345));
    // Enter presses the focused button, and OKBtn when no button has the focus.
    okButton_->setDefault(true);
    okButton_->setAutoDefault(true);
    noButton_->setAutoDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &CMBox::answerOk);

    static constexpr const char* kSourceNames[4] = {"QuestionIcon", "InfoIcon", "ExclaimIcon",
                                                    "AppIconImg"};
    static constexpr const char* kSpokenNames[4] = {"Question", "Information", "Exclamation",
                                                    "Tempolan Pro"};
    for (int i = 0; i < 4; ++i) {
        iconSources_[i] = new QLabel(this);
        iconSources_[i]->setObjectName(kSourceNames[i]);
        iconSources_[i]->setAccessibleName(kSpokenNames[i]);
        iconSources_[i]->setPixmap(MessageIconPixmap(static_cast<IconKind>(i)));
        iconSources_[i]->hide();
    }

    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &CMBox::takeFocusBack);
}

void CMBox::load() {
    // Centring needs the final size; the box is fixed-size from its creation.
    CentreWindow(this);
}

void CMBox::fill(const QString& text, IconKind icon, const QString& title, Buttons buttons) {
    message_->setText(text);
    int kind = static_cast<int>(icon);
    if (kind >= 0 && kind < 4) {
        icon_->setPixmap(iconSources_[kind]->pixmap());
        setWindowIcon(QIcon(iconSources_[kind]->pixmap()));
    }
    setWindowTitle(title);
    // What a screen reader says follows each message.
    message_->setAccessibleName(text);
    setAccessibleName(title);
    setAccessibleDescription(text);
    if (buttons == Buttons::YesNo) {
        noButton_->show();
        okButton_->setText("&Yes");
    } else {
        noButton_->hide();
        okButton_->setText("&Ok");
    }
    show();
    raise();
    activateWindow();
    okButton_->setFocus();
    // Announced as it appears, and again when an open box is filled anew.
    QAccessibleEvent shown(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&shown);
}

void CMBox::answerNo() {
    close();
}

void CMBox::answerOk() {
    if (!noButton_->isHidden())
        context_.control.endProgram();
    else
        close();
}

void CMBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        okButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CMBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) KeepOnTop(this);
    QWidget::changeEvent(event);
}

void CMBox::takeFocusBack(QWindow* focused) {
    // Another window of the program became active while the box is open: the box takes the
    // focus back, so it is answered first.
    if (!focused || !isVisible() || focused == windowHandle()) return;
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) return;
        raise();
        activateWindow();
    });
}

void ShowMessage(AppContext& context, const QString& text, IconKind icon, const QString& title,
                 Buttons buttons) {
    if (context.state.Ended) return;
    context.forms.get<CMBox>()->fill(text, icon, title, buttons);
}

void ShowMessage(AppContext& context, const MessageText& message, Buttons buttons) {
    ShowMessage(context, QString::fromUtf8(message.text), message.icon,
                QString::fromUtf8(message.title), buttons);
}

TEMPOLAN_REGISTER_WINDOW(CMBox, 0)

}  // namespace tempolan
