// The print setup window driven as a user would: opening from the menu, the caption and date
// boxes, the chart printed into a PDF and read back, the diagnostics keyword, printing
// failures, and a system without a printer where the page is saved as a PDF file.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "broken_print.h"
#include "file_size_limit.h"
#include "logic/help/topic_file.h"
#include "pdf_text.h"
#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

// Looks the window up by name on each call, since closing destroys it and the next opening makes
// another. A null result means that there is no such window, so the pointer must not be kept
// across a close.
QWidget* Dialog() {
    return Window("PrintDialgFrm");
}
QCheckBox* Check(const char* name) {
    return Control<QCheckBox>("PrintDialgFrm", name);
}
QLineEdit* Box(const char* name) {
    return Control<QLineEdit>("PrintDialgFrm", name);
}
QPushButton* Button(const char* name) {
    return Control<QPushButton>("PrintDialgFrm", name);
}

// Triggers the menu action directly, without needing keyboard focus. A failed QVERIFY returns from
// this helper alone: the test is marked as failed, but the calling slot runs on.
void OpenFromMenu() {
    Main()->findChild<QAction*>("PrintingMnu")->trigger();
    QVERIFY(Dialog() && Dialog()->isVisible());
}

// Clicks a check box on its box, as a user does.
void Tick(const char* name) {
    // QTest clicks the middle of a widget by default, and in a check box wider than its text that
    // can miss the part that reacts. A point 8 pixels from the left edge, at half height, lands on
    // the indicator.
    QCheckBox* box = Check(name);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// The click is handled before this returns, so callers can look at the file and the message box
// straight away. It also means that an answer to a dialog opened by the click must be queued
// beforehand.
void Print() {
    QTest::mouseClick(Button("SSCommand1"), Qt::LeftButton);
}

// The window destroyed by its closing is gone once deferred deletions ran.
bool DialogGone() {
    // deleteLater() only posts an event, and a test slot does not go back to the event loop
    // between its steps. Without this call a closed window would still be found. The null receiver
    // flushes the deletions of all objects, not just this window's.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !Dialog();
}

// Gives an empty string when the box does not exist or is hidden, so comparing the result with a
// message also proves that the box is on screen.
QString BoxText() {
    auto* l = Control<QLabel>("CMBox", "Message");
    return l && Window("CMBox")->isVisible() ? l->text() : QString();
}
QString BoxTitle() {
    return Window("CMBox") ? Window("CMBox")->windowTitle() : QString();
}
// Compares the icon shown with a label of the same box that holds the wanted picture. The pixmaps
// are turned into images because QImage compares by content.
bool BoxIconIs(const char* source) {
    return Control<QLabel>("CMBox", "MIcon")->pixmap().toImage() ==
           Control<QLabel>("CMBox", source)->pixmap().toImage();
}
// isHidden() tells whether the button itself was hidden, whatever the state of its window, so a
// box that is not on screen cannot pass for one without a Cancel button.
bool OnlyOk() {
    return Control<QPushButton>("CMBox", "OKBtn")->text() == "&Ok" &&
           Control<QPushButton>("CMBox", "CanclBtn")->isHidden();
}

// Finds the first line that begins with the text once its outer blanks are gone, so the text must
// be given without leading blanks. The result is -1 when no line matches.
int IndexOf(const QStringList& lines, const QString& start) {
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed().startsWith(start)) return i;
    return -1;
}

}  // namespace

// Every slot works on the program held in run_, and printed() is the PDF which that program
// writes. Several tests take the absence of this file as proof that nothing was printed.
class PrintTest : public ShownProgramTest {
    Q_OBJECT

    QString printed() const { return run_->printedPath(); }

  private slots:
    void opening_fromTheMenuWithItsInitialValues() {
        // A calibration window open at the time is closed.
        App().forms.get("TapTrimFrm")->show();
        // This test goes through the Ctrl+P shortcut, while the others trigger the menu action.
        // The key is sent to the main window although another window was shown last.
        QTest::keyClick(Main(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(Dialog() && Dialog()->isVisible());
        QVERIFY(App().state.Requests.PrintRequested);
        QVERIFY(!Window("TapTrimFrm"));
        QCOMPARE(Dialog()->windowTitle(), QString("Tempolan Pro Print Setup"));
        QVERIFY(Dialog()->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(Control<QLabel>("PrintDialgFrm", "Label1")->text(),
                 QString("Select or de-select information to be printed"));
        const std::pair<const char*, const char*> checks[] = {
            {"TTDCheck1", "Tempo, Time-signature and Delay Time"},
            {"BPMsngSSCheck2", "Song Length, Stopwatch Count & Bars per Minute"},
            {"SampleSSCheck3", "Sample Data Analysis"},
            {"CapDateSSCheck4", "Caption and Date"},
        };
        for (auto [name, caption] : checks) {
            // Qt reads a single & in a button's text as a shortcut mark, so a visible one is
            // stored as &&. "Count && Bars" becomes "Count & Bars" before the comparison.
            QCOMPARE(Check(name)->text().replace("&&", "&"), QString(caption));
            QVERIFY(Check(name)->isChecked());
            QVERIFY(Check(name)->sizeHint().width() <= Check(name)->width());  // not cut off
        }
        QCOMPARE(Box("CaptionTxt")->text(), QString("New Song"));
        QCOMPARE(Box("DateTxt")->text(),
                 QLocale::system().toString(QDate::currentDate(), "dd MMM yyyy"));
        // Checks the shape apart from the locale's own formatting: two digits for the day, four
        // for the year, and any month text without blanks, as month names differ between locales.
        QVERIFY(
            QRegularExpression("^\\d\\d \\S+ \\d{4}$").match(Box("DateTxt")->text()).hasMatch());
        QCOMPARE(Button("SSCommand1")->text(), QString("&Print"));
        QCOMPARE(Button("CancelBtn")->text(), QString("&Cancel"));
        // QApplication::focusWidget() is null until one of the program's windows is active, so the
        // focus check has to wait for the activation.
        QVERIFY(QTest::qWaitForWindowActive(Dialog()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Box("CaptionTxt")));
        QVERIFY(!Control<QLabel>("PrintDialgFrm", "Image1")->isVisible());

        // Cancel closes without printing; the next opening starts afresh.
        Box("CaptionTxt")->setText("Other");
        // The box cleared here and the changed caption both differ from the opening values, so a
        // window that kept its old contents would fail the checks after the reopening.
        Tick("TTDCheck1");
        QTest::mouseClick(Button("CancelBtn"), Qt::LeftButton);
        QVERIFY(DialogGone());
        QVERIFY(!QFile::exists(printed()));
        OpenFromMenu();
        QCOMPARE(Box("CaptionTxt")->text(), QString("New Song"));
        QVERIFY(Check("TTDCheck1")->isChecked());
    }

    // Getting the form from the store is enough for Dialog() to find it, but does not show it.
    void touchedWithoutTheMenu_staysHidden() {
        App().forms.get("PrintDialgFrm");
        QVERIFY(!Dialog()->isVisible());
    }

    // Unchecking changes only the colour of the text. The boxes stay enabled and writable, so the
    // caption and date can still be edited, and the second click brings back black.
    void captionAndDate_greyWhenUncheckedAndStayEditable() {
        OpenFromMenu();
        Tick("CapDateSSCheck4");
        for (const char* name : {"CaptionTxt", "DateTxt"}) {
            QCOMPARE(Box(name)->palette().color(QPalette::Text), QColor(192, 192, 192));
            QVERIFY(!Box(name)->isReadOnly() && Box(name)->isEnabled());
        }
        Tick("CapDateSSCheck4");
        for (const char* name : {"CaptionTxt", "DateTxt"})
            QCOMPARE(Box(name)->palette().color(QPalette::Text), QColor(Qt::black));
    }

    void chart_printsWhatTheWindowsShow() {
        // The song length and the stopwatch as the user left them.
        Main()->findChild<QAction*>("SongLengthMnu")->trigger();
        Control<QLineEdit>("SngLengthFrm", "SecsTxt")->setFocus();
        // At 120 bpm, 240 seconds hold 480 beats, which is 120 bars of 4/4. The same tempo gives
        // 120 / 4 = 30 bars per minute and a delay of 60000 / 120 = 500 ms, the figures expected
        // on the page.
        Control<QLineEdit>("SngLengthFrm", "SecsTxt")->setText("240");
        Main()->findChild<QAction*>("StopwatchMnu")->trigger();
        // Only a press is sent, without a release, so the stopwatch has to react to the press
        // itself. The timer is then ticked once by hand, and the expected reading of 0000:13 does
        // not hang on real time.
        QTest::mousePress(Control<QPushButton>("XFrm", "StStpBtn"), Qt::LeftButton);
        Timer("XFrm", "Timer1")->tick();
        OpenFromMenu();
        Box("CaptionTxt")->selectAll();
        QTest::keyClicks(Box("CaptionTxt"), "Night Drive");
        Print();
        QVERIFY(DialogGone());
        QVERIFY(!Window("CMBox"));
        const QStringList lines = PdfLines(printed());
        const QString date = QLocale::system().toString(QDate::currentDate(), "dd MMM yyyy");
        // The list is searched for whole lines, so the leading blanks count: one before the
        // caption, three before the enquiries line and two before the others. A failure prints the
        // whole page beside the line not found.
        for (const QString& line :
             {"  " + date, QString(" Night Drive"), QString("  Tempo:  120 bpm"),
              QString("  Time Signature: 4/4"), QString("  Delay Time: 500.00 milliseconds"),
              QString("  Song Time:  240 seconds"), QString("  Song Length:  120 bars"),
              QString("  Stopwatch Reading: 0000:13  seconds"),
              QString("  Bar Frequency: 30.00 bars per minute"),
              QString("  Generated by Tempolan Pro 6.0"),
              QString("   Tempolan Pro Enquiries: ") + ContactAddress()})
            QVERIFY2(lines.contains(line), qPrintable(line + "\n---\n" + lines.join('\n')));
        // The blocks in their order.
        QVERIFY(IndexOf(lines, date) < IndexOf(lines, "Night Drive"));
        // A right-hand line that is missing gives -1, which is never greater than the left-hand
        // index, so these checks cannot pass without it.
        QVERIFY(IndexOf(lines, "Night Drive") < IndexOf(lines, "Tempo:"));
        QVERIFY(IndexOf(lines, "Delay Time:") < IndexOf(lines, "Song Time:"));
        QVERIFY(IndexOf(lines, "Bar Frequency:") < IndexOf(lines, "Sample Rate:"));
        QVERIFY(IndexOf(lines, "Total Samples:") < IndexOf(lines, "Generated by"));
        // The sizes of the print: the body at 12 points, the caption at 15, the footer's two
        // lines at 6 and 4.
        const std::map<QString, double> sizes = PdfLineSizes(printed());
        const std::pair<QString, double> expected[] = {
            {date, 12.0},          {"Night Drive", 15.0},
            {"Tempo:", 12.0},      {"Total Samples:", 12.0},
            {"Generated by", 6.0}, {"Tempolan Pro Enquiries:", 4.0}};
        for (const auto& row : expected) {
            // A plain reference is used because a lambda cannot capture a structured binding
            // before C++20.
            const QString& text = row.first;
            // The keys of the map are whole printed lines, with blanks and values, so each row is
            // found by the text it contains and not by its key.
            const auto at = std::find_if(sizes.begin(), sizes.end(),
                                         [&text](const auto& s) { return s.first.contains(text); });
            QVERIFY2(at != sizes.end(), qPrintable(text));
            // A tolerance of 0.3 points allows for rounding in the PDF and still tells the nearest
            // sizes, 4 and 6, apart.
            QVERIFY2(std::abs(at->second - row.second) < 0.3,
                     qPrintable(QString("%1: %2 points").arg(text).arg(at->second)));
        }
    }

    // A window the user closed is read as it would open now, and stays out of view.
    void closedWindows_areReadAsTheyWouldOpen_withoutShowingThem() {
        Main()->findChild<QAction*>("StopwatchMnu")->trigger();
        QTest::mousePress(Control<QPushButton>("XFrm", "StStpBtn"), Qt::LeftButton);
        Timer("XFrm", "Timer1")->tick();
        Window("XFrm")->close();
        // Lets the closed stopwatch really go, so that printing has to create it anew. The reading
        // is then 0000:00 and not the value left by the tick, and the new window exists but stays
        // hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OpenFromMenu();
        Print();
        QVERIFY(PdfLines(printed()).contains("  Stopwatch Reading: 0000:00  seconds"));
        QVERIFY(Window("XFrm") && !Window("XFrm")->isVisible());
    }

    void chart_sampleBlockNamesTheNote() {
        auto* notes = Control<QComboBox>("SampCalcFrm", "NoteCombo");
        // findText() matches the whole entry, including its four leading blanks. It returns -1 for
        // an unknown entry, which would clear the selection, so the next line makes sure that the
        // note was set.
        notes->setCurrentIndex(notes->findText("    C#0"));
        QCOMPARE(notes->currentText(), QString("    C#0"));
        OpenFromMenu();
        Print();
        const QStringList lines = PdfLines(printed());
        // The cycle length follows from the pitch as printed: 44100 / 34.64 = 1273.09. A beat at
        // 120 bpm lasts half a second, hence 22050 samples, and one second of sample time holds
        // 44100.
        for (const char* line :
             {"  Sample Rate:  44.1 kHz", "  Set Note:     C#0", "  Set Pitch:  34.64 Hz",
              "  Samples/Note Cycle: 1273.09", "  Samples per Normal Beat: 22050.00",
              "  Sample Time:  1 seconds", "  Total Samples: 44100"})
            QVERIFY2(lines.contains(line), qPrintable(line + ("\n---\n" + lines.join('\n'))));
    }

    // QTest runs the slot of the same name once for each row. The two rows uncheck opposite pairs,
    // so each of the four blocks is left out once and printed once. The printed texts must be
    // listed in page order.
    void chart_leavesOutUncheckedBlocks_data() {
        QTest::addColumn<QStringList>("unchecked");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("caption and song")
            << QStringList{"CapDateSSCheck4", "BPMsngSSCheck2"}
            << QStringList{"Tempo:", "Delay Time:", "Sample Rate:", "Total Samples:",
                           "Generated by"}
            << QStringList{"New Song", "Song Time:", "Bar Frequency:"};
        QTest::newRow("tempo and sample")
            << QStringList{"TTDCheck1", "SampleSSCheck3"}
            << QStringList{"New Song", "Song Time:", "Bar Frequency:", "Generated by"}
            << QStringList{"Tempo:", "Time Signature:", "Sample Rate:", "Set Note:"};
    }
    void chart_leavesOutUncheckedBlocks() {
        QFETCH(QStringList, unchecked);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, missing);
        OpenFromMenu();
        for (const QString& name : unchecked) Tick(qPrintable(name));
        Print();
        // The local variable made by QFETCH hides the method of the same name, so the method needs
        // this->.
        const QStringList lines = PdfLines(this->printed());
        // Starting at -1 lets one comparison check both presence and order: a missing text gives
        // -1, which is not greater than last, and a text out of place gives an index below it.
        int last = -1;
        for (const QString& text : printed) {
            const int at = IndexOf(lines, text);
            QVERIFY2(at > last, qPrintable(text + "\n---\n" + lines.join('\n')));
            last = at;
        }
        for (const QString& text : missing) QCOMPARE(IndexOf(lines, text), -1);
    }

    void chart_withNothingCheckedHoldsOnlyTheFooter() {
        OpenFromMenu();
        for (const char* name :
             {"TTDCheck1", "BPMsngSSCheck2", "SampleSSCheck3", "CapDateSSCheck4"})
            Tick(name);
        Print();
        QStringList lines = PdfLines(printed());
        for (QString& line : lines) line = line.trimmed();
        // The whole list is compared, so one extra line of any kind fails the test, which a search
        // for single lines would not notice.
        QCOMPARE(lines, (QStringList{"Generated by Tempolan Pro 6.0",
                                     QString("Tempolan Pro Enquiries: ") + ContactAddress()}));
    }

    void diagnosticsKeyword_inAnyCaseShowsTheFoldersAndPrintsNothing() {
        OpenFromMenu();
        Box("CaptionTxt")->selectAll();
        QTest::keyClicks(Box("CaptionTxt"), "qzDiagnoProbe");
        Print();
        // Only the start of the text and its final slash are fixed. The Windows path between them
        // is left open.
        QVERIFY(BoxText().startsWith("Application path is " + App().state.Folders.AppFolder +
                                     " . Windows path is /"));
        QVERIFY(BoxText().endsWith("/"));
        QCOMPARE(BoxTitle(), QString("Tempolan Pro Diagnostics"));
        QVERIFY(BoxIconIs("InfoIcon"));
        QVERIFY(OnlyOk());
        QVERIFY(!QFile::exists(printed()));
        // Unlike a finished print, the diagnostics leave the setup window open.
        QVERIFY(Dialog() && Dialog()->isVisible());
    }

    // The keyword counts only when it begins the caption, as blanks are not trimmed before the
    // comparison. The printed line starts with two blanks: the one put before every caption and
    // the one typed here.
    void diagnosticsKeyword_withALeadingBlankPrints() {
        OpenFromMenu();
        Box("CaptionTxt")->setText(" QZDIAGNOPROBE");
        Print();
        QVERIFY(!Window("CMBox"));
        QVERIFY(DialogGone());
        QVERIFY(PdfLines(printed()).contains("  QZDIAGNOPROBE"));
    }

    // Whatever lands in the boxes, the limits hold, and printing either works or says so.
    void badInput_pastedIntoTheBoxes_data() {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("1000 characters") << QString(1000, 'W');
        QTest::newRow("control characters") << QString("Tab\there\r\nbell\a\x1b[0m end");
        QTest::newRow("right to left") << QString::fromUtf8("שיר חדש مساء الخير");
        // Each emoji takes two UTF-16 units. Three of them and " Jam " make 11, which leaves 19 of
        // the caption's 30, an odd number: a plain cut at 30 would split a pair, so at most 29
        // units fit whole.
        QTest::newRow("emoji") << QString::fromUtf8(
            "🎸🥁🎹 Jam 🎶🎶🎶🎶🎶🎶🎶🎶🎶🎶🎶🎶");
    }
    void badInput_pastedIntoTheBoxes() {
        QFETCH(QString, pasted);
        OpenFromMenu();
        // The limits are in UTF-16 units, as counted by QString::size(), and not in visible
        // characters.
        for (const auto& [name, limit] : {std::pair{"CaptionTxt", 30}, std::pair{"DateTxt", 15}}) {
            QLineEdit* box = Box(name);
            box->setFocus();
            // With the old text selected, the paste replaces it, so the limit is tested on the
            // pasted text alone.
            box->selectAll();
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QVERIFY(!box->text().isEmpty());
            QVERIFY(box->text().size() <= limit);
            QVERIFY(!box->text().back().isHighSurrogate());  // no character cut in two
            // Typing on at the end adds nothing once the box is full.
            if (box->text().size() == limit) {
                QTest::keyClicks(box, "xyz");
                QCOMPARE(box->text().size(), limit);
            }
        }
        Print();
        // Both outcomes are accepted, but not silence. Without a message box the file must hold
        // the footer, the last text of the page, which shows that the chart was drawn to its end.
        if (Window("CMBox")) {
            QCOMPARE(BoxText(), QString("There was a data printing error."));
        } else {
            QVERIFY(QFile::exists(printed()));
            QVERIFY(PdfText(printed()).contains("Generated by Tempolan Pro 6.0"));
        }
        QVERIFY(DialogGone());
    }
};

// Printing where the printer fails or is missing: each test starts its own program.
class PrintFailureTest : public QObject {
    Q_OBJECT

    // A program that ended asked the application's event loop to quit while none ran; that
    // request would end the next modal dialog's loop at once, so it is answered here.
    static void answerPendingQuit() {
        // exit() has no effect before a loop runs, so it is queued for the loop started on the
        // next line. It also makes exec() return when no quit was pending.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    // The program starts with its splash window, and a key press takes it to the main window. This
    // must come before the print window is opened.
    static void showMain() {
        QTest::keyClick(Window("SplashFrm"), Qt::Key_Space);
        QVERIFY(QTest::qWaitForWindowActive(Window("MainFrm")));
    }

  private slots:
    // A job that cannot start (its file's folder is missing) or whose sending fails.
    void failingPrinter_abandonsTheJobAndSaysSo() {
        for (const bool failsToSend : {false, true}) {
            // A new folder for each pass lets the final count of files, hidden ones included,
            // speak for that pass alone. Being declared before the program, the folder is also
            // removed after the program has ended.
            QTemporaryDir dir;
            ProgramRun::Options options;
            if (failsToSend)
                options.print = std::make_unique<BrokenPrintService>(BrokenPrintService::FailToSend,
                                                                     dir.filePath("page.pdf"));
            else
                options.print = MakePdfPrintService(dir.filePath("no such folder/page.pdf"));
            ProgramRun run(std::move(options));
            showMain();
            OpenFromMenu();
            Print();
            QCOMPARE(BoxText(), QString("There was a data printing error."));
            QCOMPARE(BoxTitle(), QString("Tempolan Pro"));
            QVERIFY(BoxIconIs("ExclaimIcon"));
            QVERIFY(OnlyOk());
            // A failed job closes the setup window just as a successful one does; only the message
            // box tells them apart.
            QVERIFY(DialogGone());
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
        }
    }

    // The chart printed over an existing file on a full disk: the old file keeps every byte,
    // no scratch file stays beside it, and the message box says that printing failed.
    void fullDisk_keepsTheOldFileAndSaysSo() {
        ProgramRun run;
        const QString path = run.printedPath();
        {
            QFile old(path);
            // The text is 12 bytes long. The file object ends with this block, which closes it and
            // puts the bytes on disk before the program prints over them.
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the old page") == 12);
        }
        showMain();
        OpenFromMenu();
        {
            // The limit of zero bytes lives for this block only, so it covers the print and is
            // gone before the checks.
            FileSizeLimit full(0);
            Print();
        }
        QCOMPARE(BoxText(), QString("There was a data printing error."));
        QVERIFY(DialogGone());
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the old page"));
        QCOMPARE(QDir(QFileInfo(path).path()).entryList({"*.pdf"}, QDir::Files | QDir::Hidden),
                 QStringList{"printed.pdf"});
    }

    // No printer on the system: the page goes into the PDF file the user names, and is drawn
    // into build/screenshots/chart.png to be looked at; cancelling prints and says nothing.
    void noPrinter_savesThePageAsAPdfFile() {
        answerPendingQuit();
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        // On Unix, QDir::homePath() follows HOME, so this must be set before the program runs. The
        // save dialog then works in an empty folder, where any stray file shows up in the count
        // after cancelling.
        qputenv("HOME", home.path().toUtf8());
        ProgramRun::Options options;
        // The function answers whether the system has a printer. Returning false leads to the save
        // dialog even on a machine that has one.
        options.print = MakeSystemPrintService([] { return false; });
        ProgramRun run(std::move(options));
        showMain();
        QString offered;
        auto answer = [&](const QString& path) {
            // The save dialog runs its own event loop inside the click, so the reply is queued
            // first and fires within that loop. The path is captured by value because the
            // parameter is gone by then, while offered outlives the call.
            QTimer::singleShot(0, [&offered, path] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                // This is the object name of the line edit in Qt's own file dialog; a native
                // dialog would have no such child. An empty path stands for cancelling.
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                offered = name->text();
                if (path.isEmpty()) {
                    QTest::keyClick(name, Qt::Key_Escape);
                } else {
                    name->setText(path);
                    QTest::keyClick(name, Qt::Key_Return);
                }
            });
        };

        OpenFromMenu();
        Box("CaptionTxt")->setText("Night Drive");
        answer({});
        Print();
        QCOMPARE(offered, QString("Night Drive.pdf"));
        QVERIFY(!Window("CMBox"));
        // Cancelling keeps the setup window and its caption, so the second Print() below works on
        // the same window.
        QVERIFY(Dialog() && Dialog()->isVisible());
        QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);

        const QString pdf = home.filePath("Night Drive.pdf");
        answer(pdf);
        Print();
        QVERIFY(!Window("CMBox"));
        QVERIFY(DialogGone());
        const QStringList lines = PdfLines(pdf);
        QVERIFY2(lines.contains("  Tempo:  120 bpm"), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains(" Night Drive"));

        QDir shots(QCoreApplication::applicationDirPath() + "/../screenshots");
        shots.mkpath(".");
        // The target is given without an extension, and the picture is then read from chart.png.
        QVERIFY(RenderPdfPage(pdf, shots.filePath("chart")));
        QImage page(shots.filePath("chart.png"));
        QVERIFY(!page.isNull());
        // Something is drawn in the banner's place and in the icon's place (centred, low on
        // the page), and the page is white elsewhere.
        auto inked = [&page](QRect r) {
            // value() is the brightest of the three channels, so a pixel counts as ink only when
            // red, green and blue are all below 200. Pale shades and bright pure colours do not
            // count.
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (page.pixelColor(x, y).value() < 200) return true;
            return false;
        };
        const int w = page.width(), h = page.height();
        // The areas are fractions of the page, so they hold at any resolution. On a page of 1000
        // by 1400 pixels this one covers x 50 to 382 and y 35 to 80, and the blank one x 666 to
        // 915 and y 1050 to 1329.
        QVERIFY(inked(QRect(w / 20, h / 40, w / 3, h / 30)));
        QVERIFY(!inked(QRect(w * 2 / 3, h * 3 / 4, w / 4, h / 5)));
        // The program's icon is the last thing on the page, centred across it, a third of an
        // inch wide (a twentieth of the page's width, give or take).
        auto painted = [&page](int x, int y) {
            // One channel below 245 is enough here, so light and coloured pixels count too, unlike
            // in inked().
            const QColor c = page.pixelColor(x, y);
            return c.red() < 245 || c.green() < 245 || c.blue() < 245;
        };
        int bottom = h - 1;
        // Climbs from the bottom edge while the row is blank. The inner lambda returns false at
        // the first painted pixel, which leaves bottom on the lowest painted row.
        while (bottom > 0 && [&] {
            for (int x = 0; x < w; ++x)
                if (painted(x, bottom)) return false;
            return true;
        }())
            --bottom;
        // The limits start crossed over, so the first painted pixel sets both of them. Only a band
        // of h / 40 rows is scanned, 35 rows on a page 1400 high, to keep the text above the icon
        // out of the measure.
        int left = w, right = 0;
        for (int y = bottom; y > bottom - h / 40; --y)
            for (int x = 0; x < w; ++x)
                if (painted(x, y)) left = std::min(left, x), right = std::max(right, x);
        // On a page 1000 pixels wide the middle must lie less than 20 pixels from 500 and the
        // width between 25 and 83. A third of an inch on A4 comes to about 40.
        QVERIFY2(
            std::abs((left + right) / 2 - w / 2) < w / 50 && right - left > w / 40 &&
                right - left < w / 12,
            qPrintable(QString("lowest ink from x %1 to %2 of %3").arg(left).arg(right).arg(w)));
        qputenv("HOME", oldHome);
    }
};

int main(int argc, char** argv) {
    // One application object serves both test classes, and must exist before any window is made.
    QApplication app(argc, argv);
    int status = 0;
    {
        PrintTest t;
        // qExec() returns 0 only when all went well. Joining the results with |= keeps an earlier
        // failure in the exit status, and the second class runs in any case.
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        PrintFailureTest t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
#include "print_test.moc"
