// Display Preferences driven as a user would: the scheme panels and their previews, the
// caption swatches, the tips option, saving into the settings file and starting again from
// it, choices kept for the run only, a settings file that cannot be written, and the colours
// on every control of every window that takes them.
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <optional>

#include "ui/widgets/ui_units.h"
#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

// Works ColourFrm with real key and mouse events, then checks the outcome in up to three places:
// the state held by App(), the palette or pixels of the controls, and the bytes of the settings
// file. The small helpers look a window or control up by name on each call, so nothing here keeps
// a pointer to a window that has since closed. Closing is finished by a deferred delete, so
// Flush() has to follow Save() or close() before a test can expect Prefs() to be null. A test that
// starts the program again ends the current run first, because App() and Control() do not say
// which run they mean.
QWidget* Prefs() {
    return Window("ColourFrm");
}
QLabel* Panel(const char* name) {
    return Control<QLabel>("ColourFrm", name);
}
QRadioButton* Option(const char* name) {
    return Control<QRadioButton>("ColourFrm", name);
}
// One label serves several messages: it opens with the note on colours, takes a line about the
// tips when they are switched on and is emptied when they are switched off.
QString Note() {
    return Control<QLabel>("ColourFrm", "SSPanel7")->text();
}
QLabel* StatusLine() {
    return Control<QLabel>("MainFrm", "StatusMsgPanel");
}

// Uses the main window's Ctrl+D shortcut, so Main() should be the active window when this is
// called. It has to stay a void function, because QVERIFY leaves it with a plain return when the
// check fails.
void OpenPrefs() {
    QTest::keyClick(Main(), Qt::Key_D, Qt::ControlModifier);
    QVERIFY(Prefs() && Prefs()->isVisible());
}

// A click is a press followed by a release inside the panel, so this one helper works both for
// panels that react to the press and for those that wait for the whole click.
void Choose(const char* panel) {
    QTest::mouseClick(Panel(panel), Qt::LeftButton);
}
void Swatch(const char* button) {
    QTest::mouseClick(Control<QPushButton>("ColourFrm", button), Qt::LeftButton);
}
void Save() {
    QTest::mouseClick(Control<QPushButton>("ColourFrm", "OKBtn"), Qt::LeftButton);
}

// Deletes at once every object that deleteLater() was called on; the null receiver means all
// objects. Ordinary event processing inside a test method does not reach these deletions, so
// without this call a closed window would still be found by name.
void Flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Root writes into read-only files all the same. While one of these lives, this thread (the
// interface thread, which saves the settings) has given up that right and gets it back after.
class WithoutPermissionOverride {
  public:
    WithoutPermissionOverride() {
        // Version 3 of this interface splits 64 capability bits over two structures of 32 bits, so
        // the kernel fills both elements of saved_; an array of one would be overrun.
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        // CAP_DAC_OVERRIDE is bit 1, so the mask clears the value 2 in the first structure. Only
        // the effective set is changed: the right stays in the permitted set, and that is what
        // lets the destructor raise it again. For an ordinary user the bit is already clear and
        // nothing changes.
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        syscall(SYS_capset, &header_, reduced);
    }
    ~WithoutPermissionOverride() { syscall(SYS_capset, &header_, saved_); }
    // A copy would restore the saved rights a second time, at whatever moment it happened to be
    // destroyed.
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

  private:
    // Process number 0 stands for the calling thread, so the object must be created and destroyed
    // on the thread whose rights it changes.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

// A small file system of its own (16 kB in memory), mounted in a scratch folder while one of
// these lives. Mounting needs root; where it is refused, mounted() says so and error() why.
class SmallDisk {
  public:
    SmallDisk() {
        // The mount point has to exist before the mount call.
        QDir(dir_.path()).mkdir("disk");
        mounted_ = ::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs",
                           MS_NOSUID | MS_NODEV, "size=16k,mode=0755") == 0;
        // errno is turned into text here, in the constructor, because later system calls may
        // overwrite it before error() is asked for.
        if (!mounted_) error_ = std::strerror(errno);
    }
    ~SmallDisk() {
        // Undone only if the mount succeeded. MNT_DETACH takes the file system out of the folder
        // tree even while a file on it is still open. This body runs before the member dir_ is
        // destroyed, so the temporary folder is removed after the disk has left it.
        if (mounted_) ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString error() const { return error_; }
    QString path() const { return dir_.filePath("disk"); }
    // Fills what room is left with a file of zeros, to the last byte.
    void fill() const {
        // The filler stays on the disk as an ordinary file, so a count of the files there includes
        // it.
        const int fd = ::open(QFile::encodeName(path() + "/filler").constData(),
                              O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const char zeros[4096] = {};
        // Blocks of 4096 bytes go first for speed, and that loop ends at the first write that
        // fails or is cut short. The second round writes single bytes until not even one fits,
        // which uses up any remainder smaller than a block.
        for (std::size_t chunk : {sizeof zeros, std::size_t{1}})
            while (::write(fd, zeros, chunk) == static_cast<ssize_t>(chunk)) {
            }
        ::close(fd);
    }

  private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString error_;
};

// A file that is missing or cannot be opened gives the same empty array as a file of no bytes, so
// tests that care about the difference ask QFile::exists() as well.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The order matters: the values 0, 1 and 2 index the kinds and expected tables of the everyWindow
// tests. Label differs from Text in which choice sets it, a swatch and not a scheme; both are read
// from a control's text role.
enum class Colour { Back, Text, Label };

// The colour a control shows for its background or its text, from the palette role its kind
// paints with.
QColor Shown(QWidget* w, Colour which) {
    auto* list = qobject_cast<QComboBox*>(w);
    // An editable combo box counts as an edit field and a fixed list as a button. The edit test
    // comes first below, so an editable list is read from Base and Text although button is true
    // for it too.
    const bool edit = qobject_cast<QLineEdit*>(w) || (list && list->isEditable());
    const bool button = qobject_cast<QPushButton*>(w) || list;
    QPalette::ColorRole role;
    if (which == Colour::Back)
        role = edit ? QPalette::Base : button ? QPalette::Button : QPalette::Window;
    else
        role = edit ? QPalette::Text : button ? QPalette::ButtonText : QPalette::WindowText;
    return w->palette().color(role);
}

// Reads the stored preference and not a painted control, which shows directly whether a mouse
// event was taken as a choice.
QColor DisplayBack() {
    return FromColourValue(App().state.Prefs.DisplayBackColour);
}

// The colour of the echo grid's bar line in the middle of the grid.
QColor GridLine() {
    QWidget* grid = Control<QWidget>("MainFrm", "Grid1");
    // The line is painted and has no palette role to ask for, so the grid is drawn into an image
    // and one pixel is read.
    const QImage image = grid->grab().toImage();
    // The position is given in twips and divided down to pixels. The image holds device pixels, so
    // the result is scaled again: at a ratio of 2 the pixel lies twice as far from the left and
    // top edges.
    const QPointF at = QPointF(4440, 1000) / kTwipsPerPixel * image.devicePixelRatio();
    return image.pixelColor(at.toPoint());
}

// Record n of a settings file: its tag and value.
std::pair<int, std::int32_t> Record(const QByteArray& file, int n) {
    // Records are counted from 1, so record 3 starts after two whole records. The bytes are read
    // as unsigned because a plain char of 0xFF could become -1 and spoil the bits combined below.
    const auto* p =
        reinterpret_cast<const unsigned char*>(file.constData() + (n - 1) * kRecordSize);
    // A record that is absent or cut short gives the tag -1, which lets a test state that nothing
    // was written there.
    if (file.size() < n * kRecordSize) return {-1, 0};
    const int tag = p[0] | (p[1] << 8);
    // Tag and value are stored low byte first. The bytes 03 00 80 00 00 00 give tag 3 and the
    // value 0x80, which is 128.
    std::uint32_t v = p[2] | (p[3] << 8);
    // Only tag 3 uses four value bytes; the other tags stop at two.
    if (tag == 3) v |= (std::uint32_t{p[4]} << 16) | (std::uint32_t{p[5]} << 24);
    // The cast carries the sign of the 16-bit value over: the bytes FF FF give -1 and not 65535.
    if (tag == 2) return {tag, static_cast<std::int16_t>(v)};
    return {tag, static_cast<std::int32_t>(v)};
}

using Rec = std::pair<int, std::int32_t>;

}  // namespace

// The running program, run_, comes from the base class. Most tests use it as it stands; those that
// need another start or another folder reset it before building the next ProgramRun.
class DisplayPrefsTest : public ShownProgramTest {
    Q_OBJECT

  private slots:
    void window_showsItsPanelsSwatchesAndOptions() {
        OpenPrefs();
        QCOMPARE(Prefs()->windowTitle(), QString("Tempolan Pro Display Preferences"));
        QVERIFY(Prefs()->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(Control<QLabel>("ColourFrm", "Label1")->text(),
                 QString("    Select caption colour ..."));
        QCOMPARE(Control<QLabel>("ColourFrm", "Label2")->text(),
                 QString("    Select display colour scheme ..."));
        QCOMPARE(Note(),
                 QString("Note: Some computers may not display certain colours correctly."));
        QCOMPARE(Option("TipsOptn")->text(), QString("Show help tips"));
        QCOMPARE(Option("NoTipsOptn")->text(), QString("Don't show help tips"));
        QCOMPARE(Control<QPushButton>("ColourFrm", "OKBtn")->text(), QString("&SAVE SETTINGS"));

        // Each panel previews its scheme: its caption in the scheme's text colour on its
        // background.
        struct Preview {
            const char* panel;
            const char* caption;
            QColor back, text;
        };
        const Preview previews[] = {
            {"SSPanel1", "BLUE CRYSTAL", QColor(0, 255, 255), Qt::black},
            {"SSPanel2", "AMBER CRYSTAL", QColor(255, 128, 0), Qt::black},
            {"SSPanel3", "GREEN CRYSTAL", QColor(0, 255, 0), Qt::black},
            {"SSPanel4", "BLACK 'n' WHITE", QColor(255, 255, 255), Qt::black},
            {"SSPanel9", "BLUE LED", QColor(0, 0, 64), QColor(0, 255, 255)},
            {"SSPanel10", "RED LED", QColor(64, 0, 0), QColor(255, 0, 0)},
            {"SSPanel11", "ROLLED GOLD", QColor(192, 192, 0), QColor(64, 0, 0)},
            {"SSPanel12", "IN THE PINK", QColor(255, 192, 255), QColor(128, 0, 128)},
        };
        for (const Preview& p : previews) {
            QCOMPARE(Panel(p.panel)->text(), QString(p.caption));
            QCOMPARE(Shown(Panel(p.panel), Colour::Back), p.back);
            QCOMPARE(Shown(Panel(p.panel), Colour::Text), p.text);
        }
        // Two columns, row by row.
        const char* rows[][2] = {{"SSPanel1", "SSPanel3"},
                                 {"SSPanel2", "SSPanel4"},
                                 {"SSPanel9", "SSPanel10"},
                                 {"SSPanel12", "SSPanel11"}};
        // The layout is checked by order and not by fixed coordinates: both panels of a row share
        // a height, the left one ends before the right one begins, and each row lies below the
        // last. Starting from -1 lets the first row sit at 0.
        int lastY = -1;
        for (auto& row : rows) {
            QCOMPARE(Panel(row[0])->y(), Panel(row[1])->y());
            QVERIFY(Panel(row[0])->x() + Panel(row[0])->width() <= Panel(row[1])->x());
            QVERIFY(Panel(row[0])->y() > lastY);
            lastY = Panel(row[0])->y();
        }
        // The swatches left to right, each showing its colour.
        const std::pair<const char*, QColor> swatches[] = {{"BluBtn", QColor(0, 0, 128)},
                                                           {"WhtBtn", Qt::white},
                                                           {"GryBtn", QColor(224, 224, 224)},
                                                           {"SSRibbon2", Qt::black},
                                                           {"RedBtn", QColor(128, 0, 0)}};
        int lastX = -1;
        for (auto [name, colour] : swatches) {
            auto* b = Control<QPushButton>("ColourFrm", name);
            QCOMPARE(Shown(b, Colour::Back), colour);
            QVERIFY(b->x() > lastX);
            lastX = b->x();
        }
    }

    // The lines column is a separate expectation because the grid line colour does not follow from
    // the other two: AMBER CRYSTAL and BLUE LED use dark red, the rest black.
    void schemes_setDisplaysAndGridLines_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QColor>("back");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("lines");
        const QColor black(Qt::black), darkRed(128, 0, 0);
        QTest::newRow("BLUE CRYSTAL") << "SSPanel1" << QColor(0, 255, 255) << black << black;
        QTest::newRow("AMBER CRYSTAL") << "SSPanel2" << QColor(255, 128, 0) << black << darkRed;
        QTest::newRow("GREEN CRYSTAL") << "SSPanel3" << QColor(0, 255, 0) << black << black;
        QTest::newRow("BLACK 'n' WHITE") << "SSPanel4" << QColor(Qt::white) << black << black;
        QTest::newRow("BLUE LED") << "SSPanel9" << QColor(0, 0, 64) << QColor(0, 255, 255)
                                  << darkRed;
        QTest::newRow("RED LED") << "SSPanel10" << QColor(64, 0, 0) << QColor(255, 0, 0) << black;
        QTest::newRow("ROLLED GOLD")
            << "SSPanel11" << QColor(192, 192, 0) << QColor(64, 0, 0) << black;
        QTest::newRow("IN THE PINK")
            << "SSPanel12" << QColor(255, 192, 255) << QColor(128, 0, 128) << black;
    }
    void schemes_setDisplaysAndGridLines() {
        QFETCH(QString, panel);
        QFETCH(QColor, back);
        QFETCH(QColor, text);
        QFETCH(QColor, lines);
        OpenPrefs();
        // From lines of the other colour, so that every scheme shows its change.
        if (lines == QColor(Qt::black))
            Main()->useRedGridLines();
        else
            Main()->useBlackGridLines();
        Choose(qPrintable(panel));
        QWidget* tempo = Control<QWidget>("MainFrm", "TempoTxt");
        QCOMPARE(Shown(tempo, Colour::Back), back);
        QCOMPARE(Shown(tempo, Colour::Text), text);
        QCOMPARE(GridLine(), lines);
        // The stored value is a colour with red in its low byte, so black is 0 and dark red,
        // QColor(128, 0, 0), is 0x80.
        QCOMPARE(App().state.Prefs.GridLineScheme, lines == QColor(Qt::black) ? 0 : 0x80);
    }

    void redLed_fillsTheBackdropUntilAnotherSchemeIsChosen() {
        OpenPrefs();
        Choose("SSPanel10");
        QWidget* shape = Control<QWidget>("MainFrm", "Shape1");
        // In this scheme Shape1 has a red of its own, 192, while the displays, checked through
        // Picture1, take the scheme's darker 64.
        QCOMPARE(Shown(shape, Colour::Back), QColor(192, 0, 0));
        QCOMPARE(Shown(Control<QWidget>("MainFrm", "Picture1"), Colour::Back), QColor(64, 0, 0));
        // The next scheme must put its own background into Shape1, which shows that the special
        // red does not stay behind.
        Choose("SSPanel11");
        QCOMPARE(Shown(shape, Colour::Back), QColor(192, 192, 0));
    }

    // The first three panels react to any button going down, the others to a left click.
    void panels_reactToMouseDownOrToAClick() {
        OpenPrefs();
        // The check comes before the release, so it proves that the press alone makes the choice,
        // and with the right button.
        QTest::mousePress(Panel("SSPanel2"), Qt::RightButton);
        QCOMPARE(DisplayBack(), QColor(255, 128, 0));
        QTest::mouseRelease(Panel("SSPanel2"), Qt::RightButton);

        // The amber set above is what an ignored event leaves in place, so it is the expected
        // colour until the last click of this test.
        QTest::mousePress(Panel("SSPanel9"), Qt::LeftButton);
        QCOMPARE(DisplayBack(), QColor(255, 128, 0));  // not yet
        QTest::mouseRelease(Panel("SSPanel9"), Qt::LeftButton, {}, QPoint(-5, -5));
        QCOMPARE(DisplayBack(), QColor(255, 128, 0));  // let go outside: no click
        QTest::mouseClick(Panel("SSPanel9"), Qt::RightButton);
        QCOMPARE(DisplayBack(), QColor(255, 128, 0));
        QTest::mouseClick(Panel("SSPanel9"), Qt::LeftButton);
        QCOMPARE(DisplayBack(), QColor(0, 0, 64));
    }

    // Each swatch shows its colour flat, as the captions will take it.
    void swatches_showTheirFlatColour() {
        OpenPrefs();
        for (const CaptionSwatch& swatch : kCaptionSwatches) {
            const QColor colour = FromColourValue(swatch.colour);
            auto* b = Control<QPushButton>("ColourFrm", swatch.button);
            const QImage seen = b->grab().toImage();
            // Three heights are sampled, 4 pixels in from the top, the centre and 4 pixels in from
            // the bottom row, because a shaded button could match its colour at one height and
            // miss it at another.
            for (QPoint at : {QPoint(seen.width() / 2, 4), seen.rect().center(),
                              QPoint(seen.width() / 2, seen.height() - 5)})
                QVERIFY2(seen.pixelColor(at) == colour, swatch.button);
        }
    }

    void swatch_colorsOnlyTheCaptions() {
        OpenPrefs();
        // A scheme with its own background and text colours comes first, so that white spilling
        // from the swatch into a display would be seen.
        Choose("SSPanel9");
        Swatch("WhtBtn");
        QCOMPARE(App().state.Prefs.LabelColour, kWhite);
        QCOMPARE(Shown(Control<QWidget>("MainFrm", "Label4"), Colour::Text), QColor(Qt::white));
        QCOMPARE(Shown(Control<QWidget>("MainFrm", "TempoTxt"), Colour::Back), QColor(0, 0, 64));
        QCOMPARE(Shown(Control<QWidget>("MainFrm", "TempoTxt"), Colour::Text), QColor(0, 255, 255));
        // Despite its name, Label6 belongs to the displays: it keeps the scheme's cyan while the
        // caption Label4 turns white.
        QCOMPARE(Shown(Control<QWidget>("MainFrm", "Label6"), Colour::Text), QColor(0, 255, 255));
    }

    void tipsOptions_showAndHideTheStatusLineAtOnce() {
        // A fresh settings file has tips off: the option says so from the start.
        OpenPrefs();
        QVERIFY(Option("NoTipsOptn")->isChecked());
        // isHidden() looks at the label's own flag, so the result does not depend on whether the
        // windows around it are visible.
        QVERIFY(StatusLine()->isHidden());
        // The click lands near the left end, on the round mark. A radio button answers only over
        // its mark and text, and the middle of a wide one may lie beyond both.
        QTest::mouseClick(Option("TipsOptn"), Qt::LeftButton, {},
                          QPoint(6, Option("TipsOptn")->height() / 2));
        QCOMPARE(App().state.Prefs.TipsOn, 1);
        QVERIFY(!StatusLine()->isHidden());
        QCOMPARE(Note(), QString("Help tips are shown in the lower left of the main window."));
        QTest::mouseClick(Option("NoTipsOptn"), Qt::LeftButton, {},
                          QPoint(6, Option("NoTipsOptn")->height() / 2));
        QCOMPARE(App().state.Prefs.TipsOn, 0);
        QVERIFY(StatusLine()->isHidden());
        QCOMPARE(Note(), QString());
    }

    void save_writesRecords3To7AndTheNextStartShowsThem() {
        // The changed record goes into the file while the program is running, so a save that wrote
        // back an older copy of the whole file would lose it.
        QByteArray before = run_->settings();
        PutRecord(before, 2, 3, 0x12345678);  // reserved: never touched
        run_->writeSettings(before);
        // This window and the About window are opened so that saving has something to close.
        App().forms.get("TapTrimFrm")->show();
        Main()->findChild<QAction*>("AboutMnu")->trigger();
        QVERIFY(Window("SplashFrm") && Window("SplashFrm")->isVisible());
        // The menu action is triggered directly because it works whichever window is active, while
        // the shortcut in OpenPrefs() needs the main window in front.
        Main()->findChild<QAction*>("DisplayPrefsMnu")->trigger();
        QVERIFY(Prefs() && Prefs()->isVisible());
        Choose("SSPanel12");
        Swatch("RedBtn");
        QTest::mouseClick(Option("TipsOptn"), Qt::LeftButton, {},
                          QPoint(6, Option("TipsOptn")->height() / 2));
        Save();
        Flush();
        QVERIFY(!Prefs());
        QVERIFY(!Window("TapTrimFrm"));  // both closed before the file is written
        QVERIFY(!Window("SplashFrm") || !Window("SplashFrm")->isVisible());
        QVERIFY(!Window("CMBox"));
        const QByteArray file = run_->settings();
        // Records 3 to 7 hold the display background, the caption colour, the display text, the
        // tips option and the grid lines, in that order. Colours keep red in the low byte, so dark
        // red (128, 0, 0) is stored as 0x000080. The tips option is the one stored as a 16-bit
        // value, tag 2.
        QCOMPARE(Record(file, 3), Rec(3, 0xFFC0FF));
        QCOMPARE(Record(file, 4), Rec(3, 0x000080));
        QCOMPARE(Record(file, 5), Rec(3, 0x800080));
        QCOMPARE(Record(file, 6), Rec(2, 1));
        QCOMPARE(Record(file, 7), Rec(3, 0));
        // The first two records must come through byte for byte, including the value placed in
        // record 2 above.
        QCOMPARE(file.left(2 * kRecordSize), before.left(2 * kRecordSize));

        // A fresh start of the program on the same file.
        run_.reset();
        // Started from the bytes just saved, so the checks below can pass only if the colours and
        // the tips option were read back from them.
        ProgramRun again(&file);
        QCOMPARE(Shown(Control<QWidget>("MainFrm", "TempoTxt"), Colour::Back),
                 QColor(255, 192, 255));
        QCOMPARE(Shown(Control<QWidget>("MainFrm", "DelTimeTxt"), Colour::Text),
                 QColor(128, 0, 128));
        QCOMPARE(Shown(Control<QWidget>("MainFrm", "Label4"), Colour::Text), QColor(128, 0, 0));
        QVERIFY(!StatusLine()->isHidden());
        QVERIFY(Control<QRadioButton>("ColourFrm", "TipsOptn")->isChecked());
    }

    // Closing without saving keeps the choices for the run; the About window reads the file
    // again and brings back what was saved.
    void unsaved_lastUntilTheAboutWindowRereadsTheFile() {
        OpenPrefs();
        Choose("SSPanel9");
        Swatch("GryBtn");
        QTest::mouseClick(Option("TipsOptn"), Qt::LeftButton, {},
                          QPoint(6, Option("TipsOptn")->height() / 2));
        Prefs()->close();
        Flush();
        QVERIFY(!Prefs());
        QCOMPARE(DisplayBack(), QColor(0, 0, 64));
        // The file ends before record 3, so Record() answers with the tag -1.
        QCOMPARE(Record(run_->settings(), 3).first, -1);  // nothing written
        OpenPrefs();
        QVERIFY(Option("TipsOptn")->isChecked());  // the option follows the choice made
        Prefs()->close();
        Flush();

        Main()->findChild<QAction*>("AboutMnu")->trigger();
        // With no display records in the file, the reread falls back to a white background, black
        // captions, black grid lines and no tips. Each differs from the choices made above, BLUE
        // LED having dark red lines, so every check sees a change.
        QCOMPARE(Shown(Control<QWidget>("MainFrm", "TempoTxt"), Colour::Back), QColor(Qt::white));
        QCOMPARE(Shown(Control<QWidget>("MainFrm", "Label4"), Colour::Text), QColor(Qt::black));
        QCOMPARE(GridLine(), QColor(Qt::black));
        QVERIFY(StatusLine()->isHidden());
        QCOMPARE(App().state.Prefs.TipsOn, 0);
    }

    // Saving into a file that was made read-only, deleted, replaced by a folder, or whose
    // folder went away while the program ran: the choices stay in use, the user is told when
    // nothing could be saved, and nothing breaks.
    void save_withoutAWritableFile_keepsTheChoices_data() {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<bool>("saved");
        QTest::newRow("read-only file") << "read-only" << false;
        // The one case expected to save: the folder is still there, so the file can be created
        // anew.
        QTest::newRow("file deleted") << "missing" << true;
        QTest::newRow("file replaced by a folder") << "replaced" << false;
        QTest::newRow("folder gone") << "folder" << false;
    }
    void save_withoutAWritableFile_keepsTheChoices() {
        QFETCH(QString, trouble);
        QFETCH(bool, saved);
        const QString path = run_->settingsPath();
        const QByteArray before = run_->settings();
        // Filled only for the read-only case. An optional lets the right be given up after the
        // permissions are set and returned before the test ends.
        std::optional<WithoutPermissionOverride> asAUser;
        if (trouble == "read-only") {
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
            asAUser.emplace();
        }
        if (trouble == "missing") QFile::remove(path);
        // A folder now bears the file's name, so opening that path for writing fails even for
        // root.
        if (trouble == "replaced") QVERIFY(QFile::remove(path) && QDir().mkdir(path));
        if (trouble == "folder") QDir(QFileInfo(path).path()).removeRecursively();
        OpenPrefs();
        Choose("SSPanel12");
        Save();
        Flush();
        // The right comes back once the save is over; for the other cases the optional is empty
        // and this does nothing.
        asAUser.reset();
        QVERIFY(!Prefs());
        QCOMPARE(App().state.Prefs.DisplayBackColour, 0xFFC0FF);
        QCOMPARE(Shown(Control<QWidget>("MainFrm", "TempoTxt"), Colour::Back),
                 QColor(255, 192, 255));
        // Holds in all four cases: a failed save must not leave the settings file open either.
        QVERIFY(!App().settings().isOpen());
        if (saved) {
            QVERIFY(!Window("CMBox"));
            QCOMPARE(Record(run_->settings(), 3), Rec(3, 0xFFC0FF));
        } else {
            QCOMPARE(Control<QLabel>("CMBox", "Message")->text(),
                     QString("The display preferences could not be saved. They stay in use until "
                             "Tempolan Pro is closed."));
            QCOMPARE(Window("CMBox")->windowTitle(), QString("Tempolan Pro"));
        }
        if (trouble == "read-only") QCOMPARE(run_->settings(), before);
        // The window opens again and the next choice still works.
        OpenPrefs();
        Choose("SSPanel3");
        QCOMPARE(DisplayBack(), QColor(0, 255, 0));
    }

    // The program's folder on a full disk: start-up, the calibration and the save leave the
    // settings file exactly as it was (or leave none where there was none); only the save, which
    // the user asked for, says that nothing was saved, and the choices stay in use.
    void save_onAFullDisk_saysSoAndLeavesTheFileAsItWas_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("a settings file") << true;
        QTest::newRow("no settings file") << false;
    }
    void save_onAFullDisk_saysSoAndLeavesTheFileAsItWas() {
        QFETCH(bool, existing);
        // Declared locally while run_ is a member, so the program would outlive the disk if the
        // test did not reset run_ at its end.
        SmallDisk disk;
        if (!disk.mounted())
            QSKIP(
                qPrintable("the full disk is a small file system the test mounts, which needs "
                           "root; mounting was refused: " +
                           disk.error()));
        const QString path = disk.path() + "/" + kSettingsFileName;
        QByteArray before;
        // The file has to be written before the disk is filled, since its bytes would find no room
        // afterwards. It is closed at the end of this block, so its contents are on the disk by
        // then.
        if (existing) {
            PutRecord(before, 1, 2, 62);
            PutRecord(before, 2, 3, 0x12345678);
            PutRecord(before, 3, 3, 65280);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(before) == before.size());
        }
        disk.fill();
        // The run that began in the ordinary folder ends before another starts in the full one.
        run_.reset();
        ProgramRun::Options options;
        options.folder = disk.path();
        run_ = std::make_unique<ProgramRun>(std::move(options));
        QTest::keyClick(Window("SplashFrm"), Qt::Key_Space);
        // The splash window had the keyboard, and the shortcut used by OpenPrefs() later on needs
        // the main window to be active.
        Main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Main()));
        // Start-up is checked first, by itself. Existence and contents are compared separately
        // because a missing file and an empty one both read as no bytes.
        QCOMPARE(QFile::exists(path), existing);
        QCOMPARE(FileBytes(path), before);

        App().forms.get("TapTrimFrm");
        // Moving the bar changes the calibration, which has to reach the state while the file
        // stays as it was and no message appears.
        Control<QScrollBar>("TapTrimFrm", "HScroll1")->setValue(57);
        QCOMPARE(App().state.Tools.TapTrim, 57);
        QVERIFY(!Window("CMBox"));
        QCOMPARE(QFile::exists(path), existing);
        QCOMPARE(FileBytes(path), before);

        OpenPrefs();
        Choose("SSPanel12");
        Save();
        Flush();
        QVERIFY(!Prefs());
        QVERIFY(Window("CMBox") && Window("CMBox")->isVisible());
        QCOMPARE(Control<QLabel>("CMBox", "Message")->text(),
                 QString("The display preferences could not be saved. They stay in use until "
                         "Tempolan Pro is closed."));
        QCOMPARE(Window("CMBox")->windowTitle(), QString("Tempolan Pro"));
        QCOMPARE(Shown(Control<QWidget>("MainFrm", "TempoTxt"), Colour::Back),
                 QColor(255, 192, 255));
        QCOMPARE(QFile::exists(path), existing);
        QCOMPARE(FileBytes(path), before);
        // Hidden files are counted too, so a temporary file left by a failed save would show up.
        // Expected are the filler and, where there was one, the settings file: 2 or 1.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(), existing ? 2 : 1);
        run_.reset();  // the program lets go of the disk before it is unmounted
    }

    // Every control the display colours reach, window by window: a scheme and a swatch chosen
    // in Display Preferences reach each one at once, with the right colour.
    void everyWindow_takesTheColoursOfEachChoice_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("which");
        struct Row {
            const char* window;
            Colour which;
            QStringList controls;
        };
        QStringList mainLabels;
        for (int i = 0; i <= 12; ++i) mainLabels << QString("Label1(%1)").arg(i);
        for (int i = 0; i <= 3; ++i) mainLabels << QString("Label2(%1)").arg(i);
        mainLabels << "Label4"
                   << "Label5(1)"
                   << "Label5(2)"
                   << "zerolabel(0)"
                   << "zerolabel(1)"
                   << "zerolabel(2)"
                   << "Label8"
                   << "graphDTlbl"
                   << "GraphDT2lbl"
                   << "StatusMsgPanel"
                   << "MetCheck"
                   << "Label3"
                   << "SSCommand1";
        // One list serves both the background and the text rows, because these controls take both
        // colours of a scheme.
        const QStringList sampleDisplays{"PitchTxt",     "NoteCombo",     "SampleSumLbl",
                                         "SampCycleLbl", "SampRateCombo", "TranspValTxt",
                                         "SampLthTxt",   "TotSamLbl"};
        QStringList sampleLabels;
        for (int i = 0; i <= 7; ++i) sampleLabels << QString("SLLabel1(%1)").arg(i);
        sampleLabels << "PrQtzLbl(0)"
                     << "QuantzLbl(1)";
        const Row rows[] = {
            {"MainFrm",
             Colour::Back,
             {"TempoTxt", "TSTtxt", "TSBtxt", "Picture1", "Picture2", "Picture3", "QuantFracCombo",
              "ComboQType", "DelTimeTxt", "Shape1"}},
            {"MainFrm",
             Colour::Text,
             {"TempoTxt", "TSTtxt", "TSBtxt", "Picture1", "Picture2", "Picture3", "Label6",
              "QuantFracCombo", "ComboQType", "DelTimeTxt"}},
            {"MainFrm", Colour::Label, mainLabels},
            {"BarsPMfrm", Colour::Back, {"Picture4"}},
            {"BarsPMfrm", Colour::Text, {"Picture4", "BarsPMtxt"}},
            {"BarsPMfrm", Colour::Label, {"Label5(0)"}},
            {"SngLengthFrm", Colour::Back, {"SecsTxt", "BarsTxt"}},
            {"SngLengthFrm", Colour::Text, {"SecsTxt", "BarsTxt"}},
            {"SngLengthFrm", Colour::Label, {"SLLabel1(0)", "SLLabel1(1)"}},
            {"TapTempFrm", Colour::Back, {"Picture1"}},
            {"TapTempFrm", Colour::Text, {"Label1"}},
            {"SampCalcFrm", Colour::Back, sampleDisplays},
            {"SampCalcFrm", Colour::Text, sampleDisplays},
            {"SampCalcFrm", Colour::Label, sampleLabels},
            {"XFrm", Colour::Back, {"Picture1"}},
            {"XFrm", Colour::Text, {"TimeDisp"}},
            {"XFrm", Colour::Label, {"SLLabel1(1)"}},
            {"CQ1Frm", Colour::Back, {"CurrntNoteDisply"}},
            {"CQ1Frm", Colour::Text, {"CurrntNoteDisply"}},
            {"CQ1Frm", Colour::Label, {"Label1"}},
        };
        // In the order of the Colour values, which index this table, so a row is named for example
        // "MainFrm TempoTxt back".
        const char* kinds[] = {"back", "text", "label"};
        for (const Row& row : rows)
            for (const QString& control : row.controls)
                QTest::addRow("%s %s %s", row.window, qPrintable(control),
                              kinds[static_cast<int>(row.which)])
                    << row.window << control << static_cast<int>(row.which);
    }
    void everyWindow_takesTheColoursOfEachChoice() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(int, which);
        // The window is created before any choice, so that the loop below tests colours reaching a
        // window that already exists.
        QVERIFY(App().forms.get(window));
        OpenPrefs();
        const auto kind = static_cast<Colour>(which);
        // Indexed by kind and then by choice: expected[1][1] is the text colour after IN THE PINK,
        // (128, 0, 128).
        const QColor expected[3][2] = {
            // After "ROLLED GOLD" and white captions, then after "IN THE PINK" and dark red ones.
            {QColor(192, 192, 0), QColor(255, 192, 255)},
            {QColor(64, 0, 0), QColor(128, 0, 128)},
            {QColor(Qt::white), QColor(128, 0, 0)},
        };
        const char* schemes[2] = {"SSPanel11", "SSPanel12"};
        const char* swatches[2] = {"WhtBtn", "RedBtn"};
        // Two choices are made because a control could happen to have the first colour already;
        // the two expected colours differ for each kind, so it must really follow the second.
        for (int choice = 0; choice < 2; ++choice) {
            Choose(schemes[choice]);
            Swatch(swatches[choice]);
            QWidget* w = Control<QWidget>(qPrintable(window), qPrintable(control));
            QVERIFY2(w, "no such control");
            // A caption's colour is read as text, so Label is passed on as Text while the expected
            // colour still comes from the swatch row.
            QCOMPARE(Shown(w, kind == Colour::Back ? Colour::Back : Colour::Text),
                     expected[which][choice]);
        }
        // A window that comes into being after the choice shows it as it loads.
        if (window != "MainFrm") {
            // The QPointer becomes null when its control is deleted, which proves that the control
            // found afterwards is a new one and not the old window still alive.
            QPointer<QWidget> before = Control<QWidget>(qPrintable(window), qPrintable(control));
            App().forms.destroy(window);
            Flush();
            QVERIFY(!before);
            App().forms.get(window);
            QWidget* again = Control<QWidget>(qPrintable(window), qPrintable(control));
            QVERIFY(again);
            // The last choice made in the loop is still in force, hence the second column.
            QCOMPARE(Shown(again, kind == Colour::Back ? Colour::Back : Colour::Text),
                     expected[which][1]);
        }
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the code moc
// generates for it has to be included below it.
QTEST_MAIN(DisplayPrefsTest)
#include "display_prefs_test.moc"
