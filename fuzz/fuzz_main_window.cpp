// The main window's flows, driven in-process through the real window (offscreen) by any
// sequence of typed keys, pastes, spins, nudges, list choices, clicks and shortcuts.
//
// After every step:
// - the tempo box reads as a number from 1 to 9999 with two decimals, or is a text the tempo
//   rules leave standing (not numeric, with a leading value from 1 to 9999);
// - while the tempo drives (the delay box was not clicked last) and its text is a number,
//   DelayMs is DelayFromTempo of the current state (a text left standing changes nothing,
//   so a time signature or quantize change meanwhile waits for the next tempo entry);
// - BeatsPerBar is 1 to 17 and BeatValue is 1, 2, 3, 4, 8 or 16.
// Each input starts from the window's defaults: F12, F4, "Beat", "Normal", the tempo driving.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "logic/timing/numbers.h"
#include "logic/timing/timing_state.h"
#include "model/timing_model.h"
#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

// The program lives for the whole run and is never taken down (libFuzzer ends the process).
ProgramRun* g_run = nullptr;
std::string g_trace;  // the steps of the current input, for the report

QLineEdit* Box(const char* name) {
    return Control<QLineEdit>("MainFrm", name);
}
QComboBox* List(const char* name) {
    return Control<QComboBox>("MainFrm", name);
}

void Require(bool condition, const char* what) {
    if (condition) return;
    const TimingState& s = App().timing.state;
    std::fprintf(stderr,
                 "property broken: %s\nsteps: %s\ntempo box \"%s\", delay box \"%s\", Tempo %.17g, "
                 "DelayMs %.17g, DelayFromTempo %.17g, BeatsPerBar %d, BeatValue %d, "
                 "DelayEditing %d\n",
                 what, g_trace.c_str(), qPrintable(Box("TempoTxt")->text()),
                 qPrintable(Box("DelTimeTxt")->text()), s.Tempo, s.DelayMs, DelayFromTempo(s),
                 s.BeatsPerBar, s.BeatValue, int(s.DelayEditing));
    std::abort();
}

void CloseMessages() {
    if (QWidget* box = Window("CMBox")) box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Check() {
    const std::string tempo = Box("TempoTxt")->text().toStdString();
    static const std::regex twoDecimals("[0-9]+\\.[0-9][0-9]");
    if (IsNumeric(tempo)) {
        const double value = NumericValue(tempo);
        Require(std::regex_match(tempo, twoDecimals), "a numeric tempo text has two decimals");
        Require(value >= 1 && value <= 9999, "a numeric tempo text lies from 1 to 9999");
    } else {
        const double lead = LeadingValue(tempo);
        Require(lead >= 1 && lead <= 9999, "a tempo text left standing leads with 1 to 9999");
    }
    const TimingState& s = App().timing.state;
    if (!s.DelayEditing && IsNumeric(tempo))
        Require(s.DelayMs == DelayFromTempo(s), "the delay follows the tempo");
    Require(s.BeatsPerBar >= 1 && s.BeatsPerBar <= 17, "BeatsPerBar lies from 1 to 17");
    Require(s.BeatValue == 1 || s.BeatValue == 2 || s.BeatValue == 3 || s.BeatValue == 4 ||
                s.BeatValue == 8 || s.BeatValue == 16,
            "BeatValue is a note value");
}

// Reads the input a byte at a time; past its end every read gives 0.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool more() const { return at < size; }
    unsigned byte() { return at < size ? data[at++] : 0; }
    // A short text of characters that matter to the number rules.
    QString text() {
        static const char kChars[] = "0123456789.,-+eEdD &$a ";
        const unsigned length = byte() % 9;
        QString t;
        for (unsigned i = 0; i < length; ++i) t += QChar(kChars[byte() % (sizeof kChars - 1)]);
        return t;
    }
};

const char* const kBoxes[] = {"TempoTxt", "DelTimeTxt", "TSTtxt", "TSBtxt"};
const char* const kNudges[] = {"TempoUp", "TempoDn", "DelayUp", "DelayDn"};
const char* const kSpins[] = {"SpinButton1", "SpinButton2", "SpinButton3"};
const Qt::Key kShortcuts[] = {Qt::Key_F12, Qt::Key_F3, Qt::Key_F4};

void Step(Input& in) {
    const unsigned op = in.byte() % 9;
    g_trace += std::to_string(op) + ' ';
    switch (op) {
        case 0: {  // a key typed into a box where the caret stands
            QLineEdit* box = Box(kBoxes[in.byte() % 4]);
            box->setFocus();
            const unsigned k = in.byte() % 16;
            if (k < 12)
                QTest::keyClick(box, "0123456789.-"[k]);
            else if (k == 12)
                QTest::keyClick(box, Qt::Key_Backspace);
            else if (k == 13)
                QTest::keyClick(box, Qt::Key_Delete);
            else if (k == 14)
                QTest::keyClick(box, Qt::Key_Home);
            else
                box->selectAll();
            break;
        }
        case 1: {  // the whole text replaced in one edit, as a paste does
            QLineEdit* box = Box(kBoxes[in.byte() % 4]);
            QGuiApplication::clipboard()->setText(in.text());
            box->selectAll();
            box->paste();
            break;
        }
        case 2: {  // a spin button's up or down half
            QWidget* spin = Control<QWidget>("MainFrm", kSpins[in.byte() % 3]);
            QTest::mouseClick(spin->findChild<QToolButton*>(in.byte() % 2 ? "up" : "down"),
                              Qt::LeftButton);
            break;
        }
        case 3:
            QTest::mouseClick(Control<QToolButton>("MainFrm", kNudges[in.byte() % 4]),
                              Qt::LeftButton);
            break;
        case 4: {
            QComboBox* list = List("QuantFracCombo");
            list->setCurrentIndex(
                static_cast<int>(in.byte() % static_cast<unsigned>(list->count())));
            break;
        }
        case 5: {
            QComboBox* list = List("ComboQType");
            list->setCurrentIndex(
                static_cast<int>(in.byte() % static_cast<unsigned>(list->count())));
            break;
        }
        case 6:
            Main()->activateWindow();  // a message box may have taken the focus away
            QTest::keyClick(Main(), kShortcuts[in.byte() % 3]);
            break;
        case 7:  // a click in the tempo or the delay box chooses which one drives
            QTest::mouseClick(Box(in.byte() % 2 ? "DelTimeTxt" : "TempoTxt"), Qt::LeftButton);
            break;
        default:
            QTest::mouseClick(Control<QWidget>("MainFrm", "MetCheck"), Qt::LeftButton);
            break;
    }
    CloseMessages();
    Check();
}

void BackToDefaults() {
    Main()->findChild<QAction*>("ResetTempoMnu")->trigger();
    Main()->findChild<QAction*>("Reset44Mnu")->trigger();
    List("QuantFracCombo")->setCurrentIndex(3);
    List("ComboQType")->setCurrentIndex(0);
    auto* qtz = Control<QCheckBox>("MainFrm", "MetCheck");
    if (qtz->isChecked()) QTest::mouseClick(qtz, Qt::LeftButton);
    QTest::mouseClick(Box("TempoTxt"), Qt::LeftButton);
    CloseMessages();
    Main()->activateWindow();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    new QApplication(*argc, *argv);
    g_run = new ProgramRun();
    QTest::keyClick(Window("SplashFrm"), Qt::Key_Space);
    Main()->activateWindow();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    BackToDefaults();
    g_trace.clear();
    Input in{data, size};
    for (int steps = 0; in.more() && steps < 64; ++steps) Step(in);
    return 0;
}
