// Statements executed straight from the token stream: blocks with their declarations,
// if/else, the loops, switch, break, continue, return, goto and expression statements,
// with the statement hook that lets the debugger stop or end the run.
#pragma once

#include "execution.h"
#include "interpreter.h"
#include "tokens.h"

namespace veskor::interp {

// Runs the statement at the current token; leaves Token on the token after it.
void Statement(Interpreter& in, Execution& ex);
// Statement under a recovery point: the program's longjmp returns here and runs the
// statement again. With blockLoop, a goto of the running function lands here when this
// is its body's statement loop, and the answer is false: the body is then entered again
// down to the label (the run's entry target).
bool GuardedStatement(Interpreter& in, Execution& ex, bool blockLoop = false);
// NextToken, and what it did kept in the run's memo when the reading depends on the token
// stream alone.
void ReadAndRemember(Interpreter& in, Execution& ex);

// NextToken, answered from the run's memo of earlier reads at the same position where the
// reading depends on the token stream alone.
inline void ReadToken(Interpreter& in, Execution& ex) {
    Ctx& ctx = in.ctx;
    const TokenRead* read = ex.reads.At(ctx.Progptr);
    if (read == nullptr || !read->known) [[unlikely]] {
        ReadAndRemember(in, ex);
        return;
    }
    ctx.Token = read->code;
    ctx.Progptr = read->next;
    if (read->setsLine) {
        ctx.Curfile = read->file;
        ctx.Curline = read->line;
    }
    if (read->code == T_VARIABLE) ctx.Curvar = read->var;
    in.flags.TagExpected = false;
}
// A return, break or continue is on its way out of the statements.
inline bool Interrupted(const Interpreter& in) {
    const EngineFlags& f = in.flags;
    return f.Returning != 0 || f.Breaking != 0 || f.Continuing != 0;
}

// Keeps a loop or switch counted while it runs; a goto or longjmp out of it restores the
// counters from its recovery point instead.
class NestCount {
public:
    explicit NestCount(std::int16_t& counter) : counter_(counter) { ++counter_; }
    ~NestCount() { --counter_; }
    NestCount(const NestCount&) = delete;
    NestCount& operator=(const NestCount&) = delete;

private:
    std::int16_t& counter_;
};

// Passes over one statement without executing it.
void SkipStatement(Interpreter& in);
// StatementHook inside a stepped-over call, and the end of a run the debugger stops.
void SteppedOverHook(Interpreter& in);
[[noreturn]] void StopAtHook(Interpreter& in);
// StatementHook's call of the debugger, once the statements the host let pass are over.
void AskDebugger(Interpreter& in);
// Gives the debugger its chance before a statement; a stop ends the run with exit value 0.
inline void StatementHook(Interpreter& in) {
    if (in.host.statementsWithoutHook != 0) [[likely]] {
        --in.host.statementsWithoutHook;
        return;
    }
    AskDebugger(in);
}
// Runs the automatic initialisers of one declaration at the head of a block.
void BlockDeclarations(Interpreter& in, Execution& ex);

// The start-up statement of a run, with the run's statement state reset first.
void RunStartupStatement(Interpreter& in, Execution& ex);

}  // namespace veskor::interp
