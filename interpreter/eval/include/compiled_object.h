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

// What an item is as a plain integer object, for the direct forms: its size (1, 2 or 4) with
// kIntegerUnsigned and kIntegerConst; 0 for an item that is no such object.
inline constexpr std::uint8_t kIntegerSize = 0x07;
inline constexpr std::uint8_t kIntegerUnsigned = 0x10;
inline constexpr std::uint8_t kIntegerConst = 0x20;
inline std::uint8_t IntegerShape(const StackItem& t) {
    if (!t.IsAddress || !IsPlainInteger(t) || ValueSize(t) != t.Size) return 0;
    return static_cast<std::uint8_t>(t.Size | (t.Unsigned ? kIntegerUnsigned : 0) | (t.ConstBits ? kIntegerConst : 0));
}

// The struct an item of that shape (offering `offers`) at `at` stands for, as a member step
// finds it when it takes its short path; false when the step would not take it.
[[gnu::always_inline]] inline bool KnownMember(Interpreter& in, const CompiledMember& m, const StackItem& s,
                                               std::uint8_t offers, ProgramPointer at, ProgramPointer& address) {
    if ((offers & m.needs) == 0 || s.Members->first != m.key.first || s.Members->last != m.key.last) return false;
    address = m.needs == kMemberOfPointer && s.IsAddress ? in.memory.LoadU32(at) : at;
    return true;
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
