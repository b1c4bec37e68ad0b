// Machine services on Linux: the date comes from the system clock; DOS opens no device,
// because no expanded-memory manager exists here; the rest is refused with the carry set.
#include "linux_host.h"

#include <ctime>

namespace dorvik {

namespace {

std::uint8_t Bcd(int value) {
    return static_cast<std::uint8_t>(((value / 10) % 10) << 4 | value % 10);
}

constexpr std::uint16_t kFileNotFound = 2;
constexpr std::uint16_t kInvalidHandle = 6;
constexpr std::uint8_t kFunctionNotSupported = 0x86;

}  // namespace

void LinuxHost::Interrupt(std::uint8_t vector, Registers& regs) {
    switch (vector) {
        case 0x1A:
            if (regs.ah() == 0x04) {
                const std::time_t now = std::time(nullptr);
                std::tm tm{};
                localtime_r(&now, &tm);
                const int year = tm.tm_year + 1900;
                regs.cx = static_cast<std::uint16_t>(Bcd(year / 100) << 8 | Bcd(year % 100));
                regs.dx = static_cast<std::uint16_t>(Bcd(tm.tm_mon + 1) << 8 | Bcd(tm.tm_mday));
                regs.carry = false;
            } else {
                regs.carry = true;
            }
            return;
        case 0x21:
            regs.ax = regs.ah() == 0x3D ? kFileNotFound : kInvalidHandle;
            regs.carry = true;
            return;
        case 0x2F: return;  // nobody answers a multiplex broadcast
        case 0x15:
            regs.set_ah(kFunctionNotSupported);
            regs.carry = true;
            return;
        default: regs.carry = true; return;
    }
}

void LinuxHost::CallFar(FarPointer, Registers& regs, bool) {
    regs.carry = true;
}

void LinuxHost::ReadMemory(std::uint32_t address, std::span<std::uint8_t> out) {
    memory_.Read(address, out);
}

void LinuxHost::WriteMemory(std::uint32_t address, std::span<const std::uint8_t> in) {
    memory_.Write(address, in);
}

}  // namespace dorvik
