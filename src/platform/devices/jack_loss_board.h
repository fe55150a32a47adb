// What the JACK clients of the process know about their servers going away: one count of the
// losses heard and the listeners waiting for their own client's loss.
//
// The program holds the one board of the process (platform/device_loader.cpp) and hands it to
// each device module as it loads it. A board of each module's own would not do: the modules
// are loaded with their inline functions hidden, so a count kept in a header would be one per
// module, and a client of one module would go on using a client that the JACK library freed
// when a client of the other module heard of the loss.
//
// JACK reports a loss on one of its library's threads and asks that report to behave like a
// signal handler, so heard() takes no lock and allocates nothing: the listeners sit in a
// fixed table, each slot claimed and emptied with atomics. Listening and forgetting happen on
// the interface thread; forgetting waits for a report that is under way in the same slot (a
// report is a few atomic operations and the listener's own lock-free call).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace tempolan {

class JackLossBoard {
  public:
    using LostFn = void (*)(void* arg);

    // How many times a client of the process has heard that its server went away.
    unsigned losses() const { return losses_.load(std::memory_order_acquire); }

    // A token for a client's shutdown callback; onLost (may be null) runs with arg when the
    // client hears of its loss, until the token is forgotten. Never 0.
    std::uintptr_t listen(LostFn onLost, void* arg) {
        const std::uintptr_t id = lastId_.fetch_add(1) + 1;
        for (std::uintptr_t slot = 0; slot < kSlots; ++slot) {
            Listener& l = listeners_[slot];
            std::uintptr_t vacant = 0;
            if (!l.id.compare_exchange_strong(vacant, kClaimed)) continue;
            l.onLost.store(onLost);
            l.arg.store(arg);
            l.id.store(id);
            return id << kSlotBits | slot;
        }
        return id << kSlotBits | kNoSlot;  // counted all the same, with no one told
    }

    // After it returns, the token's listener is never called again.
    void forget(std::uintptr_t token) {
        const std::uintptr_t slot = token & kSlotMask;
        if (slot >= kSlots) return;
        Listener& l = listeners_[slot];
        if (l.id.load() != token >> kSlotBits) return;
        l.id.store(kClaimed);
        while (l.calling.load() != 0) std::this_thread::yield();
        l.onLost.store(nullptr);
        l.arg.store(nullptr);
        l.id.store(0);
    }

    // The loss heard by the client of the token: atomics only, as JACK asks.
    void heard(std::uintptr_t token) {
        losses_.fetch_add(1);
        const std::uintptr_t slot = token & kSlotMask;
        if (slot >= kSlots) return;
        Listener& l = listeners_[slot];
        l.calling.fetch_add(1);
        if (l.id.load() == token >> kSlotBits)
            if (LostFn onLost = l.onLost.load()) onLost(l.arg.load());
        l.calling.fetch_sub(1);
    }

  private:
    static constexpr std::uintptr_t kSlotBits = 6;
    static constexpr std::uintptr_t kSlotMask = (std::uintptr_t{1} << kSlotBits) - 1;
    static constexpr std::uintptr_t kNoSlot = kSlotMask;
    static constexpr std::uintptr_t kSlots = 32;  // far more clients than the program opens
    static constexpr std::uintptr_t kClaimed = ~std::uintptr_t{0};

    struct Listener {
        std::atomic<std::uintptr_t> id{0};  // 0: free; kClaimed: being filled or emptied
        std::atomic<LostFn> onLost{nullptr};
        std::atomic<void*> arg{nullptr};
        std::atomic<int> calling{0};  // reports running in this slot now
    };

    std::atomic<unsigned> losses_{0};
    std::atomic<std::uintptr_t> lastId_{0};
    Listener listeners_[kSlots];
};

}  // namespace tempolan
