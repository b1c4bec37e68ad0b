// Every program of the C corpus, preprocessed with the interpreter's headers, links: its
// declarations install, its prototypes agree with its definitions and every name in
// every body is bound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "exprs_test_support.h"
#include "preprocessor.h"

namespace veskor::interp::testing {
namespace {

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CorpusLink, EveryProgramLinks) {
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
        Program p;
        try {
            const std::string text = pp.PreProcess(ReadText(entry.path()));
            p.in.areas.programBytes = Tokenize(p.in, text, p.in.memory.Bytes(p.in.areas.tokenSelector));
            p.in.ctx.Progptr = MakePointer(p.in.areas.tokenSelector, 0);
            LinkProgram(p.in);
            const FunctionRecord* main = FindFunction(p.in, p.in.identifiers.Find("main"));
            EXPECT_TRUE(main != nullptr && main->Body != 0) << name;
            EXPECT_GT(p.in.globals.first != nullptr ? 1 : 0, 0) << name;  // the headers' typedefs at least
        } catch (const InterpreterError& err) {
            ADD_FAILURE() << name << ": error " << err.number << " " << err.text << " at "
                          << pp.SourceFileName(p.in.ctx.Curfile) << ":" << p.in.ctx.Curline;
        }
    }
    EXPECT_GT(programs, 0);
}

}  // namespace
}  // namespace veskor::interp::testing
