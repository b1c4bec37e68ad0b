// What the input devices deliver: keys in the library's 16-bit key codes with the BIOS shift
// flags, and mouse reports in the mouse driver's terms (cells, button bits).
#pragma once

#include <cstdint>
#include <variant>

#include "key_codes.h"

namespace veskor::platform {

// The mouse driver's button bits.
inline constexpr std::uint8_t kButtonLeft = 0x01;
inline constexpr std::uint8_t kButtonRight = 0x02;

// code: the character (1..255) when the BIOS gives one, else 0x1080 | scan code masked with
// 0x10FF, or one of the library's own codes for Alt+BS, Alt+Del, Ctrl+Ins, Shift+Del and
// Shift+Ins, which the decoder produces itself. shift: the flags held with the key (terminals
// report Shift as left Shift).
struct KeyEvent {
    std::uint16_t code = 0;
    std::uint8_t shift = 0;
    bool operator==(const KeyEvent&) const = default;
};

// One mouse report. x, y: cell, 0-based. buttons: the button bits after the report.
// shift: the flags the terminal reported with it.
struct MouseEvent {
    enum class Kind : std::uint8_t { Press, Release, Move };
    Kind kind = Kind::Move;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint8_t buttons = 0;
    std::uint8_t shift = 0;
    bool operator==(const MouseEvent&) const = default;
};

using InputEvent = std::variant<KeyEvent, MouseEvent>;

}  // namespace veskor::platform
