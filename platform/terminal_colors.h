// How the PC's 16 x 16 colour attributes are shown on a terminal with 16, 8 or no colours.
#pragma once

#include <cstdint>

namespace veskor::platform {

enum class ColorDepth { Sixteen, Eight, None };

ColorDepth ChooseColorDepth(int colors, int pairs);

// The terminal colour number (ANSI order, bright ones 8..15) of a PC colour 0..15.
int AnsiColorOf(int pcColor);

// What one attribute byte becomes: a colour pair number and whether to add bold (bright
// foreground on 8 colours) or reverse video (a background on a terminal without colours).
struct TerminalLook {
    int pair = 0;
    bool bold = false;
    bool reverse = false;
};

TerminalLook LookOf(std::uint8_t attribute, ColorDepth depth);

// The pair number of (foreground, background) for a depth; pair 0 is light grey on black.
int PairOf(int foreground, int background, ColorDepth depth);

}  // namespace veskor::platform
