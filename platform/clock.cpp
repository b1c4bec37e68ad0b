// Timer ticks from monotonic nanoseconds: tick n starts at n * 65536 / 1193182 seconds.
#include "clock.h"

namespace veskor::platform {

namespace {
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
}

std::uint32_t TicksAt(std::chrono::nanoseconds t) {
    if (t.count() <= 0) return 0;
    // 128-bit product: nanoseconds * 1193182 overflows 64 bits after about 90 days.
    const __int128 ticks =
        static_cast<__int128>(t.count()) * kTimerInputHz / (static_cast<__int128>(kNanosPerSecond) * kTicksDivisor);
    return static_cast<std::uint32_t>(ticks);
}

std::chrono::nanoseconds TickStart(std::uint32_t n) {
    // Rounded up so that TicksAt(TickStart(n)) == n.
    const __int128 num = static_cast<__int128>(n) * kTicksDivisor * kNanosPerSecond;
    const __int128 ns = (num + kTimerInputHz - 1) / kTimerInputHz;
    return std::chrono::nanoseconds(static_cast<std::int64_t>(ns));
}

std::chrono::nanoseconds TimeToNextTick(std::chrono::nanoseconds t) {
    const std::uint32_t now = TicksAt(t);
    return TickStart(now + 1) - t;
}

}  // namespace veskor::platform
