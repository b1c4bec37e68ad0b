// Calls of the interpreted program: argument checking against the parameter-type string,
// frames in the data space, the function body, results converted to the declared type,
// and the built-ins of the call mechanism (setjmp, longjmp, _lineno, _filename, _Errno).
#pragma once

#include <cstdint>

#include "execution.h"
#include "memory.h"

namespace veskor::interp {

class Interpreter;

// Calls Ctx.Curfunction with Token on the "(" of its arguments; leaves the result on the
// value stack and Token on the token after the ")".
void CallFunction(Interpreter& in, Execution& ex);

// Lays out `count` argument items from stack index `first` in a new data-space frame of
// Ctx.Curfunc; returns the address of the locals area after them.
ProgramPointer CopyArguments(Interpreter& in, std::int16_t count, std::int32_t first);

// 45 when the running function is not main and its result is not plain void.
void CheckReturnValue(Interpreter& in);

// Library codes whose arguments are also laid out in the call's data-space frame.
bool IsVarargCode(std::int16_t code);

// Bytes of the program's jmp_buf and the mark at its start.
inline constexpr std::size_t kJmpBufSize = 92;
inline constexpr std::uint16_t kJmpBufMagic = 0x0A0A;

}  // namespace veskor::interp
