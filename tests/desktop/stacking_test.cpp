// How the window manager stacks, focuses and decorates the program's windows: a window the user
// opens comes to the front with the focus (never only marked as wanting attention), the help
// viewer keeps the focus after its See Also popup or its topic finder closes, and the small
// tool windows ask for a close button only. Run on each window manager of the test command.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "desktop_support.h"
#include "ui/ui_support.h"
#include "ui/widgets/window_helpers.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

QString XProp(const QStringList& args) {
    QProcess xprop;
    xprop.start("xprop", args);
    xprop.waitForFinished(5000);
    return QString::fromLatin1(xprop.readAllStandardOutput());
}
QString Property(const QWidget* w, const char* name) {
    return XProp({"-id", QString::number(w->winId()), name});
}

// The program's windows from bottom to top, as the window manager stacks them.
QList<WId> StackingOrder() {
    QList<WId> ids;
    const QString line = XProp({"-root", "_NET_CLIENT_LIST_STACKING"});
    for (const QString& word : line.mid(line.indexOf('#') + 1).split(',', Qt::SkipEmptyParts))
        ids << word.trimmed().toULong(nullptr, 16);
    return ids;
}
bool Above(const QWidget* upper, const QWidget* lower) {
    const QList<WId> ids = StackingOrder();
    return ids.indexOf(upper->winId()) > ids.indexOf(lower->winId());
}

QAction* MenuEntry(const char* name) {
    return Main()->findChild<QAction*>(name);
}

// Framed by the window manager, or for a window that draws its own frame, on the screen.
bool FramedSoon(QWidget* w) {
    if (w && (w->windowFlags() & Qt::FramelessWindowHint))
        return QTest::qWaitForWindowExposed(w, 5000);
    return w && QTest::qWaitFor([w] { return Framed(w); }, 5000);
}

QWidget* OpenFramed(const char* entry, const char* window) {
    MenuEntry(entry)->trigger();
    QWidget* w = Window(window);
    return FramedSoon(w) ? w : nullptr;
}

// The main window active, with the focus in its tempo box.
void ActivateMain() {
    Main()->activateWindow();
    QVERIFY(QTest::qWaitFor([] { return Main()->isActiveWindow(); }, 5000));
    auto* tempo = Control<QLineEdit>("MainFrm", "TempoTxt");
    tempo->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), tempo);
}

}  // namespace

class Stacking : public ShownProgramTest {
    Q_OBJECT

  private slots:
    // Opened by its key from the main window, with the Sample Calculator and the Virtual Guitar
    // already open, each window is active, has the focus in it (MIDI Setup on OK), wants no
    // attention and stands above the two.
    void openedWindowsComeToTheFrontWithTheFocus_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("focus");
        QTest::newRow("MIDI Setup") << "ctrl+m"
                                    << "SetMIDIfrm"
                                    << "SSCommand3";  // OK
        QTest::newRow("Song Length") << "ctrl+l"
                                     << "SngLengthFrm"
                                     << "";
        QTest::newRow("Bars per Minute") << "ctrl+b"
                                         << "BarsPMfrm"
                                         << "";
        QTest::newRow("Stopwatch") << "ctrl+w"
                                   << "XFrm"
                                   << "";
        QTest::newRow("Tap Tempo") << "ctrl+t"
                                   << "TapTempFrm"
                                   << "";
        QTest::newRow("Display Preferences") << "ctrl+d"
                                             << "ColourFrm"
                                             << "";
        QTest::newRow("Printing") << "ctrl+p"
                                  << "PrintDialgFrm"
                                  << "";
    }
    void openedWindowsComeToTheFrontWithTheFocus() {
        QFETCH(QString, key);
        QFETCH(QString, window);
        QFETCH(QString, focus);
        QWidget* calc = OpenFramed("SampleCalcMnu", "SampCalcFrm");
        QWidget* guitar = OpenFramed("GuitarMnu", "TuneFrm");
        QVERIFY(calc && guitar);
        ActivateMain();
        QVERIFY(TypeOnDesktop(key));
        QWidget* w = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] { return (w = App().forms.find(window)) && w->isVisible() && FramedSoon(w); },
            5000));
        QTRY_VERIFY_WITH_TIMEOUT(w->isActiveWindow(), 5000);
        // The focus is in the window, when it has a control that takes it.
        QWidget* focused = QApplication::focusWidget();
        const QList<QWidget*> controls = w->findChildren<QWidget*>();
        const bool takesFocus = std::any_of(controls.begin(), controls.end(), [](QWidget* c) {
            return c->isVisible() && (c->focusPolicy() & Qt::TabFocus);
        });
        if (takesFocus) QVERIFY2(focused && focused->window() == w, "the focus is elsewhere");
        if (!focus.isEmpty()) QCOMPARE(focused->objectName(), focus);
        QVERIFY2(!Property(w, "_NET_WM_STATE").contains("DEMANDS_ATTENTION"),
                 qPrintable(Property(w, "_NET_WM_STATE")));
        QTRY_VERIFY2_WITH_TIMEOUT(Above(w, calc) && Above(w, guitar), "not in front", 5000);
        QVERIFY(TypeOnDesktop("7"));  // the key goes to the window, not to the tempo box
        QTest::qWait(200);
        QCOMPARE(Control<QLineEdit>("MainFrm", "TempoTxt")->text(), QString("120.00"));
    }

    // A topic chosen in the See Also popup, or double-clicked in the topic finder, shows in the
    // viewer, which is then the active window with the focus on its Search button: keys go
    // there, not to the main window's tempo box.
    void helpViewerKeepsTheFocus_data() {
        QTest::addColumn<bool>("fromFinder");
        QTest::newRow("See Also") << false;
        QTest::newRow("topic finder") << true;
    }
    void helpViewerKeepsTheFocus() {
        QFETCH(bool, fromFinder);
        QWidget* viewer = OpenFramed("UsingMnu", "HelpFrm");
        QVERIFY(viewer);
        QTRY_VERIFY_WITH_TIMEOUT(viewer->isActiveWindow(), 5000);
        QTest::mousePress(Control<QWidget>("HelpFrm", "UsingHelpLbl"), Qt::LeftButton);
        QListWidget* list = nullptr;
        if (fromFinder) {
            QTest::mouseClick(Control<QPushButton>("HelpFrm", "SSCommand2"), Qt::LeftButton);
            QWidget* finder = Window("HelpTopicsFrm");
            QVERIFY(FramedSoon(finder));
            QTRY_VERIFY_WITH_TIMEOUT(finder->isActiveWindow(), 5000);
            list = Control<QListWidget>("HelpTopicsFrm", "tList");
        } else {
            QTest::mousePress(Control<QWidget>("HelpFrm", "SaLabel"), Qt::LeftButton);
            QWidget* popup = Window("SaFrm");
            QVERIFY(popup);
            QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible() && popup->isActiveWindow(), 5000);
            list = Control<QListWidget>("SaFrm", "saList");
        }
        QListWidgetItem* item = list->item(1);
        QVERIFY(item);
        const QString title = item->text();
        const QPoint at = list->visualItemRect(item).center();
        QVERIFY(ClickOnDesktop(list->viewport(), at, fromFinder ? 2 : 1));
        QTRY_COMPARE(Control<QLabel>("HelpFrm", "TitleLbl")->text(), title);
        QTest::qWait(300);  // the window manager's own choice of a window to focus comes late
        QTRY_VERIFY_WITH_TIMEOUT(viewer->isActiveWindow(), 5000);
        QCOMPARE(QApplication::focusWidget(), Control<QWidget>("HelpFrm", "SSCommand2"));
        QVERIFY(TypeOnDesktop("Next 7"));
        QTest::qWait(200);
        QCOMPARE(Control<QLineEdit>("MainFrm", "TempoTxt")->text(), QString("120.00"));
        QVERIFY(viewer->isActiveWindow());
    }

    // The narrow windows of the tool column ask for a close button only, so that the title
    // keeps its room, and each is named by its whole title.
    void smallWindowsAskForACloseButtonOnly() {
        const char* column[][2] = {{"TapTempoMnu", "TapTempFrm"},
                                   {"SongLengthMnu", "SngLengthFrm"},
                                   {"BarsPMMnu", "BarsPMfrm"},
                                   {"StopwatchMnu", "XFrm"}};
        for (auto [entry, name] : column) {
            QWidget* w = OpenFramed(entry, name);
            QVERIFY2(w, name);
            // _MOTIF_WM_HINTS: flags, functions, decorations, ...
            const QString hints = Property(w, "_MOTIF_WM_HINTS");
            const QStringList words = hints.mid(hints.indexOf('=') + 1).split(',');
            QVERIFY2(words.size() >= 3, qPrintable(hints));
            const uint functions = words[1].trimmed().toUInt(nullptr, 16);
            const uint decorations = words[2].trimmed().toUInt(nullptr, 16);
            QVERIFY2(functions & 0x20, qPrintable(hints));  // close
            QVERIFY2(!(functions & (0x08 | 0x10)) && !(decorations & (0x20 | 0x40)),
                     qPrintable(QString(name) + ": " + hints));  // no minimise or maximise
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QVERIFY(a);
            QCOMPARE(a->text(QAccessible::Name), w->windowTitle());
        }
    }
};  // namespace

TEMPOLAN_DESKTOP_MAIN(Stacking)
#include "stacking_test.moc"
