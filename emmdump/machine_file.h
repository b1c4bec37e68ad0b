// The machine file: a small text file that describes a simulated PC, one setting a line.
//
//   class 1               machine class: 0 (neither clock call answers), 1 or 2
//   century 19            class 1: the century the clock date call answers (default 20)
//   device EMMXXXX0       a device that DOS opens by name (any number of lines)
//   ioctl 00123400 0100   the IOCTL reply: address and version in hex; "ioctl fail" refuses
//   entry C800:0100       the switch entry the start-up broadcast returns; "entry none"
//   switch toggles        the entry switches virtual-8086 mode; "switch ignored" does nothing
//   move ok               block moves succeed; "move fail" sets the carry and copies nothing
//   memory FILE 00123000  loads FILE into physical memory at the hex address (any number)
//   log FILE              writes one line per machine call to FILE
//
// Blank lines and lines starting with '#' are skipped; file names are relative to the
// machine file's own folder.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine.h"

namespace dorvik {

struct MachineDescription {
    struct Ioctl {
        std::uint32_t address = 0;
        std::uint16_t version = 0;
    };
    struct Image {
        std::string path;
        std::uint32_t address = 0;
    };

    int machine_class = 1;
    std::uint8_t century = 0x20;  // BCD
    std::vector<std::string> devices;
    std::optional<Ioctl> ioctl;
    FarPointer entry;
    bool switch_works = true;
    bool move_fails = false;
    std::vector<Image> images;
    std::string log_path;
};

class MachineFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the description; `folder` is prefixed to relative file names. Throws
// MachineFileError with the line number for anything it does not understand.
MachineDescription ParseMachineFile(const std::string& text, const std::string& folder);

}  // namespace dorvik
