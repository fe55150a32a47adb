// A JACK client held by the program, and what becomes of it when its server goes away.
//
// Once one client of a process has learnt that the server is gone, the JACK library frees
// every client of the process at the next jack_client_open (a probe that lists devices, a
// reopen) without a word to their holders; deactivating or closing one afterwards would use
// freed memory. So a handle touches its client only while no loss of a server has been
// reported since it opened; after that the client is forgotten and left to the library.
// Opening and closing happen on one thread (the interface's); the loss is reported on one of
// the library's threads.
#pragma once

#include <jack/jack.h>

#include <atomic>

namespace tempolan {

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
        onLost_ = onLost;
        arg_ = arg;
        epoch_ = Losses().load();
        client_ = jack_client_open(name, JackNoStartServer, nullptr);
        if (!client_) return false;
        jack_on_shutdown(client_, &JackClientHandle::shutdown, this);
        return true;
    }

    // The client while its server is known to be there; null once it went away.
    jack_client_t* get() const { return client_ && epoch_ == Losses().load() ? client_ : nullptr; }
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
    }

private:
    static std::atomic<unsigned>& Losses() {
        static std::atomic<unsigned> losses{0};
        return losses;
    }

    static void shutdown(void* arg) {
        auto* self = static_cast<JackClientHandle*>(arg);
        Losses().fetch_add(1);
        if (self->onLost_) self->onLost_(self->arg_);
    }

    jack_client_t* client_ = nullptr;
    unsigned epoch_ = 0;
    LostFn onLost_ = nullptr;
    void* arg_ = nullptr;
};

}  // namespace tempolan
