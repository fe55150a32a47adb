// The program's one clock for due times: nanoseconds on the monotonic (steady) clock.
#pragma once

#include <chrono>
#include <cstdint>

namespace tempolan {

inline std::int64_t SteadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace tempolan
