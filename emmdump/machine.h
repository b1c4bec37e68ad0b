// The PC that dorvik talks to: its registers, its physical memory, its interrupts and far
// calls. Two machines implement it: the simulated PC of a machine file and the Linux host.
#pragma once

#include <cstdint>
#include <span>

namespace dorvik {

struct FarPointer {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;

    std::uint32_t Linear() const { return (std::uint32_t{segment} << 4) + offset; }
    // Segment in the high word, as the listing prints an entry.
    std::uint32_t Packed() const { return (std::uint32_t{segment} << 16) | offset; }
    bool IsNull() const { return segment == 0 && offset == 0; }
};

// The registers a service reads and answers in; only the carry of the flags matters here.
struct Registers {
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, ds = 0, es = 0;
    bool carry = false;

    std::uint8_t ah() const { return static_cast<std::uint8_t>(ax >> 8); }
    std::uint8_t al() const { return static_cast<std::uint8_t>(ax); }
    std::uint8_t ch() const { return static_cast<std::uint8_t>(cx >> 8); }
    void set_ah(std::uint8_t v) { ax = static_cast<std::uint16_t>((ax & 0x00FF) | (v << 8)); }
    void set_al(std::uint8_t v) { ax = static_cast<std::uint16_t>((ax & 0xFF00) | v); }
};

class Machine {
public:
    virtual ~Machine() = default;

    // INT n with the registers given; the answer comes back in the same registers.
    virtual void Interrupt(std::uint8_t vector, Registers& regs) = 0;
    // A far call to `target`; with `push_flags` the flags are pushed first, so that the
    // target may be an interrupt handler's entry that ends with IRET.
    virtual void CallFar(FarPointer target, Registers& regs, bool push_flags) = 0;
    virtual void DisableInterrupts() = 0;
    virtual void EnableInterrupts() = 0;

    // Physical memory: the program's own data lives in the first megabyte.
    virtual void ReadMemory(std::uint32_t address, std::span<std::uint8_t> out) = 0;
    virtual void WriteMemory(std::uint32_t address, std::span<const std::uint8_t> in) = 0;
};

}  // namespace dorvik
