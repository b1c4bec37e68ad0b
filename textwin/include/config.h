// The window library's settings record and the three built-in colour tables. The values in
// force are read and changed through settings.h; config_file.h reads and writes the file.
#pragma once
#include <array>

#include "types.h"

namespace textwin {

enum DisplayMode : u8 { DISPLAY_COLOR = 0, DISPLAY_MONO = 1, DISPLAY_REVERSE = 2 };

// 22 classes x 4 pairs {fg, bg}.
using ColorTable = std::array<u8, 176>;

struct LibraryConfig {
    char version[11] = "Version 19";
    u8 displayMode = DISPLAY_COLOR;
    s16 snowy = 0;
    s16 reserved14 = 1;
    s16 tabWidth = 4;
    s16 reserved18 = 1;
    s16 screenLines = 25;
    char printerPort[5] = "Lpt1";
    s16 reserved27 = 66;
    s16 reserved29 = 80;
    s16 leftMargin = 6;
    s16 rightMargin = 70;
    s16 topMargin = 3;
    s16 bottomLine = 55;
    ColorTable colorTable{};
};

// The workbench's settings, stored in the configuration file behind the library's.
struct WorkbenchOptions {
    u16 ProgramSize = 16384;
    u16 StackItems = 256;
    u16 Variables = 1024;
    u16 Functions = 200;
    u16 DataSpace = 16384;
    u16 SymbolTable = 1024;
    u16 PrototypeSize = 2000;
    u8 ScrollBars = 1;
    std::array<u8, 12> reserved{};
};

extern const ColorTable ColorScheme;
extern const ColorTable MonoScheme;
extern const ColorTable ReverseScheme;

}  // namespace textwin
