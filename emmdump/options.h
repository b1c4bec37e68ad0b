// The command line: the emulated Windows version and the switches of the listing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dorvik {

inline constexpr const char* kUsage =
    "Dorvik [-30] [-31] [-386max] [-r] [-d]\n\tdumps the EMM import structure\n"
    "\t-30:emulates win 3.0\n\t-31:emulates win 3.1(default)\n\t-386max:for 386max (PC only)\n"
    "\t-r:raw dump\n\t-d:detailed\n";

struct Options {
    std::uint16_t windows_version = 0x030A;
    bool use_rom_entry = false;  // "-386max"
    bool raw_dump = false;       // "-r"
    bool detailed = false;       // "-d"
};

// The arguments after the program name; none when one of them is not an option.
std::optional<Options> ParseOptions(const std::vector<std::string>& args);

}  // namespace dorvik
