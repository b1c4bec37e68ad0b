// Device names to paths, and opening a device without waiting on a port that is not there.
#include "devices.h"

#include <cctype>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace veskor::interp {

std::optional<DevicePath> FindDevicePath(std::string_view name) {
    if (name.size() != 4) return std::nullopt;
    std::string upper;
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const char unit = upper[3];
    std::string base;
    if (upper.starts_with("LPT") && unit >= '1' && unit <= '3')
        base = "/dev/lp" + std::string(1, static_cast<char>(unit - 1));
    else if (upper.starts_with("COM") && unit >= '1' && unit <= '4')
        base = "/dev/ttyS" + std::string(1, static_cast<char>(unit - 1));
    else
        return std::nullopt;
    const std::string variable = "VESKOR_" + upper;
    if (const char* value = std::getenv(variable.c_str()); value != nullptr && *value != '\0')
        return DevicePath{value, true};
    return DevicePath{base, false};
}

FileHandle OpenDevice(std::string_view name) {
    const auto device = FindDevicePath(name);
    if (!device) return {};
    const char* path = device->path.c_str();
    // O_NONBLOCK keeps the open itself from waiting for a port's carrier; the stream then
    // blocks as usual. Only an override may create a file: a missing /dev entry stays missing.
    const int flags = (device->overridden ? O_CREAT : 0) | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(path, O_RDWR | flags, 0644);
    const char* mode = "a+";
    if (fd < 0) {
        fd = ::open(path, O_WRONLY | flags, 0644);
        mode = "a";
    }
    if (fd < 0) return {};
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    std::FILE* stream = ::fdopen(fd, mode);
    if (stream == nullptr) {
        ::close(fd);
        return {};
    }
    return FileHandle(stream);
}

}  // namespace veskor::interp
