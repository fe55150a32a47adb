// The program on a real X server with a real window manager (openbox, and xfwm4 beside it),
// where windows get outer frames, the focus moves between windows and keys come from the server's
// keyboard: the places of the windows measured from the frames the window manager gave, the message
// box's focus and Enter, the menu keys from a focused text box, the maximise the window manager
// offers only where a window may be maximised, and one picture of each window kept in
// <build>/screenshots/desktop*/ and checked for colours at known places.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <vector>

#include "desktop_support.h"
#include "ui/message_box/cmbox.h"
#include "ui/ui_support.h"
#include "ui/widgets/window_helpers.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

// A window's outer frame as the X server has it now.
QRect Outer(const QWidget* w) {
    return OuterFrame(w);
}

QAction* MenuEntry(const char* name) {
    return Main()->findChild<QAction*>(name);
}

// Opens a window from the main window's menus and waits until the window manager has framed it.
QWidget* OpenFramed(const char* entry, const char* window) {
    MenuEntry(entry)->trigger();
    QWidget* w = Window(window);
    if (w && !QTest::qWaitFor([w] { return Framed(w); }, 10000)) return nullptr;
    return w;
}

// Counts the times a window is hidden.
class HideCounter : public QObject {
  public:
    int hides = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) ++hides;
        return false;
    }
};

// The picture of a window as the X server shows it, frame included, kept as name.png.
QImage ShotOnScreen(QWidget* window, const QString& name) {
    QDir dir(ScreenshotFolder());
    // What the server shows is the window's last paint: wait until the window is on the screen,
    // then paint it and everything in it once more before taking the picture.
    if (!QTest::qWaitForWindowExposed(window, 10000)) return {};
    // A window framed a moment ago may still be on its way to its place: the picture is taken
    // once its frame has stood still for a while.
    QRect frame = Outer(window);
    for (int i = 0; i < 50; ++i) {
        QTest::qWait(100);
        if (Outer(window) == frame) break;
        frame = Outer(window);
    }
    window->repaint();
    // A compositing window manager (mutter, KWin) fades a window in: the picture is taken once
    // two in a row are the same.
    const auto grab = [&] {
        return window->screen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .toImage();
    };
    QImage image = grab();
    for (int i = 0; i < 30; ++i) {
        QTest::qWait(100);
        QImage next = grab();
        if (next == image) break;
        image = next;
    }
    image.save(dir.filePath(name + ".png"));
    return image;
}

// The colour of a window's picture at a point of one of its controls.
QColor At(const QImage& shot, QWidget* window, const char* control, QPoint inControl) {
    QWidget* c = window->objectName() == QLatin1String(control)
                     ? window
                     : window->findChild<QWidget*>(control);
    if (!c) return {};
    const QPoint onScreen = c->mapToGlobal(inControl) - Outer(window).topLeft();
    return shot.pixelColor((QPointF(onScreen) * shot.devicePixelRatio()).toPoint());
}

// Busy loops (more of them than the machine has cores) for as long as it lives, so that the
// window manager and the X server answer late, as on a loaded machine.
class CpuLoad {
  public:
    explicit CpuLoad(int loops) {
        for (int i = 0; i < loops; ++i) {
            auto* p = new QProcess;
            p->start("sh", {"-c", "while :; do :; done"});
            loops_.push_back(p);
        }
    }
    ~CpuLoad() {
        for (QProcess* p : loops_) {
            p->kill();
            p->waitForFinished();
            delete p;
        }
    }
    CpuLoad(const CpuLoad&) = delete;
    CpuLoad& operator=(const CpuLoad&) = delete;

  private:
    std::vector<QProcess*> loops_;
};

void CloseAllBut(QWidget* keep) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != keep && w->isVisible()) w->close();
}

}  // namespace

class Desktop : public ShownProgramTest {
    Q_OBJECT

  private slots:
    void windowsStandByTheirFrames_data() {
        QTest::addColumn<int>("busyLoops");
        QTest::newRow("idle machine") << 0;
        // The same places on a busy machine, where the window manager frames a window late.
        for (int i = 1; i <= 3; ++i) QTest::addRow("busy machine %d", i) << 4;
    }
    // The Sample Calculator's frame stands right below the main window's frame, left edges
    // together; the tool column's frames one below the other from the main window's top, right
    // edges at the main window's left frame edge; no two frames overlap.
    void windowsStandByTheirFrames() {
        QFETCH(int, busyLoops);
        CpuLoad load(busyLoops);
        QWidget* main = Window("MainFrm");
        QTRY_VERIFY_WITH_TIMEOUT(Framed(main), 10000);
        const char* column[][2] = {{"TapTempoMnu", "TapTempFrm"},
                                   {"SongLengthMnu", "SngLengthFrm"},
                                   {"BarsPMMnu", "BarsPMfrm"},
                                   {"StopwatchMnu", "XFrm"}};
        QWidget* calc = OpenFramed("SampleCalcMnu", "SampCalcFrm");
        QVERIFY2(calc, "the Sample Calculator was not framed");
        QList<QWidget*> windows{main, calc};
        for (auto [entry, name] : column) {
            windows << OpenFramed(entry, name);
            QVERIFY2(windows.back(), name);
        }
        const QRect m = Outer(main);
        QTRY_COMPARE(Outer(calc).topLeft(), QPoint(m.left(), m.bottom() + 1));
        int top = m.top();
        for (int i = 0; i < 4; ++i) {
            QWidget* w = windows[2 + i];
            QTRY_COMPARE(Outer(w).topRight(), QPoint(m.left() - 1, top));
            top = Outer(w).bottom() + 1;
        }
        for (QWidget* a : windows)
            for (QWidget* b : windows)
                if (a != b)
                    QVERIFY2(!Outer(a).intersects(Outer(b)),
                             qPrintable(a->objectName() + " overlaps " + b->objectName()));
    }

    // Ten boxes in a row: each is shown once (never hidden and shown again), gets the focus and
    // keeps it, so Enter on the server's keyboard presses its OKBtn and closes it.
    void messageBoxesTakeTheFocusAndAnswerEnter() {
        for (int i = 0; i < 10; ++i) {
            QList<QWindow*> trail;
            QMetaObject::Connection watch = connect(qGuiApp, &QGuiApplication::focusWindowChanged,
                                                    this, [&trail](QWindow* w) { trail << w; });
            ShowMessage(App().context(), QString("Message %1").arg(i), IconKind::Info, "Desktop",
                        Buttons::OkOnly);
            auto* box = App().forms.find<CMBox>();
            QVERIFY(box);
            HideCounter hides;
            box->installEventFilter(&hides);
            QTRY_VERIFY_WITH_TIMEOUT(box->isActiveWindow(), 10000);
            QCOMPARE(QApplication::focusWidget(), box->findChild<QWidget*>("OKBtn"));
            QWindow* boxWindow = box->windowHandle();
            const int hidesBeforeEnter = hides.hides;
            QVERIFY(TypeOnDesktop("Return"));
            QTRY_VERIFY_WITH_TIMEOUT(!App().forms.find("CMBox"), 10000);
            disconnect(watch);
            QCOMPARE(hidesBeforeEnter, 0);
            // From the moment the box had the focus until Enter closed it, no other window had it.
            const qsizetype first = trail.indexOf(boxWindow);
            QVERIFY(first >= 0);
            for (qsizetype k = first; k < trail.size(); ++k)
                if (trail[k] != nullptr && trail[k] != trail[first])
                    QVERIFY2(
                        trail[k] != Main()->windowHandle() || k == trail.size() - 1,
                        qPrintable(QString("box %1: the focus went to the main window").arg(i)));
        }
    }

    // Each menu key of the main window answers while the tempo box has the focus (with its
    // text selected, where the box would cut or select all), and the box keeps its text.
    void menuKeysFromTheTempoBox() {
        const char* keys[][2] = {
            {"ctrl+x", "ExitMnu"},      {"ctrl+a", "CalculatorMnu"}, {"ctrl+d", "DisplayPrefsMnu"},
            {"ctrl+g", "ShowGridMnu"},  {"ctrl+k", "MetroMnu"},      {"ctrl+i", "MidClikMnu"},
            {"ctrl+o", "AudiOutMnu"},   {"ctrl+p", "PrintingMnu"},   {"ctrl+m", "MidiSetupMnu"},
            {"ctrl+q", "ChordCueMnu"},  {"ctrl+s", "SampleCalcMnu"}, {"ctrl+u", "GuitarMnu"},
            {"ctrl+t", "TapTempoMnu"},  {"ctrl+l", "SongLengthMnu"}, {"ctrl+b", "BarsPMMnu"},
            {"ctrl+w", "StopwatchMnu"}, {"F1", "UsingMnu"},          {"F2", "AboutMnu"},
            {"F3", "Reset34Mnu"},       {"F4", "Reset44Mnu"},        {"F12", "ResetTempoMnu"},
        };
        auto* tempo = Control<QLineEdit>("MainFrm", "TempoTxt");
        for (auto [key, entry] : keys) {
            CloseAllBut(Main());
            Main()->activateWindow();
            QTRY_VERIFY_WITH_TIMEOUT(Main()->isActiveWindow(), 10000);
            tempo->setFocus();
            tempo->selectAll();
            QTRY_COMPARE(QApplication::focusWidget(), tempo);
            const QString before = tempo->text();
            const int calculatorStarts = Calculators().starts();
            QSignalSpy triggered(MenuEntry(entry), &QAction::triggered);
            QVERIFY(TypeOnDesktop(key));
            QTRY_VERIFY2_WITH_TIMEOUT(triggered.count() == 1, key, 10000);
            // The calculator started is the test's stand-in.
            if (QLatin1String(entry) == "CalculatorMnu")
                QTRY_COMPARE_WITH_TIMEOUT(Calculators().starts(), calculatorStarts + 1, 10000);
            if (QLatin1String(entry) != "ResetTempoMnu") QCOMPARE(tempo->text(), before);
        }
        CloseAllBut(Main());
    }

    // One picture of each window as the server shows it, checked for colours at known places:
    // the main window's grey face and white displays, Chord Cue's black field, the white value
    // displays of the accessory windows (the display background), the MIDI setup's navy title
    // bar and the Display Preferences' flat swatches.
    void pictures() {
        const QColor face(0xC0, 0xC0, 0xC0);
        QImage shot = ShotOnScreen(Main(), "MainFrm");
        QCOMPARE(At(shot, Main(), "Label2(0)",
                    QPoint(Control<QWidget>("MainFrm", "Label2(0)")->width() - 2, 7))
                     .name(),
                 face.name());
        QCOMPARE(At(shot, Main(), "TempoTxt", QPoint(3, 3)), QColor(Qt::white));
        const char* others[][2] = {
            {"ChordCueMnu", "CQ1Frm"},        {"SampleCalcMnu", "SampCalcFrm"},
            {"TapTempoMnu", "TapTempFrm"},    {"SongLengthMnu", "SngLengthFrm"},
            {"BarsPMMnu", "BarsPMfrm"},       {"StopwatchMnu", "XFrm"},
            {"GuitarMnu", "TuneFrm"},         {"MidiSetupMnu", "SetMIDIfrm"},
            {"PrintingMnu", "PrintDialgFrm"}, {"DisplayPrefsMnu", "ColourFrm"},
            {"UsingMnu", "HelpFrm"}};
        // A point of (-1, -1) stands for the control's centre.
        const struct {
            const char* window;
            const char* control;
            QPoint at;
            QColor colour;
        } colours[] = {
            {"CQ1Frm", "CQ1Frm", {-1, -1}, Qt::black},
            {"CQ1Frm", "CurrntNoteDisply", {4, 4}, Qt::white},
            {"SampCalcFrm", "PitchTxt", {4, 4}, Qt::white},
            {"SampCalcFrm", "TotSamLbl", {4, 4}, Qt::white},
            {"TapTempFrm", "Picture1", {4, 4}, Qt::white},
            {"SngLengthFrm", "SecsTxt", {4, 4}, Qt::white},
            {"SngLengthFrm", "BarsTxt", {4, 4}, Qt::white},
            {"BarsPMfrm", "Picture4", {4, 4}, Qt::white},
            {"XFrm", "Picture1", {4, 4}, Qt::white},
            {"SetMIDIfrm", "SSPanel6", {390, 20}, QColor(0, 0, 128)},
            {"ColourFrm", "BluBtn", {-1, -1}, QColor(0, 0, 128)},
            {"ColourFrm", "RedBtn", {-1, -1}, QColor(128, 0, 0)},
        };
        for (auto [entry, name] : others) {
            QWidget* w = OpenFramed(entry, name);
            if (!w) w = Window(name);  // a window without a frame of its own
            QVERIFY2(w && w->isVisible(), name);
            shot = ShotOnScreen(w, name);
            QVERIFY2(!shot.isNull(), name);
            for (const auto& c : colours) {
                if (QLatin1String(c.window) != QLatin1String(name)) continue;
                const QWidget* control = QLatin1String(c.control) == QLatin1String(name)
                                             ? w
                                             : w->findChild<QWidget*>(c.control);
                QVERIFY2(control, c.control);
                const QPoint at = c.at.x() < 0 ? control->rect().center() : c.at;
                QVERIFY2(At(shot, w, c.control, at).name() == c.colour.name(),
                         qPrintable(QString("%1 %2 at (%3, %4): %5, not %6")
                                        .arg(name, c.control)
                                        .arg(at.x())
                                        .arg(at.y())
                                        .arg(At(shot, w, c.control, at).name(), c.colour.name())));
            }
            CloseAllBut(Main());
        }
    }

    // A window of a fixed size tells the window manager so, and the window manager then offers
    // no maximise for it (openbox may still draw the button, greyed); the main window keeps its
    // minimise, and Chord Cue, which may be maximised, keeps its maximise.
    void onlyChordCueOffersMaximise() {
        auto actions = [](QWidget* w) {
            QProcess xprop;
            xprop.start("xprop", {"-id", QString::number(w->winId()), "_NET_WM_ALLOWED_ACTIONS"});
            xprop.waitForFinished(10000);
            return QString::fromLatin1(xprop.readAllStandardOutput());
        };
        auto managed = [&actions](QWidget* w) {
            return QTest::qWaitFor([&] { return actions(w).contains("_NET_WM_ACTION_MOVE"); },
                                   10000);
        };
        ShowMessage(App().context(), "Fixed", IconKind::Info, "Desktop", Buttons::OkOnly);
        QWidget* fixed[] = {Main(), OpenFramed("SampleCalcMnu", "SampCalcFrm"),
                            OpenFramed("TapTempoMnu", "TapTempFrm"), Window("CMBox")};
        for (QWidget* w : fixed) {
            QVERIFY(w && managed(w));
            QVERIFY2(!actions(w).contains("MAXIMIZE"), qPrintable(w->objectName()));
        }
        QVERIFY(actions(Main()).contains("_NET_WM_ACTION_MINIMIZE"));
        CloseAllBut(Main());
        QWidget* chordCue = OpenFramed("ChordCueMnu", "CQ1Frm");
        QVERIFY(chordCue && managed(chordCue));
        QVERIFY(actions(chordCue).contains("_NET_WM_ACTION_MAXIMIZE_VERT"));
        CloseAllBut(Main());
    }

    // The windows that other windows open: the message box, the About window, the calibration,
    // the help's topic finder and its See Also popup.
    void picturesOfTheOtherWindows() {
        auto shoot = [](const char* name) {
            QWidget* w = Window(name);
            QVERIFY2(w && w->isVisible(), name);
            (void)QTest::qWaitFor([w] { return Framed(w); }, 3000);  // some have no frame
            QVERIFY2(!ShotOnScreen(w, name).isNull(), name);
        };
        MenuEntry("ExitMnu")->trigger();
        shoot("CMBox");
        QTest::mouseClick(Control<QPushButton>("CMBox", "CanclBtn"), Qt::LeftButton);
        MenuEntry("AboutMnu")->trigger();
        shoot("SplashFrm");
        QTest::keyClick(Window("SplashFrm"), Qt::Key_Space);
        MenuEntry("TapTempoMnu")->trigger();
        QTest::mouseDClick(Control<QWidget>("TapTempFrm", "Label2"), Qt::LeftButton);
        shoot("TapTrimFrm");
        CloseAllBut(Main());
        MenuEntry("UsingMnu")->trigger();
        QTest::mouseClick(Control<QWidget>("HelpFrm", "SSCommand2"), Qt::LeftButton);
        shoot("HelpTopicsFrm");
        Window("HelpTopicsFrm")->close();
        QTest::mousePress(Control<QWidget>("HelpFrm", "UsingHelpLbl"), Qt::LeftButton);
        QTest::mousePress(Control<QWidget>("HelpFrm", "SaLabel"), Qt::LeftButton);
        shoot("SaFrm");
        CloseAllBut(Main());
    }
};

TEMPOLAN_DESKTOP_MAIN(Desktop)
#include "desktop_test.moc"
