// Calls of the interpreted program: argument checking against the parameter-type string,
// frames in the data space, the function body, results converted to the declared type,
// and the built-ins of the call mechanism (setjmp, longjmp, _lineno, _filename, _Errno).
#pragma once

#include <cstdint>

#include "compiled_expression.h"
#include "execution.h"
#include "memory.h"

namespace veskor::interp {

class Interpreter;

// Calls Ctx.Curfunction with Token on the "(" of its arguments; leaves the result on the
// value stack and Token on the token after the ")". A compiled call gives its call site,
// which keeps the argument shapes that last passed the function's parameter check.
void CallFunction(Interpreter& in, Execution& ex, CallSite* site = nullptr);
// The same call in two halves for a compiled list that pushes the arguments itself:
// Begin before the arguments (15 when the engine's stack is near its end), End with the
// `count` argument items on top and Progptr after the ")", which it leaves there.
void BeginCompiledCall(Interpreter& in);
void EndCompiledCall(Interpreter& in, CallSite& site, std::int16_t count);

// The region that holds one call's parameters and locals; released when the call ends,
// however it ends.
class FrameRegion {
public:
    explicit FrameRegion(Memory& memory) : memory_(memory) {}
    ~FrameRegion() {
        if (selector_ != 0) memory_.ReleaseIfLive(selector_);
    }
    FrameRegion(const FrameRegion&) = delete;
    FrameRegion& operator=(const FrameRegion&) = delete;

    void Hold(std::uint16_t selector) { selector_ = selector; }  // the frame's new region

private:
    Memory& memory_;
    std::uint16_t selector_ = 0;
};

// Lays out `count` argument items from stack index `first` in a new frame of Ctx.Curfunc
// (counted against the data space, 57 when it does not fit) followed by the function's
// locals; returns the address of the locals.
ProgramPointer CopyArguments(Interpreter& in, std::int16_t count, std::int32_t first, FrameRegion& region);

// 45 when the running function is not main and its result is not plain void.
void CheckReturnValue(Interpreter& in);

// 15 when the engine's own stack is nearly used up (deep recursion, deeply nested
// statements), before the host could overflow it.
void CheckHostStack();

// Bytes of the program's jmp_buf and the mark at its start.
inline constexpr std::size_t kJmpBufSize = 92;
inline constexpr std::uint16_t kJmpBufMagic = 0x0A0A;

}  // namespace veskor::interp
