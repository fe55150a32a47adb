// Start-up, the message box and the end of the program, driven as a user would.
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QScrollBar>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "model/memory_settings_store.h"
#include "ui/main/main_frm.h"
#include "ui/message_box/cmbox.h"
#include "ui/splash/splash_frm.h"
#include "ui/widgets/ui_units.h"
#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

// An empty result can mean that no box or label was found or that the label has no text, so a
// caller can use this even when no message box has been shown.
QString BoxText() {
    auto* label = Control<QLabel>("CMBox", "Message");
    return label ? label->text() : QString();
}

// The pointer is passed on unchecked and the callers dereference it at once, so use this only
// after something has put up the message box.
QPushButton* BoxButton(const char* name) {
    return Control<QPushButton>("CMBox", name);
}

// Captions and the status line draw with the WindowText role. The displays are checked through
// Base and Text instead, so this helper does not suit them.
QColor TextColourOf(QWidget* w) {
    return w->palette().color(QPalette::WindowText);
}

}  // namespace

// Qt Test runs the private slots in order of declaration, and a slot ending in _data supplies the
// rows for the slot of the same name. Each test builds its own ProgramRun, and App(), Window(),
// Control() and Timer() are used only while one is alive. XDG_CONFIG_HOME belongs to the whole
// process, so the tests that set it unset it at their end.
class StartupTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before the other slots. In manual mode the tests move the timers on by calling
    // tick(), so a count such as ten ticks does not depend on real time.
    void initTestCase() { HiTime::setManualMode(true); }

    void firstRun_createsSettingsAndUsesFallbacks() {
        ProgramRun run;
        QVERIFY(Window("SplashFrm")->isVisible());
        QVERIFY(!Window("MainFrm")->isVisible());
        QByteArray file = run.settings();
        QCOMPARE(file.size(), kRecordSize);
        // The record starts with a little-endian 16-bit tag, 2, followed by a 16-bit value, 0x3C,
        // which is the 60 checked on the next line. The length 4 has to be given, because without
        // it the literal would end at its first zero byte.
        QCOMPARE(file.left(4), QByteArray("\x02\x00\x3C\x00", 4));
        QCOMPARE(App().state.Tools.TapTrim, 60);
        QCOMPARE(App().state.Prefs.DisplayBackColour, kWhite);
        QCOMPARE(App().state.Prefs.LabelColour, kBlack);
        QCOMPARE(App().state.Prefs.DisplayTextColour, kBlack);
        QCOMPARE(App().state.Prefs.GridLineScheme, 0);
        auto* status = Control<QLabel>("MainFrm", "StatusMsgPanel");
        // isHidden() is asked instead of isVisible() because the main window itself is not shown
        // yet, which would make isVisible() false whatever the tips setting is.
        QVERIFY(status->isHidden());
        QCOMPARE(TextColourOf(status), QColor(Qt::black));
        // The settings are open only while they are being read or written, not for the whole run.
        QVERIFY(!App().settings().isOpen());
    }

    // Each row puts one value into one record and names the value the program should then use.
    // Record 1 carries tag 2 and the colour records carry tag 3. Colours hold red in the low byte
    // and blue in the high one: 128 is dark red, 65280 is pure green and 8388608 (0x800000) is
    // navy.
    void savedValues_areCheckedButNotRewritten_data() {
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("used");
        QTest::newRow("TapTrim 54 becomes 60") << 1 << 2 << 54 << 60;
        QTest::newRow("TapTrim 65 stays") << 1 << 2 << 65 << 65;
        QTest::newRow("unknown background is white") << 3 << 3 << 1193046 << kWhite;
        QTest::newRow("scheme background kept") << 3 << 3 << 16761087 << 16761087;
        QTest::newRow("text colour 64 kept") << 5 << 3 << 64 << 64;
        QTest::newRow("text colour 65280 is black") << 5 << 3 << 65280 << kBlack;
        QTest::newRow("label colour navy kept") << 4 << 3 << 8388608 << 8388608;
        // An unknown label colour falls back to dark red, while a file with no label record gives
        // black, as the first-run test shows. The two cases must stay apart.
        QTest::newRow("unknown label colour is dark red") << 4 << 3 << 77 << 128;
    }
    void savedValues_areCheckedButNotRewritten() {
        QFETCH(int, record);
        QFETCH(int, tag);
        QFETCH(int, stored);
        QFETCH(int, used);
        QByteArray file;
        // Only the record under test is filled in; records are numbered from 1, so record 3 starts
        // at 2 * kRecordSize.
        PutRecord(file, record, static_cast<std::uint16_t>(tag), stored);
        ProgramRun run(&file);
        const ProgramState& app = App().state;
        // The last branch stands for record 5, the only other number in the rows. A row for a
        // further record needs a branch of its own here.
        int actual = record == 1   ? app.Tools.TapTrim
                     : record == 3 ? app.Prefs.DisplayBackColour
                     : record == 4 ? app.Prefs.LabelColour
                                   : app.Prefs.DisplayTextColour;
        QCOMPARE(actual, used);
        QByteArray after = run.settings();
        int at = (record - 1) * kRecordSize;
        // The six bytes are the 16-bit tag and the 32-bit value. A colour that was replaced in
        // memory must still be in the file as it was stored. Record 1 is left out because start-up
        // writes the corrected trim back, for example 60 in place of 54.
        if (record != 1) QCOMPARE(after.mid(at, 6), file.mid(at, 6));
        if (record == 4) {
            auto* status = Control<QLabel>("MainFrm", "StatusMsgPanel");
            // The label is compared with the checked colour, not the stored one: for the stored 77
            // it must be painted in 128, dark red.
            QCOMPARE(TextColourOf(status), FromColourValue(used));
        }
    }

    void savedColours_arePaintedOnTheMainWindow() {
        QByteArray file;
        PutRecord(file, 3, 3, 64);        // dark red displays
        // 14737632 is 0xE0E0E0, so all three channels are 224 and the byte order does not matter
        // for this one.
        PutRecord(file, 4, 3, 14737632);  // light grey captions
        PutRecord(file, 5, 3, 255);       // red digits
        ProgramRun run(&file);
        // In these controls the background record shows up as the Base role and the digit colour
        // as Text: 64 becomes QColor(64, 0, 0) and 255 becomes QColor(255, 0, 0).
        for (const char* name : {"TempoTxt", "DelTimeTxt", "TSTtxt", "TSBtxt", "QuantFracCombo"}) {
            QWidget* w = Control<QWidget>("MainFrm", name);
            QCOMPARE(w->palette().color(QPalette::Base), QColor(64, 0, 0));
            QCOMPARE(w->palette().color(QPalette::Text), QColor(255, 0, 0));
        }
        for (const char* name : {"Label2(0)", "Label4", "Label5(2)", "Label1(3)", "MetCheck"})
            QCOMPARE(TextColourOf(Control<QWidget>("MainFrm", name)), QColor(224, 224, 224));
        // Caption colour leaves the displays alone, and the displays leave captions alone.
        QCOMPARE(TextColourOf(Control<QWidget>("MainFrm", "Label6")), QColor(255, 0, 0));
        QVERIFY(TextColourOf(Control<QWidget>("MainFrm", "TSSlash")) != QColor(224, 224, 224));
    }

    // Record 6 switches the tips on, which brings the status line out, and record 7 holds the grid
    // line scheme.
    void tipsAndGridLines_followTheirRecords() {
        QByteArray file;
        PutRecord(file, 6, 2, 1);
        PutRecord(file, 7, 3, 12345);
        ProgramRun run(&file);
        QVERIFY(!Control<QLabel>("MainFrm", "StatusMsgPanel")->isHidden());
        QCOMPARE(App().state.Prefs.GridLineScheme, kDarkRedLines);
        // Record 7 starts at offset 6 * kRecordSize. The program uses kDarkRedLines in place of
        // 12345, yet 12345 must still be in the file.
        QCOMPARE(run.settings().mid(6 * kRecordSize, 6), file.mid(6 * kRecordSize, 6));
    }

    void badSettingsFiles_startWithFallbacksAndOnlyRecord1Written_data() {
        QTest::addColumn<QByteArray>("file");
        // The fixed seed gives the same bytes on every run, so a failure in this row can be
        // repeated.
        std::mt19937 rng(20261215);
        // Seven whole records and 37 bytes more, so the file ends in the middle of a record.
        QByteArray random(7 * kRecordSize + 37, '\0');
        for (char& c : random) c = static_cast<char>(rng());
        QTest::newRow("random bytes") << random;
        QTest::newRow("0 bytes") << QByteArray();
        QTest::newRow("113 bytes") << QByteArray(113, '\x07');
        // None of these tags is the 2 or 3 that the other tests store, so all seven records carry
        // a type the program does not expect, with a value that is easy to spot if it leaks
        // through.
        for (int tag : {1, 4, 65535}) {
            QByteArray tagged;
            for (int n = 1; n <= 7; ++n)
                PutRecord(tagged, n, static_cast<std::uint16_t>(tag), 0x55667788);
            QTest::newRow(qPrintable(QString("tag %1").arg(tag))) << tagged;
        }
    }
    void badSettingsFiles_startWithFallbacksAndOnlyRecord1Written() {
        QFETCH(QByteArray, file);
        ProgramRun run(&file);
        QVERIFY(Window("SplashFrm")->isVisible());
        const DisplayPrefs& p = App().state.Prefs;
        // With random input there is no fixed value to expect. Instead the check is applied a
        // second time: if it changes nothing, the colour in use is one that the check accepts.
        QCOMPARE(p.DisplayBackColour, CheckedBackColour(p.DisplayBackColour));
        QCOMPARE(p.DisplayTextColour, CheckedTextColour(p.DisplayTextColour));
        QCOMPARE(p.LabelColour, CheckedLabelColour(p.LabelColour));
        // 55 is the lowest trim let through; the stored 54 in the earlier rows becomes 60.
        QVERIFY(App().state.Tools.TapTrim >= 55);
        QByteArray after = run.settings();
        // The file is never cut short. It grows to one record only if it was smaller, so 0 bytes
        // become kRecordSize while the random file keeps its length.
        QCOMPARE(after.size(), std::max<qsizetype>(file.size(), kRecordSize));
        // Only the first four bytes, the tag and value of record 1, may differ, and what was added
        // must be zeros. For the empty file, file.mid(4) is empty and the padding is kRecordSize -
        // 4. Without the inner max it would come out four bytes too long.
        QCOMPARE(
            after.mid(4),
            file.mid(4) + QByteArray(after.size() - std::max<qsizetype>(file.size(), 4), '\0'));
        QCOMPARE(static_cast<unsigned char>(after[0]), 2);
    }

    // Neither the program's folder nor the configuration folder can be written.
    void unwritableFolders_startWithEmptyFileValues() {
        // Folders cannot be created under /proc, so this fails as a configuration folder whoever
        // runs the test.
        qputenv("XDG_CONFIG_HOME", "/proc/tempolan-config");
        ProgramRun::Options options;
        options.folder = "/nonexistent-tempolan-folder/sub";
        ProgramRun run(std::move(options));
        QVERIFY(Window("SplashFrm")->isVisible());
        QCOMPARE(App().state.Tools.TapTrim, 60);
        QCOMPARE(App().state.Prefs.DisplayBackColour, kWhite);
        // The program must not create the missing folder in order to have somewhere to write.
        QVERIFY(!QFile::exists("/nonexistent-tempolan-folder"));
        qunsetenv("XDG_CONFIG_HOME");
    }

    // An installed program's folder cannot be written: the settings file lives in the user's
    // configuration folder and is read back at the next start. A portable copy in a writable
    // folder keeps its file beside itself.
    void settingsFile_livesBesideAWritableProgramOrInTheConfigFolder() {
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        const QString configFile = home.filePath("config/tempolan/tempolan.ini");
        QTemporaryDir installed;
        // Read and execute without write: files in the folder can be looked up, but none can be
        // created there.
        QVERIFY(QFile::setPermissions(installed.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                            QFile::ReadGroup | QFile::ExeGroup));
        {
            // The block ends the run before the files are examined, and lets the next start begin
            // from what is on disk.
            ProgramRun::Options options;
            options.folder = installed.path();
            ProgramRun run(std::move(options));
            QCOMPARE(App().state.Tools.TapTrim, 60);
            // The calibration is saved, into the configuration folder.
            App().forms.get("TapTrimFrm");
            Control<QScrollBar>("TapTrimFrm", "HScroll1")->setValue(55);
        }
        QVERIFY(!QFile::exists(installed.filePath("tempolan.ini")));
        QVERIFY(QFile::exists(configFile));
        {
            ProgramRun::Options options;
            options.folder = installed.path();
            ProgramRun run(std::move(options));
            // 55 differs from the default 60, so it can only have come from the file written by
            // the run before.
            QCOMPARE(App().state.Tools.TapTrim, 55);
        }
        QFile::setPermissions(installed.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // The file has to go first, or its absence after the portable run would prove nothing.
        QFile::remove(configFile);
        {
            ProgramRun run;  // a writable scratch folder: the portable copy
            QVERIFY(QFile::exists(run.settingsPath()));
        }
        QVERIFY(!QFile::exists(configFile));

        // An installed program, its click sounds under ../share/tempolan, keeps its settings in
        // the configuration folder even where it could write beside itself (run as root).
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath("bin") && QDir(prefix.path()).mkpath("share/tempolan"));
        // An empty file will do, since the layout of the folders is what marks the program as
        // installed. The temporary QFile closes it at the end of the statement.
        QFile(prefix.filePath("share/tempolan/a.wav")).open(QIODevice::WriteOnly);
        {
            ProgramRun::Options options;
            options.folder = prefix.filePath("bin");
            ProgramRun run(std::move(options));
        }
        QVERIFY(!QFile::exists(prefix.filePath("bin/tempolan.ini")));
        // The file was removed above and was still absent after the portable run, so this run must
        // have created it.
        QVERIFY(QFile::exists(configFile));
        qunsetenv("XDG_CONFIG_HOME");
    }

    // A settings file beside a program whose folder cannot be written is read, and seeds the
    // user's file, where the saves go from then on; the file beside the program stays as it was.
    void fileBesideAReadOnlyProgram_seedsTheUsersFile() {
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        const QString configFile = home.filePath("config/tempolan/tempolan.ini");
        QTemporaryDir program;
        QByteArray beside;
        // The trim 57 is neither the default 60 nor the 55 saved later, so each check below shows
        // which source was read.
        PutRecord(beside, 1, 2, 57);
        PutRecord(beside, 3, 3, 65280);
        {
            // The block closes the file, so its bytes are on disk before the program starts, and
            // it is written before the folder loses its write permission.
            QFile f(program.filePath("tempolan.ini"));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(beside) == beside.size());
        }
        QVERIFY(QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner));
        {
            ProgramRun::Options options;
            options.folder = program.path();
            ProgramRun run(std::move(options));
            QCOMPARE(App().state.Tools.TapTrim, 57);
            QCOMPARE(App().state.Prefs.DisplayBackColour, 65280);
            // The window has to be created first, so that its scroll bar exists for the next line
            // to move.
            App().forms.get("TapTrimFrm");
            Control<QScrollBar>("TapTrimFrm", "HScroll1")->setValue(55);
        }
        QFile users(configFile);
        QVERIFY(users.open(QIODevice::ReadOnly));
        const QByteArray saved = users.readAll();
        QCOMPARE(saved.mid(0, 4), QByteArray("\x02\x00\x37\x00", 4));  // the new trim, 55
        // The run saved only the trim. Finding the colour record here too shows that the whole
        // file was copied over, not just the record that changed.
        QCOMPARE(saved.mid(2 * kRecordSize, 6), beside.mid(2 * kRecordSize, 6));
        QFile::setPermissions(program.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile kept(program.filePath("tempolan.ini"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), beside);
        // The next start reads the user's file.
        QVERIFY(QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner));
        {
            ProgramRun::Options options;
            options.folder = program.path();
            ProgramRun run(std::move(options));
            // Both files exist now, with 57 beside the program and 55 in the user's folder, and
            // the user's file wins.
            QCOMPARE(App().state.Tools.TapTrim, 55);
        }
        // Write permission is given back because the temporary folder still holds a file, which
        // could not be deleted from a read-only folder.
        QFile::setPermissions(program.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qunsetenv("XDG_CONFIG_HOME");
    }

    // Where the settings cannot be kept, a path leading to a FIFO or no home folder at all,
    // the program starts on the defaults, says why once in the status line, and keeps what is
    // saved for the run: the About window's reading finds it. A FIFO stays a FIFO.
    void settingsThatCannotBeKept_saySoOnceAndLastTheRun() {
        QTemporaryDir fifoFolder;
        const QString fifo = fifoFolder.filePath("tempolan.ini");
        // Opening a FIFO for reading normally blocks until a writer appears, so a program that
        // simply opened this path would hang at start-up.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
        QTemporaryDir readOnly;
        QVERIFY(QFile::setPermissions(readOnly.path(), QFile::ReadOwner | QFile::ExeOwner));
        // The working folder may already hold such a file, so the end of the test compares with
        // this instead of demanding that there is none.
        const bool strayBefore = QFile::exists("tempolan.ini");
        for (const bool noHome : {false, true}) {
            ProgramRun::Options options;
            if (noHome)
                options.store = MakeFileSettingsStore(readOnly.path(), QString());
            else
                options.folder = fifoFolder.path();
            ProgramRun run(std::move(options));
            auto* status = Control<QLabel>("MainFrm", "StatusMsgPanel");
            QCOMPARE(status->text(),
                     noHome ? QString(" No home folder: the settings are the defaults and "
                                      "cannot be kept.")
                            : " The settings cannot be kept in " + fifo +
                                  ", which is not a regular file.");
            QCOMPARE(App().state.Tools.TapTrim, 60);
            // This is a copy, and the test never assigns it to the program's state. The colour can
            // therefore reach the state later only through the store.
            DisplayPrefs prefs = App().state.Prefs;
            prefs.DisplayBackColour = 65280;
            // The save reports failure, yet the store must still hand the value back for the rest
            // of the run.
            QVERIFY(!App().settings().savePrefs(prefs));
            // Replaces the notice, so that a second notice from the About window's reading would
            // show up as a changed text.
            App().showTip(" Something else");
            QTest::keyClick(Window("SplashFrm"), Qt::Key_A);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            App().showAbout();
            QCOMPARE(App().state.Prefs.DisplayBackColour, 65280);
            QCOMPARE(status->text(), QString(" Something else"));  // said once
        }
        QFileInfo node(fifo);
        QVERIFY(!node.isFile() && node.exists());
        // QDir::System is needed for a FIFO to be listed and QDir::Hidden for dot files. With
        // both, the list also proves that no scratch file was left behind.
        QVERIFY(QDir(fifoFolder.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                               QDir::System) == QStringList{"tempolan.ini"});
        QCOMPARE(QFile::exists("tempolan.ini"), strayBefore);  // nothing in the working folder
        QFile::setPermissions(readOnly.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A save killed on its way leaves a scratch file "tempolan.ini.XXXXXX" beside the file: the
    // next start removes those over a minute old that no save holds, and nothing else.
    void scratchFilesOfKilledSaves_goAtTheNextStart() {
        namespace fs = std::filesystem;
        QTemporaryDir folder;
        const fs::path dir = folder.path().toStdString();
        // Two minutes is well past the one-minute limit, so the result does not hang on how fast
        // the test runs.
        const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(2);
        // "old" says whether the file is backdated and "goes" whether the start should remove it.
        // Only the first row meets every condition. The others fail on one each: held by a lock,
        // too new, a suffix of three or seven characters instead of six, or another base name.
        const struct {
            const char* name;
            bool old, goes;
        } cases[] = {{"tempolan.ini.a1B2c3", true, true},   {"tempolan.ini.Zz9Yy8", true, false},
                     {"tempolan.ini.Qq1Ww2", false, false}, {"tempolan.ini.bak", true, false},
                     {"tempolan.ini.abcdefg", true, false}, {"other.ini.abcdef", true, false}};
        for (const auto& c : cases) {
            // The temporary stream is closed at the end of this statement, so no late write can
            // undo the time set on the next line.
            std::ofstream(dir / c.name) << "scratch";
            if (c.old) fs::last_write_time(dir / c.name, old);
        }
        // The link's name fits the pattern and its target is old, but neither may be removed: the
        // link is checked at the end and the target in the loop over the cases.
        fs::create_symlink(dir / "other.ini.abcdef", dir / "tempolan.ini.Lk3Lk3");
        // A save of another running program is writing this one.
        const int held = ::open((dir / "tempolan.ini.Zz9Yy8").c_str(), O_RDONLY | O_CLOEXEC);
        // A flock lock belongs to the open file description, not to the process. The program's own
        // open of the same file therefore meets this lock even though both run in one process.
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
        {
            ProgramRun::Options options;
            options.folder = folder.path();
            ProgramRun run(std::move(options));
        }
        ::close(held);
        // The comparison holds when exactly one side is true: a file that should go is missing, or
        // one that should stay is there. The name is printed to tell which case failed.
        for (const auto& c : cases) QVERIFY2(fs::exists(dir / c.name) != c.goes, c.name);
        QVERIFY(fs::is_symlink(dir / "tempolan.ini.Lk3Lk3"));
        QVERIFY(fs::is_regular_file(dir / "tempolan.ini"));
    }

    // Start-up writes the colours and the tempo into Chord Cue, which comes into being hidden,
    // resets its note memory (a Note Off for every note on channel 1) and starts the MIDI input,
    // whose window comes into being hidden with its ports.
    void startUp_touchesChordCueWhichResetsAndStartsTheInput() {
        ProgramRun run;
        QVERIFY(Window("CQ1Frm") && !Window("CQ1Frm")->isVisible());
        QVERIFY(Window("SetMIDIfrm") && !Window("SetMIDIfrm")->isVisible());
        // One message for each of the 128 notes. The last one is status 128 (0x80, Note Off on
        // channel 1), note 127, velocity 0.
        QCOMPARE(run.midi->sent.size(), std::size_t{128});
        QCOMPARE(run.midi->sent.back(), (MidiBytes{128, 127, 0}));
        QCOMPARE(run.midi->openInputDevice, 0);
    }

    void keyOnSplash_showsMainAtOnce_statusTextStaysTenTicks() {
        ProgramRun run;
        auto* splash = Window("SplashFrm");
        QTest::keyClick(splash, Qt::Key_Space);
        QVERIFY(!splash->isVisible());
        // A closed window is deleted through a posted event. The test does not return to the event
        // loop here, so the event is delivered by hand; until then the form would still count as
        // loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!App().forms.isLoaded("SplashFrm"));
        auto* main = Window("MainFrm");
        QVERIFY(main->isVisible());
        auto* status = Control<QLabel>("MainFrm", "StatusMsgPanel");
        const QString credit = status->text();
        QVERIFY(!credit.isEmpty());
        HiTime* clear = Timer("MainFrm", "HiTime1");
        // Nine ticks leave the text alone, the tenth clears it and the eleventh stops the timer.
        // The splash is already gone, so only this timer adds to StartupTicks.
        for (int i = 0; i < 9; ++i) clear->tick();
        QCOMPARE(status->text(), credit);
        clear->tick();
        QCOMPARE(App().state.Startup.StartupTicks, 10);
        QCOMPARE(status->text(), QString());
        clear->tick();
        QVERIFY(!clear->isEnabled());
    }

    void splashTimers_closeItAfterAboutThreeSecondsAndAnimate() {
        ProgramRun run;
        auto* splash = qobject_cast<SplashFrm*>(Window("SplashFrm"));
        HiTime* autoClose = Timer("SplashFrm", "AutoCloseTimer");
        HiTime* anim = Timer("SplashFrm", "AnimTimer");
        HiTime* clear = Timer("MainFrm", "HiTime1");
        QVERIFY(autoClose->isEnabled() && anim->isEnabled() && clear->isEnabled());
        auto* notes = Control<QLabel>("SplashFrm", "NotesImg");
        anim->tick();
        QCOMPARE(notes->x(), 198);
        anim->tick();
        QCOMPARE(notes->x(), 56);
        // Both one-second timers add to the shared counter: three seconds close the window.
        for (int second = 1; second <= 3; ++second) {
            // Checked at the start of each second, so the window must still exist after two
            // rounds, when the counter has had four additions; the sixth comes in the third round.
            QVERIFY(Window("SplashFrm"));
            clear->tick();
            autoClose->tick();
        }
        // The order matters: splash is only dereferenced when the window is still registered,
        // since it may have been deleted by then.
        QVERIFY(!Window("SplashFrm") || !splash->isVisible());
        QVERIFY(Window("MainFrm")->isVisible());
    }

    void closingMain_isRefusedAndAsks_NoKeepsRunning() {
        ProgramRun run;
        QTest::keyClick(Window("SplashFrm"), Qt::Key_Escape);
        auto* main = Window("MainFrm");
        // close() returns false when the window refuses the close event. The question is already
        // up by then, so closing does not wait for the answer.
        QVERIFY(!main->close());
        QVERIFY(main->isVisible());
        QCOMPARE(BoxText(), QString("Have you finished using Tempolan Pro?"));
        QCOMPARE(Window("CMBox")->windowTitle(), QString("Tempolan Pro"));
        QCOMPARE(BoxButton("OKBtn")->text(), QString("&Yes"));
        QVERIFY(!BoxButton("CanclBtn")->isHidden());
        QCOMPARE(BoxButton("CanclBtn")->text(), QString("&No"));
        QTest::mouseClick(BoxButton("CanclBtn"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!App().forms.isLoaded("CMBox"));
        QVERIFY(main->isVisible());
        QVERIFY(!App().state.Ended);
    }

    void exitButtonYes_endsTheProgramAtOnce() {
        ProgramRun run;
        QTest::mouseClick(Window("SplashFrm"), Qt::LeftButton);
        QTest::mouseClick(Control<QPushButton>("MainFrm", "ExitBtn"), Qt::LeftButton);
        QCOMPARE(BoxText(), QString("Have you finished using Tempolan Pro?"));
        // A QPointer turns null when its widget is deleted, so the last check can ask about the
        // window without touching freed memory.
        QPointer<QWidget> main = Window("MainFrm");
        HiTime* regT = App().metronome.regT();
        // The metronome timer is started by hand so that there is something running for the end of
        // the program to stop.
        regT->setEnabled(true);
        QTest::mouseClick(BoxButton("OKBtn"), Qt::LeftButton);
        QVERIFY(App().state.Ended);
        QVERIFY(!regT->isEnabled());
        QVERIFY(!App().settings().isOpen());
        QVERIFY(!main->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(main.isNull());
    }

    // The windows reach the settings only through the program's store: with one kept in
    // memory, start-up, the tap calibration and Display Preferences read and save through it,
    // and no settings file appears beside the program. A store that cannot save leaves the
    // preferences in use and says so.
    void settings_goThroughTheStoreOnly() {
        auto made = std::make_unique<MemorySettingsStore>();
        // The reference is taken before the pointer is moved into the options. The store then
        // belongs to the run, so the reference is good only as long as run lives.
        MemorySettingsStore& store = *made;
        store.tapTrimRecord = 54;
        store.prefs.DisplayBackColour = 65280;
        store.prefs.TipsOn = 1;
        ProgramRun::Options options;
        options.store = std::move(made);
        ProgramRun run(std::move(options));
        // 54 is below the lowest trim, so start-up corrects it to 60 and saves that through the
        // store.
        QCOMPARE(store.tapTrimRecord, 60);
        QCOMPARE(App().state.Prefs.DisplayBackColour, 65280);
        // The main window is still hidden behind the splash, so the question is whether the label
        // would show once its window does.
        QVERIFY(Control<QLabel>("MainFrm", "StatusMsgPanel")->isVisibleTo(Main()));
        QTest::keyClick(Window("SplashFrm"), Qt::Key_Space);

        Main()->findChild<QAction*>("TapTempoMnu")->trigger();
        // The double-click on this label opens the calibration window whose scroll bar is moved
        // next.
        QTest::mouseDClick(Control<QWidget>("TapTempFrm", "Label2"), Qt::LeftButton);
        Control<QScrollBar>("TapTrimFrm", "HScroll1")->setValue(63);
        QCOMPARE(store.tapTrimRecord, 63);

        Main()->findChild<QAction*>("DisplayPrefsMnu")->trigger();
        QTest::mouseClick(Control<QPushButton>("ColourFrm", "RedBtn"), Qt::LeftButton);
        QTest::mouseClick(Control<QPushButton>("ColourFrm", "OKBtn"), Qt::LeftButton);
        QCOMPARE(store.prefsSaves, 1);
        // 0x000080 has only the low byte set, which is red, so the button gives dark red. The
        // background next to it must come through the save unchanged.
        QCOMPARE(store.prefs.LabelColour, 0x000080);
        QCOMPARE(store.prefs.DisplayBackColour, 65280);
        // The first half covers a box that was never created, in which case Window() must not be
        // dereferenced.
        QVERIFY(BoxText().isEmpty() || !Window("CMBox")->isVisible());

        // From here saves fail: white is in use in the program while the store still holds the
        // dark red of the save before.
        store.available = false;
        Main()->findChild<QAction*>("DisplayPrefsMnu")->trigger();
        QTest::mouseClick(Control<QPushButton>("ColourFrm", "WhtBtn"), Qt::LeftButton);
        QTest::mouseClick(Control<QPushButton>("ColourFrm", "OKBtn"), Qt::LeftButton);
        QCOMPARE(BoxText(), QString("The display preferences could not be saved. They stay in "
                                    "use until Tempolan Pro is closed."));
        QCOMPARE(App().state.Prefs.LabelColour, kWhite);
        QCOMPARE(store.prefs.LabelColour, 0x000080);
        QVERIFY(!QFile::exists(run.settingsPath()));
    }

    void messageBox_isReusedAndShowsOnlyTheLastMessage() {
        ProgramRun run;
        ShowMessage(App().context(), msg::kConfirmExit, Buttons::YesNo);
        // The pointer is kept to show that the later messages reuse this window instead of making
        // a new one.
        QWidget* box = Window("CMBox");
        ShowMessage(App().context(), msg::kTempoLow);
        ShowMessage(App().context(), msg::kTempoHigh);
        QCOMPARE(Window("CMBox"), box);
        QCOMPARE(BoxText(), QString("Tempo out of range, Reset to 600 bpm!"));
        QCOMPARE(box->windowTitle(), QString("Tempo Range - High"));
        // The box began as a yes/no question, so the second button and the captions must be put
        // back for a plain message.
        QVERIFY(BoxButton("CanclBtn")->isHidden());
        QCOMPARE(BoxButton("OKBtn")->text(), QString("&Ok"));
        // QPixmap has no comparison operator, so the pictures are compared as images, pixel by
        // pixel.
        QCOMPARE(Control<QLabel>("CMBox", "MIcon")->pixmap().toImage(),
                 Control<QLabel>("CMBox", "ExclaimIcon")->pixmap().toImage());
        // An icon kind outside the four keeps the previous picture.
        ShowMessage(App().context(), "odd", static_cast<IconKind>(9), "t");
        QCOMPARE(Control<QLabel>("CMBox", "MIcon")->pixmap().toImage(),
                 Control<QLabel>("CMBox", "ExclaimIcon")->pixmap().toImage());
        QTest::mouseClick(BoxButton("OKBtn"), Qt::LeftButton);
        // The first message was the question about leaving. Its Yes action must not survive in the
        // reused box, or this OK would end the program.
        QVERIFY(!App().state.Ended);
        QVERIFY(!Window("CMBox") || !Window("CMBox")->isVisible());
        ShowMessage(App().context(), msg::kBadTimeSignature);
        QCOMPARE(Window("CMBox")->windowTitle(), QString("Tempolan Pro"));
        QCOMPARE(BoxText(), QString("An invalid time signature was entered."));
        QCOMPARE(Window("CMBox")->size(), QSize(Tw(4440), Tw(1515)));
    }

    void about_waitsForAKeyAndRereadsSettings() {
        ProgramRun run;
        QTest::keyClick(Window("SplashFrm"), Qt::Key_A);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QByteArray file;
        PutRecord(file, 1, 2, 60);
        PutRecord(file, 3, 3, 65280);
        // The file is changed while the program runs, so the green background checked below can
        // only come from a fresh reading by showAbout().
        run.writeSettings(file);
        App().showAbout();
        QVERIFY(App().state.Startup.AboutMode);
        QVERIFY(Window("SplashFrm")->isVisible());
        // In About mode the window stays until a key is pressed, so only the animation timer may
        // run.
        QVERIFY(!Timer("SplashFrm", "AutoCloseTimer")->isEnabled());
        QVERIFY(Timer("SplashFrm", "AnimTimer")->isEnabled());
        QCOMPARE(App().state.Prefs.DisplayBackColour, 65280);
        QTest::keyClick(Window("SplashFrm"), Qt::Key_Return);
        QVERIFY(!Window("SplashFrm") || !Window("SplashFrm")->isVisible());
        QVERIFY(Window("MainFrm")->isVisible());
    }
};

// Supplies main() with a QApplication. The moc file is included below because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
