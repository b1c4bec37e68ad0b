// Basic types of the window library: fixed-width integers, message parameters and Rect.
// Parameters are pointer-sized so that a window or text pointer fits in p1 or p2.
#pragma once
#include <cstdint>

namespace textwin {

using s16 = std::int16_t;
using u16 = std::uint16_t;
using s32 = std::int32_t;
using u8 = std::uint8_t;
// Message parameter: a 32-bit value or a pointer carried as an integer.
using Param = std::intptr_t;

constexpr s16 TRUE = 1;
constexpr s16 FALSE = 0;

// All four edges inclusive; the all-zero rectangle counts as empty.
struct Rect {
    s16 left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};

inline bool IsEmptyRect(Rect r) {
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}
inline bool InsideRect(s16 x, s16 y, Rect r) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

template <typename T>
Param ToParam(T* p) {
    return reinterpret_cast<Param>(p);
}
template <typename T>
T* FromParam(Param p) {
    return reinterpret_cast<T*>(p);
}

}  // namespace textwin
