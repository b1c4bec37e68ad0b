// help_compiler SOURCE OUTPUT: writes the help file for a help source, or names the source
// line it cannot take. The output is written to a new file renamed over the old one.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "help_source.h"
#include "help_writer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: help_compiler SOURCE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        const auto bytes = textwin::helpc::WriteHelpFile(textwin::helpc::ParseHelpSource(text));
        const std::string temp = std::string(argv[2]) + ".new";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out.flush()) {
                std::cerr << temp << ": cannot be written\n";
                std::remove(temp.c_str());
                return 1;
            }
        }
        std::filesystem::rename(temp, argv[2]);
    } catch (const textwin::helpc::HelpSourceError& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
