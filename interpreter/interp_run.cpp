// interp_run FILE [ARGS...]: runs one C file through the interpreter with the program's
// console on this process's standard streams. An interpreter error is printed as
// "FILE(LINE): error N: TEXT" on stderr and ends the process with 255; otherwise the
// program's exit value is the process's.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine.h"
#include "interpreter.h"
#include "run.h"

namespace {

constexpr int kErrorExit = 255;

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream buffer;
    buffer << file.rdbuf();
    text = buffer.str();
    return !file.bad();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace veskor::interp;
    if (argc < 2) {
        std::fprintf(stderr, "usage: interp_run FILE [ARGS...]\n");
        return 2;
    }
    const std::string path = argv[1];
    std::string source;
    if (!ReadFile(path, source)) {
        std::fprintf(stderr, "interp_run: cannot read %s\n", path.c_str());
        return 2;
    }
    std::vector<std::string> arguments(argv + 1, argv + argc);

    HeadlessHost host;
    Interpreter in(host, StandardEngineHooks());
    in.editedFileName = path;
    in.runActive = true;
    const std::int16_t result = RunInterpreter(in, source, arguments);
    std::fflush(stdout);
    if (in.errorNumber != 0) {
        const std::string where = in.ctx.Curfile == 0 ? path : in.SourceFileName(in.ctx.Curfile);
        std::fprintf(stderr, "%s(%d): error %d: %s%s\n", where.c_str(), static_cast<int>(in.ctx.Curline),
                     static_cast<int>(in.errorNumber), in.errorText.c_str(), in.errorMessage.c_str());
        return kErrorExit;
    }
    return static_cast<std::uint8_t>(result);
}
