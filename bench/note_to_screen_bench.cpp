// Chord Cue's reaction over JACK: from a chord played on a keyboard to its root's giant letter
// painted, against the plain JACK round trip of single notes through MIDI THRU in the same run.
//   A keyboard client on the JACK server (the recording client of the end-to-end tests) is the
//   program's MIDI input. With the metronome running at 180 bpm with its MIDI click and Chord
//   Cue shown, it plays 1000 chord changes at random moments 10 to 60 ms apart: a fifth of them
//   bursts of 10 notes within 1 ms (a two-handed voicing taking the place of the one held), the
//   rest rolled by hand, each note up to 2 ms after the one before. Each change releases the
//   chord held and presses one whose root letter differs from the last two (the letter is what
//   ChrdRootLbl shows; the sharp or flat is a picture beside it), in an order in which no step
//   on the way names the new root or the old one, so the label first shows the new root only
//   once the change's last note is in. Measured per change: from the frame the keyboard wrote
//   the change's last note at to the end of the paint of ChrdRootLbl that first shows the
//   change's root. The frame's moment is when the server's cycle producing it really ran (the
//   server's clock read at the start of the keyboard's cycle, put on the steady clock by
//   reading both clocks together). The server's own estimate of that moment (a delay-locked
//   loop over its cycles, which the program's sound output uses to place its JACK cycles) is
//   printed too: after the server's late cycles it is off by many milliseconds for a second
//   or so, and by that estimate alone a paint could seem to come before the note it shows.
//   Chord Cue's five-second check resets the chord memory every fourth time; keys released
//   after a reset would take their counters below zero and the program would name chords that
//   are not held. The keyboard therefore lets go of every key shortly before each check and
//   plays on after it; the check's own duration is printed.
//   Baseline: single notes from the keyboard through the program's MIDI THRU back to the same
//   client, from the frame the note was written at to the frame it came back at (an untimed
//   message leaves in the cycle after the one that brought it in).
// Usage: bench_note_to_screen   (needs a running JACK server; scripts/bench.sh starts one;
//                                QT_QPA_PLATFORM defaults to offscreen)
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "bench_app.h"
#include "jack_recorder.h"
#include "logic/midi/chord_recognition.h"
#include "logic/timing/steady_clock.h"
#include "platform/midi_backend.h"
#include "ui/chord_cue/cq1_frm.h"
#include "ui/main/main_frm.h"
#include "ui/midi_setup/set_midi_frm.h"

using namespace tempolan;
using tempolan::test::JackRecorder;

namespace {

constexpr int kChanges = 1000;
constexpr int kSingleNotes = 400;
constexpr double kBurstShare = 0.2;
constexpr std::size_t kBurstNotes = 10;
constexpr std::int64_t kMs = 1'000'000;  // ns

using Bytes = std::vector<unsigned char>;

void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void RunUntil(const std::atomic<bool>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done.load()) loop.quit();
    });
    poll.start(50);
    loop.exec();
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

// Steady clock (ns) minus the server's clock (µs, as ns) from both read together: of a few
// readings, the one whose two steady readings lie closest around the server's.
std::int64_t SteadyMinusJackNs(const JackRecorder& recorder) {
    std::int64_t best = 0, bracket = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < 9; ++i) {
        const std::int64_t before = SteadyNowNs();
        const auto jackUs = static_cast<std::int64_t>(recorder.timeUs());
        const std::int64_t after = SteadyNowNs();
        if (after - before < bracket) {
            bracket = after - before;
            best = before + (after - before) / 2 - jackUs * 1000;
        }
    }
    return best;
}

std::string RootOf(PitchClassSet held) {
    return std::string(NameChord(held).Root);
}

// What the keyboard sends and what Chord Cue should show after each message.
struct Played {
    std::vector<std::string> textAfter;    // the root letter after each message, in order
    std::vector<PitchClassSet> heldAfter;  // and the held set
    struct Change {
        std::size_t first, last;  // message indices
        bool burst;
    };
    std::vector<Change> changes;
};

// The keyboard, on a thread of its own. The program's chord memory is mirrored here (a
// counter per pitch class) so each message's effect on the caption is known.
class Keyboard {
  public:
    Keyboard(JackRecorder& recorder, const std::atomic<std::int64_t>& nextCheckNs,
             const std::atomic<int>& checks)
        : recorder_(recorder), nextCheckNs_(nextCheckNs), checks_(checks) {
        for (const ChordRule& rule : ChordRules())
            if (std::popcount(unsigned{rule.PitchClasses}) >= 3)
                chords_.push_back(rule.PitchClasses);
    }

    void playSingleNotes(int count) {
        for (int k = 0; k < count; ++k) {
            restThroughCheckIfNear(40);
            sleepMs(uniform(5, 20));
            const int note = 48 + k % 36;
            send(144, note, 100);
            sleepMs(uniform(3, 15));
            send(128, note, 0);
        }
        restThroughCheckIfNear(1000);
    }

    void playChanges(int count) {
        std::string before2;  // the root shown before the last one
        for (int i = 0; i < count; ++i) {
            if (restThroughCheckIfNear(90)) before2.clear();
            sleepMs(uniform(10, 60));
            const bool burst = uniform(0, 1) < kBurstShare && held_.size() <= kBurstNotes - 3;
            Plan plan;
            bool planned = burst && planChange(true, before2, plan);
            if (!planned) planned = planChange(false, before2, plan);
            if (!planned) continue;
            before2 = shown();
            const std::size_t first = played.textAfter.size();
            auto at = std::chrono::steady_clock::now();
            for (std::size_t j = 0; j < plan.messages.size(); ++j) {
                if (j > 0) {
                    // A burst: 100 µs apart (10 notes within 1 ms), timed by spinning; a rolled
                    // chord: up to 2 ms apart.
                    if (plan.burst) {
                        at += std::chrono::microseconds(100);
                        while (std::chrono::steady_clock::now() < at) {
                        }
                    } else {
                        at += std::chrono::microseconds(static_cast<int>(uniform(0, 2000)));
                        std::this_thread::sleep_until(at);
                    }
                }
                const auto [on, note] = plan.messages[j];
                send(on ? 144 : 128, note, on ? 100 : 64);
            }
            played.changes.push_back({first, played.textAfter.size() - 1, plan.burst});
        }
        releaseAll();
    }

    Played played;

  private:
    struct Plan {
        std::vector<std::pair<bool, int>> messages;  // Note On?, note
        std::vector<int> notes;                      // held afterwards
        bool burst = false;
    };

    double uniform(double a, double b) { return std::uniform_real_distribution<>(a, b)(rng_); }
    static void sleepMs(double ms) {
        std::this_thread::sleep_for(
            std::chrono::microseconds(static_cast<std::int64_t>(ms * 1000)));
    }

    PitchClassSet heldSet() const {
        PitchClassSet set = 0;
        for (int pc = 0; pc < 12; ++pc)
            if (counts_[static_cast<std::size_t>(pc)] > 0)
                set = static_cast<PitchClassSet>(set | (1u << pc));
        return set;
    }
    std::string shown() const { return RootOf(heldSet()); }

    void send(int status, int note, int velocity) {
        recorder_.send({static_cast<unsigned char>(status), static_cast<unsigned char>(note),
                        static_cast<unsigned char>(velocity)});
        counts_[static_cast<std::size_t>(note % 12)] += status >= 144 ? 1 : -1;
        if (status >= 144) {
            held_.push_back(note);
        } else {
            held_.erase(std::find(held_.begin(), held_.end(), note));
        }
        played.textAfter.push_back(shown());
        played.heldAfter.push_back(heldSet());
    }

    void releaseAll() {
        while (!held_.empty()) send(128, held_.back(), 64);
    }

    // Lets go of every key and waits out Chord Cue's check when it falls within the next
    // aheadMs plus a margin for the coarse timer (up to 5% of its 5 s early or late).
    bool restThroughCheckIfNear(double aheadMs) {
        const std::int64_t due = nextCheckNs_.load();
        if (SteadyNowNs() + static_cast<std::int64_t>(aheadMs * kMs) + 400 * kMs < due)
            return false;
        const int seen = checks_.load();
        releaseAll();
        const std::int64_t giveUp = SteadyNowNs() + 7000 * kMs;
        while (checks_.load() == seen && SteadyNowNs() < giveUp) sleepMs(1);
        sleepMs(100);
        return true;
    }

    // A chord whose root letter differs from the one shown and the one before it, voiced in
    // notes not held now, and an order of the releases and presses in which no step before the
    // last shows the new root or the one shown now. A burst has kBurstNotes messages in all.
    bool planChange(bool burst, const std::string& before2, Plan& plan) {
        const std::string now = shown();
        for (int attempt = 0; attempt < 400; ++attempt) {
            const PitchClassSet set =
                chords_[std::uniform_int_distribution<std::size_t>(0, chords_.size() - 1)(rng_)];
            const std::string root = RootOf(set);
            if (root.empty() || root == now || root == before2) continue;
            std::vector<int> pcs;
            for (int pc = 0; pc < 12; ++pc)
                if (set & (1u << pc)) pcs.push_back(pc);
            const std::size_t n =
                burst ? kBurstNotes - held_.size() : pcs.size() + (uniform(0, 1) < 0.5 ? 1 : 0);
            if (n < pcs.size()) continue;
            // (A pitch class whose every octave is held cannot be pressed anew: another chord.)
            std::vector<int> notes;
            for (int tries = 0, k = 0; static_cast<std::size_t>(k) < n && tries < 200; ++tries) {
                const auto kk = static_cast<std::size_t>(k);
                const int pc =
                    kk < pcs.size()
                        ? pcs[kk]
                        : pcs[std::uniform_int_distribution<std::size_t>(0, pcs.size() - 1)(rng_)];
                const int note = 12 * std::uniform_int_distribution<>(3, 7)(rng_) + pc;  // C2 to B6
                if (std::find(notes.begin(), notes.end(), note) != notes.end() ||
                    std::find(held_.begin(), held_.end(), note) != held_.end())
                    continue;
                notes.push_back(note);
                ++k;
            }
            if (notes.size() < n) continue;
            std::vector<std::pair<bool, int>> messages;
            for (int note : held_) messages.emplace_back(false, note);
            for (int note : notes) messages.emplace_back(true, note);
            for (int order = 0; order < 60; ++order) {
                std::shuffle(messages.begin(), messages.end(), rng_);
                auto counts = counts_;
                bool clear = true;
                for (std::size_t j = 0; j + 1 < messages.size() && clear; ++j) {
                    counts[static_cast<std::size_t>(messages[j].second % 12)] +=
                        messages[j].first ? 1 : -1;
                    PitchClassSet step = 0;
                    for (int pc = 0; pc < 12; ++pc)
                        if (counts[static_cast<std::size_t>(pc)] > 0)
                            step = static_cast<PitchClassSet>(step | (1u << pc));
                    const std::string r = RootOf(step);
                    clear = r != root && (now.empty() || r != now);
                }
                if (!clear) continue;
                plan = {messages, notes, burst};
                return true;
            }
        }
        return false;
    }

    JackRecorder& recorder_;
    const std::atomic<std::int64_t>& nextCheckNs_;
    const std::atomic<int>& checks_;
    std::mt19937 rng_{2024};
    std::vector<PitchClassSet> chords_;
    std::array<int, 12> counts_{};
    std::vector<int> held_;
};

// The paints of ChrdRootLbl, each with the moment it ended, the text it showed and the held set
// in the program's chord memory at the time (which tells the state painted apart from earlier
// ones with the same root letter).
//
// The filter lets the label paint itself, by calling its event handler from inside the filter,
// and takes the time as that returns: the end of the label's own paint, into the window's
// backing store (the flush of the backing store to the screen follows once every dirty widget
// has painted). It then reports the event as handled, so the label does not paint twice.
// Stamping on the way in and finishing with a zero-time timer would add whatever else the
// event loop has waiting to the figure.
class PaintStamps : public QObject {
  public:
    struct Paint {
        std::int64_t ns;
        QString text;
        PitchClassSet held;
    };
    std::vector<Paint> paints;
    const ChordMemory* memory = nullptr;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        watched->event(event);
        paints.push_back({SteadyNowNs(), static_cast<QLabel*>(watched)->text(), memory->Held()});
        return true;
    }
};

// Chord Cue's five-second check, timed from its timer event to the end of its slot; each one
// counted and the next expected for the keyboard.
class CheckWatch : public QObject {
  public:
    CheckWatch(QTimer* timer, std::atomic<std::int64_t>& nextCheckNs, std::atomic<int>& checks)
        : timer_(timer), nextCheckNs_(nextCheckNs), checks_(checks) {
        timer->installEventFilter(this);
        // Connected after the window's own slot, so it runs once the check is done.
        connect(timer, &QTimer::timeout, this, [this] {
            const std::int64_t now = SteadyNowNs();
            longestMs = std::max(longestMs, static_cast<double>(now - startNs_) / kMs);
            nextCheckNs_.store(now + timer_->interval() * kMs);
            ++checks_;
        });
        if (timer->isActive()) nextCheckNs.store(SteadyNowNs() + timer->remainingTime() * kMs);
    }
    double longestMs = 0;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer) startNs_ = SteadyNowNs();
        return false;
    }

  private:
    QTimer* timer_;
    std::atomic<std::int64_t>& nextCheckNs_;
    std::atomic<int>& checks_;
    std::int64_t startNs_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    bench::BenchApp app(argc, argv);

    JackRecorder recorder;
    if (!recorder.open("bench-keyboard")) {
        return bench::NoJackServer();
    }
    QTemporaryDir folder;
    Program tempolan(StartOptions::InFolder(folder.path()));
    tempolan.start();
    MainFrm* main = tempolan.forms.get<MainFrm>();
    SetMIDIfrm* midi = tempolan.forms.get<SetMIDIfrm>();
    recorder.connectFrom(kOwnOutputName);

    // The keyboard as the program's MIDI input, chosen as a user does.
    auto* inputs = midi->findChild<QComboBox*>("MidInDevCmb");
    const int entry =
        inputs->findText(QString::fromStdString(recorder.midiOutName()), Qt::MatchContains);
    if (entry < 0) {
        std::printf("the keyboard's port is not among the program's MIDI inputs\n");
        return 1;
    }
    inputs->setCurrentIndex(entry);
    emit inputs->activated(entry);
    // A new JACK connection carries events from the server's next cycle on: wait for a message
    // to make the whole round trip (keyboard -> program -> THRU -> keyboard).
    bool through = false;
    for (int tries = 0; tries < 50 && !through; ++tries) {
        recorder.send({176, 120, 0});
        RunFor(200);
        for (const auto& e : recorder.take()) through = through || e.bytes[0] == 176;
    }
    if (!through) {
        std::printf("no round trip through the program's MIDI THRU within 10 s\n");
        return 1;
    }

    main->findChild<QLineEdit*>("TempoTxt")->setText("180");
    main->toggleMidiClick();
    midi->hide();
    main->findChild<QAction*>("ChordCueMnu")->trigger();
    RunFor(500);
    auto* cue = tempolan.forms.find<CQ1Frm>();
    if (!cue || !cue->isVisible()) {
        std::printf("Chord Cue did not open\n");
        return 1;
    }
    auto* rootLabel = cue->findChild<QLabel*>("ChrdRootLbl");
    PaintStamps stamps;
    stamps.memory = &tempolan.state.Chords;
    stamps.paints.reserve(100000);
    rootLabel->installEventFilter(&stamps);
    std::atomic<std::int64_t> nextCheckNs{std::numeric_limits<std::int64_t>::max()};
    std::atomic<int> checks{0};
    CheckWatch checkWatch(cue->memoryTimer(), nextCheckNs, checks);
    main->toggleMetronome();
    RunFor(500);
    recorder.take();
    recorder.takeSent();

    const std::int64_t offset0 = SteadyMinusJackNs(recorder);
    const unsigned xruns0 = recorder.xruns();
    Keyboard keyboard(recorder, nextCheckNs, checks);
    auto play = [&](auto part) {
        std::atomic<bool> done{false};
        std::thread player([&] {
            part();
            done = true;
        });
        RunUntil(done);
        player.join();
        RunFor(300);
    };

    // ---- Baseline: single notes through MIDI THRU ----
    play([&] { keyboard.playSingleNotes(kSingleNotes); });
    std::vector<double> roundTrips;
    {
        std::vector<JackRecorder::Event> out, back;
        for (auto& e : recorder.takeSent())
            if (e.bytes[0] == 144) out.push_back(std::move(e));
        for (auto& e : recorder.take())
            if (e.bytes[0] == 144) back.push_back(std::move(e));
        for (std::size_t k = 0; k < std::min(out.size(), back.size()); ++k)
            if (out[k].bytes == back[k].bytes)
                roundTrips.push_back(static_cast<double>(back[k].timeUs - out[k].timeUs) / 1000.0);
    }
    keyboard.played = {};

    // ---- Chord changes to the screen ----
    const std::int64_t chordsFromNs = SteadyNowNs();
    const int checks0 = checks.load();
    play([&] { keyboard.playChanges(kChanges); });
    main->toggleMetronome();
    const std::vector<JackRecorder::Event> sent = recorder.takeSent();
    const std::int64_t offset1 = SteadyMinusJackNs(recorder);
    const Played& played = keyboard.played;

    // Each paint shows the state after some message: the earliest one, not before the last
    // paint's, with the held set and caption painted, among those the keyboard had written by
    // the paint's end (state 0 is before the first message). Written means the keyboard's cycle
    // had really run: the server's estimate of a frame's moment can lie well before or after
    // it (after its own late cycles it is off by up to tens of milliseconds for a second or
    // so), so it cannot tell which states a paint could show.
    constexpr std::int64_t kClockSlackNs = kMs / 2;  // for reading the two clocks together
    const std::size_t states = played.textAfter.size() + 1;
    auto textOf = [&](std::size_t s) { return s == 0 ? std::string() : played.textAfter[s - 1]; };
    auto heldOf = [&](std::size_t s) {
        return s == 0 ? PitchClassSet{0} : played.heldAfter[s - 1];
    };
    // The frame's moment as the server's clock gives it, and the moment its cycle really ran,
    // both on the steady clock.
    auto frameNs = [&](std::size_t s) {
        return s == 0 ? std::int64_t{0}
                      : static_cast<std::int64_t>(sent[s - 1].timeUs) * 1000 + offset0;
    };
    auto ranNs = [&](std::size_t s) {
        return s == 0 ? std::int64_t{0} : frameNs(s) + std::int64_t{sent[s - 1].lateUs} * 1000;
    };
    // Per change, from the frame's moment (also for the bursts alone), and from the server's
    // estimate of it (also for the changes it put within 1 ms of the real moment).
    constexpr std::int32_t kTrueEstimateUs = 1000;
    std::vector<double> latencies, burstLatencies, byServerEstimate, byTrueEstimate, estimateErrors;
    std::size_t unexplained = 0, paintsSeen = 0;
    if (sent.size() == played.textAfter.size()) {
        std::vector<std::int64_t> firstPaintOfState(states, -1);
        std::size_t lo = 0;
        for (const auto& p : stamps.paints) {
            if (p.ns < chordsFromNs) continue;
            ++paintsSeen;
            const std::string text = p.text.toStdString();
            std::size_t s = lo;
            while (s < states && ranNs(s) <= p.ns + kClockSlackNs &&
                   (heldOf(s) != p.held || textOf(s) != text))
                ++s;
            if (s >= states || ranNs(s) > p.ns + kClockSlackNs) {
                ++unexplained;
                continue;
            }
            lo = s;
            if (firstPaintOfState[s] < 0) firstPaintOfState[s] = p.ns;
        }
        for (std::size_t i = 0; i < played.changes.size(); ++i) {
            const auto& c = played.changes[i];
            const std::size_t end =
                i + 1 < played.changes.size() ? played.changes[i + 1].first : states - 1;
            const std::string root = textOf(c.last + 1);
            for (std::size_t s = c.last + 1; s <= end && textOf(s) == root; ++s) {
                if (firstPaintOfState[s] < 0) continue;
                const double ms =
                    static_cast<double>(firstPaintOfState[s] - ranNs(c.last + 1)) / kMs;
                latencies.push_back(ms);
                if (c.burst) burstLatencies.push_back(ms);
                const double byEstimate =
                    static_cast<double>(firstPaintOfState[s] - frameNs(c.last + 1)) / kMs;
                byServerEstimate.push_back(byEstimate);
                const std::int32_t late = sent[c.last].lateUs;
                if (std::abs(late) <= kTrueEstimateUs) byTrueEstimate.push_back(byEstimate);
                estimateErrors.push_back(std::abs(late) / 1000.0);
                break;
            }
        }
    }
    std::size_t bursts = 0;
    for (const auto& c : played.changes) bursts += c.burst;

    const double periodMs = 1000.0 * recorder.bufferSize() / recorder.sampleRate();
    std::printf(
        "Note to screen over JACK (%u Hz, %u-frame periods = %.3f ms), Chord Cue shown, metronome "
        "at 180 bpm\n"
        "with the MIDI click, a keyboard client as the MIDI input\n",
        recorder.sampleRate(), recorder.bufferSize(), periodMs);
    if (sent.size() != played.textAfter.size())
        std::printf("  the keyboard noted %zu messages written of %zu sent: no figures\n",
                    sent.size(), played.textAfter.size());
    std::printf(
        "  chord change -> ChrdRootLbl painted  %4zu of %zu changes measured (%zu bursts of %zu "
        "notes within 1 ms)\n"
        "      p50 %6.3f ms  p99 %6.3f ms  max %6.3f ms   one frame at 60 Hz: 16.7 ms; target: p99 "
        "under 5 ms\n",
        latencies.size(), played.changes.size(), bursts, kBurstNotes, Percentile(latencies, 0.5),
        Percentile(latencies, 0.99), Percentile(latencies, 1.0));
    std::printf("      the bursts alone: %zu  p50 %6.3f ms  p99 %6.3f ms  max %6.3f ms\n",
                burstLatencies.size(), Percentile(burstLatencies, 0.5),
                Percentile(burstLatencies, 0.99), Percentile(burstLatencies, 1.0));
    std::printf(
        "      by the server's estimate of the frame's moment (off by p50 %.3f ms, p99 %.3f ms, "
        "max %.3f ms):\n"
        "      p50 %6.3f ms  p99 %6.3f ms  max %6.3f ms\n",
        Percentile(estimateErrors, 0.5), Percentile(estimateErrors, 0.99),
        Percentile(estimateErrors, 1.0), Percentile(byServerEstimate, 0.5),
        Percentile(byServerEstimate, 0.99), Percentile(byServerEstimate, 1.0));
    std::printf(
        "      by that estimate, the %zu changes it put within %.0f ms of the real moment:\n"
        "      p50 %6.3f ms  p99 %6.3f ms  max %6.3f ms\n",
        byTrueEstimate.size(), kTrueEstimateUs / 1000.0, Percentile(byTrueEstimate, 0.5),
        Percentile(byTrueEstimate, 0.99), Percentile(byTrueEstimate, 1.0));
    std::printf(
        "  baseline: single notes keyboard -> program -> MIDI THRU -> keyboard, frame to frame\n"
        "      %4zu notes  p50 %6.3f ms  p99 %6.3f ms\n",
        roundTrips.size(), Percentile(roundTrips, 0.5), Percentile(roundTrips, 0.99));
    std::printf(
        "  (%zu paints of the label, %zu not explained by what was played; Chord Cue's check ran "
        "%d times\n"
        "   during the changes, the keyboard at rest, the longest taking %.3f ms; steady minus "
        "JACK clock\n"
        "   moved %+.3f ms over the run; server xruns %u)\n",
        paintsSeen, unexplained, checks.load() - checks0, checkWatch.longestMs,
        static_cast<double>(offset1 - offset0) / kMs, recorder.xruns() - xruns0);
    std::fflush(stdout);
    rootLabel->removeEventFilter(&stamps);
    tempolan.endProgram();
    return 0;
}
