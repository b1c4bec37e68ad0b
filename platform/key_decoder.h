// Turns the bytes a terminal sends (xterm and tmux keys, CSI and SS3 forms with modifier
// parameters, UTF-8 text, SGR 1006 and X10 mouse reports) into key events in the library's
// 16-bit codes and mouse events in the driver's terms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "input_event.h"

namespace veskor::platform {

// Key codes the decoder produces (the BIOS scan-code scheme; see input_event.h).
namespace keycode {
inline constexpr std::uint16_t kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27;
inline constexpr std::uint16_t kF1 = 0x10BB;          // F1..F10: 0x10BB..0x10C4
inline constexpr std::uint16_t kShiftF1 = 0x10D4;     // ..0x10DD
inline constexpr std::uint16_t kCtrlF1 = 0x10DE;      // ..0x10E7
inline constexpr std::uint16_t kAltF1 = 0x10E8;       // ..0x10F1
inline constexpr std::uint16_t kF11 = 0x1085, kF12 = 0x1086;
inline constexpr std::uint16_t kShiftF11 = 0x1087, kShiftF12 = 0x1088;
inline constexpr std::uint16_t kCtrlF11 = 0x1089, kCtrlF12 = 0x108A;
inline constexpr std::uint16_t kAltF11 = 0x108B, kAltF12 = 0x108C;
inline constexpr std::uint16_t kHome = 0x10C7, kUp = 0x10C8, kPgUp = 0x10C9, kLeft = 0x10CB,
                               kRight = 0x10CD, kEnd = 0x10CF, kDown = 0x10D0, kPgDn = 0x10D1,
                               kIns = 0x10D2, kDel = 0x10D3;
inline constexpr std::uint16_t kCtrlHome = 0x10F7, kCtrlPgUp = 0x1084, kCtrlLeft = 0x10F3,
                               kCtrlRight = 0x10F4, kCtrlEnd = 0x10F5, kCtrlPgDn = 0x10F6;
inline constexpr std::uint16_t kShiftTab = 0x108F, kAltHyphen = 0x1082, kAltEquals = 0x1083;
inline constexpr std::uint16_t kAltBackspace = 0x10C5, kAltDel = 0x10B8, kCtrlIns = 0x10BA,
                               kShiftDel = 0x10C6, kShiftIns = 0x10B9;
inline constexpr std::uint16_t kCtrlBackspace = 0x7F, kCtrlEnter = 10;
// Alt+A..Alt+Z and Alt+0..Alt+9.
inline constexpr std::uint16_t kAltLetters[26] = {
    0x109E, 0x10B0, 0x10AE, 0x10A0, 0x1092, 0x10A1, 0x10A2, 0x10A3, 0x1097, 0x10A4,
    0x10A5, 0x10A6, 0x10B2, 0x10B1, 0x1098, 0x1099, 0x1090, 0x1093, 0x109F, 0x1094,
    0x1096, 0x10AF, 0x1091, 0x10AD, 0x1095, 0x10AC};
inline constexpr std::uint16_t kAltDigits[10] = {0x1081, 0x10F8, 0x10F9, 0x10FA, 0x10FB,
                                                 0x10FC, 0x10FD, 0x10FE, 0x10FF, 0x1080};
}  // namespace keycode

// The PC make code (port 60h, below 80h) of the key that produces a key code; 0 when unknown.
std::uint8_t MakeCodeOf(std::uint16_t keyCode);

// Stateful: a sequence split over two reads is completed by the next Feed. Combinations the
// BIOS keyboard service does not report (Ctrl+Up, Alt+Enter, ...) give no event.
class KeyDecoder {
public:
    // Decodes every complete sequence in the bytes held plus these; keeps an unfinished tail.
    void Feed(std::string_view bytes, std::vector<InputEvent>& out);
    // TRUE while an unfinished sequence (a lone Esc included) is held.
    bool Pending() const { return !held_.empty(); }
    // The wait for the rest of a sequence is over: a lone Esc is the Esc key, the bytes of an
    // unfinished sequence after it are taken as typed.
    void Flush(std::vector<InputEvent>& out);

private:
    std::string held_;
    bool discarding_ = false;   // inside an overlong sequence: its bytes are dropped
    std::uint8_t buttons_ = 0;  // mouse buttons down, as the reports so far tell
};

}  // namespace veskor::platform
