// Every program of the C corpus, preprocessed with the interpreter's headers, tokenises
// with the default limits into a stream that reads back to T_EOF and defines main.
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "corpus_test_support.h"
#include "symbol.h"

namespace veskor::interp {
namespace {

using namespace testing;

TEST(CorpusTokens, EveryProgramTokenisesAndReadsBack) {
    const auto programs = CorpusPrograms();
    for (const auto& path : programs) {
        const std::string name = path.filename().string();
        Preprocessor pp(CorpusOptions(path));
        Engine e;
        try {
            e.Tokens(pp.PreProcess(ReadCorpusText(path)));
            std::size_t tokens = 0;
            while (NextToken(e.in) != T_EOF) ++tokens;
            EXPECT_GT(tokens, 10u) << name;
        } catch (const InterpreterError& err) {
            ADD_FAILURE() << name << ": error " << err.number << " " << err.text << " at " << e.in.ctx.Curfile << ":"
                          << e.in.ctx.Curline;
            continue;
        }
        const FunctionRecord* main = nullptr;
        for (std::size_t i = 0; i < e.in.areas.nextFunction; ++i)
            if (e.in.FunctionTable()[i].IsMain) main = e.in.FunctionTable() + i;
        EXPECT_NE(main, nullptr) << name;
    }
    EXPECT_FALSE(programs.empty());
}

}  // namespace
}  // namespace veskor::interp
