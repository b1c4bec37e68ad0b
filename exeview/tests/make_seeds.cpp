// Writes the synthetic executables into a directory, as seeds for the fuzz run.
#include <cstdio>
#include <filesystem>
#include <string>

#include "fixtures.h"

// Builds five executables in memory with the shared fixtures and writes them into the directory
// named by its one argument, which is created first if needed. The first file that cannot be
// written ends the run with status 1; a wrong argument count gives 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    const struct {
        const char* name;
        fixtures::Bytes bytes;
    } seeds[] = {
        {"mz.exe", fixtures::MakeMz(0, "", 2, 2)},
        {"le.exe", fixtures::MakeMz(0x80, "LE")},
        {"ne.exe", fixtures::MakeNe()},
        {"ne18.exe", fixtures::MakeNe(18)},
        {"lx.dll", fixtures::MakeLx()},
    };
    for (const auto& s : seeds)
        if (!fixtures::WriteFile(dir + "/" + s.name, s.bytes)) {
            std::fprintf(stderr, "make_seeds: cannot write %s/%s\n", dir.c_str(), s.name);
            return 1;
        }
    return 0;
}
