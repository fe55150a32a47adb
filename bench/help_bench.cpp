// The help viewer's reaction, each from the user's action to the end of the paint it causes,
// 1000 times (p50, p99, maximum), beside a bare Qt baseline measured in the same run:
//   contents label   a mouse press on a contents label of the viewer's contents page (the
//                    "Using Tempolan Pro" and "Distribution of this version." topics in turn)
//                    to the end of the viewer's paint of the shown topic
//   See Also entry   a click on the first title of the See Also popup (the two printing
//                    topics lead to each other) to the end of the viewer's paint
//   baseline         the same two topic texts put into a bare QPlainTextEdit of the same size
//                    and font with setPlainText, to the end of its paint
//   finder keystroke each character of a few titles typed into the topic finder's edit field
//                    to the end of the finder's paint (the edit field and the list's moved
//                    highlight)
//   baseline         the same characters typed into a bare QLineEdit over a QListWidget of the
//                    same titles, whose highlight follows QListWidget::findItems
//   printed wrapping the wrapping of a typed help text of 1 MB and 4 MB into printed lines
//                    (PrintLines; median of 5 runs), beside a plain scan that cuts the same
//                    text at line breaks and at the first blank from the 50th byte of a line,
//                    once over the text: both grow with the text's length
// The end of a paint is taken in QApplication::notify as the last paint event of the window
// returns (into the window's backing store; the flush to the screen follows).
// Usage: bench_help        (QT_QPA_PLATFORM defaults to offscreen)
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/program.h"
#include "bench_app.h"
#include "logic/help/help_page.h"
#include "logic/timing/steady_clock.h"
#include "platform/hitime.h"
#include "ui/help/help_frm.h"
#include "ui/help/help_library.h"
#include "ui/main/main_frm.h"
#include "ui/splash/splash_frm.h"

using namespace tempolan;

namespace {

constexpr int kRuns = 1000;
constexpr double kTargetMs = 5;

// Takes the time at which each paint event of the watched window's widgets returns.
class PaintClock : public QApplication {
  public:
    using QApplication::QApplication;
    QWidget* watched = nullptr;
    std::int64_t lastPaintNs = 0;
    int paints = 0;

    bool notify(QObject* receiver, QEvent* event) override {
        const bool paint = event->type() == QEvent::Paint;
        const bool result = QApplication::notify(receiver, event);
        if (paint && watched && receiver->isWidgetType() &&
            static_cast<QWidget*>(receiver)->window() == watched) {
            lastPaintNs = SteadyNowNs();
            ++paints;
        }
        return result;
    }
};

PaintClock* Clock() {
    return static_cast<PaintClock*>(QCoreApplication::instance());
}

// Runs the event loop until nothing more is painted.
void Settle() {
    for (int quiet = 0; quiet < 3;) {
        const int before = Clock()->paints;
        QCoreApplication::processEvents();
        quiet = Clock()->paints == before ? quiet + 1 : 0;
    }
}

// Milliseconds from the action to the end of the last paint of window it causes; -1 when
// nothing was painted within a second.
double MsToPaint(QWidget* window, const std::function<void()>& act) {
    Settle();
    PaintClock* clock = Clock();
    clock->watched = window;
    clock->paints = 0;
    const std::int64_t t0 = SteadyNowNs();
    act();
    while (clock->paints == 0 && SteadyNowNs() - t0 < 1'000'000'000)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();  // the rest of the same paint pass, if any
    const bool painted = clock->paints > 0;
    clock->watched = nullptr;
    return painted ? static_cast<double>(clock->lastPaintNs - t0) / 1e6 : -1;
}

void Press(QWidget* w, QPoint at = {}) {
    if (at.isNull()) at = w->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}
void Click(QWidget* w, QPoint at = {}) {
    if (at.isNull()) at = w->rect().center();
    Press(w, at);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}
void Type(QWidget* w, QChar c) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
}

struct Figures {
    std::vector<double> ms;
    int unpainted = 0;
    void add(double v) {
        if (v < 0)
            ++unpainted;
        else
            ms.push_back(v);
    }
    double at(double q) {
        if (ms.empty()) return 0;
        std::sort(ms.begin(), ms.end());
        return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))];
    }
    void print(const char* name) {
        std::printf("  %-50s p50 %6.3f ms   p99 %6.3f ms   max %6.3f ms", name, at(0.5), at(0.99),
                    at(1.0));
        if (unpainted) std::printf("   (%d without a paint)", unpainted);
        std::printf("\n");
    }
};

// A typed help text of about the given size: the real topics' texts one after another.
std::string LongHelpText(std::size_t bytes) {
    std::string topics;
    for (const TopicEntry& entry : TopicTable()) {
        HelpNavigation nav;
        if (!entry.Titles.empty()) nav.CurrentTopic = std::string(entry.Titles.front());
        topics += TopicText(HelpLibrary().PrepareTopic(std::string(entry.Key), nav));
        topics += "\r\n";
    }
    std::string text;
    text.reserve(bytes + topics.size());
    while (text.size() < bytes) text += topics;
    text.resize(bytes);
    return text;
}

// The baseline: one pass that cuts at line breaks and at the first blank from the 50th byte.
std::vector<std::string> PlainScan(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == ' ' && i - start >= 49)) {
            lines.emplace_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

// Median milliseconds of five runs of wrap over text; lines gives the count of lines made.
template <class Wrap>
double MedianMs(const std::string& text, Wrap wrap, std::size_t& lines) {
    std::vector<double> ms;
    for (int i = 0; i < 5; ++i) {
        const std::int64_t t0 = SteadyNowNs();
        lines = wrap(text).size();
        ms.push_back(static_cast<double>(SteadyNowNs() - t0) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[2];
}

void PrintWrapping() {
    std::printf("Printed wrapping of a typed help text, median of 5 runs\n");
    for (std::size_t megabytes : {1, 4}) {
        const std::string text = LongHelpText(megabytes << 20);
        std::size_t wrapped = 0, scanned = 0;
        const double wrapMs = MedianMs(text, PrintLines, wrapped);
        const double scanMs = MedianMs(text, PlainScan, scanned);
        std::printf(
            "  %zu MB  PrintLines %8.2f ms (%zu lines)   plain scan (baseline) %8.2f ms "
            "(%zu lines)\n",
            megabytes, wrapMs, wrapped, scanMs, scanned);
    }
}

// The characters typed into the finder: a few titles' beginnings, each typed afresh.
const char* const kTyped[] = {"samples", "tempo c",   "metronome",  "chord",     "delay t",
                              "quantiz", "stopwatch", "printing h", "mouseless", "virtual"};

}  // namespace

int main(int argc, char** argv) {
    bench::BenchApp<PaintClock> app(argc, argv);
    HiTime::setManualMode(true);

    QTemporaryDir folder;
    StartOptions options = StartOptions::InFolder(folder.path());
    options.print = MakePdfPrintService(folder.filePath("printed.pdf"));
    Program tempolan(std::move(options));
    tempolan.start();
    tempolan.forms.get<SplashFrm>()->closeAndShowMain();
    tempolan.forms.get<MainFrm>()->findChild<QAction*>("UsingMnu")->trigger();
    auto* help = tempolan.forms.find<HelpFrm>();
    if (!help || !help->isVisible()) {
        std::printf("the help viewer did not open\n");
        return 1;
    }
    Settle();
    auto* contents = help->findChild<QPushButton*>("SSCommand1");
    QLabel* labels[] = {help->findChild<QLabel*>("UsingHelpLbl"),
                        help->findChild<QLabel*>("DistribLbl")};
    auto* text1 = help->findChild<QPlainTextEdit*>("Text1");

    PrintWrapping();

    Figures fromLabel, fromSeeAlso, plainText, finderKeys, plainKeys;
    for (int i = 0; i < kRuns; ++i) {
        Click(contents);
        fromLabel.add(MsToPaint(help, [&] { Press(labels[i % 2]); }));
    }

    help->showFinderChoice("Printing Help Topics");
    auto* saLabel = help->findChild<QLabel*>("SaLabel");
    for (int i = 0; i < kRuns; ++i) {
        Press(saLabel);
        Settle();
        QWidget* popup = tempolan.forms.find("SaFrm");
        auto* list = popup ? popup->findChild<QListWidget*>("saList") : nullptr;
        if (!list) {
            fromSeeAlso.add(-1);
            continue;
        }
        const QPoint row = list->visualItemRect(list->item(1)).center();
        fromSeeAlso.add(MsToPaint(help, [&] { Click(list->viewport(), row); }));
    }

    // The baseline: the same texts in a bare text box of the viewer's text area.
    QWidget bare;
    bare.setFixedSize(help->size());
    auto* plain = new QPlainTextEdit(&bare);
    plain->setGeometry(text1->geometry());
    plain->setFont(text1->font());
    plain->setFrameShape(QFrame::NoFrame);
    plain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bare.show();
    QString texts[2];
    for (int t = 0; t < 2; ++t) {
        HelpNavigation nav;
        nav.CurrentTopic = t == 0 ? "Using Tempolan Pro" : "Distribution of Tempolan Pro 6";
        texts[t] = QString::fromStdString(
            TopicText(HelpLibrary().PrepareTopic(HelpTopicLibrary::LocateTopic(nav), nav)));
    }
    for (int i = 0; i < kRuns; ++i)
        plainText.add(MsToPaint(&bare, [&] { plain->setPlainText(texts[i % 2]); }));
    bare.hide();

    // The finder, and a bare edit field over a list of the same titles.
    help->findChild<QPushButton*>("SSCommand2")->click();
    QWidget* finder = tempolan.forms.find("HelpTopicsFrm");
    auto* finderEdit = finder ? finder->findChild<QLineEdit*>("tListEdit") : nullptr;
    if (!finderEdit) {
        std::printf("the topic finder did not open\n");
        return 1;
    }
    QWidget bareFinder;
    bareFinder.resize(finder->size());
    auto* layout = new QVBoxLayout(&bareFinder);
    auto* bareEdit = new QLineEdit;
    auto* bareList = new QListWidget;
    layout->addWidget(bareEdit);
    layout->addWidget(bareList);
    for (const std::string& title : FinderTitles())
        bareList->addItem(QString::fromStdString(title));
    QObject::connect(bareEdit, &QLineEdit::textEdited, bareList, [bareList](const QString& typed) {
        const QList<QListWidgetItem*> found = bareList->findItems(typed, Qt::MatchStartsWith);
        bareList->setCurrentItem(found.isEmpty() ? nullptr : found.first());
        if (!found.isEmpty()) bareList->scrollToItem(found.first());
    });
    bareFinder.show();
    for (int i = 0; static_cast<int>(finderKeys.ms.size()) + finderKeys.unpainted < kRuns; ++i) {
        const QString word = kTyped[static_cast<std::size_t>(i) % std::size(kTyped)];
        finderEdit->clear();
        bareEdit->clear();
        for (QChar c : word) {
            finderKeys.add(MsToPaint(finder, [&] { Type(finderEdit, c); }));
            plainKeys.add(MsToPaint(&bareFinder, [&] { Type(bareEdit, c); }));
        }
    }

    std::printf("Help viewer, %d runs each: the action to the end of the paint it causes\n", kRuns);
    fromLabel.print("contents label -> topic painted");
    fromSeeAlso.print("See Also entry -> topic painted");
    plainText.print("bare QPlainTextEdit setPlainText (baseline)");
    finderKeys.print("finder keystroke -> highlight painted");
    plainKeys.print("bare QLineEdit + QListWidget::findItems (baseline)");
    const double worst = std::max({fromLabel.at(0.99), fromSeeAlso.at(0.99), finderKeys.at(0.99)});
    std::printf("  target: p99 under %.0f ms, %s\n", kTargetMs,
                worst < kTargetMs ? "met" : "not met");
    // The tail of each figure is the machine's: other processes' share of the cores shows in
    // the baselines as much as in the program's figures.
    QFile load("/proc/loadavg");
    if (load.open(QIODevice::ReadOnly))
        std::printf("  load average during the run: %s\n",
                    load.readLine().split(' ').mid(0, 3).join(' ').constData());
    tempolan.endProgram();
    return 0;
}
