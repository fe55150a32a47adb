// What the tap tempo and stopwatch benchmarks share: Tempolan Pro started in this process on
// silent MIDI and sound (no device is opened), and a user who acts at set moments.
//
// TimedUser keeps a list of actions, each due at a moment on the monotonic clock. Its own
// thread sleeps until each moment and hands the action to the interface thread as a queued
// event, as a key press from the desktop arrives: an action due while the interface thread is
// busy runs when it is free again. Busy() keeps the interface thread busy for a while, as a
// slow redraw or another program's load would.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "app/program.h"
#include "logic/timing/steady_clock.h"

namespace bench {

class NoMidi : public tempolan::MidiBackend {
  public:
    std::vector<std::string> outputNames() override { return {}; }
    std::vector<std::string> inputNames() override { return {}; }
    bool openOutput(int) override { return false; }
    void closeOutput() override {}
    bool sendOutput(const tempolan::MidiBytes&, std::int64_t) override { return false; }
    bool openInput(int, tempolan::MidiInputQueue&) override { return false; }
    void closeInput() override {}
};

class NoSound : public tempolan::SoundPlayer {
  public:
    void prepare(const std::vector<std::string>&) override {}
    void play(const std::string&, std::int64_t) override {}
    void beep() override {}
};

// The program in a scratch folder, past its start-up window, main window shown.
class RunningProgram {
  public:
    RunningProgram() {
        tempolan::StartOptions options = tempolan::StartOptions::InFolder(folder_.path());
        options.midi = std::make_unique<NoMidi>();
        options.sound = std::make_unique<NoSound>();
        program_ = std::make_unique<tempolan::Program>(std::move(options));
        program_->start();
        if (QWidget* splash = program_->forms.find("SplashFrm")) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
            QApplication::sendEvent(splash, &key);
        }
        QApplication::processEvents();
    }
    ~RunningProgram() { program_->endProgram(); }
    tempolan::Program& operator*() { return *program_; }
    tempolan::Program* operator->() { return program_.get(); }

  private:
    QTemporaryDir folder_;
    std::unique_ptr<tempolan::Program> program_;
};

inline std::int64_t NowNs() {
    return tempolan::SteadyNowNs();
}
inline std::int64_t Ms(double ms) {
    return static_cast<std::int64_t>(ms * 1e6);
}

// The interface thread works for ms without looking at its events.
inline void Busy(double ms) {
    const std::int64_t until = NowNs() + Ms(ms);
    while (NowNs() < until) {
    }
}

inline void Press(QWidget* w, QEvent::Type type = QEvent::MouseButtonPress) {
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

class TimedUser {
  public:
    void at(std::int64_t dueNs, std::function<void()> action) {
        actions_.push_back({dueNs, std::move(action)});
    }
    // Runs the actions at their moments; returns when the last one has run.
    void run() {
        std::stable_sort(actions_.begin(), actions_.end(),
                         [](const Action& a, const Action& b) { return a.dueNs < b.dueNs; });
        bool done = false;
        std::thread user([this, &done] {
            for (Action& a : actions_) {
                std::this_thread::sleep_until(
                    std::chrono::steady_clock::time_point(std::chrono::nanoseconds(a.dueNs)));
                QMetaObject::invokeMethod(qApp, a.run, Qt::QueuedConnection);
            }
            QMetaObject::invokeMethod(
                qApp, [&done] { done = true; }, Qt::QueuedConnection);
        });
        while (!done) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        user.join();
    }

  private:
    struct Action {
        std::int64_t dueNs;
        std::function<void()> run;
    };
    std::vector<Action> actions_;
};

}  // namespace bench
