// Fuzz entry over the import-structure listing: any bytes (at most one 4096-byte copy) must
// list, raw and decoded, without reading past them and without a control byte in the text.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "import_listing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> copy(data, data + (size < 4096 ? size : 4096));
    for (const bool raw : {false, true})
        for (const bool detailed : {false, true})
            for (const unsigned char c : dorvik::DumpImportStruct(copy, 0x00123400, raw, detailed))
                if ((c < 0x20 && c != '\n') || c >= 0x7F) std::abort();
    return 0;
}
