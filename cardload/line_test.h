// The printer-port line tester: a menu of keys, each setting one control line or one data line
// of the port (replacing the previous value), both registers written after every key and the
// values shown on a status line; F flashes every line on and off.
#pragma once

#include <cstdint>
#include <string>

#include "console.h"
#include "printer_port.h"
#include "terminal_io.h"

namespace cardload {

inline constexpr int kMenuColumn = 21;
inline constexpr int kMenuTopRow = 2;
inline constexpr int kFlashCycles = 5;
inline constexpr int kStatusRow = 23;
inline constexpr int kOneSecondTicks = 18;

// The status line for a control and a data value.
void ShowPortValues(Console& console, std::uint8_t control, std::uint8_t data);

// Runs the program until Q or the end of input; the result is the exit status.
int PortTestMain(Console& console, Keyboard& keyboard, PrinterPort& port);

}  // namespace cardload
