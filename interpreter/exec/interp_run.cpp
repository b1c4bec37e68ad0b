// interp_run FILE [ARGS...]: runs one C file through the interpreter with the program's
// console on this process's standard streams. An interpreter error is printed as
// "FILE(LINE): error N: TEXT" on stderr and ends the process with 255; otherwise the
// program's exit value is the process's.
#include <cstdio>
#include <filesystem>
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
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream buffer;
    buffer << file.rdbuf();
    text = buffer.str();
    return !file.bad();
}

// An error in an included file ends the run's error text with " NAME Line N: ": the name
// goes in front of the report instead.
void SplitIncludedFile(std::string& text, int line, std::string& where) {
    const std::string suffix = " Line " + std::to_string(line) + ": ";
    if (text.size() <= suffix.size() || text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0) return;
    text.resize(text.size() - suffix.size());
    const std::size_t space = text.rfind(' ');
    if (space == std::string::npos) return;
    where = text.substr(space + 1);
    text.resize(space);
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
        std::string where = path;
        std::string text = in.errorText;
        if (in.ctx.Curfile != 0) SplitIncludedFile(text, in.ctx.Curline, where);
        text += in.errorMessage;
        std::fprintf(stderr, "%s(%d): error %d: %s\n", where.c_str(), static_cast<int>(in.ctx.Curline),
                     static_cast<int>(in.errorNumber), text.c_str());
        return kErrorExit;
    }
    return static_cast<std::uint8_t>(result);
}
