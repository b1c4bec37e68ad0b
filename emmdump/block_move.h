// Copies from physical memory into the program's memory by the block move of the machine's
// class: the AT BIOS's INT 15h AH=87h (24-bit bases) or the second class's INT 1Fh AH=90h
// (32-bit bases). Each builds its descriptor table in the program's data first.
#pragma once

#include <array>
#include <cstdint>

#include "machine.h"

namespace dorvik {

using DescriptorTable = std::array<std::uint8_t, 48>;

// Source descriptor at 16 and destination at 24: limit = `count`, 24-bit base, access 93h.
DescriptorTable Int15DescriptorTable(std::uint32_t source, std::uint32_t destination, std::uint16_t count);
// The same places: limit FFFFh, base bits 0-23 in bytes 2-4 and bits 24-31 in byte 7, access 93h.
DescriptorTable Int1FDescriptorTable(std::uint32_t source, std::uint32_t destination);

enum class MoveResult { kDone, kFailed, kOutOfReach };

class BlockMover {
public:
    BlockMover(Machine& machine, int machine_class) : machine_(machine), class_(machine_class) {}

    // Class 1 copies through the fixed entry of the BIOS's INT 15h handler from now on.
    void UseRomInt15Entry() { rom_entry_ = true; }

    MoveResult CopyPhysical(std::uint32_t address, FarPointer destination, std::uint16_t count);

private:
    MoveResult CopyByInt15(std::uint32_t address, FarPointer destination, std::uint16_t count);
    MoveResult CopyByInt1F(std::uint32_t address, FarPointer destination, std::uint16_t count);

    Machine& machine_;
    int class_;
    bool rom_entry_ = false;
};

}  // namespace dorvik
