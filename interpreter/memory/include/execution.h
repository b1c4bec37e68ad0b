// Run state of statement execution and calls: the live recovery points of guarded
// statements (the program's setjmp targets and the goto targets), the unwinding signals
// of goto and longjmp, the remembered ends of skipped statements, and the per-run regions
// of the built-ins.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "compiled_statement.h"
#include "context.h"
#include "records.h"

namespace veskor::interp {

class Interpreter;

// One statement run by GuardedStatement: what it restores when a longjmp or goto returns.
struct StatementGuard {
    std::uint32_t serial = 0;
    std::optional<Ctx> saved;  // Ctx before the statement, kept when the program calls setjmp
    std::int16_t looping = 0;  // what a goto to this statement's block restores
    std::int16_t switching = 0;
    std::int32_t stackptr = 0;
    ProgramPointer nextData = 0;
    std::int16_t blockDepth = 0;            // the running function's block depth before the statement
    bool blockLoop = false;                 // run by a block's own statement loop: a goto target
    const Variable* initialised = nullptr;  // an automatic initialiser's object, not a statement
};

// Thrown by goto towards the block statement loop at `depth` of `frame`, which goes in
// from there to the label the run's entry target names.
struct GotoUnwind {
    const FunctionFrame* frame;
    std::int16_t depth;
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
// block whose statement loop ran that statement, and Ctx before the statement. A setjmp
// in an automatic initialiser records the initialiser's object, and Ctx at its "=".
struct JumpPoint {
    std::uint32_t guard = 0;
    std::uint32_t block = 0;
    Ctx saved;
    std::int16_t blockDepth = 0;
    const Variable* initialised = nullptr;
};

// Where a skip over the token stream from one position ended. The stream does not change
// during a run, so a skip from the same reading state ends in the same state again, as
// long as no token on the way was resolved by a name lookup.
struct SkippedTokens {
    TokenPosition start;  // the reading state the skip began in
    TokenPosition end;    // and the one it left
    ProgramPointer savedProgptr = 0;
    bool setsSavedProgptr = false;  // the skip marked an end in SavedProgptr
};

// Skips remembered by the offset they start from in the program's token stream.
class SkipMemo {
public:
    void Reset() {
        selector_ = 0;
        std::vector<std::int32_t>().swap(slots_);
        std::vector<SkippedTokens>().swap(entries_);
    }
    // The slot of a skip starting at p; nullptr outside the stream of `selector`, which
    // the memo covers from its first use after a reset, with as many slots as sizeOf
    // tells the stream has bytes.
    template <class SizeOf>
    std::int32_t* Slot(ProgramPointer p, std::uint16_t selector, SizeOf&& sizeOf) {
        if (selector_ == 0) [[unlikely]] {
            if (selector == 0) return nullptr;
            selector_ = selector;
            slots_.assign(sizeOf() + 1, 0);
        }
        if (SelectorOf(p) != selector_ || OffsetOf(p) >= slots_.size()) return nullptr;
        return &slots_[OffsetOf(p)];
    }
    const SkippedTokens* Find(const std::int32_t* slot) const {
        return *slot != 0 ? &entries_[static_cast<std::size_t>(*slot - 1)] : nullptr;
    }
    void Store(std::int32_t* slot, const SkippedTokens& skip) {
        if (*slot != 0) {
            entries_[static_cast<std::size_t>(*slot - 1)] = skip;
            return;
        }
        entries_.push_back(skip);
        *slot = static_cast<std::int32_t>(entries_.size());
    }

private:
    std::uint16_t selector_ = 0;
    std::vector<std::int32_t> slots_;  // entry number + 1 by start offset, 0 for none
    std::vector<SkippedTokens> entries_;
};

// What NextToken did at one position of the program's stream, for the tokens whose reading
// depends on the stream alone (one-byte tokens other than struct and union, and
// variables): the token, where reading stopped, the line marker passed on the way if any,
// and the variable's record.
struct TokenRead {
    ProgramPointer next = 0;
    Variable* var = nullptr;
    std::int16_t file = 0;
    std::int16_t line = 0;
    std::uint8_t code = 0;
    bool setsLine = false;
    bool known = false;
};

// Token reads remembered by the offset they start from, over the program's stream.
class TokenReadMemo {
public:
    void Reset() {
        selector_ = 0;
        std::vector<TokenRead>().swap(reads_);
    }
    // Starts covering the stream of `selector` (of `size` bytes) if nothing is covered yet.
    void Cover(std::uint16_t selector, std::size_t size) {
        if (selector_ != 0 || selector == 0) return;
        selector_ = selector;
        reads_.assign(size + 1, TokenRead{});
    }
    // The read from p, or nullptr outside the stream covered.
    TokenRead* At(ProgramPointer p) {
        if (SelectorOf(p) != selector_ || OffsetOf(p) >= reads_.size()) return nullptr;
        return &reads_[OffsetOf(p)];
    }

private:
    std::uint16_t selector_ = 0;
    std::vector<TokenRead> reads_;
};

// One case or default label of a switch statement: the reading state at its keyword, and
// whether it stands inside a statement of the body rather than in the body's own list.
struct SwitchLabel {
    TokenPosition at;
    bool isDefault = false;
    bool nested = false;
};

// The labels of one switch body in the order they stand. A simple body is braced and has
// every label in its own list: the switch scans it statement by statement.
struct SwitchShape {
    std::vector<SwitchLabel> labels;
    bool simple = true;
};

// What a call needs of one parameter of its function: the bytes of its slot, whether it
// is a char, and whether it is a pointer to non-const (a const pointer argument is refused).
struct ParameterSlot {
    std::int32_t slot = 0;
    bool oneByte = false;
    bool refusesConst = false;
};

// A function's parameters as its calls lay them out, made at its first call, and the way
// into its body as its calls find it.
struct ParameterLayout {
    bool known = false;
    bool plain = true;       // no parameter refuses a const argument
    std::int32_t bytes = 0;  // the parameters' slots together
    std::vector<ParameterSlot> parameters;
    // A result needs no conversion when the bytes of its item that ConvertResult reads
    // (masked) are these: an arithmetic value of the declared type and signedness.
    // Results of other types have no such bytes (resultType 0x100) and all go there.
    std::uint64_t resultHead = 0;
    std::uint64_t resultMask = 0;
    std::uint16_t resultType = 0x100;
    // The remembered read of the body's "{" once there is one (entry.known), and the
    // body's compiled form once it has one.
    TokenRead entry;
    const CompiledStatement* body = nullptr;
};

// Everything statements and calls keep beyond Ctx and EngineFlags; reset at each run.
struct Execution {
    std::uint32_t nextSerial = 0;
    bool keepContexts = true;                         // the program calls setjmp: guarded statements keep Ctx
    std::vector<StatementGuard*> guards;              // live guarded statements, innermost last
    std::vector<std::uint32_t> blocks;                // serials of the blocks being run, innermost last
    std::map<ProgramPointer, JumpPoint> jumpPoints;   // by the address of the jmp_buf
    std::map<std::int16_t, std::uint16_t> fileNames;  // _filename's strings by file number
    std::uint16_t errnoSelector = 0;                  // _Errno's int, 0 until asked for
    SkipMemo skips;
    TokenReadMemo reads;
    // Nonzero while a goto or switch goes in to a statement inside others: the reading
    // position just after that statement's first token. The statements on the way pass
    // over what comes before it without running anything.
    ProgramPointer entryTarget = 0;
    std::unordered_map<ProgramPointer, SwitchShape> switches;  // by the position of the body
    std::vector<ParameterLayout> layouts;                      // by function index
    // The region of function designators once a compiled call found it live: a region of the
    // run stays live until the run ends.
    std::uint16_t liveDesignators = 0;
    CompiledStatements statements;

    void Reset() {
        nextSerial = 0;
        keepContexts = true;
        guards.clear();
        blocks.clear();
        jumpPoints.clear();
        fileNames.clear();
        errnoSelector = 0;
        skips.Reset();
        reads.Reset();
        entryTarget = 0;
        switches.clear();
        layouts.clear();
        liveDesignators = 0;
        statements.Reset();
    }
};

}  // namespace veskor::interp
