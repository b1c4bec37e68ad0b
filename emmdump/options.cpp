// Options are compared exactly and may come in any number and order; the last of -30 and -31 wins.
#include "options.h"

namespace dorvik {

std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (const std::string& a : args) {
        if (a == "-30")
            o.windows_version = 0x0300;
        else if (a == "-31")
            o.windows_version = 0x030A;
        else if (a == "-386max")
            o.use_rom_entry = true;
        else if (a == "-r")
            o.raw_dump = true;
        else if (a == "-d")
            o.detailed = true;
        else
            return std::nullopt;
    }
    return o;
}

}  // namespace dorvik
