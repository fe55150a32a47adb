// The opening the program's benchmarks share: the offscreen platform unless another is named,
// an application that outlives its windows, whole numbers from the command line, and the
// word a JACK benchmark says when no server answers.
#pragma once

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

// Before the application is made.
inline void OffscreenUnlessNamed() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The application of a benchmark that drives the program's windows; App is QApplication or a
// class made from it.
template <class App = QApplication>
class BenchApp : public App {
  public:
    BenchApp(int& argc, char** argv) : App(Offscreen(argc), argv) {
        QApplication::setQuitOnLastWindowClosed(false);
    }

  private:
    static int& Offscreen(int& argc) {
        OffscreenUnlessNamed();
        return argc;
    }
};

// Argument `index` (1 for the first) as a whole number of at least `least`; `fallback` when
// it is not given.
inline int NumberArg(int argc, char** argv, int index, int fallback, int least) {
    return argc > index ? std::max(least, std::atoi(argv[index])) : fallback;
}

inline int NoJackServer() {
    std::printf("no JACK server answers; scripts/bench.sh starts one\n");
    return 1;
}

}  // namespace bench
