// The settings in force, read and changed through the library state.
#include "settings.h"

#include <algorithm>
#include <cstring>

#include "state.h"

namespace textwin {

// Gives access to the configuration and options in the library state. The getters return
// references into that state, so they show later changes and must not be kept across ResetLibrary.
// The setters only store.
const LibraryConfig& CurrentConfig() {
    return Lib().Config;
}

void SetConfig(const LibraryConfig& config) {
    Lib().Config = config;
}

void SetTabStopWidth(s16 width) {
    Lib().Config.tabWidth = width;
}

void SetColorTable(const ColorTable& table) {
    Lib().Config.colorTable = table;
}

// The bounded length keeps the read inside the field even without a terminator.
std::string PrinterPort() {
    const char* port = Lib().Config.printerPort;
    return std::string(port, strnlen(port, sizeof Lib().Config.printerPort));
}

void SetPrinterPort(std::string_view port) {
    char(&stored)[sizeof LibraryConfig::printerPort] = Lib().Config.printerPort;
    // Clearing first, then copying at most size minus one bytes, guarantees a terminator; longer
    // names are cut.
    std::memset(stored, 0, sizeof stored);
    std::memcpy(stored, port.data(), std::min(port.size(), sizeof stored - 1));
}

const WorkbenchOptions& CurrentOptions() {
    return Lib().Options;
}

void SetOptions(const WorkbenchOptions& options) {
    Lib().Options = options;
}

}  // namespace textwin
