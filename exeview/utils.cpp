// The hexadecimal dump shared by every listing.
#include "utils.h"

namespace pelmont {

// Prints bytes in rows of up to 16, in hexadecimal and then as characters. The style decides only
// whether a header line leads; row addresses count from `offset` either way, and size 0 prints no
// rows.
void Dump(std::FILE* out, const std::uint8_t* bytes, std::uint16_t size, std::uint32_t offset, DumpStyle style) {
    if (style == DumpStyle::kAddressed)
        std::fprintf(out, "FTDUMP %8.8lx (%lx)  %u bytes\n", static_cast<unsigned long>(offset),
                     static_cast<unsigned long>(offset), unsigned{size});
    // The 32-bit counter matters: at size 65535 a 16-bit one would wrap from 65520 to 0 and never
    // finish.
    for (std::uint32_t start = 0; start < size; start += 16) {
        const std::uint32_t count = size - start < 16 ? size - start : 16;
        std::fprintf(out, "%8.8lx  ", static_cast<unsigned long>(static_cast<std::uint32_t>(offset + start)));
        for (std::uint32_t i = 0; i < 16; ++i) {
            if (i < count)
                std::fprintf(out, "%2.2x ", unsigned{bytes[start + i]});
            else
                std::fputs("?? ", out);
        }
        std::fputs("    ", out);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t c = bytes[start + i];
            std::fputc(c >= 0x20 && c <= 0x7E ? c : ' ', out);
        }
        std::fputc('\n', out);
    }
    std::fputc('\n', out);
}

}  // namespace pelmont
