#include "ui/help/help_topics_frm.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "logic/help/help_page.h"
#include "ui/help/help_frm.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/ui_units.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {

HelpTopicsFrm::HelpTopicsFrm(AppContext& context) : context_(context) {
    setObjectName(kName);
    setWindowTitle("Tempolan Pro Help Topics");
    setWindowIcon(ProgramIcon());
    // A fixed border without a maximise box, out of the task bar, on top.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(Tw(4200), Tw(4320));
    FillBackground(this, FromColourValue(kButtonFace));

    QLabel* label =
        MakeLabel(this, "Label1", "Enter the first letter of the topic you want to find.",
                  TwRect(120, 90, 3960, 420), Font("MS Sans Serif", 8.25, false),
                  Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    const QFont listFont = Font("MS Sans Serif", 9.75, true);
    edit_ = new QLineEdit(this);
    edit_->setObjectName("tListEdit");
    edit_->setAccessibleName("Topic to find");
    edit_->setGeometry(TwRect(120, 555, 3960, 345));
    edit_->setFont(listFont);
    tList_ = new QListWidget(this);
    tList_->setObjectName("tList");
    tList_->setAccessibleName("Help topics");
    tList_->setGeometry(TwRect(120, 900, 3960, 2760));
    tList_->setFont(listFont);
    tList_->viewport()->setCursor(Qt::PointingHandCursor);

    QPushButton* display = MakeButton(this, "SSCommand1", "&Display", TwRect(120, 3795, 1200, 375));
    QPushButton* cancel = MakeButton(this, "SSCommand3", "&Cancel", TwRect(2880, 3795, 1200, 375));
    connect(display, &QPushButton::clicked, this, &HelpTopicsFrm::SSCommand1_Click);
    connect(cancel, &QPushButton::clicked, this, &HelpTopicsFrm::SSCommand3_Click);

    connect(edit_, &QLineEdit::textEdited, this, &HelpTopicsFrm::tList_Change);
    connect(edit_, &QLineEdit::returnPressed, this, &HelpTopicsFrm::SSCommand1_Click);
    // A row chosen by the mouse or by the keys in the list puts its title into the edit field.
    connect(tList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { edit_->setText(item->text()); });
    connect(tList_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item && tList_->hasFocus()) edit_->setText(item->text());
    });
    connect(tList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        edit_->setText(item->text());
        SSCommand1_Click();
    });
}

void HelpTopicsFrm::load() {
    KeepOnTop(this);
    for (const std::string& title : HelpTopicLibrary::Fillup_List()) tList_->addItem(Q(title));
    CentreWindow(this);
    show();
    activateWindow();
    edit_->setFocus();
}

void HelpTopicsFrm::tList_Change(const QString& typed) {
    const int row = FirstTitleStartingWith(HelpTopicLibrary::Fillup_List(), S(typed));
    if (row < 0 || row >= tList_->count()) {
        tList_->setCurrentRow(-1);
        return;
    }
    tList_->setCurrentRow(row);
    tList_->scrollToItem(tList_->item(row));
}

void HelpTopicsFrm::SSCommand1_Click() {
    const QString title = edit_->text();
    // Showing the topic closes the finder; without a viewer it closes all the same.
    if (auto* viewer = context_.forms.find<HelpFrm>()) viewer->FinderChose(title);
    close();
}

void HelpTopicsFrm::SSCommand3_Click() {
    close();
}

void HelpTopicsFrm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpTopicsFrm::closeEvent(QCloseEvent* event) {
    if (closing_) return;
    closing_ = true;
    event->accept();
    context_.forms.destroy(kName);
}

TEMPOLAN_REGISTER_WINDOW(HelpTopicsFrm, 0)

}  // namespace tempolan
