// The card download program: finds where its command was typed on the screen, takes the file
// name from the command tail or asks for it, and copies the file byte by byte into the card
// through the printer port with the loading protocol, showing progress and playing a tune.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "console.h"
#include "printer_port.h"
#include "tune.h"

namespace cardload {

// Control register values of the loading protocol.
inline constexpr std::uint8_t kCtlStart = 13;    // disable card, address reset, clock bit
inline constexpr std::uint8_t kCtlIdle = 9;      // disable card, clock bit
inline constexpr std::uint8_t kCtlWrite = 11;    // idle plus the write bit
inline constexpr std::uint8_t kCtlClockLow = 8;  // idle without the clock bit
inline constexpr std::uint8_t kCtlRelease = 1;   // disable bit cleared
inline constexpr int kProgressStep = 64;
inline constexpr const char* kOwnName = "TARNELO";
inline constexpr const char* kFailureTune = "T255DCBA";
inline constexpr const char* kSuccessTune = "T255AE";

struct DownloadSetup {
    Console& console;
    Speaker& speaker;
    std::function<std::unique_ptr<PrinterPort>()> openPort;
    std::size_t cardCapacity;
};

// The command tail as the run time gives it: leading blanks skipped, a to z made upper case.
std::string CommandTailName(const std::string& tail);

// Runs the program; the result is the exit status (0 when the file was downloaded).
int DownloadMain(DownloadSetup& setup, const std::string& commandTail);

}  // namespace cardload
