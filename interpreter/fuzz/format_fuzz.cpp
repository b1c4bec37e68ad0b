// Fuzz entry for the formatting engines. Input: a mode byte, a format up to a NUL, then
// for scanf the input text up to a NUL, then the argument frame. Every pointer reaches
// one of four 64 KB regions, so strings and stores land in checked memory.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "errors.h"
#include "format_io.h"
#include "printf_engine.h"
#include "scan_format.h"
#include "scanf_engine.h"

namespace {

using namespace veskor::interp;

// Stands in for the program's memory. Only a zero pointer is refused outright; any other lands in
// one of the four regions, and what can still fail is running past that region's end.
class FuzzMemory final : public ProgramMemory {
public:
    FuzzMemory() {
        for (std::size_t r = 0; r < regions_.size(); ++r) {
            regions_[r].resize(0x10000);
            // The NUL spacing differs by region, so string lengths do too: offset 1 of region 0
            // reads as the 12 letters "bcdefghijklm", while offset 0 of each region is an empty
            // string.
            for (std::size_t i = 0; i < regions_[r].size(); ++i)
                regions_[r][i] = static_cast<std::uint8_t>(i % (13 + r) == 0 ? 0 : 'a' + i % 26);
        }
    }
    std::string ReadString(ProgramPointer p, std::size_t maxLength) override {
        if (p == 0) RaiseError(kInvalidMemoryAccess);
        // The high half picks the region modulo 4: 0x00050003 is offset 3 of region 1.
        const auto& r = regions_[(p >> 16) % regions_.size()];
        std::string text;
        // The length is tested before the bound, so a read that reaches maxLength exactly at the
        // region's end succeeds.
        for (std::size_t at = p & 0xFFFFu; text.size() < maxLength; ++at) {
            if (at >= r.size()) RaiseError(kInvalidMemoryAccess);
            if (r[at] == 0) break;
            text += static_cast<char>(r[at]);
        }
        return text;
    }
    void Write(ProgramPointer p, std::span<const std::uint8_t> bytes) override {
        if (p == 0) RaiseError(kInvalidMemoryAccess);
        auto& r = regions_[(p >> 16) % regions_.size()];
        const std::size_t at = p & 0xFFFFu;
        // at is at most 0xFFFF and a region holds 0x10000 bytes, so the subtraction cannot wrap.
        if (bytes.size() > r.size() - at) RaiseError(kInvalidMemoryAccess);
        std::copy(bytes.begin(), bytes.end(), r.begin() + static_cast<long>(at));
    }

private:
    std::array<std::vector<std::uint8_t>, 4> regions_;
};

// Cuts the text before the first NUL off rest and drops the NUL. Without one, the part is all that
// remained and rest becomes empty, so later pieces are empty too.
std::string_view TakeUntilNul(std::string_view& rest) {
    const std::size_t end = rest.find('\0');
    const std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzMemory memory;
    if (size == 0) return 0;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view format = TakeUntilNul(rest);
    try {
        if (data[0] % 2 == 0) {
            ArgumentReader args(std::span(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size()));
            const PrintfResult r = FormatPrintf(format, args, memory);
            if (r.text.size() > kMaxFormattedLength) __builtin_trap();
        } else {
            // The input must be taken before the reader is built, since the argument frame is
            // whatever follows its NUL.
            const std::string_view input = TakeUntilNul(rest);
            ArgumentReader args(std::span(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size()));
            StringSource source(input);
            const std::int16_t n = ScanFormatted(ConvertScanFormat(format), source, args, memory);
            if (n < -1 || source.Position() > input.size()) __builtin_trap();
        }
    } catch (const InterpreterError&) {
    }
    return 0;
}
