// Every program of the C corpus, preprocessed with the interpreter's headers, links: its
// declarations install, its prototypes agree with its definitions and every name in
// every body is bound.
#include <gtest/gtest.h>

#include "corpus_test_support.h"
#include "exprs_test_support.h"

namespace veskor::interp::testing {
namespace {

TEST(CorpusLink, EveryProgramLinks) {
    const auto programs = CorpusPrograms();
    for (const auto& path : programs) {
        const std::string name = path.filename().string();
        Preprocessor pp(CorpusOptions(path));
        Program p;
        try {
            const std::string text = pp.PreProcess(ReadCorpusText(path));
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
    EXPECT_FALSE(programs.empty());
}

}  // namespace
}  // namespace veskor::interp::testing
