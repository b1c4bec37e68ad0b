// Fuzz entry for reading containers a Source hands back: any block, read as an enumeration,
// array, one value or range at any index, is refused or read within its bounds, and leaves
// no block locked.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "containr.h"
#include "winapi/global_memory.h"

using namespace keldrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int kind = data[0] % 4;
    const int index = static_cast<std::int8_t>(data[1]);
    const std::uint8_t* block = data + 2;
    const std::size_t length = size - 2;
    DC_CAPABILITY cap{ICAP_XRESOLUTION, 0, win::GlobalAlloc(win::GHND, static_cast<win::DWORD>(length))};
    if (!cap.hContainer) return 0;
    std::memcpy(win::GlobalLock(cap.hContainer), block, length);
    win::GlobalUnlock(cap.hContainer);
    Containr c;
    std::uint8_t out[257];
    std::memset(out, 0xEE, sizeof out);
    DC_RANGE range{};
    TW_BOOL read = FALSE;
    switch (kind) {
        case 0: read = c.ExtractEnumerationValue(&cap, out, index); break;
        case 1: read = c.ExtractArrayValue(&cap, out, index); break;
        case 2: read = c.ExtractOneValue(&cap, out); break;
        default: read = c.ExtractRange(&cap, &range); break;
    }
    // Nothing is written past the largest item, and a string item always ends.
    if (out[256] != 0xEE) std::abort();
    const std::uint16_t type = static_cast<std::uint16_t>(block[0] | (length > 1 ? block[1] << 8 : 0));
    if (read && kind < 2 && type >= TWTY_STR32 && type <= TWTY_STR255 && !std::memchr(out, 0, ItemSize(type)))
        std::abort();
    if (win::GetGlobalMemoryStats().lockedBlocks != 0) std::abort();
    win::GlobalFree(cap.hContainer);
    return 0;
}
