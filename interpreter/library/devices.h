// The DOS device names of the printer and serial ports, as files of this machine:
// "Lpt1" to "Lpt3" and "Com1" to "Com4", each overridable by an environment variable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files.h"

namespace veskor::interp {

struct DevicePath {
    std::string path;
    bool overridden = false;  // named by the environment: a plain file may be created
};

// The path behind a device name (any case): VESKOR_LPT1 and the like when set and not
// empty, else /dev/lp0..2 and /dev/ttyS0..3. No value for a name that is not a device.
std::optional<DevicePath> FindDevicePath(std::string_view name);

// Opens a device for writing and, where it allows, reading; a plain file named by the
// override is created or appended to. An empty handle when it cannot be opened.
FileHandle OpenDevice(std::string_view name);

}  // namespace veskor::interp
