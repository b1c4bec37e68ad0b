// The line tester's menu, keys and status line.
#include "line_test.h"

#include <cctype>
#include <cstdio>

namespace cardload {

namespace {

// Runs a key loop around two remembered register values. A key normally replaces one of them, and
// then both go to the port and the status line together, so the screen shows what was last sent.
// The menu is painted once before the loop, and nothing is written to the port until the first key
// arrives.
std::string Hex(std::uint8_t value) {
    char text[4];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

void MenuLine(Console& console, int row, const std::string& text) {
    console.Locate(row, kMenuColumn);
    console.Print(text);
    console.NextZone();
}

void DrawMenu(Console& console) {
    MenuLine(console, kMenuTopRow, "** Printer port line tester **");
    MenuLine(console, kMenuTopRow + 3, "R   To raise addr reset line");
    MenuLine(console, kMenuTopRow + 4, "A   To clock address counter");
    MenuLine(console, kMenuTopRow + 5, "W   To pulse write line");
    MenuLine(console, kMenuTopRow + 6, "D   To raise disable card line");
    for (int bit = 0; bit < 8; ++bit) {
        const std::string digit(1, static_cast<char>('0' + bit));
        MenuLine(console, kMenuTopRow + 8 + bit, digit + "   To raise line for data bit " + digit);
    }
    MenuLine(console, kMenuTopRow + 17, "F   To flash all lines on and off");
    MenuLine(console, kMenuTopRow + 19, "Q   To quit  ");
}

void WriteBoth(Console& console, PrinterPort& port, std::uint8_t control, std::uint8_t data) {
    port.WriteControl(control);
    port.WriteData(data);
    ShowPortValues(console, control, data);
}

}  // namespace

void ShowPortValues(Console& console, std::uint8_t control, std::uint8_t data) {
    console.Locate(kStatusRow, 7);
    // The trailing blank wipes the second digit when a value gets shorter, as from FF to 8.
    console.Print("Current control port value : " + Hex(control) + " ");
    console.NextZone();
    console.Locate(kStatusRow, 38);
    console.Print(".  Current data port value : " + Hex(data) + "  ");
    console.NextZone();
}

int PortTestMain(Console& console, Keyboard& keyboard, PrinterPort& port) {
    std::uint8_t controlValue = 0;
    std::uint8_t dataValue = 0;
    console.Clear();
    DrawMenu(console);
    for (;;) {
        const auto key = keyboard.WaitKey();
        if (!key) break;  // the input has ended: as Q
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>((*key)[0])));
        // An extended key is a NUL plus a scan code, two characters, so it skips the switch and
        // just sends the current values again.
        if (key->size() == 1) {
            switch (c) {
                case 'Q': console.Finish(); return 0;
                // Assignment, not OR: R then W leaves 2, not 6. The data value keeps its last
                // setting.
                case 'R': controlValue = kAddressReset; break;
                case 'A': controlValue = kClockAddress; break;
                case 'W': controlValue = kWriteLine; break;
                case 'D': controlValue = kDisableCard; break;
                case 'F':
                    // The flash leaves both remembered values alone, so the write after the switch
                    // brings the earlier lines back. A key pressed meanwhile cuts short just the
                    // current wait and is acted on after the last cycle.
                    for (int cycle = 0; cycle < kFlashCycles; ++cycle) {
                        WriteBoth(console, port, 255, 255);
                        keyboard.Sleep(kOneSecondTicks);
                        WriteBoth(console, port, 0, 0);
                        keyboard.Sleep(kOneSecondTicks);
                    }
                    break;
                default:
                    // Key 5 gives 1 << 5 = 32, a single raised line.
                    if (c >= '0' && c <= '7') dataValue = static_cast<std::uint8_t>(1u << (c - '0'));
                    break;
            }
        }
        WriteBoth(console, port, controlValue, dataValue);
    }
    console.Finish();
    return 0;
}

}  // namespace cardload
