// The Linux host as the PC dorvik runs on: an AT-class clock, DOS without any
// expanded-memory manager device, no Windows broadcast answered and no block move.
#pragma once

#include "machine.h"
#include "physical_memory.h"

namespace dorvik {

class LinuxHost : public Machine {
public:
    void Interrupt(std::uint8_t vector, Registers& regs) override;
    void CallFar(FarPointer target, Registers& regs, bool push_flags) override;
    void DisableInterrupts() override {}
    void EnableInterrupts() override {}
    void ReadMemory(std::uint32_t address, std::span<std::uint8_t> out) override;
    void WriteMemory(std::uint32_t address, std::span<const std::uint8_t> in) override;

private:
    PhysicalMemory memory_;
};

}  // namespace dorvik
