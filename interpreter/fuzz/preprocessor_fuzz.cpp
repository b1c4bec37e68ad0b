// Fuzz entry for the preprocessor: any text must end in an output within the area or in a
// numbered interpreter error, never in a crash, a hang or another exception.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "errors.h"
#include "preprocessor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    veskor::interp::PreprocessOptions options;
    options.currentDirectory = PREPROCESSOR_FUZZ_INCLUDES;
    options.programDirectory = PREPROCESSOR_FUZZ_INCLUDES;
    options.outputArea = 65000;
    veskor::interp::Preprocessor pp(options);
    const std::string source(reinterpret_cast<const char*>(data), size);
    try {
        const std::string out = pp.PreProcess(source);
        if (out.size() >= options.outputArea) std::abort();
        if (out.compare(0, 3, "\n/*") != 0) std::abort();  // every text ends with a marker
    } catch (const veskor::interp::InterpreterError& e) {
        if (e.number < 1 || e.number > veskor::interp::kLastErrorNumber) std::abort();
        if (pp.Curfile() < 0 || pp.Curfile() > pp.FileCount()) std::abort();
    }
    pp.CleanUp();
    return 0;
}
