// A simulated PC built from a machine file: the clock calls of its class, the DOS devices,
// the expanded-memory manager's IOCTL reply and switch entry, the Windows broadcasts and the
// block moves over a physical memory loaded from image files. Every call is logged with the
// interrupt flag and the virtual-8086 state in force when it was made.
#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "machine.h"
#include "machine_file.h"
#include "physical_memory.h"

namespace dorvik {

class SimulatedPc : public Machine {
public:
    // `log` may be null: the calls are then not written anywhere.
    SimulatedPc(MachineDescription description, PhysicalMemory memory, std::unique_ptr<std::ostream> log);

    void Interrupt(std::uint8_t vector, Registers& regs) override;
    void CallFar(FarPointer target, Registers& regs, bool push_flags) override;
    void DisableInterrupts() override;
    void EnableInterrupts() override;
    void ReadMemory(std::uint32_t address, std::span<std::uint8_t> out) override;
    void WriteMemory(std::uint32_t address, std::span<const std::uint8_t> in) override;

    // The error number of the first line of the call log that could not be written, 0
    // while every line went out; no line is written after a failure.
    int LogWriteError() const { return log_error_; }
    const std::string& LogPath() const { return description_.log_path; }

    bool InterruptsEnabled() const { return interrupts_enabled_; }
    bool V86Active() const { return v86_active_; }

private:
    // One line: the state in force when the call was made, the call and its answer.
    std::string State() const;
    void Log(const std::string& call, const std::string& answer = "");
    void LogAs(const std::string& state, const std::string& call, const std::string& answer);
    void Clock(Registers& regs);
    void Dos(Registers& regs);
    void Multiplex(Registers& regs);
    void MoveByInt15(const char* how, Registers& regs);
    void MoveByInt1F(Registers& regs);
    std::string DescriptorTableText(FarPointer table);

    MachineDescription description_;
    PhysicalMemory memory_;
    std::unique_ptr<std::ostream> log_;
    std::map<std::uint16_t, std::string> open_devices_;
    std::uint16_t next_handle_ = 5;
    int log_error_ = 0;
    bool interrupts_enabled_ = true;
    bool v86_active_;
};

// Reads the machine file at `path`, loads its images and opens its log.
// Throws MachineFileError naming the file for anything that fails.
std::unique_ptr<SimulatedPc> LoadSimulatedPc(const std::string& path);

}  // namespace dorvik
