// Fuzz entry: any bytes as a help file; the index and every topic are read within bounds.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "decomp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/textwin_help_fuzz_" + std::to_string(::getpid()) + ".hlp";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    textwin::CompressedHelp help;
    std::vector<textwin::HelpTopicEntry> topics;
    if (help.OpenCompressedHelp(path) && help.LoadIndex(topics))
        for (const auto& t : topics)
            for (const auto& line : help.ReadTopic(t)) textwin::MarkHelpKeywords(line, 1, 2);
    return 0;
}
