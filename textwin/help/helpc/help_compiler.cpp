// help_compiler SOURCE... OUTPUT: writes one help file for its help sources, or names the
// file and line it cannot take. The output is written to a new file renamed over the old one.
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

#include "file_replacement.h"
#include "help_source.h"
#include "help_writer.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: help_compiler SOURCE... OUTPUT\n";
        return 2;
    }
    std::vector<textwin::helpc::HelpSourceText> sources;
    for (int i = 1; i + 1 < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << argv[i] << ": cannot be read\n";
            return 1;
        }
        sources.push_back({argv[i], std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
    }
    const std::string output = argv[argc - 1];
    try {
        const auto bytes = textwin::helpc::WriteHelpFile(textwin::helpc::ParseHelpSources(sources));
        const int error = veskor::platform::ReplaceFile(
            output, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (error != 0) {
            std::cerr << output << ": cannot be written (" << std::strerror(error) << ")\n";
            return 1;
        }
    } catch (const textwin::helpc::HelpSourceError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
