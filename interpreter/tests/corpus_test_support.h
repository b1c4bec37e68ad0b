// The programs of the C corpus for tests that take every one of them through a stage of
// the interpreter: their files, their text, and the preprocessor options that find the
// interpreter's own headers.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "preprocessor.h"

namespace veskor::interp::testing {

inline std::vector<std::filesystem::path> CorpusPrograms() {
    std::vector<std::filesystem::path> programs;
    for (const auto& entry : std::filesystem::directory_iterator(VESKOR_CORPUS_DIR))
        if (entry.path().extension() == ".c") programs.push_back(entry.path());
    std::sort(programs.begin(), programs.end());
    return programs;
}

inline std::string ReadCorpusText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline PreprocessOptions CorpusOptions(const std::filesystem::path& program) {
    PreprocessOptions options;
    options.programDirectory = VESKOR_INCLUDE_DIR;
    options.currentDirectory = VESKOR_CORPUS_DIR;
    options.editedFileName = program.filename().string();
    return options;
}

}  // namespace veskor::interp::testing
