// A JACK client held by the program, and what becomes of it when its server goes away.
//
// Once one client of a process has learnt that the server is gone, the JACK library frees
// every client of the process at the next jack_client_open (a probe that lists devices, a
// reopen) without a word to their holders; deactivating or closing one afterwards would use
// freed memory. So a handle touches its client only while no loss of a server has been
// reported since it opened; after that the client is forgotten and left to the library.
// A forgotten client may still report its own loss later, on one of the library's threads:
// the report names its handle by a number, and a handle that is gone no longer answers to it.
// Opening and closing happen on one thread (the interface's).
#pragma once

#include <jack/jack.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

namespace tempolan {

// The most MIDI events a client writes into one port in one cycle. PipeWire's JACK library
// takes more events into a port's buffer than its graph's buffer for the cycle can carry, and
// then the whole cycle's events are lost; this many fit with room to spare (and are far more
// than a MIDI cable carries in a cycle; a jackd port's buffer holds fewer anyway).
inline constexpr int kMostMidiEventsPerCycle = 256;

class JackClientHandle {
  public:
    using LostFn = void (*)(void* arg);

    JackClientHandle() = default;
    JackClientHandle(const JackClientHandle&) = delete;
    JackClientHandle& operator=(const JackClientHandle&) = delete;
    ~JackClientHandle() { close(); }

    // Opens a client on the running server (never starting one); onLost, when given, runs on
    // the library's thread when the server goes away. Register callbacks on raw() before
    // jack_activate.
    bool open(const char* name, LostFn onLost = nullptr, void* arg = nullptr) {
        close();
        epoch_ = Losses().load();
        client_ = jack_client_open(name, JackNoStartServer, nullptr);
        if (!client_) return false;
        Registry& registry = Handles();
        {
            std::lock_guard lock(registry.mutex);
            id_ = ++registry.last;
            registry.listeners[id_] = {onLost, arg};
        }
        jack_on_shutdown(client_, &JackClientHandle::shutdown, reinterpret_cast<void*>(id_));
        return true;
    }

    // The client while its server is known to be there; null once it went away.
    jack_client_t* get() const { return client_ && epoch_ == Losses().load() ? client_ : nullptr; }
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
        if (id_ != 0) {
            Registry& registry = Handles();
            std::lock_guard lock(registry.mutex);
            registry.listeners.erase(id_);
            id_ = 0;
        }
    }

    // How many times a client of this process has heard that its server went away.
    static unsigned lossesSoFar() { return Losses().load(); }

  private:
    struct Listener {
        LostFn onLost;
        void* arg;
    };
    struct Registry {
        std::mutex mutex;
        std::uintptr_t last = 0;
        std::map<std::uintptr_t, Listener> listeners;
    };

    static std::atomic<unsigned>& Losses() {
        static std::atomic<unsigned> losses{0};
        return losses;
    }
    // Never destroyed: a client may report its loss while the program exits.
    static Registry& Handles() {
        static Registry* registry = new Registry;
        return *registry;
    }

    static void shutdown(void* id) {
        Losses().fetch_add(1);
        Registry& registry = Handles();
        std::lock_guard lock(registry.mutex);
        auto it = registry.listeners.find(reinterpret_cast<std::uintptr_t>(id));
        if (it != registry.listeners.end() && it->second.onLost) it->second.onLost(it->second.arg);
    }

    jack_client_t* client_ = nullptr;
    unsigned epoch_ = 0;
    std::uintptr_t id_ = 0;
};

}  // namespace tempolan
