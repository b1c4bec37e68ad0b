// Descriptor tables and the two block moves.
#include "block_move.h"

#include "program_data.h"

namespace dorvik {

namespace {

// Copies a block from a physical address to a far pointer by calling an interrupt service on the
// machine. CopyPhysical chooses the service by class_; the chosen method writes a descriptor table
// into the machine's memory, points the registers at it and makes the call. The two tables share
// one layout and differ in their limits and in how many bits of the address they hold. The carry
// flag after the call decides between done and failed.
constexpr std::size_t kSource = 16, kDestination = 24;
constexpr std::uint8_t kDataReadWrite = 0x93;
constexpr FarPointer kRomInt15Entry{0xF000, 0xF859};
constexpr std::uint64_t kInt15Reach = 1u << 24;

// Stores the base's low 24 bits, lowest byte first: 0x123456 becomes 56 34 12. The caller adds the
// top byte when its service uses one.
void PutDescriptor(DescriptorTable& t, std::size_t at, std::uint16_t limit, std::uint32_t base) {
    t[at + 0] = static_cast<std::uint8_t>(limit);
    t[at + 1] = static_cast<std::uint8_t>(limit >> 8);
    t[at + 2] = static_cast<std::uint8_t>(base);
    t[at + 3] = static_cast<std::uint8_t>(base >> 8);
    t[at + 4] = static_cast<std::uint8_t>(base >> 16);
    t[at + 5] = kDataReadWrite;
}

}  // namespace

// The limit is the last offset allowed. An odd count of 5 is moved as three words, offsets 0 to 5,
// which a limit of 5 just covers.
DescriptorTable Int15DescriptorTable(std::uint32_t source, std::uint32_t destination, std::uint16_t count) {
    DescriptorTable t{};
    PutDescriptor(t, kSource, count, source & 0xFFFFFF);
    PutDescriptor(t, kDestination, count, destination & 0xFFFFFF);
    return t;
}

DescriptorTable Int1FDescriptorTable(std::uint32_t source, std::uint32_t destination) {
    DescriptorTable t{};
    PutDescriptor(t, kSource, 0xFFFF, source);
    // Bits 24 to 31 of the base sit apart from the rest, in the descriptor's last byte; without
    // them an address above 16 MB would lose its top.
    t[kSource + 7] = static_cast<std::uint8_t>(source >> 24);
    PutDescriptor(t, kDestination, 0xFFFF, destination);
    t[kDestination + 7] = static_cast<std::uint8_t>(destination >> 24);
    return t;
}

MoveResult BlockMover::CopyPhysical(std::uint32_t address, FarPointer destination, std::uint16_t count) {
    switch (class_) {
        case 1: return CopyByInt15(address, destination, count);
        case 2: return CopyByInt1F(address, destination, count);
        // For any other class the machine is not touched.
        default: return MoveResult::kFailed;
    }
}

// A 24-bit base cannot name memory at or above 16 MB: such a copy is refused, not wrapped.
MoveResult BlockMover::CopyByInt15(std::uint32_t address, FarPointer destination, std::uint16_t count) {
    // Added in 64 bits, so an address near 4 GB cannot wrap to a small sum. A block that ends
    // exactly at 16 MB passes: 0xFFFFF0 with 16 bytes is accepted, with 17 refused.
    if (std::uint64_t{address} + count > kInt15Reach) return MoveResult::kOutOfReach;
    machine_.WriteMemory(kDescriptorTable.Linear(), Int15DescriptorTable(address, destination.Linear(), count));
    Registers r;
    r.set_ah(0x87);
    // CX counts words, with an odd count rounded up. The sum is an int, so 65535 gives 32768 and
    // does not wrap to 0.
    r.cx = static_cast<std::uint16_t>((count + 1) / 2);
    r.es = kDescriptorTable.segment;
    r.si = kDescriptorTable.offset;
    if (rom_entry_)
        machine_.CallFar(kRomInt15Entry, r, true);
    else
        machine_.Interrupt(0x15, r);
    return r.carry ? MoveResult::kFailed : MoveResult::kDone;
}

MoveResult BlockMover::CopyByInt1F(std::uint32_t address, FarPointer destination, std::uint16_t count) {
    // No reach check here, because this table carries all 32 bits of the address.
    machine_.WriteMemory(kDescriptorTable.Linear(), Int1FDescriptorTable(address, destination.Linear()));
    Registers r;
    r.set_ah(0x90);
    // This service gets the count in bytes, not halved as for interrupt 15h, and finds the table
    // through BX instead of SI.
    r.cx = count;
    r.es = kDescriptorTable.segment;
    r.bx = kDescriptorTable.offset;
    r.si = 0;
    r.di = 0;
    // Cleared before the call, so that a carry seen afterwards was set by the service.
    r.carry = false;
    machine_.Interrupt(0x1F, r);
    return r.carry ? MoveResult::kFailed : MoveResult::kDone;
}

}  // namespace dorvik
