// PC colour order is black, blue, green, cyan, red, magenta, brown, light grey; ANSI swaps
// blue with red and cyan with brown (yellow). Pair numbers put light grey on black at 0, the
// pair a terminal cannot redefine, so it is set through the default colours instead.
#include "terminal_colors.h"

namespace veskor::platform {

namespace {
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
}

ColorDepth ChooseColorDepth(int colors, int pairs) {
    if (colors >= 16 && pairs >= 256) return ColorDepth::Sixteen;
    if (colors >= 8 && pairs >= 64) return ColorDepth::Eight;
    return ColorDepth::None;
}

int AnsiColorOf(int pcColor) {
    return kPcToAnsi[pcColor & 7] + (pcColor & 8);
}

int PairOf(int foreground, int background, ColorDepth depth) {
    switch (depth) {
        case ColorDepth::Sixteen: return (background & 15) * 16 + ((foreground & 15) ^ 7);
        case ColorDepth::Eight: return (background & 7) * 8 + ((foreground & 7) ^ 7);
        case ColorDepth::None: return 0;
    }
    return 0;
}

TerminalLook LookOf(std::uint8_t attribute, ColorDepth depth) {
    const int foreground = attribute & 15;
    const int background = attribute >> 4;
    TerminalLook look;
    look.pair = PairOf(foreground, background, depth);
    if (depth == ColorDepth::Eight) look.bold = (foreground & 8) != 0;
    if (depth == ColorDepth::None) {
        look.bold = (foreground & 8) != 0;
        look.reverse = (background & 7) != 0;
    }
    return look;
}

}  // namespace veskor::platform
