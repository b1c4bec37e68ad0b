// Fuzz entry point: every reader and listing of the viewer run on arbitrary bytes.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "context.h"
#include "exe_file.h"
#include "pelmont.h"

// Runs one fuzz input through the viewer as an in-memory file, with dump_segs set so that the
// dumping code is reached too. Listings and error lines both go to /dev/null.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> copy(data, data + size);
    std::FILE* stream = ::fmemopen(copy.data(), copy.size(), "rb");
    if (stream == nullptr) return 0;
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (sink == nullptr) {
        // The file has not adopted the stream yet, so it is closed here.
        std::fclose(stream);
        return 0;
    }
    pelmont::Context ctx;
    ctx.out = sink;
    ctx.err = sink;
    ctx.dump_segs = true;
    pelmont::ExeFile file;
    file.Adopt(stream);
    pelmont::ShowOpenFile(file, "fuzz.exe", ctx);
    file.Close();
    std::fclose(sink);
    return 0;
}
