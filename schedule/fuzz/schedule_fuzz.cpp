// Fuzz entry: any bytes as the typed lines; every listing line must be a day line or a
// pairing, and the program must end with status 0.
#include <cstdlib>
#include <sstream>
#include <string>

#include "schedule.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    kolvaris::Console console(in, out);
    if (kolvaris::ScheduleMain(console) != 0) std::abort();
    std::istringstream listing(out.str());
    std::string line;
    std::getline(listing, line);
    while (std::getline(listing, line))
        if (line.rfind("Day ", 0) != 0 && line.find(" .VS. ") == std::string::npos) std::abort();
    return 0;
}
