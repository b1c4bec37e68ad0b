// Turns the bytes a terminal sends (xterm and tmux keys, CSI and SS3 forms with modifier
// parameters, UTF-8 text, SGR 1006 and X10 mouse reports) into key events in the library's
// 16-bit codes and mouse events in the driver's terms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "input_event.h"
#include "key_codes.h"

namespace veskor::platform {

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
