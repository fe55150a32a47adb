/*
 * Looks up a help topic by its title and hands the chosen title to the help viewer. Typing and the
 * choice of a row both end in the edit field, and showTypedTopic reads that field alone, so a
 * highlighted row by itself selects nothing. load must follow construction, because it fills the
 * list and shows the window. Each way out runs through closeEvent, which has the form registry
 * destroy the window by name.
 */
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
    topicEdit_ = new QLineEdit(this);
    topicEdit_->setObjectName("tListEdit");
    topicEdit_->setAccessibleName("Topic to find");
    topicEdit_->setGeometry(TwRect(120, 555, 3960, 345));
    topicEdit_->setFont(listFont);
    titleList_ = new QListWidget(this);
    titleList_->setObjectName("tList");
    titleList_->setAccessibleName("Help topics");
    titleList_->setGeometry(TwRect(120, 900, 3960, 2760));
    titleList_->setFont(listFont);
    titleList_->viewport()->setCursor(Qt::PointingHandCursor);

    QPushButton* display = MakeButton(this, "SSCommand1", "&Display", TwRect(120, 3795, 1200, 375));
    QPushButton* cancel = MakeButton(this, "SSCommand3", "&Cancel", TwRect(2880, 3795, 1200, 375));
    connect(display, &QPushButton::clicked, this, &HelpTopicsFrm::showTypedTopic);
    connect(cancel, &QPushButton::clicked, this, &HelpTopicsFrm::cancel);

    // textEdited fires for the user's typing but not for setText, so a title written by the list's
    // handlers below does not run highlightTyped again.
    connect(topicEdit_, &QLineEdit::textEdited, this, &HelpTopicsFrm::highlightTyped);
    connect(topicEdit_, &QLineEdit::returnPressed, this, &HelpTopicsFrm::showTypedTopic);
    // A row chosen by the mouse or by the keys in the list puts its title into the edit field.
    connect(titleList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { topicEdit_->setText(item->text()); });
    connect(titleList_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // The focus test tells keys pressed in the list from the setCurrentRow calls of
        // highlightTyped, which run while the edit field has the focus. Without it the first
        // letter typed would be replaced by a whole title. The item is null when the highlight is
        // cleared.
        if (item && titleList_->hasFocus()) topicEdit_->setText(item->text());
    });
    connect(titleList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        topicEdit_->setText(item->text());
        showTypedTopic();
    });
}

void HelpTopicsFrm::load() {
    KeepOnTop(this);
    for (const std::string& title : FinderTitles()) titleList_->addItem(Q(title));
    CentreWindow(this);
    show();
    activateWindow();
    topicEdit_->setFocus();
}

void HelpTopicsFrm::highlightTyped(const QString& typed) {
    // The index found in FinderTitles is used as a list row, which holds because load adds the
    // titles in that same order.
    const int row = FirstTitleStartingWith(FinderTitles(), S(typed));
    if (row < 0 || row >= titleList_->count()) {
        titleList_->setCurrentRow(-1);
        return;
    }
    titleList_->setCurrentRow(row);
    titleList_->scrollToItem(titleList_->item(row));
}

void HelpTopicsFrm::showTypedTopic() {
    const QString title = topicEdit_->text();
    // Showing the topic closes the finder; without a viewer it closes all the same.
    if (auto* viewer = context_.forms.find<HelpFrm>()) viewer->showFinderChoice(title);
    close();
}

void HelpTopicsFrm::cancel() {
    close();
}

void HelpTopicsFrm::keyPressEvent(QKeyEvent* event) {
    // A plain QWidget, unlike a QDialog, does nothing on Escape by itself.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpTopicsFrm::closeEvent(QCloseEvent* event) {
    // The flag lets destroy run once, even when showTypedTopic closes a finder that the viewer has
    // closed already.
    if (closing_) return;
    closing_ = true;
    event->accept();
    context_.forms.destroy(kName);
}

TEMPOLAN_REGISTER_WINDOW(HelpTopicsFrm, 0)

}  // namespace tempolan
