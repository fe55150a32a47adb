// The help viewer, its See Also popup and its topic finder, driven as a user would: F1 and the
// contents page, the topics behind the contents labels, the Overview page, the one step of
// history through contents labels, See Also, the finder, Previous and Contents, the popup's
// seven rows and its closing, the finder's type-to-highlight, Copy with and without a
// selection, the Font menu, printing into a PDF read back (the wrapping of the text at the
// first blank from its 50th character) and a printer that fails.
#include <QActionGroup>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include "broken_print.h"
#include "file_size_limit.h"
#include "logic/help/help_page.h"
#include "logic/help/topic_file.h"
#include "pdf_text.h"
#include "ui/help/help_library.h"
#include "ui/tap_tempo/tap_temp_frm.h"
#include "ui/widgets/ui_units.h"
#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

QWidget* Help() {
    return Window("HelpFrm");
}
template <class T = QWidget>
T* In(const char* name) {
    return Control<T>("HelpFrm", name);
}
QLabel* Label(const char* name) {
    return In<QLabel>(name);
}
QPlainTextEdit* Text1() {
    return In<QPlainTextEdit>("Text1");
}
QString Title() {
    return Label("TitleLbl")->text();
}
QString Text() {
    return Text1()->toPlainText();
}
bool Shown(const char* name) {
    return In(name)->isVisible();
}
QAction* Action(const char* name) {
    return Help()->findChild<QAction*>(name);
}
QListWidget* SaList() {
    return Control<QListWidget>("SaFrm", "saList");
}
QLineEdit* FinderEdit() {
    return Control<QLineEdit>("HelpTopicsFrm", "tListEdit");
}
QListWidget* FinderList() {
    return Control<QListWidget>("HelpTopicsFrm", "tList");
}
QColor PreviousColour() {
    return In<QPushButton>("SSCommand3")->palette().color(QPalette::ButtonText);
}
const char* kContentsLabels[] = {"Label1",       "Label8",     "OverViewLbl",
                                 "UsingHelpLbl", "DistribLbl", "CpyRtDisclmLbl"};

// The text the viewer shows for a title, as the library prepares it.
QString TopicOf(const char* title) {
    HelpNavigation nav;
    nav.CurrentTopic = title;
    const TopicContent c = HelpLibrary().PrepareTopic(HelpTopicLibrary::LocateTopic(nav), nav);
    return Q(TopicText(c)).replace("\r\n", "\n");
}
const QString kNotFound =
    "This help topic does not exist.\n\nPlease choose a topic from the list provided.";

void Gone(const char* name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(!App().forms.isLoaded(name), name);
}

void ClickRow(QListWidget* list, int row, bool twice = false) {
    list->scrollToItem(list->item(row), QAbstractItemView::PositionAtCenter);
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // A double-click: the second press arrives as the double-click.
    if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

QStringList Rows(QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

}  // namespace

class HelpTest : public ShownProgramTest {
    Q_OBJECT
    QTemporaryDir scratch_;

    void open() {
        Main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Main()));
        QTest::keyClick(Main(), Qt::Key_F1);
        QVERIFY(Help() && Help()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(Help()));
    }
    void press(const char* label) { QTest::mousePress(Label(label), Qt::LeftButton); }
    void click(const char* button) { QTest::mouseClick(In<QPushButton>(button), Qt::LeftButton); }
    void openSeeAlso() {
        press("SaLabel");
        QVERIFY(Window("SaFrm") && Window("SaFrm")->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(Window("SaFrm")));
    }
    void seeAlso(const QString& title) {
        openSeeAlso();
        const int row = Rows(SaList()).indexOf(title);
        QVERIFY2(row > 0, qPrintable(title));
        ClickRow(SaList(), row);
        Gone("SaFrm");
    }
    void openFinder() {
        click("SSCommand2");
        QVERIFY(Window("HelpTopicsFrm") && Window("HelpTopicsFrm")->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(Window("HelpTopicsFrm")));
    }
    void find(const char* typed) {
        openFinder();
        QTest::keyClicks(FinderEdit(), typed);
        QTest::mouseClick(Control<QPushButton>("HelpTopicsFrm", "SSCommand1"), Qt::LeftButton);
        Gone("HelpTopicsFrm");
    }
    // Replaces the shown text by typing, as the user may.
    void type(const QString& text) {
        Text1()->setFocus();
        QTest::keyClick(Text1(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Text1(), Qt::Key_Delete);
        const QStringList lines = text.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(Text1(), Qt::Key_Return);
            QTest::keyClicks(Text1(), lines[i]);
        }
    }
    void restartWith(std::unique_ptr<PrintService> print) {
        run_.reset();
        ProgramRun::Options options;
        options.print = std::move(print);
        run_ = std::make_unique<ProgramRun>(std::move(options));
        QTest::keyClick(Window("SplashFrm"), Qt::Key_Space);
        Main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Main()));
    }
    QString messageShown() {
        QWidget* box = Window("CMBox");
        return box && box->isVisible() ? Control<QLabel>("CMBox", "Message")->text() : QString();
    }

  private slots:
    // Created by a mere touch it stays hidden; F1 opens it on the contents page at its place,
    // switching Tap Tempo's clock off.
    void f1_opensTheContentsPage() {
        App().forms.get("HelpFrm");
        QVERIFY(!Help()->isVisible());
        Help()->close();
        Gone("HelpFrm");

        Main()->findChild<QAction*>("TapTempoMnu")->trigger();
        auto* tap = App().forms.find<TapTempFrm>();
        QVERIFY(QTest::qWaitForWindowActive(tap));
        QVERIFY(tap->timer1()->isEnabled());
        QCOMPARE(Main()->findChild<QAction*>("UsingMnu")->shortcut(), QKeySequence(Qt::Key_F1));
        Main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Main()));
        open();
        QVERIFY(!tap->timer1()->isEnabled());

        QCOMPARE(Help()->windowTitle(), QString("Tempolan Pro Help"));
        QCOMPARE(Help()->frameGeometry().topLeft(), QPoint(Tw(300), Tw(300)));
        QVERIFY(Help()->windowFlags() & Qt::WindowStaysOnTopHint);
        for (const char* name : kContentsLabels) QVERIFY2(Shown(name), name);
        QCOMPARE(Label("UsingHelpLbl")->text(),
                 QString("Using Tempolan Pro and How to Get More Help."));
        QCOMPARE(Label("OverViewLbl")->text(), QString("Overview."));
        QCOMPARE(Label("Label8")->text(), QString("(click on a topic)"));
        QVERIFY(Shown("HeadPic") && !Shown("TitleLbl") && !Shown("Text1") && !Shown("SaLabel") &&
                !Shown("Shutter"));
        QCOMPARE(Label("Shutter")->text().split('\n').at(6),
                 QString("          LOADING HELP TOPIC - PLEASE WAIT"));
        QCOMPARE(PreviousColour(), FromColourValue(0x808080));
        QCOMPARE(In<QPushButton>("SSCommand3")->text(), QString("P&revious"));
        QVERIFY(Action("NormalMnu")->isChecked());
        QCOMPARE(Text1()->font().pointSizeF(), 9.75);
    }

    void contentsLabels_showTheirTopics() {
        open();
        press("UsingHelpLbl");
        QCOMPARE(Title(), QString("Using Tempolan Pro"));
        QCOMPARE(Text(), TopicOf("Using Tempolan Pro"));
        QVERIFY(!Text().isEmpty());
        QVERIFY(Shown("TitleLbl") && Shown("SaLabel") && !Shown("HeadPic") && !Shown("Shutter"));
        for (const char* name : kContentsLabels) QVERIFY2(!Shown(name), name);
        QCOMPARE(PreviousColour(), QColor(Qt::black));
        QCOMPARE(QApplication::focusWidget(), In("SSCommand2"));

        click("SSCommand1");
        QVERIFY(!Shown("Text1") && !Shown("TitleLbl") && Shown("HeadPic") && Shown("DistribLbl"));
        QVERIFY(Text().isEmpty());
        press("DistribLbl");
        QCOMPARE(Title(), QString("Distribution of Tempolan Pro 6"));
        QCOMPARE(Text(), TopicOf("Distribution of Tempolan Pro 6"));

        // The copyright topic: the banner instead of a title, and no See Also link.
        click("SSCommand1");
        press("CpyRtDisclmLbl");
        QVERIFY(Shown("HeadPic") && !Shown("SaLabel"));
        QCOMPARE(Title(), QString());
        QCOMPARE(Text(), TopicOf("Copyright and Disclaimer"));

        // The logo's double-click is the Contents button.
        QTest::mouseDClick(Label("Image9"), Qt::LeftButton);
        QVERIFY(Shown("UsingHelpLbl") && !Shown("Text1"));
    }

    // The Overview page leaves the history alone.
    void overview_isAPageOfItsOwn() {
        open();
        press("UsingHelpLbl");
        click("SSCommand1");
        press("OverViewLbl");
        QVERIFY(Shown("HeadPic") && Shown("Text1") && !Shown("SaLabel") && !Shown("UsingHelpLbl"));
        QCOMPARE(Title(), QString());
        QVERIFY(Text().startsWith("OVERVIEW\n\n" + Q(HelpLibrary().OverviewIntro()) + "\n\n"));
        QVERIFY(
            Text().endsWith("It is NOT a MIDI sequencer program, there are plenty of those on the "
                            "market already."));
        QCOMPARE(QApplication::focusWidget(), Text1());
        QCOMPARE(App().state.Help.PreviousTopic, std::string());
        QCOMPARE(App().state.Help.CurrentTopic, std::string());  // Contents took it back
        // Typing over the banner page keeps the title empty.
        type("x");
        QCOMPARE(Title(), QString());
    }

    void previousTwice_alternates() {
        open();
        press("UsingHelpLbl");
        seeAlso("Font (Help)");
        QCOMPARE(Title(), QString("Font (Help)"));
        click("SSCommand3");
        QCOMPARE(Title(), QString("Using Tempolan Pro"));
        QCOMPARE(Text(), TopicOf("Using Tempolan Pro"));
        click("SSCommand3");
        QCOMPARE(Title(), QString("Font (Help)"));
        QCOMPARE(Text(), TopicOf("Font (Help)"));
    }

    // A, B from A's See Also list, Contents, Previous: A again, not B.
    void seeAlsoThenContents_previousShowsTheTopicBefore() {
        open();
        press("UsingHelpLbl");
        seeAlso("Printing Help Topics");
        click("SSCommand1");
        click("SSCommand3");
        QCOMPARE(Title(), QString("Using Tempolan Pro"));
        QVERIFY(!Shown("UsingHelpLbl"));
    }

    // P from the contents, A from P's See Also list, B from the finder, Previous: P.
    void finder_leavesTheHistoryAlone() {
        open();
        press("UsingHelpLbl");
        seeAlso("Font (Help)");
        find("Delay");
        QCOMPARE(Title(), QString("Delay"));
        QCOMPARE(Text(), TopicOf("Delay Time Calculation"));
        click("SSCommand3");
        QCOMPARE(Title(), QString("Using Tempolan Pro"));
    }

    // Previous before any topic, and a title that names none: the not-found content.
    void titlesWithoutTopics_showTheNotFoundContent() {
        open();
        click("SSCommand3");
        QCOMPARE(Text(), kNotFound);
        QVERIFY(Shown("HeadPic") && !Shown("SaLabel"));
        QCOMPARE(Title(), QString());
        QCOMPARE(PreviousColour(), FromColourValue(0x808080));  // still grey

        find("c");
        QCOMPARE(Title(), QString("c"));
        QCOMPARE(Text(), kNotFound);
        QVERIFY(Shown("TitleLbl") && !Shown("HeadPic") && !Shown("SaLabel"));

        find("Overview");
        QCOMPARE(Text(), kNotFound);
    }

    // Closing the viewer closes the popup and the finder; the history outlives the window.
    void closing_keepsTheNavigation() {
        open();
        press("UsingHelpLbl");
        seeAlso("Font (Help)");
        openSeeAlso();
        Help()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Help()));
        Gone("SaFrm");  // losing the focus closes the popup
        openFinder();
        Action("ExitHelpMnu")->trigger();
        Gone("HelpFrm");
        Gone("HelpTopicsFrm");

        open();
        QVERIFY(Shown("UsingHelpLbl"));
        QCOMPARE(PreviousColour(), FromColourValue(0x808080));
        click("SSCommand3");
        QCOMPARE(Title(), QString("Using Tempolan Pro"));
        openSeeAlso();
        Help()->close();
        Gone("SaFrm");
    }

    // Three related titles: an empty row, the three, three empty rows. An empty row only
    // closes the popup; so do its "See Also..." box and its background.
    void seeAlsoPopup_sevenRows() {
        open();
        find("Printing Help Topics");
        openSeeAlso();
        QWidget* popup = Window("SaFrm");
        QCOMPARE(Rows(SaList()), QStringList({"", "Printing from Tempolan Pro", "Copy Command",
                                              "Font (Help)", "", "", ""}));
        QCOMPARE(popup->pos(), Label("Shutter")->mapToGlobal(QPoint(Tw(100), Tw(100))));
        QCOMPARE(popup->size(), QSize(Tw(3345), Tw(1770)));
        // A thin dark line round it parts it from the white help text behind.
        const QImage seen = popup->grab().toImage();
        for (QPoint edge :
             {QPoint(0, seen.height() / 2), QPoint(seen.width() - 1, seen.height() / 2),
              QPoint(seen.width() / 2, 0), QPoint(seen.width() / 2, seen.height() - 1)})
            QVERIFY(seen.pixelColor(edge).lightness() < 100);
        QCOMPARE(seen.pixelColor(seen.width() / 2, seen.height() - 3), QColor(Qt::white));
        QCOMPARE(QApplication::focusWidget(), SaList());
        QCOMPARE(Control<QLineEdit>("SaFrm", "SaText")->text(), QString("See Also..."));
        ClickRow(SaList(), 5);
        Gone("SaFrm");
        QCOMPARE(Title(), QString("Printing Help Topics"));

        openSeeAlso();
        QTest::mouseClick(Control<QLineEdit>("SaFrm", "SaText"), Qt::LeftButton);
        Gone("SaFrm");
        openSeeAlso();
        ClickRow(SaList(), 0);
        Gone("SaFrm");

        // A topic with six: all seven rows filled but the first. The Search button closes
        // the popup.
        find("Metronome - Using");
        openSeeAlso();
        QCOMPARE(Rows(SaList()).mid(5), QStringList({"Quantization", "Metronome - Extended"}));
        click("SSCommand2");
        Gone("SaFrm");
        QCOMPARE(FinderList()->count(), 77);

        // METEX names "Metronome", which leads to the not-found content.
        Control<QPushButton>("HelpTopicsFrm", "SSCommand3")->click();
        Gone("HelpTopicsFrm");
        seeAlso("Metronome - Extended");
        seeAlso("Metronome");
        QCOMPARE(Text(), kNotFound);
        QCOMPARE(App().state.Help.PreviousTopic, std::string("Metronome - Extended"));
    }

    // Typing highlights the first title beginning with the letters, in any case, and leaves
    // the typed text as it is; a clicked row fills the edit field; a double-click shows it.
    void finder_typeToHighlight() {
        open();
        openFinder();
        QWidget* finder = Window("HelpTopicsFrm");
        QCOMPARE(finder->windowTitle(), QString("Tempolan Pro Help Topics"));
        QVERIFY(finder->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(Control<QLabel>("HelpTopicsFrm", "Label1")->text(),
                 QString("Enter the first letter of the topic you want to find."));
        QCOMPARE(Rows(FinderList()), [] {
            QStringList titles;
            for (const std::string& t : FinderTitles()) titles << Q(t);
            return titles;
        }());
        QCOMPARE(QApplication::focusWidget(), FinderEdit());

        QTest::keyClicks(FinderEdit(), "cH");
        QCOMPARE(FinderList()->currentItem()->text(), QString("Changing Numbers"));
        QCOMPARE(FinderEdit()->text(), QString("cH"));
        QTest::keyClicks(FinderEdit(), "o");
        QCOMPARE(FinderList()->currentItem()->text(), QString("Chord Cue"));
        QTest::keyClicks(FinderEdit(), "x");
        QCOMPARE(FinderList()->currentRow(), -1);
        FinderEdit()->clear();
        QTest::keyClicks(FinderEdit(), "w");
        QCOMPARE(FinderList()->currentItem()->text(), QString("What Does it Do?"));
        QVERIFY(FinderList()->viewport()->rect().intersects(
            FinderList()->visualItemRect(FinderList()->item(76))));

        ClickRow(FinderList(), 24);
        QCOMPARE(FinderEdit()->text(), QString("Delay"));
        ClickRow(FinderList(), 36, true);
        Gone("HelpTopicsFrm");
        QCOMPARE(Title(), QString("Instrument Tuner"));
        QCOMPARE(Text(), TopicOf("Virtual Guitar"));

        openFinder();
        QTest::keyClick(FinderEdit(), Qt::Key_Escape);
        Gone("HelpTopicsFrm");
        QCOMPARE(Title(), QString("Instrument Tuner"));
    }

    // Pasted and typed rubbish: no crash, and Display shows the not-found content.
    void finder_badInput() {
        open();
        const struct {
            const char* name;
            QString text;
        } cases[] = {
            {"1000 characters", QString(1000, 'D')},
            {"line breaks", "De\nlay\r\n"},
            {"emoji", QString::fromUtf8("\xF0\x9F\x8E\xB8 \xF0\x9F\x8E\xB5")},
            {"control characters", QString("\t\x01\x7F")},
        };
        for (const auto& c : cases) {
            openFinder();
            QGuiApplication::clipboard()->setText(c.text);
            QTest::keyClick(FinderEdit(), Qt::Key_V, Qt::ControlModifier);
            QTest::sendKeyEvent(QTest::Click, FinderEdit(), Qt::Key_unknown,
                                QString::fromUtf8("\xC3\xA9\xF0\x9F\x8E\xB5"), Qt::NoModifier);
            QVERIFY2(FinderList()->currentRow() == -1, c.name);
            QTest::keyClick(FinderEdit(), Qt::Key_Return);
            Gone("HelpTopicsFrm");
            QCOMPARE(Text(), kNotFound);
        }
    }

    // Copy puts the whole text on the clipboard when nothing is selected, and the selection
    // when there is one, by the menu and by Ctrl+C in the text box alike.
    void copy_wholeTextOrSelection() {
        open();
        press("UsingHelpLbl");
        QCOMPARE(Action("CopyMnu")->shortcut(), QKeySequence("Ctrl+C"));
        QGuiApplication::clipboard()->setText("before");
        QTest::keyClick(Help(), Qt::Key_C, Qt::ControlModifier);  // the focus is on Search
        QCOMPARE(QGuiApplication::clipboard()->text(), TopicOf("Using Tempolan Pro"));

        QGuiApplication::clipboard()->setText("before");
        Text1()->setFocus();
        QTest::keyClick(Text1(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), TopicOf("Using Tempolan Pro"));

        QTextCursor cursor = Text1()->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(12, QTextCursor::KeepAnchor);
        Text1()->setTextCursor(cursor);
        // With a selection the command leaves the clipboard as it was; the text box's own
        // Ctrl+C copies the selection.
        QGuiApplication::clipboard()->setText("before");
        Action("CopyMnu")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
        QTest::keyClick(Text1(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), TopicOf("Using Tempolan Pro").left(12));
    }

    void fontMenu_sizesAndCheckMarks() {
        open();
        press("UsingHelpLbl");
        const struct {
            const char* action;
            double points;
        } cases[] = {{"SmallMnu", 8}, {"LargeMnu", 16}, {"NormalMnu", 10}, {"LargeMnu", 16}};
        for (const auto& c : cases) {
            Action(c.action)->trigger();
            QCOMPARE(Text1()->font().pointSizeF(), c.points);
            for (const char* other : {"SmallMnu", "NormalMnu", "LargeMnu"})
                QCOMPARE(Action(other)->isChecked(), qstrcmp(other, c.action) == 0);
        }
        QCOMPARE(Text(), TopicOf("Using Tempolan Pro"));
    }

    // The printed page: the heading, the title, the text wrapped at the first blank from its
    // 50th character, the contact line.
    void print_wrapsTheTextOnThePage() {
        open();
        find("Printing Help Topics");
        click("SSCommand4");
        QString page = PdfText(run_->printedPath());
        QVERIFY2(page.contains("Version 5 - Online Help"), qPrintable(page));
        QVERIFY(page.contains("Printing Help Topics"));
        QVERIFY(
            page.contains("Clicking 'Print' in the Help window will use your\n"
                          "default printer to print the current help topic."));
        QVERIFY(page.contains(QString("enquiries by e-mail to: ") + ContactAddress()));
        QVERIFY(!Window("CMBox"));

        const QString a49(49, 'a'), b30(30, 'b'), x20(20, 'x'), c45(45, 'c');
        auto printed = [&](const QString& text) {
            type(text);
            Action("PrintTopicMnu")->trigger();
            QStringList lines;
            for (const QString& line : PdfText(run_->printedPath()).split('\n'))
                if (!line.trimmed().isEmpty()) lines << line.trimmed();
            return lines;
        };
        // The blank at 50 breaks; the line break does not restart the count, so the blank
        // after the x's, the 53rd character since the last printed line, breaks too.
        QStringList lines = printed(a49 + " " + b30 + "\n" + x20 + " yy");
        int at = lines.indexOf(a49);
        QVERIFY2(at > 0, qPrintable(lines.join('|')));
        QCOMPARE(lines.mid(at, 4), QStringList({a49, b30, x20, "yy"}));
        QCOMPARE(lines.mid(0, 2), QStringList({"Version 5 - Online Help", "Printing Help Topics"}));

        // No blank from the 50th character on: one line, in the large print too.
        Action("LargeMnu")->trigger();
        lines = printed("short words " + c45);
        QVERIFY2(lines.contains("short words " + c45), qPrintable(lines.join('|')));
        QCOMPARE(lines.mid(lines.indexOf("short words " + c45) + 1, 1),
                 QStringList({QString("enquiries by e-mail to: ") + ContactAddress()}));
    }

    void printFailures_showTheMessage_cancelShowsNothing() {
        const QString path = scratch_.filePath("help.pdf");
        const struct {
            BrokenPrintService::Mode mode;
            bool message;
        } cases[] = {{BrokenPrintService::FailToStart, true},
                     {BrokenPrintService::FailToSend, true},
                     {BrokenPrintService::Cancel, false}};
        for (const auto& c : cases) {
            restartWith(std::make_unique<BrokenPrintService>(c.mode, path));
            open();
            press("UsingHelpLbl");
            click("SSCommand4");
            QVERIFY(!QFile::exists(path));
            if (!c.message) {
                QVERIFY(!Window("CMBox"));
                continue;
            }
            QCOMPARE(messageShown(),
                     QString("There was an error printing the help topic 'Using Tempolan Pro'."));
            QCOMPARE(Window("CMBox")->windowTitle(), QString("Tempolan Pro"));
            QCOMPARE(Control<QPushButton>("CMBox", "OKBtn")->text(), QString("&Ok"));
            QVERIFY(!Control<QPushButton>("CMBox", "CanclBtn")->isVisible());
            QCOMPARE(Title(), QString("Using Tempolan Pro"));  // the viewer stays as it was
        }
    }

    // Print Topic over an existing file on a full disk: the old file keeps every byte, no
    // scratch file stays beside it, and the message box says that printing failed.
    void printOnAFullDisk_keepsTheOldFileAndSaysSo() {
        const QString path = scratch_.filePath("help.pdf");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the old topic") == 13);
        }
        restartWith(MakePdfPrintService(path));
        open();
        press("UsingHelpLbl");
        {
            FileSizeLimit full(0);
            click("SSCommand4");
        }
        QCOMPARE(messageShown(),
                 QString("There was an error printing the help topic 'Using Tempolan Pro'."));
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the old topic"));
        QCOMPARE(QDir(scratch_.path()).entryList({"*.pdf"}, QDir::Files | QDir::Hidden),
                 QStringList{"help.pdf"});
        QFile::remove(path);
    }

    // The "Contents" heading repeats the opening steps; About shows the About window.
    void contentsHeadingAndAbout() {
        open();
        Help()->move(Tw(900), Tw(900));
        QTest::mouseClick(Label("Label1"), Qt::LeftButton);
        QCOMPARE(Help()->frameGeometry().topLeft(), QPoint(Tw(300), Tw(300)));
        Action("KeepOnTopMnu")->trigger();
        QVERIFY(Help()->isVisible());
        Action("AboutMnu")->trigger();
        QVERIFY(Window("SplashFrm") && Window("SplashFrm")->isVisible());
        QVERIFY(App().state.Startup.AboutMode);
    }
};

QTEST_MAIN(HelpTest)
#include "help_test.moc"
