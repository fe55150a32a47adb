// HelpFrm: the help viewer. It opens on a contents page of four green labels and shows one
// topic of the help library (logic/help) at a time: a title (or the banner in its place), the
// text in a scrolling box, and a "See Also" link to the related titles.
//
//   contents label, See Also choice -> PreviousTopic = CurrentTopic, the new title, show topic
//   Previous                        -> CurrentTopic and PreviousTopic swap, show topic
//   Contents, double-click on logo  -> CurrentTopic = PreviousTopic, the contents page
//   finder (HelpTopicsFrm)          -> the chosen title, show topic; the history stays
//   show topic: LocateTopic -> PrepareTopic -> displayTopic (closes the finder, refills
//               the See Also popup's list)
//
// The navigation state lives in the program state, so closing the viewer (which closes the
// popup and the finder and destroys the window) keeps it for the next opening. Copy puts the
// whole text on the clipboard when nothing is selected and leaves it alone otherwise (Ctrl+C
// in the text box then copies the selection, as text boxes do); Print sends the title and the
// text, wrapped, through the printer service.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>

#include "logic/help/help_page.h"
#include "ui/widgets/app_context.h"

class QAction;

namespace tempolan {

struct HelpNavigation;

class HelpFrm : public QMainWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "HelpFrm";
    explicit HelpFrm(AppContext& context);
    void load();

    // The navigations the See Also popup and the topic finder hand over.
    void showSeeAlsoChoice(const QString& title);
    void showFinderChoice(const QString& title);

    // The buttons and the Edit menu's Copy.
    void openContents();
    void openFinder();
    void goBack();  // one step of history
    void printTopic();
    void copyText();

    HelpFont helpFont() const { return font_; }
    // The white cover over the text area; the See Also popup places itself by it.
    QWidget* shutter() const { return shutter_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void openingSteps();
    void showTopic();
    // Puts a prepared topic on screen under CurrentTopic.
    void displayTopic(const TopicContent& content);
    void takeBackTheFocus();
    void showTitle(const QString& title);
    void showBannerOnly();
    void showContentsLinks();
    void hideContentsLinks();
    // A contents label or a See Also choice: one step of history, then the topic.
    void navigateTo(const QString& title, bool fromContents);
    void showOverview();
    void chooseFont(HelpFont font);
    void closeFinderAndPopup();
    void onTextChanged();
    HelpNavigation& nav();

    AppContext& context_;
    HelpFont font_ = HelpFont::Normal;
    QWidget* client_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* previousButton_ = nullptr;
    QLabel* banner_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* seeAlsoLink_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* contentsHeading_ = nullptr;
    QLabel* contentsHint_ = nullptr;
    QLabel* overviewLink_ = nullptr;
    QLabel* usingHelpLink_ = nullptr;
    QLabel* distributionLink_ = nullptr;
    QLabel* copyrightLink_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QLabel* shutter_ = nullptr;
    bool closing_ = false;
};

}  // namespace tempolan
