// Every control of every window has something for a screen reader to say: a name and a
// description. Plain panels (a bare QWidget or QFrame) only group controls and are passed
// over, and so are empty displays and controls hidden in the window's present state; the message
// box is walked as the user meets it, with a message in it.
//
// What a screen reader meets is read through Qt's own accessibility interfaces, as the bridge
// to the desktop's accessibility bus reads them, and the events sent are heard through an
// update handler.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

// An event as a screen reader hears it: what it is, whose, and the name it carries then.
struct Heard {
    QAccessible::Event type;
    QObject* object;
    QString name;
};

QList<Heard>& HeardEvents() {
    static QList<Heard> heard;
    return heard;
}

void Hear(QAccessibleEvent* event) {
    QAccessibleInterface* a = event->accessibleInterface();
    HeardEvents().append({event->type(), event->object(), a ? a->text(QAccessible::Name) : ""});
}

QPlatformAccessibility* Platform() {
    return QGuiApplicationPrivate::platformIntegration()->accessibility();
}

// While one lives, a screen reader is listening (Qt sends no events otherwise; the offscreen
// platform has no bridge to turn them on), and the events sent are kept in HeardEvents().
class Listening {
  public:
    Listening() {
        HeardEvents().clear();
        QAccessible::installUpdateHandler(Hear);
        Platform()->setActive(true);
    }
    ~Listening() {
        Platform()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;
};

// The names with which an event of this type was heard from object.
QStringList NamesHeard(QObject* object, QAccessible::Event type) {
    QStringList names;
    for (const Heard& h : HeardEvents())
        if (h.object == object && h.type == type) names << h.name;
    return names;
}

QAccessibleInterface* Reader(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The program past its start-up window, the main window active.
std::unique_ptr<ProgramRun> StartShown() {
    auto run = std::make_unique<ProgramRun>();
    QTest::keyClick(Window("SplashFrm"), Qt::Key_Space);
    Window("MainFrm")->activateWindow();
    if (!QTest::qWaitForWindowActive(Window("MainFrm"))) return nullptr;
    return run;
}

// Chord Cue opened from the main window's menu, active.
QWidget* OpenChordCue() {
    Main()->findChild<QAction*>("ChordCueMnu")->trigger();
    QWidget* cue = Window("CQ1Frm");
    return QTest::qWaitForWindowActive(cue) ? cue : nullptr;
}

void PasteTempo(const QString& text) {
    auto* box = Control<QLineEdit>("MainFrm", "TempoTxt");
    QGuiApplication::clipboard()->setText(text);
    box->selectAll();
    box->paste();
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
  private slots:
    void everyControlOfEveryWindow_hasANameAndADescription() {
        ProgramRun run;
        App().confirmExit(false);
        QStringList missing;
        for (const QString& name : Forms::AllWindows()) {
            QWidget* window = App().forms.get(name);
            QVERIFY2(window, qPrintable(name));
            QList<QWidget*> controls{window};
            for (QWidget* w : window->findChildren<QWidget*>()) {
                const QString type = w->metaObject()->className();
                // An empty display (a label with no text or picture yet) has nothing to say.
                if (auto* label = qobject_cast<QLabel*>(w);
                    label && label->text().isEmpty() && label->pixmap().isNull())
                    continue;
                if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_") &&
                    !w->isWindow() && w->isVisibleTo(window) && type != "QWidget" &&
                    type != "QFrame")
                    controls << w;
            }
            for (QWidget* w : controls) {
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
                const bool named = a && !a->text(QAccessible::Name).trimmed().isEmpty();
                const bool described = a && !a->text(QAccessible::Description).trimmed().isEmpty();
                if (!named || !described)
                    missing << QString("%1/%2 (%3):%4%5")
                                   .arg(name, w->objectName(), w->metaObject()->className(),
                                        named ? "" : " no name",
                                        described ? "" : " no description");
            }
        }
        for (const QString& line : missing) qWarning("%s", qPrintable(line));
        QVERIFY2(missing.isEmpty(), "controls without a name or a description: see above");
    }

    // Every window is a window to a screen reader, named by its caption; the message box is an
    // alert.
    void everyWindow_isAWindowNamedByItsCaption() {
        ProgramRun run;
        QStringList wrong;
        for (const QString& name : Forms::AllWindows()) {
            QWidget* window = App().forms.get(name);
            QAccessibleInterface* a = Reader(window);
            const QAccessible::Role role =
                name == "CMBox" ? QAccessible::AlertMessage : QAccessible::Window;
            const QString caption = window->windowTitle();
            if (a->role() != role || (name != "CMBox" && a->text(QAccessible::Name) != caption))
                wrong << QString("%1: role %2, name \"%3\"")
                             .arg(name)
                             .arg(a->role())
                             .arg(a->text(QAccessible::Name));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
    }

    // The chord is read from the root letter as one name, announced as it changes; the sign
    // and the quality read as what they show.
    void chordCue_readsTheChordAsOneName() {
        auto run = StartShown();
        QVERIFY(run);
        QWidget* cue = OpenChordCue();
        QVERIFY(cue);
        Listening listening;
        QLabel* root = cue->findChild<QLabel*>("ChrdRootLbl");
        auto play = [&](std::initializer_list<MidiBytes> notes) {
            for (const MidiBytes& m : notes) run->midi->play(m);
            QCoreApplication::processEvents();
        };
        auto name = [&](const char* control) {
            return Reader(cue->findChild<QWidget*>(control))->text(QAccessible::Name);
        };
        play({B({144, 61, 100}), B({144, 64, 100}), B({144, 68, 100}), B({144, 71, 100})});
        QCOMPARE(name("ChrdRootLbl"), QString("C sharp min7"));
        QCOMPARE(name("ShaFlaImg"), QString("sharp"));
        QCOMPARE(name("MajMinLbl"), QString("min7"));
        play({B({128, 61, 0}), B({128, 64, 0}), B({128, 68, 0}), B({128, 71, 0}), B({144, 70, 100}),
              B({144, 62, 100}), B({144, 65, 100})});
        QCOMPARE(root->text(), QString("B"));
        QCOMPARE(name("ChrdRootLbl"), QString("B flat"));
        QCOMPARE(name("ShaFlaImg"), QString("flat"));
        const QStringList heard = NamesHeard(root, QAccessible::NameChanged);
        QVERIFY2(heard.contains("C sharp min7") && heard.contains("B flat"),
                 qPrintable(heard.join(", ")));
    }

    // On the hidden reset button Tab and Shift+Tab move the focus on and reset nothing; any
    // other key still resets the note memory.
    void chordCue_tabLeavesTheResetButton() {
        auto run = StartShown();
        QVERIFY(run);
        QWidget* cue = OpenChordCue();
        QVERIFY(cue);
        auto* reset = cue->findChild<QPushButton*>("CQRstBtn");
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            bool resets;
        } keys[] = {{Qt::Key_Tab, Qt::NoModifier, false},
                    {Qt::Key_Backtab, Qt::ShiftModifier, false},
                    {Qt::Key_Z, Qt::NoModifier, true},
                    {Qt::Key_Tab, Qt::ControlModifier, true}};
        for (const auto& k : keys) {
            const QString which = QKeySequence(k.key | k.modifiers).toString();
            run->midi->play(B({144, 60, 100}));
            QCoreApplication::processEvents();
            run->midi->clearSent();
            reset->setFocus();
            QTest::keyClick(reset, k.key, k.modifiers);
            QVERIFY2(run->midi->sent.empty() != k.resets, qPrintable(which));
            QVERIFY2(reset->hasFocus() == k.resets, qPrintable(which));
            if (!k.resets)
                QVERIFY2(cue->isAncestorOf(QApplication::focusWidget()), qPrintable(which));
        }
    }

    // Controls whose help would otherwise be their name carry a short name, the help as their
    // description.
    void helpSentences_areDescriptionsBehindShortNames_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("delay box") << "MainFrm"
                                   << "DelTimeTxt"
                                   << "Delay time in milliseconds"
                                   << "Delay time display shows delay in milliseconds.";
        QTest::newRow("grid's start") << "MainFrm"
                                      << "StartScroll"
                                      << "Sound position on the grid"
                                      << "Use this scrollbar to move sounds back and forth";
        QTest::newRow("grid's length") << "MainFrm"
                                       << "NoteScroll(1)"
                                       << "Sound length on the grid"
                                       << "Use this scrollbar to adjust the length";
        QTest::newRow("sample length") << "SampCalcFrm"
                                       << "SampLthTxt"
                                       << "Length in seconds"
                                       << "Enter the length of a sample or a recording here";
    }
    void helpSentences_areDescriptionsBehindShortNames() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, description);
        ProgramRun run;
        QWidget* w = App().forms.get(window)->findChild<QWidget*>(control);
        QVERIFY(w);
        QAccessibleInterface* a = Reader(w);
        QCOMPARE(a->text(QAccessible::Name), name);
        QVERIFY2(a->text(QAccessible::Description).trimmed().startsWith(description),
                 qPrintable(a->text(QAccessible::Description)));
    }

    // QTZ ticked or cleared through a screen reader's toggle sets the metronome's period, as a
    // click does, and a click runs the tempo processing once, as before.
    void qtz_toggledThroughTheReader_setsTheMetronomePeriod() {
        auto run = StartShown();
        QVERIFY(run);
        auto* quantize = Control<QComboBox>("MainFrm", "QuantFracCombo");
        quantize->setCurrentIndex(quantize->findText("x1/2"));
        auto* qtz = Control<QCheckBox>("MainFrm", "MetCheck");
        QAccessibleActionInterface* actions = Reader(qtz)->actionInterface();
        QVERIFY(actions);
        QCOMPARE(App().metronome.regT()->interval(), 500.0);
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(qtz->isChecked());
        QCOMPARE(App().metronome.regT()->interval(), 250.0);
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(App().metronome.regT()->interval(), 500.0);

        QSignalSpy recalculations(&App().timing, &TimingModel::lengthRecalculationDue);
        actions->doAction(QAccessibleActionInterface::toggleAction());
        const qsizetype byToggle = recalculations.count();
        recalculations.clear();
        QTest::mouseClick(qtz, Qt::LeftButton);
        QVERIFY(!qtz->isChecked());
        QCOMPARE(App().metronome.regT()->interval(), 500.0);
        QVERIFY(byToggle > 0);
        QCOMPARE(recalculations.count(), byToggle);
    }

    // The help tips chosen through a screen reader hide and show the status line as a click
    // does; a click on the option already chosen still writes the note line, and opening the
    // window leaves the note line as it was.
    void helpTips_chosenThroughTheReader_hideAndShowTheStatusLine() {
        auto run = StartShown();
        QVERIFY(run);
        QWidget* prefs = App().forms.get("ColourFrm");
        prefs->show();
        auto* note = prefs->findChild<QLabel*>("SSPanel7");
        auto* status = Control<QLabel>("MainFrm", "StatusMsgPanel");
        const QString firstNote = "Note: Some computers may not display certain colours correctly.";
        const QString tipsNote = "Help tips are shown in the lower left of the main window.";
        QCOMPARE(note->text(), firstNote);
        auto toggle = [&](const char* option) {
            Reader(prefs->findChild<QRadioButton*>(option))
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::toggleAction());
        };
        toggle("TipsOptn");
        QVERIFY(prefs->findChild<QRadioButton*>("TipsOptn")->isChecked());
        QCOMPARE(App().state.Prefs.TipsOn, 1);
        QVERIFY(!status->isHidden());
        QCOMPARE(note->text(), tipsNote);
        toggle("NoTipsOptn");
        QCOMPARE(App().state.Prefs.TipsOn, 0);
        QVERIFY(status->isHidden());
        QCOMPARE(note->text(), QString());
        QTest::mouseClick(prefs->findChild<QRadioButton*>("TipsOptn"), Qt::LeftButton);
        QVERIFY(!status->isHidden());
        note->setText(firstNote);
        QTest::mouseClick(prefs->findChild<QRadioButton*>("TipsOptn"), Qt::LeftButton);
        QCOMPARE(note->text(), tipsNote);
    }

    // The status line is a status bar read by its text, each new text announced.
    void statusLine_isAStatusBarAnnouncingEachText() {
        auto run = StartShown();
        QVERIFY(run);
        Listening listening;
        auto* status = Control<QLabel>("MainFrm", "StatusMsgPanel");
        QAccessibleInterface* a = Reader(status);
        QCOMPARE(a->role(), QAccessible::StatusBar);
        App().showTip(" Decrements tempo by 1/10 bpm.");
        QCOMPARE(a->text(QAccessible::Name), QString(" Decrements tempo by 1/10 bpm."));
        QVERIFY(NamesHeard(status, QAccessible::NameChanged)
                    .contains(" Decrements tempo by 1/10 bpm."));
    }

    // The box is an alert named by the title of the message in it, its text readable from the
    // box and from its panel, announced with those names as it appears, the focus on its
    // default button; a second message refills all of it.
    void messageBox_isAnAlertReadAsEachMessageIsShown() {
        auto run = StartShown();
        QVERIFY(run);
        Listening listening;
        PasteTempo("10000");
        QWidget* box = Window("CMBox");
        QVERIFY(box && box->isVisible());
        struct Expected {
            QString title, text, button;
        };
        auto check = [&](const Expected& e) {
            QAccessibleInterface* a = Reader(box);
            QCOMPARE(a->role(), QAccessible::AlertMessage);
            QCOMPARE(a->text(QAccessible::Name), e.title);
            QCOMPARE(a->text(QAccessible::Description), e.text);
            QCOMPARE(Reader(box->findChild<QLabel*>("Message"))->text(QAccessible::Name), e.text);
            QVERIFY2(NamesHeard(box, QAccessible::Alert).contains(e.title),
                     qPrintable(NamesHeard(box, QAccessible::Alert).join(", ")));
            QVERIFY(QTest::qWaitForWindowActive(box));
            QCOMPARE(QApplication::focusWidget(), box->findChild<QWidget*>("OKBtn"));
            QAccessibleInterface* focused = a->focusChild();
            QVERIFY(focused);
            QCOMPARE(focused->text(QAccessible::Name), e.button);
        };
        check({"Tempo Range - High", "Tempo out of range, Reset to 600 bpm!", "Ok"});
        App().confirmExit(false);
        check({"Tempolan Pro", "Have you finished using Tempolan Pro?", "Yes"});
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
