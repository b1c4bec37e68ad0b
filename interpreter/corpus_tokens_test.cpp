// Every program of the C corpus, preprocessed with the interpreter's headers, tokenises
// with the default limits into a stream that reads back to T_EOF and defines main.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core_test_support.h"
#include "preprocessor.h"
#include "symbol.h"

namespace veskor::interp {
namespace {

using namespace testing;

// Binary mode hands the preprocessor the bytes exactly as stored, line endings included. A file
// that cannot be opened gives an empty string here and no error.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CorpusTokens, EveryProgramTokenisesAndReadsBack) {
    int programs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VESKOR_CORPUS_DIR)) {
        if (entry.path().extension() != ".c") continue;
        ++programs;
        const std::string name = entry.path().filename().string();
        PreprocessOptions options;
        options.programDirectory = VESKOR_INCLUDE_DIR;
        options.currentDirectory = VESKOR_CORPUS_DIR;
        options.editedFileName = name;
        Preprocessor pp(options);
        // A new engine for each program, so that nothing installed by one program is found while
        // the next is read.
        Engine e;
        try {
            e.Tokens(pp.PreProcess(ReadText(entry.path())));
            std::size_t tokens = 0;
            while (NextToken(e.in) != T_EOF) ++tokens;
            // The floor catches a stream that ends early without raising an error.
            EXPECT_GT(tokens, 10u) << name;
        } catch (const InterpreterError& err) {
            // The failure is recorded without ending the test, so one run reports each program
            // that raises an error.
            ADD_FAILURE() << name << ": error " << err.number << " " << err.text << " at " << e.in.ctx.Curfile
                          << ":" << e.in.ctx.Curline;
            continue;
        }
        const FunctionRecord* main = nullptr;
        for (std::size_t i = 0; i < e.in.areas.nextFunction; ++i)
            if (e.in.FunctionTable()[i].IsMain) main = e.in.FunctionTable() + i;
        EXPECT_NE(main, nullptr) << name;
    }
    // Without this check, a directory holding no .c file would pass with nothing tested.
    EXPECT_GT(programs, 0);
}

}  // namespace
}  // namespace veskor::interp
