// The Sample Calculator, driven as a user would: notes chosen and pitches typed settle on each
// other, the sample rate and length give the counts, the transpose step moves the note or
// reports the transposition out of range, the main window's duration arrives in the "TOTAL
// SAMPLES PER" display, and bad input in every box leaves the counts alone or is put right.
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "ui/widgets/ui_units.h"
#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

QWidget* Calc() {
    return Window("SampCalcFrm");
}
QLineEdit* Box(const char* name) {
    return Control<QLineEdit>("SampCalcFrm", name);
}
QComboBox* List(const char* name) {
    return Control<QComboBox>("SampCalcFrm", name);
}
QLineEdit* RateBox() {
    return List("SampRateCombo")->lineEdit();
}
QString Shown(const char* label) {
    return Control<QLabel>("SampCalcFrm", label)->text();
}
QString Pitch() {
    return Box("PitchTxt")->text();
}
QString Note() {
    return List("NoteCombo")->currentText();
}
QString Cycle() {
    return Shown("SampCycleLbl");
}
const QString kNoNote = "  = = =  ";

void Choose(const char* list, const QString& item) {
    QComboBox* combo = List(list);
    combo->setCurrentIndex(combo->findText(item));
}

// Clicks into the box and types over its whole text, one key at a time.
void TypeOver(QLineEdit* box, const QString& keys) {
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClicks(box, keys);
}

// Clicks into the box and replaces its whole text in one edit, as a paste does.
void PasteOver(QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    QGuiApplication::clipboard()->setText(text);
    box->selectAll();
    box->paste();
}

void Spin(const char* part) {
    QTest::mouseClick(Control<QWidget>("SampCalcFrm", "SpinButton1")->findChild<QToolButton*>(part),
                      Qt::LeftButton);
}

void Click(const char* button) {
    QTest::mouseClick(Control<QPushButton>("SampCalcFrm", button), Qt::LeftButton);
}

QString BoxText() {
    auto* l = Control<QLabel>("CMBox", "Message");
    return l && Window("CMBox")->isVisible() ? l->text() : QString();
}
void CloseBox() {
    if (QWidget* box = Window("CMBox")) box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QColor TextColour(const char* name) {
    return Control<QWidget>("SampCalcFrm", name)->palette().color(QPalette::ButtonText);
}

// Bad input every box meets: empty, beyond a double, negative, a comma, letters, a pasted line.
QStringList BadTexts() {
    return {"", "1e309", QString(400, '9'), "1,5", "abc", "2\n3"};
}

}  // namespace

class SampleCalcTest : public ShownProgramTest {
    Q_OBJECT
    void open() {
        Main()->findChild<QAction*>("SampleCalcMnu")->trigger();
        QVERIFY(Calc()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(Calc()));
    }
    void reopen() {
        Calc()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Calc());
        open();
    }

  private slots:
    void startUp_createsItHiddenAndLoaded() {
        QVERIFY(Calc() && !Calc()->isVisible());
        App().forms.get("SampCalcFrm");
        QVERIFY(!Calc()->isVisible());
        QCOMPARE(Calc()->windowTitle(), QString("Tempolan Pro Sample Calculator"));
        QCOMPARE(List("SampRateCombo")->count(), 22);
        QCOMPARE(List("SampRateCombo")->itemText(0), QString("7.000"));
        QCOMPARE(List("SampRateCombo")->itemText(21), QString("100.000"));
        QCOMPARE(List("SampRateCombo")->currentText(), QString("44.100"));
        QCOMPARE(List("NoteCombo")->count(), 125);
        QCOMPARE(List("NoteCombo")->itemText(124), kNoNote);
        QCOMPARE(Note(), QString(" A3"));
        QCOMPARE(Pitch(), QString("440.00"));
        QCOMPARE(Cycle(), QString("100.23"));
        QCOMPARE(Shown("TotSamLbl"), QString("44100"));
        QCOMPARE(Shown("SampleSumLbl"), QString("22050.00"));
        QCOMPARE(Shown("PrQtzLbl(0)"), QString("Normal"));
        QCOMPARE(Shown("QuantzLbl(1)"), QString("Beat"));
        QCOMPARE(Box("TranspValTxt")->text(), QString("0"));
        QCOMPARE(Box("SampLthTxt")->text(), QString("1.00"));
        const char* captions[] = {"SAMPLE RATE (KHz)", "SAMPLES PER NOTE CYCLE",
                                  "TOTAL SAMPLES PER", "NOTE",
                                  "PITCH (Hz)",        "TRANSPOSE",
                                  "LENGTH (secs)",     "TOTAL SAMPLES"};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(Shown(qPrintable(QString("SLLabel1(%1)").arg(i))), QString(captions[i]));
        const QColor back = FromColourValue(App().state.Prefs.DisplayBackColour);
        const QColor text = FromColourValue(App().state.Prefs.DisplayTextColour);
        const QColor label = FromColourValue(App().state.Prefs.LabelColour);
        QCOMPARE(Box("PitchTxt")->palette().color(QPalette::Base), back);
        QCOMPARE(List("NoteCombo")->palette().color(QPalette::Text), text);
        QCOMPARE(Control<QLabel>("SampCalcFrm", "TotSamLbl")->palette().color(QPalette::Window),
                 back);
        QCOMPARE(
            Control<QLabel>("SampCalcFrm", "SLLabel1(7)")->palette().color(QPalette::WindowText),
            label);
        QCOMPARE(
            Control<QLabel>("SampCalcFrm", "QuantzLbl(1)")->palette().color(QPalette::WindowText),
            label);
        QCOMPARE(TextColour("TranspDnBtn"), FromColourValue(0x808080));
        QCOMPARE(TextColour("TranspUpBtn"), FromColourValue(0x808080));
    }

    void menuAndShortcut_showItBelowTheMainWindow() {
        open();
        const QRect main = Main()->frameGeometry();
        QCOMPARE(Calc()->frameGeometry().topLeft(), QPoint(main.x(), main.y() + main.height()));
        QCOMPARE(Main()->findChild<QAction*>("SampleCalcMnu")->shortcut(), QKeySequence("Ctrl+S"));
        Calc()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Calc());
        Main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Main()));
        QTest::keyClick(Main(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(Calc() && Calc()->isVisible());
    }

    void choosingANote_showsItsPitchAndCycle() {
        open();
        const std::tuple<const char*, const char*, const char*> rows[] = {
            {" C3", "261.63", "168.56"},
            {" A -2", "13.75", "3207.27"},
            {" C9", "16744.00", "2.63"},
            {" G3", "391.88", "112.53"},  // the shown pitch counts: 44100 / 391.88
            {"    Bb -2", "14.57", "3026.77"},
            {" A3", "440.00", "100.23"},
        };
        for (const auto& [note, pitch, cycle] : rows) {
            Choose("NoteCombo", note);
            QCOMPARE(Note(), QString(note));
            QCOMPARE(Pitch(), QString(pitch));
            QCOMPARE(Cycle(), QString(cycle));
        }
    }

    // Typed key by key over the pitch: the text settles where the user is typing.
    void typingAPitch_findsItsNoteOrNone() {
        open();
        const std::tuple<const char*, const char*, QString, const char*> rows[] = {
            {"261.63", "261.63", " C3", "168.56"}, {"300", "300.00", kNoNote, "147.00"},
            {"440", "440.00", " A3", "100.23"},    {"16744", "16744.00", " C9", "2.63"},
            {"0", "1.00", kNoNote, "44100.00"},
        };
        for (const auto& [typed, pitch, note, cycle] : rows) {
            Choose("NoteCombo", " A3");
            TypeOver(Box("PitchTxt"), typed);
            QCOMPARE(Pitch(), QString(pitch));
            QCOMPARE(Note(), note);
            QCOMPARE(Cycle(), QString(cycle));
        }
        // With no note selected the text stays "1".
        TypeOver(Box("PitchTxt"), "0");
        QCOMPARE(Pitch(), QString("1"));
        QCOMPARE(Note(), kNoNote);
    }

    // Text that gives no pitch of 1 Hz or more becomes 1 Hz; "1.00" when a note was selected
    // before, "1" when none was.
    void badPitch_becomesOneHertz() {
        open();
        QStringList bad = BadTexts();
        bad << "0.5"
            << "0";
        for (const QString& text : bad) {
            if (text == "1,5" || text.contains('\n')) continue;  // their leading number is a pitch
            Choose("NoteCombo", " A3");
            PasteOver(Box("PitchTxt"), text);
            QCOMPARE(Pitch(), QString("1.00"));
            QCOMPARE(Note(), kNoNote);
            QCOMPARE(Cycle(), QString("44100.00"));
            PasteOver(Box("PitchTxt"), text);
            QCOMPARE(Pitch(), QString("1"));
        }
        // The leading number of a text counts: "4,5" is 4 Hz, and so is a pasted "4" line.
        for (const char* text : {"4,5", "4\n5"}) {
            Choose("NoteCombo", " A3");
            PasteOver(Box("PitchTxt"), text);
            QCOMPARE(Pitch(), QString("4.00"));
            QCOMPARE(Cycle(), QString("11025.00"));
        }
    }

    void rateAndLength_giveTheCounts() {
        open();
        struct Row {
            const char* rate;
            bool typed;  // typed into the box, else chosen from the list
            const char* length;
            const char* total;
            const char* cycle;
            const char* perDelay;
        } rows[] = {
            {"44.100", false, "2", "88200", "100.23", "22050.00"},
            {"44.056", false, "1.5", "66084", "100.13", "22028.00"},
            {"48", true, "1.5", "72000", "109.09", "24000.00"},
            {"22.05", true, "0.5", "11025", "50.11", "11025.00"},
        };
        for (const Row& r : rows) {
            if (r.typed)
                TypeOver(RateBox(), r.rate);
            else
                Choose("SampRateCombo", r.rate);
            TypeOver(Box("SampLthTxt"), r.length);
            QCOMPARE(Shown("TotSamLbl"), QString(r.total));
            QCOMPARE(Cycle(), QString(r.cycle));
            QCOMPARE(Shown("SampleSumLbl"), QString(r.perDelay));
        }
        // A typed rate is not added to the list; the main window counts its delay at it.
        QTest::keyClick(RateBox(), Qt::Key_Return);
        QCOMPARE(List("SampRateCombo")->count(), 22);
        Control<QLineEdit>("MainFrm", "TempoTxt")->setText("60");
        QCOMPARE(Shown("SampleSumLbl"), QString("22050.00"));  // 1000 ms at 22.05 kHz
    }

    // A rate that is not a usable number is ignored: every count keeps its value, and a length
    // typed afterwards is still counted at the rate last taken.
    // A typed rate that is not a number changes nothing; a length typed after it is counted at
    // what the rate box reads. Any number is a rate, 0 and negatives too.
    void badRate_changesNothing() {
        open();
        QStringList bad = BadTexts();
        bad << "48 kHz";
        for (const QString& text : bad) {
            PasteOver(RateBox(), text);
            QCOMPARE(Cycle(), QString("100.23"));
            QCOMPARE(Shown("SampleSumLbl"), QString("22050.00"));
            QCOMPARE(Shown("TotSamLbl"), QString("44100"));
            QVERIFY(!Window("CMBox"));
        }
        TypeOver(Box("SampLthTxt"), "2");
        QCOMPARE(Shown("TotSamLbl"), QString("96000"));  // 2 s at 48

        const struct {
            const char* rate;
            const char* cycle;
            const char* perDelay;
            const char* total;
        } rows[] = {{"0", "0.00", "0.00", "0"}, {"-44.1", "-100.23", "-22050.00", "-88200"}};
        for (const auto& row : rows) {
            PasteOver(RateBox(), row.rate);
            QCOMPARE(Cycle(), QString(row.cycle));
            QCOMPARE(Shown("SampleSumLbl"), QString(row.perDelay));
            QCOMPARE(Shown("TotSamLbl"), QString(row.total));
        }
    }

    // A length that is not a number of seconds goes back to the text the box held when it was
    // clicked or entered.
    void badLength_goesBackToTheRememberedLength() {
        open();
        TypeOver(Box("SampLthTxt"), "2");
        for (const QString& text : BadTexts()) {
            PasteOver(Box("SampLthTxt"), text);
            QCOMPARE(Box("SampLthTxt")->text(), QString("2"));
            QCOMPARE(Shown("TotSamLbl"), QString("88200"));
        }
        // A negative length is a number like any other (pasted: "-" alone is not one).
        PasteOver(Box("SampLthTxt"), "-2");
        QCOMPARE(Shown("TotSamLbl"), QString("-88200"));
        TypeOver(Box("SampLthTxt"), "2");
        // Entered by the keyboard, the box remembers its text too.
        TypeOver(Box("SampLthTxt"), "3");
        Box("PitchTxt")->setFocus();
        Box("SampLthTxt")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Box("SampLthTxt"), Qt::Key_End);
        QTest::keyClick(Box("SampLthTxt"), Qt::Key_X);
        QCOMPARE(Box("SampLthTxt")->text(), QString("3"));
        QCOMPARE(Shown("TotSamLbl"), QString("132300"));
    }

    void transpose_movesTheNoteOrReportsTheRange() {
        open();
        TypeOver(Box("TranspValTxt"), "12");
        QCOMPARE(TextColour("TranspDnBtn"), FromColourValue(0x000080));
        QCOMPARE(TextColour("TranspUpBtn"), FromColourValue(0x004000));
        Click("TranspUpBtn");
        QCOMPARE(Note(), QString(" A4"));
        QCOMPARE(Pitch(), QString("880.00"));
        Click("TranspDnBtn");
        QCOMPARE(Note(), QString(" A3"));

        TypeOver(Box("TranspValTxt"), "64");
        Click("TranspUpBtn");
        QCOMPARE(BoxText(), QString("Note value would be out of range. No change was made."));
        QCOMPARE(Window("CMBox")->windowTitle(), QString("Excessive Transposition"));
        QCOMPARE(Control<QPushButton>("CMBox", "OKBtn")->text(), QString("&Ok"));
        QVERIFY(Control<QPushButton>("CMBox", "CanclBtn")->isHidden());
        QCOMPARE(Note(), QString(" A3"));
        QCOMPARE(Pitch(), QString("440.00"));
        CloseBox();

        // With no note selected, down counts from 124 and up is always out of range.
        Calc()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Calc()));
        TypeOver(Box("PitchTxt"), "300");
        Click("TranspDnBtn");
        QCOMPARE(Note(), QString(" A3"));  // 124 - 64
        QCOMPARE(Pitch(), QString("440.00"));
        TypeOver(Box("PitchTxt"), "300");
        TypeOver(Box("TranspValTxt"), "0");
        Click("TranspUpBtn");
        QCOMPARE(BoxText(), QString("Note value would be out of range. No change was made."));
        QCOMPARE(Note(), kNoNote);
        QCOMPARE(Pitch(), QString("300.00"));
        CloseBox();
    }

    // Step text that is no whole number: its leading number, rounded; nothing beyond the list
    // moves the note.
    void badStep_transposesByItsLeadingNumberOrNotAtAll() {
        open();
        const std::tuple<QString, const char*> rows[] = {
            {"", " A3"},     {"1e309", nullptr}, {QString(400, '9'), nullptr},
            {"-5", " E3"},   {"1,5", "    Bb3"}, {"abc", " A3"},
            {"2\n3", " B3"}, {"40000", nullptr},
        };
        for (const auto& [text, after] : rows) {
            Choose("NoteCombo", " A3");
            PasteOver(Box("TranspValTxt"), text);
            QCOMPARE(Box("TranspValTxt")->text(), text);  // the box keeps what was pasted
            Click("TranspUpBtn");
            QCOMPARE(BoxText(),
                     after ? QString()
                           : QString("Note value would be out of range. No change was made."));
            QCOMPARE(Note(), QString(after ? after : " A3"));
            CloseBox();
            Calc()->activateWindow();
        }
    }

    void spin_movesTheStepBetween0And121() {
        open();
        TypeOver(Box("TranspValTxt"), "120");
        Spin("up");
        QCOMPARE(Box("TranspValTxt")->text(), QString("121"));
        Spin("up");
        QCOMPARE(Box("TranspValTxt")->text(), QString("121"));
        TypeOver(Box("TranspValTxt"), "1");
        Spin("down");
        QCOMPARE(Box("TranspValTxt")->text(), QString("0"));
        QCOMPARE(TextColour("TranspUpBtn"), FromColourValue(0x808080));
        Spin("down");
        QCOMPARE(Box("TranspValTxt")->text(), QString("0"));
        // The step is whole: 2.6 counts as 3, and a spin writes it so.
        TypeOver(Box("TranspValTxt"), "2.6");
        Spin("up");
        QCOMPARE(Box("TranspValTxt")->text(), QString("4"));
        TypeOver(Box("TranspValTxt"), "abc");
        Spin("down");
        QCOMPARE(Box("TranspValTxt")->text(), QString("0"));
    }

    void mainWindowDuration_arrivesOnEveryDelayChange() {
        struct Row {
            const char* quantize;
            const char* type;
            const char* prefix;
            const char* unit;
            const char* perDelay;
        } rows[] = {
            {"x1/2", "Triplet", "Triplet", "1/8 Beat", "7350.00"},  // 166.67 ms
            {" Bar", "Dotted", " 1.5", "Bar ", "132300.00"},        // 3000 ms
            {"Beat", "Normal", "Normal", "1/4 Beat ", "22050.00"},
        };
        for (const Row& r : rows) {
            QComboBox* quant = Control<QComboBox>("MainFrm", "QuantFracCombo");
            quant->setCurrentIndex(quant->findText(r.quantize));
            QComboBox* type = Control<QComboBox>("MainFrm", "ComboQType");
            type->setCurrentIndex(type->findText(r.type));
            QCOMPARE(Shown("PrQtzLbl(0)"), QString(r.prefix));
            QCOMPARE(Shown("QuantzLbl(1)"), QString(r.unit));
            QCOMPARE(Shown("SampleSumLbl"), QString(r.perDelay));
        }
    }

    void reopening_startsAgainAt440HzAnd44100() {
        open();
        Choose("SampRateCombo", "48.000");
        Choose("NoteCombo", " C3");
        TypeOver(Box("TranspValTxt"), "12");
        reopen();
        QCOMPARE(List("SampRateCombo")->currentText(), QString("44.100"));
        QCOMPARE(Note(), QString(" A3"));
        QCOMPARE(Pitch(), QString("440.00"));
        QCOMPARE(Box("TranspValTxt")->text(), QString("0"));
        // The step the box shows is the one the spin button counts from.
        Spin("up");
        QCOMPARE(Box("TranspValTxt")->text(), QString("1"));
        Control<QLineEdit>("MainFrm", "TempoTxt")->setText("60");
        QCOMPARE(Shown("SampleSumLbl"), QString("44100.00"));
    }

    void statusTips_overEachPart() {
        open();
        const QString group = " You can select either select a note or enter a pitch value.";
        const QString sum =
            " The Total Samples display show the number of samples in the musical duration set in "
            "the main window.";
        const std::pair<const char*, QString> rows[] = {
            {"SSPanel1",
             " The Sample Calculator allows easy calculation of precise sample rates and "
             "transpositions."},
            {"SSPanel2",
             " Set the amount of transpose in semitones, then click either Up or Down to move to "
             "the new note."},
            {"SSPanel4(0)", group},
            {"SSPanel4(1)", group},
            {"SSPanel4(2)", group},
            {"SampCycleLbl",
             " This figure is the number of samples required to produce one complete wave cycle at "
             "the set frequency."},
            {"SampleSumLbl", sum},
            {"QuantzLbl(1)", sum},
            {"SampLthTxt",
             " Enter the length of a sample or a recording here to calculate the total samples. "
             "Remember to double for stereo."},
            {"TotSamLbl",
             " The total samples figure is useful for checking how much memory will be required."},
        };
        for (const auto& [over, tip] : rows) {
            App().showTip("");
            QWidget* w = Control("SampCalcFrm", over);
            const QPoint at =
                QString(over).startsWith("SSPanel") ? QPoint(2, 2) : w->rect().center();
            QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(w, &move);
            QCOMPARE(Main()->statusText(), tip);
        }
        Box("PitchTxt")->setFocus();
        App().showTip("");
        List("SampRateCombo")->setFocus(Qt::TabFocusReason);
        QCOMPARE(
            Main()->statusText(),
            QString(" You can enter any sample rate you wish. The list provides instant access "
                    "to the most commonly used sample rates."));
        QCOMPARE(List("SampRateCombo")->toolTip(), QString("select or enter sample rate"));
        QCOMPARE(List("NoteCombo")->toolTip(), QString("select note"));
        QCOMPARE(Control("SampCalcFrm", "SpinButton1")->toolTip(), QString("set transpose jump"));
        QCOMPARE(Control("SampCalcFrm", "TranspDnBtn")->toolTip(), QString("transpose down"));
        QCOMPARE(Control("SampCalcFrm", "TranspUpBtn")->toolTip(), QString("transpose up"));
        QCOMPARE(Box("SampLthTxt")->toolTip(), QString("enter length of sample / track etc."));
    }
};

QTEST_MAIN(SampleCalcTest)
#include "sample_calc_test.moc"
