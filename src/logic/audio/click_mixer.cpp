/*
 * Turns scheduled clicks into mixed audio through a fixed array of slots. The three schedule calls
 * differ only in which start they pass to add(), which claims a slot, fills it and publishes it.
 * render() works out each published click's start against the current buffer, adds its samples and
 * marks it done, which makes the slot claimable again.
 */
#include "logic/audio/click_mixer.h"

#include <algorithm>
#include <cmath>

namespace tempolan {

bool ClickMixer::schedule(Samples samples, std::int64_t startFrame) {
    return add(std::move(samples), startFrame, 0);
}

bool ClickMixer::scheduleAt(Samples samples, std::int64_t startNs) {
    return add(std::move(samples), 0, startNs);
}

bool ClickMixer::scheduleOnServerFrame(Samples samples, std::uint32_t serverFrame) {
    return add(std::move(samples), 0, 0, serverFrame);
}

bool ClickMixer::add(Samples samples, std::int64_t startFrame, std::int64_t startNs,
                     std::optional<std::uint32_t> serverFrame) {
    if (!samples || samples->empty()) return false;
    for (Voice& v : voices_) {
        int state = v.state.load(std::memory_order_acquire);
        if (state != kFree && state != kDone) continue;
        // Taken by this thread alone, or by another one first.
        if (!v.state.compare_exchange_strong(state, kFilling, std::memory_order_acquire)) continue;
        // Samples are moved only after the slot is won, so a lost exchange leaves them intact for
        // the next slot.
        v.owner = std::move(samples);  // a finished click's sound is let go here
        v.samples = v.owner.get();
        v.startFrame = startFrame;
        v.startNs = startNs;
        v.serverFrame = serverFrame;
        v.position = 0;
        v.started = false;
        // The release store comes last: render() acquires this state, so it sees every field
        // written above.
        v.state.store(kQueued, std::memory_order_release);
        return true;
    }
    return false;
}

void ClickMixer::render(float* out, int count, int channels, std::int64_t firstFrame,
                        const StreamClock::Mapping* clock,
                        std::optional<std::uint32_t> serverFrame) {
    // Voices add to the buffer, so it must start silent.
    std::fill(out, out + static_cast<std::ptrdiff_t>(count) * channels, 0.0f);
    for (Voice& v : voices_) {
        if (v.state.load(std::memory_order_acquire) != kQueued) continue;
        std::int64_t offset = 0;
        if (!v.started) {
            // The signed difference survives the wrap: click frame 5 against buffer frame
            // 4294967290 gives 11 frames ahead.
            if (v.serverFrame) {
                // Its distance from this buffer's first frame on the server's count, which
                // wraps at 32 bits.
                v.startFrame =
                    firstFrame +
                    (serverFrame ? static_cast<std::int32_t>(*v.serverFrame - *serverFrame) : 0);
            } else if (v.startNs != 0) {
                if (!clock || clock->framesPerNs <= 0) continue;
                v.startFrame = std::llround(clock->frameAt(v.startNs));
            }
            // A click whose frame has passed starts on the first frame of this buffer.
            offset = std::max<std::int64_t>(0, v.startFrame - firstFrame);
            // With firstFrame 1000 and count 256, a start at 1100 gives offset 100; 1300 gives
            // 300, so the click stays unstarted and is placed afresh next time.
            if (offset >= count) continue;
            v.started = true;
        }
        const std::vector<float>& s = *v.samples;
        // A click longer than the buffer resumes from position at offset 0 in the next one.
        for (std::int64_t f = offset; f < count && v.position < s.size(); ++f, ++v.position)
            for (int c = 0; c < channels; ++c) out[f * channels + c] += s[v.position];
        if (v.position >= s.size()) v.state.store(kDone, std::memory_order_release);
    }
}

int ClickMixer::activeVoices() const {
    // A slot still being filled is not counted.
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) {
        return v.state.load(std::memory_order_acquire) == kQueued;
    }));
}

void ClickMixer::clear() {
    for (Voice& v : voices_) {
        v.owner.reset();
        v.samples = nullptr;
        v.serverFrame.reset();
        v.state.store(kFree, std::memory_order_release);
    }
}

}  // namespace tempolan
