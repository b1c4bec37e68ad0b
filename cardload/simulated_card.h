// A simulated card on the printer port: an address counter and a memory that take bytes as
// the card's lines say. A write pulse (the write line rising) stores the data register at the
// current address; the address-clock line falling advances the address; the address-reset line
// held high keeps the address at 0. Bytes written past the card's memory are lost and counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "file_replacement.h"
#include "printer_port.h"

namespace cardload {

// The card's memory in bytes unless CARDLOAD_CARD_SIZE says otherwise.
inline constexpr const char* kCardSizeSetting = "CARDLOAD_CARD_SIZE";
inline constexpr std::size_t kDefaultCardCapacity = 65536;
inline constexpr std::size_t kLargestCardCapacity = std::size_t{1} << 24;
// The setting's size; throws PortError when it is set to anything but a number of bytes
// from 1 to kLargestCardCapacity.
std::size_t CardCapacityFromEnvironment();

class SimulatedCard {
public:
    explicit SimulatedCard(std::size_t capacity) : memory_(capacity, 0) {}

    void WriteData(std::uint8_t value) { data_ = value; }
    void WriteControl(std::uint8_t value);

    std::size_t Address() const { return address_; }
    bool Disabled() const { return (control_ & kDisableCard) != 0; }
    // The memory from address 0 up to the highest address written.
    std::vector<std::uint8_t> Loaded() const;
    std::size_t Overflows() const { return overflows_; }

private:
    std::vector<std::uint8_t> memory_;
    std::size_t address_ = 0;
    std::size_t highWater_ = 0;
    std::size_t overflows_ = 0;
    std::uint8_t data_ = 0;
    std::uint8_t control_ = 0;
};

// The simulated card as a port; its loaded memory replaces a file when the port is closed,
// only when it is written whole. A port not closed leaves the file as it was.
class SimulatedCardPort : public PrinterPort {
public:
    // Throws PortError when the file cannot be written.
    SimulatedCardPort(std::string imagePath, std::size_t capacity);
    void WriteData(std::uint8_t value) override { card_.WriteData(value); }
    void WriteControl(std::uint8_t value) override { card_.WriteControl(value); }
    void Close() override;

private:
    [[noreturn]] void Fail(int error) const;

    SimulatedCard card_;
    std::string imagePath_;
    veskor::platform::FileReplacement image_;
};

}  // namespace cardload
