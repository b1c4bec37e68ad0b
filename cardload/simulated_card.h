// A simulated card on the printer port: an address counter and a memory that take bytes as
// the card's lines say. A write pulse (the write line rising) stores the data register at the
// current address; the address-clock line falling advances the address; the address-reset line
// held high keeps the address at 0. Bytes written past the card's memory are lost and counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// The simulated card as a port; its loaded memory is written to a file when the port closes.
class SimulatedCardPort : public PrinterPort {
public:
    SimulatedCardPort(std::string imagePath, std::size_t capacity)
        : card_(capacity), imagePath_(std::move(imagePath)) {}
    ~SimulatedCardPort() override;
    void WriteData(std::uint8_t value) override { card_.WriteData(value); }
    void WriteControl(std::uint8_t value) override { card_.WriteControl(value); }

private:
    SimulatedCard card_;
    std::string imagePath_;
};

}  // namespace cardload
