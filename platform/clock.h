// The PC timer tick (1193182 / 65536 Hz, about 18.2 Hz) counted from a monotonic time.
#pragma once

#include <chrono>
#include <cstdint>

namespace veskor::platform {

inline constexpr std::int64_t kTimerInputHz = 1193182;
inline constexpr std::int64_t kTicksDivisor = 65536;

// Number of whole ticks at time t.
std::uint32_t TicksAt(std::chrono::nanoseconds t);
// The time at which tick n begins.
std::chrono::nanoseconds TickStart(std::uint32_t n);
// Time from t until the next tick begins (never zero).
std::chrono::nanoseconds TimeToNextTick(std::chrono::nanoseconds t);

}  // namespace veskor::platform
