// Run state of statement execution and calls: the live recovery points of guarded
// statements (the program's setjmp targets and the goto targets), the unwinding signals
// of goto and longjmp, and the per-run regions of the built-ins.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "context.h"
#include "records.h"

namespace veskor::interp {

class Interpreter;

// One statement run by GuardedStatement: what it restores when a longjmp or goto returns.
struct StatementGuard {
    std::uint32_t serial = 0;
    std::optional<Ctx> saved;    // Ctx before the statement, kept when the program calls setjmp
    std::int16_t looping = 0;    // what a goto to this statement's block restores
    std::int16_t switching = 0;
    std::int32_t stackptr = 0;
    ProgramPointer nextData = 0;
    std::int16_t blockDepth = 0; // the running function's block depth before the statement
    std::int16_t gotoLevel = 0;
    bool blockLoop = false;      // run by a block's own statement loop: a goto target
};

// Thrown by goto towards the block statement loop at `depth` of `frame`.
struct GotoUnwind {
    const FunctionFrame* frame;
    std::int16_t depth;
    std::int16_t gotoLevel;  // nonzero when the label lies deeper than that block
};

// Thrown by longjmp towards the live guarded statement `serial`, or, once that statement
// has ended, towards the statement loop of the live block `serial` that ran it.
struct LongjmpUnwind {
    std::uint32_t serial;
    std::int16_t value;
    bool toBlock;
    ProgramPointer buffer;
};

// What the program's setjmp recorded for one jmp_buf: the statement that called it, the
// block whose statement loop ran that statement, and Ctx before the statement.
struct JumpPoint {
    std::uint32_t guard = 0;
    std::uint32_t block = 0;
    Ctx saved;
    std::int16_t blockDepth = 0;
    std::int16_t gotoLevel = 0;
};

// Everything statements and calls keep beyond Ctx and EngineFlags; reset at each run.
struct Execution {
    std::uint32_t nextSerial = 0;
    bool keepContexts = true;  // the program calls setjmp: guarded statements keep Ctx
    std::vector<StatementGuard*> guards;  // live guarded statements, innermost last
    std::vector<std::uint32_t> blocks;    // serials of the blocks being run, innermost last
    std::map<ProgramPointer, JumpPoint> jumpPoints;  // by the address of the jmp_buf
    std::map<std::int16_t, std::uint16_t> fileNames;  // _filename's strings by file number
    std::uint16_t errnoSelector = 0;                  // _Errno's int, 0 until asked for

    // The library dispatch: pops the code and the arguments, pushes one result.
    std::function<void(Interpreter&)> callLibrary;

    void Reset() {
        nextSerial = 0;
        keepContexts = true;
        guards.clear();
        blocks.clear();
        jumpPoints.clear();
        fileNames.clear();
        errnoSelector = 0;
    }
};

}  // namespace veskor::interp
