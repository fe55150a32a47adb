// Every control of every window has something for a screen reader to say: a name and a
// description. Plain panels (a bare QWidget or QFrame) only group controls and are passed
// over, and so are empty displays and controls hidden in the window's present state; the message
// box is walked as the user meets it, with a message in it.
#include <QAccessible>
#include <QTest>

#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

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
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
