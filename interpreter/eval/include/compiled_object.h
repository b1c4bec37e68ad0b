// Reading the named objects and constants of compiled steps: where an object lies in the
// running call, its item pushed, its value read as a plain integer.
#pragma once

#include <cstdint>

#include "compiled_expression.h"
#include "errors.h"
#include "interpreter.h"
#include "stack.h"

namespace veskor::interp {

[[noreturn, gnu::noinline, gnu::cold]] inline void NoRunningCall() {
    VESKOR_ASSERT_FAILED("Ctx.Curfunc != NULL", "symbol");
}

// The address of a named object in the running call, as VariableAddress finds it.
inline ProgramPointer ObjectAddress(Interpreter& in, const CompiledOp& o) {
    const auto where = static_cast<CompiledAddress>(o.flag);
    if (where == CompiledAddress::Fixed) return o.value.Pointer();
    const FunctionFrame* frame = in.ctx.Curfunc;
    if (frame == nullptr) [[unlikely]]
        NoRunningCall();
    const auto offset = static_cast<std::uint16_t>(o.n);
    if (where == CompiledAddress::Parameter) return AddOffset(frame->FrameBase, offset);
    return AddOffset(frame->FrameBase, static_cast<std::uint16_t>(frame->ParamSize + offset));
}

[[gnu::always_inline]] inline StackItem& PushCompiledObject(Interpreter& in, const CompiledOp& o) {
    if (in.ctx.Stackptr >= in.StackEnd()) [[unlikely]]
        RaiseError(kStackExhausted);
    const ProgramPointer address = ObjectAddress(in, o);
    ++in.ctx.Stackptr;
    StackItem& t = in.Top();
    t = *o.object;
    t.Value = Value8::FromPointer(address);
    return t;
}

inline std::int64_t ConstantInteger(const CompiledOp& o) {
    if (o.op == kLong) return o.flag ? static_cast<std::int64_t>(o.value.Uint32()) : o.value.Int32();
    return o.flag ? static_cast<std::int64_t>(static_cast<std::uint16_t>(o.value.Int16())) : o.value.Int16();
}

// The plain integer object of `size` bytes at `at`, extended by its signedness: what
// PlainIntegerValue reads for its address item.
[[gnu::always_inline]] inline std::int64_t IntegerAt(Interpreter& in, ProgramPointer at, std::int16_t size,
                                                     bool isUnsigned) {
    switch (size) {
        case 1: {
            const std::uint8_t v = in.memory.LoadU8(at);
            return isUnsigned ? v : static_cast<std::int8_t>(v);
        }
        case 2: {
            const std::uint16_t v = in.memory.LoadU16(at);
            return isUnsigned ? v : static_cast<std::int16_t>(v);
        }
        default: {
            const std::uint32_t v = in.memory.LoadU32(at);
            return isUnsigned ? static_cast<std::int64_t>(v) : static_cast<std::int32_t>(v);
        }
    }
}

inline std::int64_t SignedAt(Interpreter& in, ProgramPointer at, std::int16_t size) {
    return IntegerAt(in, at, size, false);
}

}  // namespace veskor::interp
