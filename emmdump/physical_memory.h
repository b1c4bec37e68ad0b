// Physical memory of a machine: the first megabyte, where the program's own data lives,
// and any number of loaded images above or inside it. Bytes that nothing holds read as 0;
// writes to them are lost.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace dorvik {

class PhysicalMemory {
public:
    static constexpr std::uint32_t kConventionalSize = 0x100000;

    PhysicalMemory();

    // Places `bytes` at `address`; a later image covers an earlier one where they overlap.
    void Load(std::uint32_t address, std::vector<std::uint8_t> bytes);
    void Read(std::uint32_t address, std::span<std::uint8_t> out) const;
    void Write(std::uint32_t address, std::span<const std::uint8_t> in);

private:
    struct Image {
        std::uint64_t address;
        std::vector<std::uint8_t> bytes;
    };
    std::uint8_t* Find(std::uint64_t address);
    const std::uint8_t* Find(std::uint64_t address) const;

    std::vector<std::uint8_t> conventional_;
    std::vector<Image> images_;
};

}  // namespace dorvik
