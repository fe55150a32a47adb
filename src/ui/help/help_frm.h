// HelpFrm: the help viewer. It opens on a contents page of four green labels and shows one
// topic of the help library (logic/help) at a time: a title (or the banner in its place), the
// text in a scrolling box, and a "See Also" link to the related titles.
//
//   contents label, See Also choice -> PreviousTopic = CurrentTopic, the new title, show topic
//   Previous                        -> CurrentTopic and PreviousTopic swap, show topic
//   Contents, double-click on logo  -> CurrentTopic = PreviousTopic, the contents page
//   finder (HelpTopicsFrm)          -> the chosen title, show topic; the history stays
//   show topic: LocateToPic -> Prepare_HelpView -> ToPic_DiSpLay (closes the finder, refills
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
    void SeeAlsoChosen(const QString& title);
    void FinderChose(const QString& title);

    // Puts a prepared topic on screen under CurrentTopic.
    void ToPic_DiSpLay(const TopicContent& content);
    void ShowTitle(const QString& SetTitle);
    void See_Contents();
    void Conts_Visible();
    void Conts_Invisible();

    void SSCommand1_Click();  // Contents
    void SSCommand2_Click();  // Search
    void SSCommand3_Click();  // Previous
    void SSCommand4_Click();  // Print
    void CopyMnu_Click();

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
    // A contents label or a See Also choice: one step of history, then the topic.
    void navigateTo(const QString& title, bool fromContents);
    void showOverview();
    void chooseFont(HelpFont font);
    void printTopic();
    void closeFinderAndPopup();
    void Text1_Change();
    HelpNavigation& nav();

    AppContext& context_;
    HelpFont font_ = HelpFont::Normal;
    QWidget* client_ = nullptr;
    QPushButton* ssCommand2_ = nullptr;
    QPushButton* ssCommand3_ = nullptr;
    QLabel* headPic_ = nullptr;
    QLabel* titleLbl_ = nullptr;
    QLabel* saLabel_ = nullptr;
    QLabel* image9_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label8_ = nullptr;
    QLabel* overViewLbl_ = nullptr;
    QLabel* usingHelpLbl_ = nullptr;
    QLabel* distribLbl_ = nullptr;
    QLabel* cpyRtDisclmLbl_ = nullptr;
    QPlainTextEdit* text1_ = nullptr;
    QLabel* shutter_ = nullptr;
    bool closing_ = false;
};

}  // namespace tempolan
