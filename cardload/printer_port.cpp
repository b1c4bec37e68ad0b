// Chooses the printer port from its setting.
#include "printer_port.h"

#include <cstdlib>

#include "simulated_card.h"

namespace cardload {

// Turns a text setting into a port object: the environment or the default supplies the text, and
// its kind picks the implementation.
std::string PortSettingFromEnvironment() {
    const char* value = std::getenv(kPortSetting);
    return value && *value ? value : std::string(kDefaultPort);
}

std::unique_ptr<PrinterPort> OpenPort(std::string_view setting) {
    // The first colon alone splits, so "sim:a:b" gives the path "a:b". Without a colon the path is
    // empty, and that error comes before the kind is checked.
    const auto colon = setting.find(':');
    const std::string_view kind = setting.substr(0, colon);
    const std::string path(colon == std::string_view::npos ? std::string_view{} : setting.substr(colon + 1));
    if (path.empty()) throw PortError("Printer port setting \"" + std::string(setting) + "\" names no path");
    if (kind == "ppdev") return OpenParallelDevice(path);
    if (kind == "sim") return std::make_unique<SimulatedCardPort>(path, CardCapacityFromEnvironment());
    if (kind == "trace") return OpenTrace(path);
    throw PortError("Unknown printer port kind \"" + std::string(kind) + "\" (ppdev, sim or trace)");
}

}  // namespace cardload
