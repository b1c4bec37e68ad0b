// Test doubles for the formatting engines: a program memory of numbered regions, and a
// builder for argument frames in the 16-bit model's promoted sizes.
#pragma once

#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "format_io.h"

namespace veskor::interp::testing {

// Each selector owns one region of bytes; offsets outside it raise 99, as the
// interpreter's checked memory does.
class RegionMemory final : public ProgramMemory {
public:
    // A region holding `bytes`; answers the pointer selector:0.
    ProgramPointer Add(std::uint16_t selector, std::vector<std::uint8_t> bytes) {
        regions_[selector] = std::move(bytes);
        return ProgramPointer{selector} << 16;
    }
    ProgramPointer AddString(std::uint16_t selector, std::string_view text) {
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        bytes.push_back(0);
        return Add(selector, std::move(bytes));
    }
    const std::vector<std::uint8_t>& Region(std::uint16_t selector) { return regions_.at(selector); }

    std::string ReadString(ProgramPointer p, std::size_t maxLength) override {
        const auto& r = Find(p);
        std::string text;
        for (std::size_t at = p & 0xFFFFu; text.size() < maxLength; ++at) {
            if (at >= r.size()) RaiseError(kInvalidMemoryAccess);
            if (r[at] == 0) break;
            text += static_cast<char>(r[at]);
        }
        return text;
    }

    void Write(ProgramPointer p, std::span<const std::uint8_t> bytes) override {
        auto& r = Find(p);
        const std::size_t at = p & 0xFFFFu;
        if (at > r.size() || bytes.size() > r.size() - at) RaiseError(kInvalidMemoryAccess);
        std::copy(bytes.begin(), bytes.end(), r.begin() + static_cast<long>(at));
    }

private:
    std::vector<std::uint8_t>& Find(ProgramPointer p) {
        auto it = regions_.find(static_cast<std::uint16_t>(p >> 16));
        if (p >> 16 == 0 || it == regions_.end()) RaiseError(kInvalidMemoryAccess);
        return it->second;
    }

    std::map<std::uint16_t, std::vector<std::uint8_t>> regions_;
};

class Frame {
public:
    Frame& Int(std::int16_t v) { return Put(static_cast<std::uint16_t>(v), 2); }
    Frame& Long(std::int32_t v) { return Put(static_cast<std::uint32_t>(v), 4); }
    Frame& Pointer(ProgramPointer p) { return Put(p, 4); }
    Frame& Double(double v) { return Put(std::bit_cast<std::uint64_t>(v), 8); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    Frame& Put(std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    std::vector<std::uint8_t> bytes_;
};

}  // namespace veskor::interp::testing
