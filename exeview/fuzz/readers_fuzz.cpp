// Fuzz entry point: every reader and listing of the viewer run on arbitrary bytes.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "context.h"
#include "exe_file.h"
#include "pelmont.h"
#include "report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> copy(data, data + size);
    pelmont::ExeFile file;  // owns the memory stream from here on
    file.Adopt(::fmemopen(copy.data(), copy.size(), "rb"));
    if (!file.IsOpen()) return 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> sink(std::fopen("/dev/null", "w"), std::fclose);
    if (!sink) return 0;
    pelmont::Context ctx;
    ctx.out = sink.get();
    ctx.err = sink.get();
    ctx.dump_segs = true;
    try {
        pelmont::ShowOpenFile(file, "fuzz.exe", ctx);
    } catch (const pelmont::RunEnded&) {
        // a damaged file that ends the run: reported, as the program does
    }
    return 0;
}
