/*
 * Builds the help viewer and moves it between a contents page, an overview page and topic pages by
 * showing and hiding one fixed set of widgets. The contents labels lie beneath the text box, so
 * hiding the box uncovers them. Navigation writes a title into the program state through nav(),
 * then showTopic looks the topic up and displayTopic puts it on screen. Clicks on the labels
 * arrive through eventFilter, as labels have no click signal. Whether banner_ is hidden doubles as
 * a mode flag that onTextChanged reads, so the order of banner, title and text changes matters.
 */
#include "ui/help/help_frm.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTextDocumentFragment>

#include "logic/help/topic_file.h"
#include "model/program_state.h"
#include "platform/printer.h"
#include "ui/help/help_library.h"
#include "ui/help/help_topics_frm.h"
#include "ui/help/sa_frm.h"
#include "ui/message_box/cmbox.h"
#include "ui/tap_tempo/tap_temp_frm.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/clipboard.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/menu_keys.h"
#include "ui/widgets/ui_units.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {
namespace {

// The client area below the menu bar, in twips.
constexpr double kClientWidth = 5265;
constexpr double kClientHeight = 6075;
constexpr double kLeft = 300, kTop = 300;  // the window's place on opening
constexpr double kTextTop = 1065;
// The box leaves a margin of 45 at the sides and the bottom: 45 + 5175 = 5220 of 5265 across, 1065
// + 4965 = 6030 of 6075 down. The shutter takes the same rectangle.
const QRect kTextRect = TwRect(45, kTextTop, 5175, 4965);
// The banner spans 480 to 1020, the strip where the title (480 to 840) and the See Also link (825
// to 1050) also stand, so a title takes the banner's place.
const QRect kBannerRect = TwRect(45, 480, 4590, 540);

constexpr std::int32_t kLinkGreen = 0x008000;
constexpr std::int32_t kGreyText = 0x808080;

const char* const kShutterText = "\n\n\n\n\n\n          LOADING HELP TOPIC - PLEASE WAIT";

// The result merely looks like a link: a caller must also install the event filter on it and give
// it a branch in eventFilter.
QLabel* MakeLink(QWidget* parent, const char* name, const QString& caption, QRect rect,
                 double points) {
    QFont font = Font("MS Sans Serif", points, true);
    font.setUnderline(true);
    QLabel* label = MakeLabel(parent, name, caption, rect, font, Qt::AlignLeft | Qt::AlignTop);
    SetTextColour(label, FromColourValue(kLinkGreen));
    label->setCursor(Qt::PointingHandCursor);
    label->setWordWrap(true);
    return label;
}

// Changes the look and nothing else: a button with grey text stays enabled and its click still
// runs.
void SetButtonTextColour(QPushButton* button, std::int32_t colour) {
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, FromColourValue(colour));
    button->setPalette(pal);
}

// Line breaks as the text box holds them (LF, or the separators a typed text may carry) are
// counted by the printed page's wrapping as CR LF.
std::string WithCrLf(QString text) {
    // Both separators become LF first, so one replacement catches them all: a, U+2029, b turns
    // into a, CR, LF, b. The text must not hold CR LF already, or its CR would be doubled.
    text.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
    return S(text.replace('\n', QStringLiteral("\r\n")));
}

}  // namespace

// Order matters in here. Later siblings lie above earlier ones, which puts the contents labels
// under the text box and the shutter over it.
HelpFrm::HelpFrm(AppContext& context) : context_(context) {
    setObjectName(kName);
    setWindowTitle("Tempolan Pro Help");
    setWindowIcon(ProgramIcon());
    // A fixed border without minimise and maximise boxes, out of the task bar, on top.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);

    client_ = new QWidget(this);
    client_->setObjectName("HelpClient");
    setCentralWidget(client_);
    FillBackground(client_, FromColourValue(kButtonFace));

    const char* const buttons[][2] = {{"SSCommand1", "&Contents"},
                                      {"SSCommand2", "Se&arch"},
                                      {"SSCommand3", "P&revious"},
                                      {"SSCommand4", "&Print"}};
    void (HelpFrm::*const clicks[])() = {&HelpFrm::openContents, &HelpFrm::openFinder,
                                         &HelpFrm::goBack, &HelpFrm::printTopic};
    // A step of 1305 is the button width of 1230 plus a gap of 75; the last button starts at 3960
    // and ends at 5190.
    for (int i = 0; i < 4; ++i) {
        QPushButton* b =
            MakeButton(client_, buttons[i][0], buttons[i][1], TwRect(45 + i * 1305, 45, 1230, 360));
        connect(b, &QPushButton::clicked, this, clicks[i]);
        if (i == 1) searchButton_ = b;
        if (i == 2) previousButton_ = b;
    }
    // Grey is the look until navigateTo turns it black. A reopened viewer starts grey again,
    // although the topics kept in the program state survive.
    SetButtonTextColour(previousButton_, kGreyText);

    banner_ = MakeLabel(client_, "HeadPic", "", kBannerRect, font());
    banner_->setAccessibleName("Tempolan Pro Help");
    banner_->setPixmap(HelpBannerPicture(kBannerRect.width(), kBannerRect.height()));
    title_ = MakeLabel(client_, "TitleLbl", "", TwRect(105, 480, 4560, 360),
                       Font("MS Sans Serif", 12, true));
    // Otherwise the label would guess the format, and a title that resembles markup would be shown
    // as rich text.
    title_->setTextFormat(Qt::PlainText);
    title_->hide();
    seeAlsoLink_ = MakeLink(client_, "SaLabel", "See Also", TwRect(105, 825, 1200, 225), 8.25);
    seeAlsoLink_->hide();
    logo_ = MakeLabel(client_, "Image9", "", TwRect(4725, 510, 480, 480), font());
    logo_->setAccessibleName("Tempolan Pro logo");
    logo_->setAccessibleDescription("Double-click for the contents page");
    logo_->setPixmap(ProgramIconPixmap(Tw(480)));

    // The contents page, under the text box.
    contentsHeading_ = MakeLabel(client_, "Label1", "Contents", TwRect(345, 1245, 3000, 375),
                                 Font("MS Sans Serif", 13.5, true));
    contentsHint_ = MakeLabel(client_, "Label8", "(click on a topic)", TwRect(345, 1620, 3000, 255),
                              Font("MS Sans Serif", 8.25, false));
    overviewLink_ =
        MakeLink(client_, "OverViewLbl", "Overview.", TwRect(585, 2160, 4560, 435), 8.25);
    usingHelpLink_ =
        MakeLink(client_, "UsingHelpLbl", "Using Tempolan Pro and How to Get More Help.",
                 TwRect(585, 2595, 4560, 435), 8.25);
    distributionLink_ = MakeLink(client_, "DistribLbl", "Distribution of this version.",
                                 TwRect(585, 3030, 4560, 435), 8.25);
    copyrightLink_ = MakeLink(client_, "CpyRtDisclmLbl", "Copyright and Disclaimer",
                              TwRect(585, 3465, 4560, 435), 8.25);

    // The box is left editable: textChanged therefore also fires for typing, and Copy and Print
    // take the text as it stands at that moment.
    text_ = new QPlainTextEdit(client_);
    text_->setObjectName("Text1");
    text_->setGeometry(kTextRect);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setFont(Font("MS Sans Serif", kHelpTextStartPoints, false));
    QPalette pal = text_->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    text_->setPalette(pal);
    connect(text_, &QPlainTextEdit::textChanged, this, &HelpFrm::onTextChanged);

    shutter_ = MakeLabel(client_, "Shutter", "", kTextRect, Font("MS Sans Serif", 8.25, true),
                         Qt::AlignLeft | Qt::AlignTop);
    SetBackColour(shutter_, Qt::white);
    shutter_->setAutoFillBackground(true);
    shutter_->hide();

    for (QWidget* w :
         std::initializer_list<QWidget*>{seeAlsoLink_, logo_, contentsHeading_, overviewLink_,
                                         usingHelpLink_, distributionLink_, copyrightLink_})
        w->installEventFilter(this);

    buildMenus();
    // The Edit menu's Ctrl+C works from the text box too: there it copies the whole text when
    // nothing is selected, and a selection the text box copies as text boxes do.
    GiveMenuKeysPriority(this, [this](QWidget*, const QKeyEvent& key) {
        // A true result leaves the key to the text box. The menu command does nothing when there
        // is a selection, so taking the key then would copy nothing.
        return key.matches(QKeySequence::Copy) && text_->textCursor().hasSelection();
    });
    // The height hint of the menu bar depends on its entries, so this must follow buildMenus.
    // Adding it keeps the full 6075 twips for the client area.
    setFixedSize(Tw(kClientWidth), menuBar()->sizeHint().height() + Tw(kClientHeight));
}

void HelpFrm::buildMenus() {
    struct Row {
        const char* menu;
        const char* name;
        const char* caption;
        const char* key;
        void (HelpFrm::*handler)();
    };
    static const Row kRows[] = {
        {"FileMnu", "PrintTopicMnu", "&Print Topic...", "", &HelpFrm::printTopic},
        {"FileMnu", "ExitHelpMnu", "E&xit Help", "", nullptr},
        {"EditMnu", "CopyMnu", "&Copy", "Ctrl+C", &HelpFrm::copyText},
        {"SettingsMnu", "KeepOnTopMnu", "&Keep Help on Top", "", nullptr},
        {"HelpMnu", "AboutMnu", "&About...", "", nullptr},
    };
    QMenuBar* bar = menuBar();
    bar->setObjectName("MenuBar");
    std::map<QString, QMenu*> menus;
    for (auto [name, caption] :
         {std::pair{"FileMnu", "&File"}, std::pair{"EditMnu", "&Edit"},
          std::pair{"SettingsMnu", "&Settings"}, std::pair{"HelpMnu", "&Help"}}) {
        menus[name] = bar->addMenu(caption);
        menus[name]->setObjectName(name);
    }
    auto add = [this](QMenu* menu, const char* name, const char* caption, const char* key) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        a->setShortcut(QKeySequence(key));
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);  // the window owns the shortcuts, so they work with the menus closed
        return a;
    };
    for (const Row& row : kRows) {
        QAction* a = add(menus.at(row.menu), row.name, row.caption, row.key);
        if (row.handler) connect(a, &QAction::triggered, this, row.handler);
    }
    // The names here must match the rows above: findChild gives null for an unknown name, and the
    // menu entry would then do nothing.
    connect(findChild<QAction*>("ExitHelpMnu"), &QAction::triggered, this, &QWidget::close);
    connect(findChild<QAction*>("KeepOnTopMnu"), &QAction::triggered, this,
            [this] { KeepOnTop(this); });
    connect(findChild<QAction*>("AboutMnu"), &QAction::triggered, this,
            [this] { context_.control.showAbout(); });

    QMenu* fontMnu = menus.at("SettingsMnu")->addMenu("&Font");
    fontMnu->setObjectName("FontMnu");
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (auto [name, caption, choice] : {std::tuple{"SmallMnu", "&Small", HelpFont::Small},
                                         std::tuple{"NormalMnu", "&Normal", HelpFont::Normal},
                                         std::tuple{"LargeMnu", "&Large", HelpFont::Large}}) {
        QAction* a = add(fontMnu, name, caption, "");
        a->setCheckable(true);
        // This has to agree with the initial value of font_. Setting the check mark does not emit
        // triggered, so chooseFont does not run here.
        a->setChecked(choice == HelpFont::Normal);
        group->addAction(a);
        // triggered is not emitted when the group unchecks the former entry, so chooseFont runs
        // once per choice.
        connect(a, &QAction::triggered, this, [this, font = choice] { chooseFont(font); });
    }
}

HelpNavigation& HelpFrm::nav() {
    return context_.state.Help;
}

// ---- Opening and closing --------------------------------------------------------------------

void HelpFrm::load() {
    openingSteps();
    if (context_.state.Requests.HelpRequested) show();
}

// Runs on loading and again when the Contents heading is clicked, which moves the window back to
// its first place. It does not show the contents labels itself: a new window has them visible, and
// a clicked heading proves that they are.
void HelpFrm::openingSteps() {
    // The tap clock would run on behind the viewer; Tap Tempo switches it on again when it is
    // next activated.
    if (auto* tapTempo = context_.forms.find<TapTempFrm>()) tapTempo->pauseTapTimer();
    shutter_->setText(kShutterText);
    shutter_->hide();
    move(Tw(kLeft), Tw(kTop));
    showBannerOnly();
    KeepOnTop(this);
}

void HelpFrm::closeEvent(QCloseEvent* event) {
    if (closing_) return;
    // Set before anything is taken down: a close event that arrives during the steps below returns
    // at once, and eventFilter stops acting on clicks.
    closing_ = true;
    closeFinderAndPopup();
    event->accept();
    // Closing destroys the window; the navigation state stays in the program state.
    context_.forms.destroy(kName);
}

void HelpFrm::changeEvent(QEvent* event) {
    // ActivationChange is also sent when the window loses activation, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isMinimized())
        showNormal();
    QMainWindow::changeEvent(event);
}

void HelpFrm::closeFinderAndPopup() {
    if (auto* finder = context_.forms.find<HelpTopicsFrm>()) finder->close();
    if (auto* popup = context_.forms.find<SaFrm>()) popup->close();
}

// ---- Pages ----------------------------------------------------------------------------------

void HelpFrm::showBannerOnly() {
    seeAlsoLink_->hide();
    title_->hide();
    text_->hide();
    banner_->show();
}

// The list must match the one in hideContentsLinks; a label missing here would stay hidden once a
// topic had been opened from the contents page.
void HelpFrm::showContentsLinks() {
    for (QLabel* l : {contentsHeading_, contentsHint_, overviewLink_, usingHelpLink_,
                      distributionLink_, copyrightLink_})
        l->show();
}

void HelpFrm::hideContentsLinks() {
    for (QLabel* l : {contentsHeading_, contentsHint_, overviewLink_, usingHelpLink_,
                      distributionLink_, copyrightLink_})
        l->hide();
}

void HelpFrm::showTitle(const QString& title) {
    banner_->hide();
    title_->setText(title);
    title_->show();
}

// With the banner up there is no title: a new text leaves the title and the link out.
void HelpFrm::onTextChanged() {
    // isHidden tells whether the banner itself was hidden, while isVisible would also be false as
    // long as the window is not shown. The signal comes from clear and setPlainText as well as
    // from typing.
    if (banner_->isHidden()) return;
    title_->clear();
    seeAlsoLink_->hide();
}

void HelpFrm::showTopic() {
    banner_->hide();
    title_->setText(Q(nav().CurrentTopic));
    title_->show();
    BusyCursor busy;
    if (isMinimized()) showNormal();
    // Must come before the next line, which takes its key from the navigation state handed over
    // here.
    HelpTopicLibrary::LocateTopic(nav());
    displayTopic(HelpLibrary().PrepareTopic(nav().TopicKey, nav()));
}

void HelpFrm::displayTopic(const TopicContent& content) {
    BusyCursor busy;
    if (QWidget* finder = context_.forms.find(HelpTopicsFrm::kName)) finder->close();
    const QString title = content.IsTitle ? Q(nav().CurrentTopic) : QString();
    text_->clear();
    // The text box also covers contents labels that are still shown, as after a choice in the
    // finder.
    text_->show();
    seeAlsoLink_->hide();
    shutter_->show();
    shutter_->raise();
    showTitle(title);
    if (title.isEmpty()) banner_->show();
    text_->setPlainText(Q(TopicText(content)));
    // Must follow setPlainText: with the banner up, that call reaches onTextChanged, which hides
    // the link again.
    if (content.SeeAlso) seeAlsoLink_->show();
    shutter_->hide();
    if (auto* popup = context_.forms.find<SaFrm>()) popup->fillList();
    searchButton_->setFocus();
}

// Leaves nav() untouched, so the overview is no step of history: Previous still works on the
// topics set before it.
void HelpFrm::showOverview() {
    BusyCursor busy;
    hideContentsLinks();
    title_->clear();
    seeAlsoLink_->hide();
    banner_->show();
    text_->clear();
    text_->show();
    text_->setFocus();
    shutter_->show();
    shutter_->raise();
    text_->setPlainText(Q(OverviewPage(HelpLibrary().OverviewIntro())));
    shutter_->hide();
}

// ---- Navigation -----------------------------------------------------------------------------

void HelpFrm::navigateTo(const QString& title, bool fromContents) {
    // Saved before CurrentTopic is overwritten. There is one level of history: after A, B and C,
    // PreviousTopic is B and A is gone.
    nav().PreviousTopic = nav().CurrentTopic;
    SetButtonTextColour(previousButton_, 0);  // black from the first step that makes history
    if (fromContents) hideContentsLinks();
    nav().CurrentTopic = S(title);
    showTopic();
}

void HelpFrm::showSeeAlsoChoice(const QString& title) {
    navigateTo(title, false);
    takeBackTheFocus();
}

void HelpFrm::showFinderChoice(const QString& title) {
    // PreviousTopic is not touched: with A as previous and B as current, choosing C keeps A as
    // previous, and B can no longer be reached by Previous.
    nav().CurrentTopic = S(title);
    showTopic();
    takeBackTheFocus();
}

// The popup or the finder the user chose in has closed; the window manager would give the
// focus to a window of its own choice (the main window, on some), so the viewer asks for it.
void HelpFrm::takeBackTheFocus() {
    if (!isVisible()) return;
    raise();
    activateWindow();
    searchButton_->setFocus();
}

void HelpFrm::openContents() {
    // Drops the current topic: after going from A to B both fields hold A, so a link chosen next
    // makes A, not B, its previous topic.
    nav().CurrentTopic = nav().PreviousTopic;
    showContentsLinks();
    closeFinderAndPopup();
    title_->hide();
    seeAlsoLink_->hide();
    banner_->show();
    text_->hide();
    // With the banner already shown, clearing the text makes onTextChanged empty the title as
    // well, so Print on the contents page finds no title.
    text_->clear();
}

void HelpFrm::openFinder() {
    if (QWidget* popup = context_.forms.find(SaFrm::kName)) popup->close();
    // Asked before get, which loads the finder and would make the answer true in either case.
    const bool open = context_.forms.isLoaded(HelpTopicsFrm::kName);
    QWidget* finder = context_.forms.get(HelpTopicsFrm::kName);  // its loading shows it
    if (open) {
        finder->show();
        finder->raise();
        finder->activateWindow();
    }
}

void HelpFrm::goBack() {
    // The swap makes a second press undo the first: A and B become B and A, then A and B again.
    std::swap(nav().CurrentTopic, nav().PreviousTopic);
    hideContentsLinks();
    showTopic();
}

void HelpFrm::chooseFont(HelpFont choice) {
    // Remembered apart from the widget's font because paper has its own size for the choice,
    // PrintPoints, while the screen uses ScreenPoints.
    font_ = choice;
    QFont f = text_->font();
    f.setPointSizeF(ScreenPoints(choice));
    text_->setFont(f);
}

// Without a selection the whole text goes onto the clipboard; with one the command leaves the
// clipboard as it is (Ctrl+C in the text box copies the selection itself).
void HelpFrm::copyText() {
    if (!text_->textCursor().hasSelection()) CopyTextToClipboard(text_->toPlainText());
}

// ---- Printing -------------------------------------------------------------------------------

void HelpFrm::printTopic() {
    closeFinderAndPopup();
    // Empty when the banner stands in place of a title; the print job then gets a general name.
    const QString title = title_->text();
    auto failed = [&] {
        ShowMessage(context_, "There was an error printing the help topic '" + title + "'.",
                    IconKind::Exclaim, "Tempolan Pro");
    };
    // Starts as Failed so that a null job is reported unless begin says the user cancelled.
    PrintService::Outcome outcome = PrintService::Outcome::Failed;
    std::unique_ptr<Printer> job = context_.print.begin(
        this, title.isEmpty() ? QStringLiteral("Tempolan Pro Help") : title, &outcome);
    if (!job) {
        if (outcome != PrintService::Outcome::Cancelled) failed();
        return;
    }
    job->setPortrait();
    job->setFontSize(PrintPoints(font_));
    job->drawPicture(banner_->pixmap().toImage(), kPrintBannerAt, kPrintBannerAt);  // its own size
    for (int i = 0; i < 4; ++i) job->printLine();
    job->setBold(true);
    job->printLine(kPrintHeading);
    job->printLine();
    // The sizes are relative to the chosen one: from 10, the title would print at 14, the text at
    // 10 and the enquiries line at 6.
    job->setFontSize(job->fontSize() + 4);
    job->printLine(title);
    job->setFontSize(job->fontSize() - 4);
    job->setBold(false);
    job->printLine();
    for (const std::string& line : PrintLines(WithCrLf(text_->toPlainText())))
        job->printLine(Q(line));
    job->printLine();
    job->printLine();
    job->setFontSize(job->fontSize() - 4);
    job->printLine(QString(kPrintEnquiries) + ContactAddress());
    job->printLine();
    job->printLine();
    // Halving the width the logo leaves free centres it: on a width of 1000, a logo of 200 starts
    // at 400.
    job->drawPicture(logo_->pixmap().toImage(), (job->printableWidth() - kPrintLogoSize) / 2,
                     job->currentY(), kPrintLogoSize, kPrintLogoSize);
    if (!job->end()) failed();
}

// ---- Events ---------------------------------------------------------------------------------

bool HelpFrm::eventFilter(QObject* watched, QEvent* event) {
    if (closing_ || context_.state.Ended) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (watched == usingHelpLink_) {
                // These strings are the topic titles by which showTopic finds the text, so they
                // need not match the captions of the labels.
                navigateTo("Using Tempolan Pro", true);
            } else if (watched == distributionLink_) {
                navigateTo("Distribution of Tempolan Pro 6", true);
            } else if (watched == copyrightLink_) {
                navigateTo("Copyright and Disclaimer", true);
            } else if (watched == overviewLink_) {
                showOverview();
            } else if (watched == seeAlsoLink_) {
                QWidget* popup = context_.forms.get(SaFrm::kName);
                popup->show();
                popup->raise();
                popup->activateWindow();
            } else {
                break;
            }
            return true;
        case QEvent::MouseButtonRelease:
            // The label that got the press also gets the release, wherever the mouse is by then,
            // so a release outside it is ignored.
            if (watched == contentsHeading_ &&
                contentsHeading_->rect().contains(
                    static_cast<QMouseEvent*>(event)->position().toPoint())) {
                openingSteps();
                return true;
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (watched == logo_) {
                openContents();
                return true;
            }
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

TEMPOLAN_REGISTER_WINDOW(HelpFrm, 0)

}  // namespace tempolan
