// A tempo typed key by key on the real desktop's keyboard over the selected tempo text: each
// key rewrites the box to two decimals, and the next key lands after the whole-number digits
// typed so far, so "1", "2", "5" read 1.00, 12.00 and 125.00; and "333" typed over the delay
// text after a click there.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "desktop_support.h"
#include "ui/ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

class Typing : public ShownProgramTest {
    Q_OBJECT

  private slots:
    void tempoTypedKeyByKey() {
        auto* tempo = Control<QLineEdit>("MainFrm", "TempoTxt");
        QTest::mouseClick(tempo, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), tempo);
        tempo->selectAll();
        const std::pair<const char*, const char*> keys[] = {
            {"1", "1.00"}, {"2", "12.00"}, {"5", "125.00"}};
        for (auto [key, shown] : keys) {
            QVERIFY(TypeOnDesktop(key));
            QTRY_COMPARE(tempo->text(), QString(shown));
        }
        QCOMPARE(Control<QLineEdit>("MainFrm", "DelTimeTxt")->text(), QString("480"));
        QVERIFY(!App().forms.find("CMBox"));
    }

    // A tempo with decimals typed key by key: "." passes over the box's point and the digits
    // after it replace the decimals.
    void decimalsTypedKeyByKey() {
        auto* tempo = Control<QLineEdit>("MainFrm", "TempoTxt");
        QTest::mouseClick(tempo, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), tempo);
        tempo->selectAll();
        const std::pair<const char*, const char*> keys[] = {
            {"9", "9.00"}, {"7", "97.00"}, {"period", "97.00"}, {"3", "97.30"}, {"5", "97.35"}};
        for (auto [key, shown] : keys) {
            QVERIFY(TypeOnDesktop(key));
            QTRY_COMPARE(tempo->text(), QString(shown));
        }
        QCOMPARE(App().timing.state.Tempo, 97.35);
        QVERIFY(!App().forms.find("CMBox"));
    }

    // End, then Backspace: over the decimals and the point, then the whole number, and a new
    // tempo typed, with no range message on the way.
    void backspaceToANewTempo() {
        auto* tempo = Control<QLineEdit>("MainFrm", "TempoTxt");
        QTest::mouseClick(tempo, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), tempo);
        QVERIFY(TypeOnDesktop("End BackSpace BackSpace BackSpace"));
        QTRY_COMPARE(tempo->cursorPosition(), 3);
        QCOMPARE(tempo->text(), QString("120.00"));
        QVERIFY(TypeOnDesktop("BackSpace BackSpace BackSpace"));
        QTRY_COMPARE(tempo->selectedText(), QString("1"));
        QVERIFY(TypeOnDesktop("8 5"));
        QTRY_COMPARE(tempo->text(), QString("85.00"));
        QVERIFY(!App().forms.find("CMBox"));
    }

    // A delay the program rewrote shows its leading digits while the tempo box has the focus.
    void rewrittenDelayShowsItsLeadingDigits() {
        auto* tempo = Control<QLineEdit>("MainFrm", "TempoTxt");
        auto* delay = Control<QLineEdit>("MainFrm", "DelTimeTxt");
        QTest::mouseClick(tempo, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), tempo);
        tempo->selectAll();
        QVERIFY(TypeOnDesktop("9"));
        QTRY_COMPARE(delay->text(), QString("6666.66666666667"));
        QVERIFY(delay->fontMetrics().horizontalAdvance(delay->text()) > delay->width());
        QTest::qWait(100);
        QDir dir(ScreenshotFolder());
        delay->grab().save(dir.filePath("delay_leading_digits.png"));  // paints it as shown
        // The first digit stands at the box's left edge: the cursor, at the text's start, is
        // inside the box, not scrolled out to its left.
        QCOMPARE(delay->cursorPosition(), 0);
        const int x = delay->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        QVERIFY2(x >= 0 && x < delay->width() / 4, qPrintable(QString("cursor at x %1").arg(x)));
    }

    // "333" typed key by key over the delay text after a click there (the delay drives): the
    // first "3" asks for 20000 bpm, which is reset to 600.00 with its message, and the delay
    // becomes 100; the box has the focus then, so the other two keys go to it and change
    // nothing.
    void delayTypedKeyByKey() {
        auto* delay = Control<QLineEdit>("MainFrm", "DelTimeTxt");
        Main()->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(Main()->isActiveWindow(), 10000);
        // A click there makes the delay drive; its text is then selected whole.
        QTest::mouseClick(delay, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), delay);
        delay->selectAll();
        QCOMPARE(delay->selectedText(), QString("500"));
        QVERIFY(TypeOnDesktop("3"));
        QTRY_VERIFY_WITH_TIMEOUT(
            App().forms.find("CMBox") && App().forms.find("CMBox")->isActiveWindow(), 10000);
        QCOMPARE(Control<QLineEdit>("MainFrm", "TempoTxt")->text(), QString("600.00"));
        QCOMPARE(delay->text(), QString("100"));
        QCOMPARE(Control<QLabel>("CMBox", "Message")->text(),
                 QString("Tempo out of range, Reset to 600 bpm!"));
        QVERIFY(TypeOnDesktop("3"));
        QVERIFY(TypeOnDesktop("3"));
        QTRY_VERIFY(App().forms.find("CMBox")->isActiveWindow());
        QCOMPARE(Control<QLineEdit>("MainFrm", "TempoTxt")->text(), QString("600.00"));
        QCOMPARE(delay->text(), QString("100"));
    }
};

TEMPOLAN_DESKTOP_MAIN(Typing)
#include "typing_test.moc"
