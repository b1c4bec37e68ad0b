// The simulated card's lines and memory.
#include "simulated_card.h"

#include <cstdlib>
#include <cstring>

namespace cardload {

// Models the card as edge-driven state: each control write is compared with the previous one, and
// the changed bits decide whether a byte is stored or the address moves. The port wrapper opens
// its image file at construction, passes register writes to the card, and hands over the loaded
// bytes on closing. The capacity from the environment sets the memory size.
std::size_t CardCapacityFromEnvironment() {
    const char* value = std::getenv(kCardSizeSetting);
    if (!value || !*value) return kDefaultCardCapacity;
    const std::string text = value;
    std::size_t size = 0;
    bool ok = text.find_first_not_of("0123456789") == std::string::npos;
    for (std::size_t i = 0; ok && i < text.size(); ++i) {
        size = size * 10 + static_cast<std::size_t>(text[i] - '0');
        // Checked after each digit, so the loop stops long before size could wrap around.
        ok = size <= kLargestCardCapacity;
    }
    if (!ok || size == 0)
        throw PortError(std::string(kCardSizeSetting) + " \"" + text + "\" is not a number of bytes from 1 to " +
                        std::to_string(kLargestCardCapacity));
    return size;
}

void SimulatedCard::WriteControl(std::uint8_t value) {
    // Going from 9 to 11 gives rising 2, a write; from 9 to 8 gives falling 1, a clock.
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
    // Tested after the write, so a change that does both stores at the old address first.
    if ((falling & kClockAddress) && !(value & kAddressReset)) ++address_;
}

std::vector<std::uint8_t> SimulatedCard::Loaded() const {
    return {memory_.begin(), memory_.begin() + static_cast<std::ptrdiff_t>(highWater_)};
}

SimulatedCardPort::SimulatedCardPort(std::string imagePath, std::size_t capacity)
    : card_(capacity), imagePath_(std::move(imagePath)) {
    if (const int error = image_.Open(imagePath_); error != 0) Fail(error);
}

void SimulatedCardPort::Fail(int error) const {
    throw PortError("Simulated card: cannot write " + imagePath_ + " (" + std::strerror(error) + ")");
}

void SimulatedCardPort::Close() {
    const auto image = card_.Loaded();
    if (const int error = image_.Write({reinterpret_cast<const char*>(image.data()), image.size()}); error != 0)
        Fail(error);
    // Reached only after a complete write, since Fail throws.
    if (const int error = image_.Commit(); error != 0) Fail(error);
}

}  // namespace cardload
