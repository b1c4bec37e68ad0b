// The printer port as the card programs drive it: the data and control registers, written only.
// Three kinds stand behind it: the Linux parallel-port device, a simulated card and a trace.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cardload {

// Control register bits as the line tester names the card's lines.
inline constexpr std::uint8_t kClockAddress = 1;
inline constexpr std::uint8_t kWriteLine = 2;
inline constexpr std::uint8_t kAddressReset = 4;
inline constexpr std::uint8_t kDisableCard = 8;

// A port that cannot be opened or written; what() is the message for the user.
class PortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    virtual void WriteData(std::uint8_t value) = 0;
    virtual void WriteControl(std::uint8_t value) = 0;
    // The program is done with the port: what the port keeps of its writes is made to last.
    // Throws PortError when that fails.
    virtual void Close() {}
};

// The environment variable that chooses the port: "ppdev:/dev/parport0" (the default),
// "sim:IMAGE" (a simulated card whose memory replaces IMAGE when the port is closed) or
// "trace:FILE" (every register write recorded in FILE, one a line).
inline constexpr const char* kPortSetting = "CARDLOAD_PORT";
inline constexpr std::string_view kDefaultPort = "ppdev:/dev/parport0";

// Opens the port a setting names; throws PortError when it cannot.
std::unique_ptr<PrinterPort> OpenPort(std::string_view setting);
// The setting from the environment, or the default.
std::string PortSettingFromEnvironment();

std::unique_ptr<PrinterPort> OpenParallelDevice(const std::string& path);
std::unique_ptr<PrinterPort> OpenTrace(const std::string& path);

}  // namespace cardload
