// Sparse physical memory for the machines: conventional memory plus loaded images.
#include "physical_memory.h"

#include <utility>

namespace dorvik {

PhysicalMemory::PhysicalMemory() : conventional_(kConventionalSize, 0) {}

void PhysicalMemory::Load(std::uint32_t address, std::vector<std::uint8_t> bytes) {
    images_.push_back({address, std::move(bytes)});
}

const std::uint8_t* PhysicalMemory::Find(std::uint64_t address) const {
    for (auto it = images_.rbegin(); it != images_.rend(); ++it)
        if (address >= it->address && address - it->address < it->bytes.size())
            return &it->bytes[address - it->address];
    if (address < conventional_.size()) return &conventional_[address];
    return nullptr;
}

std::uint8_t* PhysicalMemory::Find(std::uint64_t address) {
    return const_cast<std::uint8_t*>(std::as_const(*this).Find(address));
}

// Addresses run on past 4 GB instead of wrapping, so nothing there is found.
void PhysicalMemory::Read(std::uint32_t address, std::span<std::uint8_t> out) const {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint8_t* p = Find(std::uint64_t{address} + i);
        out[i] = p != nullptr ? *p : 0;
    }
}

void PhysicalMemory::Write(std::uint32_t address, std::span<const std::uint8_t> in) {
    for (std::size_t i = 0; i < in.size(); ++i)
        if (std::uint8_t* p = Find(std::uint64_t{address} + i)) *p = in[i];
}

}  // namespace dorvik
