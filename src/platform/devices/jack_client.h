// A JACK client held by the program, and what becomes of it when its server goes away.
//
// Once one client of a process has learnt that the server is gone, the JACK library frees
// every client of the process at the next jack_client_open (a probe that lists devices, a
// reopen) without a word to their holders; deactivating or closing one afterwards would use
// freed memory. So a handle touches its client only while no loss of a server has been
// reported since it opened; after that the client is forgotten and left to the library.
// A forgotten client may still report its own loss later, on one of the library's threads:
// the report names its handle by a token of the process's loss board (jack_loss_board.h), and
// a handle that is gone no longer answers to it. Opening and closing happen on one thread (the
// interface's).
#pragma once

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "logic/timing/steady_clock.h"
#include "platform/devices/jack_loss_board.h"

namespace tempolan {

// The board this module was given by the program when it loaded it (see jack_loss_board.h).
// Hidden inline, so each module, and a test program that includes this, has its own pointer.
inline std::atomic<JackLossBoard*>& JackLossBoardGiven() {
    static std::atomic<JackLossBoard*> given{nullptr};
    return given;
}
inline void UseJackLossBoard(JackLossBoard* board) {
    JackLossBoardGiven().store(board);
}
// The process's board once given; until then (a test program's own clients) one of its own.
inline JackLossBoard& JackLosses() {
    if (JackLossBoard* given = JackLossBoardGiven().load()) return *given;
    static JackLossBoard* own = new JackLossBoard;  // never destroyed, like the process's
    return *own;
}
inline unsigned JackLossesHeard() {
    return JackLosses().losses();
}

// How far the steady clock runs ahead of JACK's microsecond clock, in ns: a moment on JACK's
// clock (jack_get_time, jack_frames_to_time) plus this is the same moment on the steady clock.
// JACK's clock is read between two readings of the steady clock, and the tightest of a few
// such brackets taken: a thread held up between the two clocks' readings (a busy machine) would
// otherwise put the moment off by as long as it was held.
inline std::int64_t SteadyMinusJackNs() {
    std::int64_t best = 0, bestWidth = -1;
    for (int i = 0; i < 4; ++i) {
        const std::int64_t before = SteadyNowNs();
        const auto jackNs = static_cast<std::int64_t>(jack_get_time()) * 1000;
        const std::int64_t after = SteadyNowNs();
        if (bestWidth < 0 || after - before < bestWidth) {
            bestWidth = after - before;
            best = before + (after - before) / 2 - jackNs;
        }
        if (bestWidth < 2000) break;  // held up for no more than 2 µs
    }
    return best;
}

// The server's sample rate, never 0.
inline std::int64_t RateOf(jack_client_t* client) {
    return std::max<std::int64_t>(1, jack_get_sample_rate(client));
}

// A count of frames at a rate, in ns (without overflow for any count a program reaches).
inline std::int64_t NsOfFrames(std::int64_t frames, std::int64_t rate) {
    return frames / rate * 1'000'000'000 + frames % rate * 1'000'000'000 / rate;
}

// Frames counted past the 32-bit wrap of JACK's frame counter and put onto a clock of
// nanoseconds at the server's nominal rate, which starts at the steady time of the first cycle
// counted. Times on it follow the server's frames exactly, late cycles and drift included:
// a JACK client that sends MIDI at the frames of a tempo is read at that tempo. For one
// client's process callback.
class JackFrameClock {
  public:
    // At the start of each cycle.
    void cycle(jack_client_t* client) {
        const jack_nframes_t start = jack_last_frame_time(client);
        if (!started_) {
            started_ = true;
            originNs_ = static_cast<std::int64_t>(jack_frames_to_time(client, start)) * 1000 +
                        SteadyMinusJackNs();
        } else {
            frames_ += static_cast<jack_nframes_t>(start - lastStart_);
        }
        lastStart_ = start;
        rate_ = RateOf(client);
    }
    // The frame at this offset into the current cycle, in ns.
    std::int64_t ns(jack_nframes_t offset) const {
        return originNs_ + NsOfFrames(frames_ + offset, rate_);
    }

  private:
    bool started_ = false;
    jack_nframes_t lastStart_ = 0;
    std::int64_t frames_ = 0;  // since the first cycle counted
    std::int64_t originNs_ = 0;
    std::int64_t rate_ = 1;
};

// The most MIDI events a client writes into one port in one cycle. PipeWire's JACK library
// takes more events into a port's buffer than its graph's buffer for the cycle can carry, and
// then the whole cycle's events are lost; this many fit with room to spare (and are far more
// than a MIDI cable carries in a cycle; a jackd port's buffer holds fewer anyway).
inline constexpr int kMostMidiEventsPerCycle = 256;

class JackClientHandle {
  public:
    using LostFn = JackLossBoard::LostFn;

    JackClientHandle() = default;
    JackClientHandle(const JackClientHandle&) = delete;
    JackClientHandle& operator=(const JackClientHandle&) = delete;
    ~JackClientHandle() { close(); }

    // Opens a client on the running server (never starting one); onLost, when given, runs on
    // the library's thread when the server goes away. Register callbacks on raw() before
    // jack_activate.
    bool open(const char* name, LostFn onLost = nullptr, void* arg = nullptr) {
        close();
        epoch_ = JackLosses().losses();
        client_ = jack_client_open(name, JackNoStartServer, nullptr);
        if (!client_) return false;
        token_ = JackLosses().listen(onLost, arg);
        jack_on_shutdown(client_, &JackClientHandle::shutdown, reinterpret_cast<void*>(token_));
        return true;
    }

    // The client while its server is known to be there; null once it went away.
    jack_client_t* get() const {
        return client_ && epoch_ == JackLosses().losses() ? client_ : nullptr;
    }
    // Whether the server went away under the open client.
    bool lost() const { return client_ && !get(); }
    // The client for its own process callback, which runs only while the client lives.
    jack_client_t* raw() const { return client_; }

    // Deactivates and closes a live client (its process callback has run for the last time
    // when this returns); forgets a lost one.
    void close() {
        if (jack_client_t* live = get()) {
            jack_deactivate(live);
            jack_client_close(live);
        }
        client_ = nullptr;
        if (token_ != 0) JackLosses().forget(token_);
        token_ = 0;
    }

  private:
    // On one of the library's threads, like a signal handler: the board takes it lock-free.
    static void shutdown(void* token) {
        JackLosses().heard(reinterpret_cast<std::uintptr_t>(token));
    }

    jack_client_t* client_ = nullptr;
    unsigned epoch_ = 0;
    std::uintptr_t token_ = 0;
};

}  // namespace tempolan
