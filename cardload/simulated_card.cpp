// The simulated card's lines and memory.
#include "simulated_card.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace cardload {

// Models the card by comparing each control value with the one before and acting on the lines that
// changed. The data register reaches memory only when the write line rises, so data must be set
// first. Closing the port saves the bytes up to the high-water mark.
std::size_t CardCapacityFromEnvironment() {
    const char* value = std::getenv("CARDLOAD_CARD_SIZE");
    if (!value || !*value) return kDefaultCardCapacity;
    char* end = nullptr;
    const unsigned long long size = std::strtoull(value, &end, 10);
    // A value such as -1 wraps to a huge number in strtoull and so takes the default too.
    if (*end != '\0' || size == 0 || size > (1ull << 24)) return kDefaultCardCapacity;
    return static_cast<std::size_t>(size);
}

void SimulatedCard::WriteControl(std::uint8_t value) {
    // From 9 to 11 the rising bit is 2; from 9 to 8 the falling bit is 1.
    const std::uint8_t rising = static_cast<std::uint8_t>(value & ~control_);
    const std::uint8_t falling = static_cast<std::uint8_t>(control_ & ~value);
    control_ = value;
    if (value & kAddressReset) address_ = 0;
    if (rising & kWriteLine) {
        if (address_ < memory_.size()) {
            memory_[address_] = data_;
            if (address_ + 1 > highWater_) highWater_ = address_ + 1;
        } else {
            ++overflows_;
        }
    }
    // The advance comes after the store, so a value that does both stores at the old address.
    if ((falling & kClockAddress) && !(value & kAddressReset)) ++address_;
}

std::vector<std::uint8_t> SimulatedCard::Loaded() const {
    return {memory_.begin(), memory_.begin() + static_cast<std::ptrdiff_t>(highWater_)};
}

SimulatedCardPort::~SimulatedCardPort() {
    const auto image = card_.Loaded();
    std::ofstream out(imagePath_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!out) std::fprintf(stderr, "Simulated card: cannot write %s\n", imagePath_.c_str());
}

}  // namespace cardload
