#include "logic/audio/click_mixer.h"

#include <algorithm>
#include <cmath>

namespace tempolan {

void ClickMixer::schedule(Samples samples, std::int64_t startFrame) {
    if (!samples || samples->empty()) return;
    std::lock_guard lock(pendingMutex_);
    pending_.push_back({std::move(samples), startFrame});
}

void ClickMixer::scheduleAt(Samples samples, std::int64_t startNs) {
    if (!samples || samples->empty()) return;
    std::lock_guard lock(pendingMutex_);
    pending_.push_back({std::move(samples), 0, startNs});
}

void ClickMixer::render(float* out, int count, int channels, std::int64_t firstFrame,
                        const StreamClock::Mapping* clock) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(count) * channels, 0.0f);
    {
        std::unique_lock lock(pendingMutex_, std::try_to_lock);
        if (lock.owns_lock()) {
            for (Voice& v : pending_) voices_.push_back(std::move(v));
            pending_.clear();
        }
    }
    for (Voice& v : voices_) {
        std::int64_t offset = 0;
        if (!v.started) {
            if (v.startNs != 0) {
                if (!clock || clock->framesPerNs <= 0) continue;
                v.startFrame = std::llround(clock->frameAt(v.startNs));
            }
            // A click whose frame has passed starts on the first frame of this buffer.
            offset = std::max<std::int64_t>(0, v.startFrame - firstFrame);
            if (offset >= count) continue;
            v.started = true;
        }
        const std::vector<float>& s = *v.samples;
        for (std::int64_t f = offset; f < count && v.position < s.size(); ++f, ++v.position)
            for (int c = 0; c < channels; ++c) out[f * channels + c] += s[v.position];
    }
    std::erase_if(voices_, [](const Voice& v) { return v.started && v.position >= v.samples->size(); });
}

}  // namespace tempolan
