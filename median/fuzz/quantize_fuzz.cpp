// Fuzz entry: any bytes as a Targa input; a refused input is fine, a crash or an output
// of the wrong size is not.
#include <cstdlib>

#include "quantize.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace median;
    MemorySource source(std::vector<std::uint8_t>(data, data + size));
    try {
        const ImageLayout layout = ReadImageLayout(source);
        MemorySink sink;
        const CutResult cut = QuantizeImage(source, layout, sink);
        const std::uint64_t expected = kTargaHeaderSize + layout.header.idLength + 768 + layout.pixelCount;
        if (sink.bytes.size() != expected || cut.boxes.size() > 256) std::abort();
        for (std::uint64_t i = 0; i < layout.pixelCount; ++i)
            if (sink.bytes[expected - layout.pixelCount + i] >= std::max<std::size_t>(cut.boxes.size(), 1))
                std::abort();
    } catch (const InputError&) {
    }
    return 0;
}
