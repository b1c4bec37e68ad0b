// The simulated card's lines and memory.
#include "simulated_card.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace cardload {

std::size_t CardCapacityFromEnvironment() {
    const char* value = std::getenv(kCardSizeSetting);
    if (!value || !*value) return kDefaultCardCapacity;
    const std::string text = value;
    std::size_t size = 0;
    bool ok = text.find_first_not_of("0123456789") == std::string::npos;
    for (std::size_t i = 0; ok && i < text.size(); ++i) {
        size = size * 10 + static_cast<std::size_t>(text[i] - '0');
        ok = size <= kLargestCardCapacity;
    }
    if (!ok || size == 0)
        throw PortError(std::string(kCardSizeSetting) + " \"" + text + "\" is not a number of bytes from 1 to " +
                        std::to_string(kLargestCardCapacity));
    return size;
}

void SimulatedCard::WriteControl(std::uint8_t value) {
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
