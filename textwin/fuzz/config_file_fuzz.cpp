// Fuzz entry: any bytes as a configuration file; the settings read must be in range.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "config_file.h"

// Decodes the input into a fresh configuration and option set, passes both through CheckConfig,
// and aborts if a setting still lies outside its allowed values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace textwin;
    LibraryConfig config;
    WorkbenchOptions options;
    DecodeConfig(data, size, config, options);
    CheckConfig(config, options);
    const bool tabOk = config.tabWidth == 2 || config.tabWidth == 4 || config.tabWidth == 6 || config.tabWidth == 8;
    const bool linesOk = config.screenLines == 25 || config.screenLines == 43 || config.screenLines == 50;
    // The memchr demands a NUL within the first five bytes of printerPort.
    if (!tabOk || !linesOk || config.displayMode > DISPLAY_REVERSE ||
        std::memchr(config.printerPort, 0, 5) == nullptr || options.StackItems == 0 || options.ScrollBars > 1)
        std::abort();
    return 0;
}
