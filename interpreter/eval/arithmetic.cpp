// Usual arithmetic conversions, integer and floating operators, pointer arithmetic and
// comparisons over value-stack items.
#include "arithmetic.h"

#include <cmath>

#include "errors.h"
#include "interpreter.h"
#include "item_shape.h"
#include "stack.h"
#include "tokens.h"

namespace veskor::interp {
namespace {

// Cuts a 64-bit intermediate to the width of its kind and extends it back, by sign for Int and
// Long and by zero for the unsigned kinds. 40000 becomes -25536 as Int and stays 40000 as
// Unsigned.
std::int64_t Wrap(std::int64_t v, NumberKind kind) {
    switch (kind) {
        case NumberKind::Int: return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
        case NumberKind::Unsigned: return static_cast<std::uint16_t>(v);
        case NumberKind::Long: return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        case NumberKind::UnsignedLong: return static_cast<std::uint32_t>(v);
        case NumberKind::Double: break;
    }
    return v;
}

// Wrapping happens on construction, so callers compute in 64 bits and leave the overflow of the
// program's own types to this one place. Conversions and comparisons rely on i lying within the
// range of its kind.
Number Integer(std::int64_t v, NumberKind kind) {
    Number n;
    n.kind = kind;
    n.i = Wrap(v, kind);
    return n;
}

Number Floating(double d) {
    Number n;
    n.kind = NumberKind::Double;
    n.d = d;
    return n;
}

bool IsDouble(const Number& n) {
    return n.kind == NumberKind::Double;
}

// A value of fewer than four bytes cannot hold a pointer and reads as the null pointer, 0.
ProgramPointer PointerOf(Interpreter& in, const StackItem& item) {
    const auto b = ValueBytes(in, item);
    return b.size() >= 4 ? GetU32(b.data()) : 0;
}

// A pointer in an integer context (bitwise operators, comparison with a number).
Number PointerNumber(Interpreter& in, const StackItem& item) {
    return Integer(PointerOf(in, item), NumberKind::UnsignedLong);
}

// Pointers are sent to PointerNumber directly, since NumberOf would first put them through
// CheckNumeric.
Number Operand(Interpreter& in, const StackItem& item) {
    return IsPointer(item) ? PointerNumber(in, item) : NumberOf(in, item);
}

// The result has the type of the pointer operand and a new address. Tag, dimensions and storage
// bits are not arguments of PushItem, so they are set on the pushed item; DecayArray comes last so
// that it works on the copied dimensions.
void PushPointerLike(Interpreter& in, const StackItem& shape, ProgramPointer p) {
    PushItem(in, shape.Flags, shape.Unsigned, shape.PtrLevel, 0, shape.Size, shape.Type, shape.Members,
             Value8::FromPointer(p), shape.ConstBits);
    StackItem& top = in.Top();
    top.Tag = shape.Tag;
    top.Dims = shape.Dims;
    top.StorageBits = shape.StorageBits;
    DecayArray(top);
}

// The offset of n elements, wrapped to 32 bits; computed unsigned so that no product overflows.
std::uint32_t Scale(const Number& n, std::int16_t elementSize) {
    return static_cast<std::uint32_t>(n.i) * static_cast<std::uint32_t>(static_cast<std::int32_t>(elementSize));
}

void Additive(Interpreter& in, std::uint8_t op, const StackItem& l, const StackItem& r) {
    const bool lp = IsPointer(l), rp = IsPointer(r);
    if ((lp && IsVoidPointer(l)) || (rp && IsVoidPointer(r))) RaiseError(kImproperVoidPointer);
    if (lp && rp) {
        if (op == T_PLUS) RaiseError(kIllegalPointerArithmetic);
        if (l.PtrLevel != r.PtrLevel || l.Type != r.Type || ElementSize(l) != ElementSize(r))
            RaiseError(kIllegalPointerArithmetic);
        const std::int32_t diff = static_cast<std::int32_t>(OffsetOf(PointerOf(in, l))) -
                                  static_cast<std::int32_t>(OffsetOf(PointerOf(in, r)));
        const std::int32_t size = std::max<std::int16_t>(ElementSize(l), 1);
        PushNumber(in, Integer(diff / size, NumberKind::Int));
        return;
    }
    if (lp) {
        CheckIntegral(r);
        const Number n = NumberOf(in, r);
        const std::uint32_t delta = Scale(n, ElementSize(l));
        PushPointerLike(in, l,
                        AddOffset(PointerOf(in, l), static_cast<std::int32_t>(op == T_PLUS ? delta : 0u - delta)));
        return;
    }
    if (rp) {
        if (op == T_MINUS) RaiseError(kIllegalPointerArithmetic);
        CheckIntegral(l);
        const Number n = NumberOf(in, l);
        PushPointerLike(in, r, AddOffset(PointerOf(in, r), static_cast<std::int32_t>(Scale(n, ElementSize(r)))));
        return;
    }
    const Number a = NumberOf(in, l), b = NumberOf(in, r);
    const NumberKind k = CommonKind(a.kind, b.kind);
    const Number x = ConvertNumber(a, k), y = ConvertNumber(b, k);
    if (k == NumberKind::Double)
        PushNumber(in, Floating(op == T_PLUS ? x.d + y.d : x.d - y.d));
    else
        PushNumber(in, Integer(op == T_PLUS ? x.i + y.i : x.i - y.i, k));
}

void Multiplicative(Interpreter& in, std::uint8_t op, const StackItem& l, const StackItem& r) {
    if (IsPointer(l) || IsPointer(r)) RaiseError(kIllegalPointerArithmetic);
    const Number a = NumberOf(in, l), b = NumberOf(in, r);
    if (op == T_MOD && (IsDouble(a) || IsDouble(b))) {
        // Doubles take part as their values truncated to long.
        const auto x = static_cast<std::int32_t>(TruncateToLong(IsDouble(a) ? a.d : static_cast<double>(a.i)));
        const auto y = static_cast<std::int32_t>(TruncateToLong(IsDouble(b) ? b.d : static_cast<double>(b.i)));
        if (y == 0) RaiseError(kDivideByZero);
        PushNumber(in, Floating(static_cast<double>(static_cast<std::int64_t>(x) % y)));
        return;
    }
    const NumberKind k = CommonKind(a.kind, b.kind);
    const Number x = ConvertNumber(a, k), y = ConvertNumber(b, k);
    if (k == NumberKind::Double) {
        if (op == T_STAR) {
            PushNumber(in, Floating(x.d * y.d));
            return;
        }
        if (y.d == 0.0) RaiseError(kDivideByZero);
        PushNumber(in, Floating(x.d / y.d));
        return;
    }
    if (op == T_STAR) {
        // Unsigned longs reach 2^32 - 1: their product is taken modulo 2^64, then wrapped.
        const std::uint64_t product = static_cast<std::uint64_t>(x.i) * static_cast<std::uint64_t>(y.i);
        PushNumber(in, Integer(static_cast<std::int64_t>(product), k));
        return;
    }
    if (y.i == 0) RaiseError(kDivideByZero);
    PushNumber(in, Integer(op == T_DIV ? x.i / y.i : x.i % y.i, k));
}

// CheckIntegral looks at the base type and not at the pointer level, so a char pointer passes it
// and Operand then supplies its address as an unsigned long.
void Bitwise(Interpreter& in, std::uint8_t op, const StackItem& l, const StackItem& r) {
    CheckIntegral(l);
    CheckIntegral(r);
    const Number a = Operand(in, l), b = Operand(in, r);
    if (op == T_SHL || op == T_SHR) {
        const NumberKind k = a.kind;  // the left operand's promoted type
        // Only the low five bits of the count are used, so a count of 33 shifts by 1. The host
        // shift therefore stays below 64 whatever the program asks for.
        const int count = static_cast<int>(b.i & 31);
        if (op == T_SHL) {
            // Shifting the unsigned image avoids the host's rules on shifting negative values;
            // Integer then cuts the result to the left operand's width.
            PushNumber(in, Integer(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.i) << count), k));
        } else if (k == NumberKind::Int || k == NumberKind::Long) {
            // Signed kinds keep their sign: int -8 >> 1 is -4, while the same bits as unsigned,
            // 65528, give 32764 in the branch below.
            PushNumber(in, Integer(a.i >> count, k));
        } else {
            PushNumber(in, Integer(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.i) >> count), k));
        }
        return;
    }
    const NumberKind k = CommonKind(a.kind, b.kind);
    // Conversion to the common kind extends the narrower operand first: int -1 combined with an
    // unsigned long takes part as 4294967295.
    const std::int64_t x = ConvertNumber(a, k).i, y = ConvertNumber(b, k).i;
    const std::int64_t v = op == T_AMPER ? (x & y) : op == T_BAR ? (x | y) : (x ^ y);
    PushNumber(in, Integer(v, k));
}

// Both numbers must already have the same kind, since only the kind of x decides which field is
// read. The result is -1, 0 or 1, or 2 when doubles are neither less, greater nor equal, which
// happens with NaN.
int Sign(const Number& x, const Number& y) {
    if (x.kind == NumberKind::Double) return x.d < y.d ? -1 : x.d > y.d ? 1 : (x.d == y.d ? 0 : 2);
    return x.i < y.i ? -1 : x.i > y.i ? 1 : 0;
}

bool Holds(std::uint8_t op, int sign) {
    if (sign == 2) return op == T_NE;  // NaN compares unequal to everything
    switch (op) {
        case T_EQ: return sign == 0;
        case T_NE: return sign != 0;
        case T_LT: return sign < 0;
        case T_GT: return sign > 0;
        case T_LE: return sign <= 0;
        // ApplyBinary passes only the six comparison operators on to Comparison, so the operator
        // left here is T_GE.
        default: return sign >= 0;
    }
}

void Comparison(Interpreter& in, std::uint8_t op, const StackItem& l, const StackItem& r) {
    const bool relational = op != T_EQ && op != T_NE;
    // Ordering needs equal pointer levels, so a pointer < 5 raises error 87. Equality is exempt,
    // which is what lets a program compare a pointer with 0.
    if (relational && l.PtrLevel != r.PtrLevel) RaiseError(kInvalidPointerComparison);
    Number a = Operand(in, l), b = Operand(in, r);
    if (IsPointer(l) && IsPointer(r)) {
        a.kind = b.kind = NumberKind::UnsignedLong;
    }
    const NumberKind k = CommonKind(a.kind, b.kind);
    // Converting first makes mixed signs compare as unsigned: int -1 < unsigned 1 becomes 65535 <
    // 1 and pushes 0.
    PushInt(in, Holds(op, Sign(ConvertNumber(a, k), ConvertNumber(b, k))) ? 1 : 0);
}

}  // namespace

// The four ordinary sizes are read without going through ValueBytes; an item of another size takes
// the second half, where the length of its byte view decides. Reading an 8-byte value also sets
// FloatingUsed.
Number NumberOf(Interpreter& in, const StackItem& item) {
    CheckNumeric(item);
    if (IsPointer(item)) return PointerNumber(in, item);
    const std::int16_t size = item.Size;
    if (size == 1 || size == 2 || size == 4 || size == 8) {
        // The value's own bytes, or its object's, read in place.
        const std::uint8_t* b;
        // With IsAddress set, the item holds the address of an object and not its value. A
        // constant expression may not read objects, so that case raises error 76.
        if (item.IsAddress) {
            if (in.flags.ConstExprMode) RaiseError(kConstantRequired);
            b = in.memory.View(item.Value.Pointer(), static_cast<std::size_t>(size)).data();
        } else {
            b = item.Value.bytes.data();
        }
        const bool u = item.Unsigned != 0;
        switch (size) {
            // Chars promote to Int whatever their sign: the byte 0xFF gives 255 when unsigned and
            // -1 when signed.
            case 1: return Integer(u ? b[0] : static_cast<std::int8_t>(b[0]), NumberKind::Int);
            case 2: return Integer(GetU16(b), u ? NumberKind::Unsigned : NumberKind::Int);
            case 4: return Integer(GetU32(b), u ? NumberKind::UnsignedLong : NumberKind::Long);
            default: in.flags.FloatingUsed = true; return Floating(GetDouble(b));
        }
    }
    const auto b = ValueBytes(in, item);
    const bool u = item.Unsigned != 0;
    if (b.size() == 8) in.flags.FloatingUsed = true;
    if (item.Type == kDouble && b.size() == 8) return Floating(GetDouble(b.data()));
    switch (b.size()) {
        case 1: return Integer(u ? b[0] : static_cast<std::int8_t>(b[0]), NumberKind::Int);
        case 2: return Integer(GetU16(b.data()), u ? NumberKind::Unsigned : NumberKind::Int);
        case 4: return Integer(GetU32(b.data()), u ? NumberKind::UnsignedLong : NumberKind::Long);
        case 8: return Floating(GetDouble(b.data()));
        default: RaiseError(kNotNumeric);
    }
}

NumberKind CommonKind(NumberKind a, NumberKind b) {
    using K = NumberKind;
    if (a == K::Double || b == K::Double) return K::Double;
    if (a == K::UnsignedLong || b == K::UnsignedLong) return K::UnsignedLong;
    // A long holds every unsigned int, so long wins over unsigned.
    if (a == K::Long || b == K::Long) return K::Long;
    if (a == K::Unsigned || b == K::Unsigned) return K::Unsigned;
    return K::Int;
}

Number ConvertNumber(const Number& n, NumberKind kind) {
    if (n.kind == kind) return n;
    if (kind == NumberKind::Double) return Floating(static_cast<double>(n.i));
    if (n.kind == NumberKind::Double) return Integer(static_cast<std::int32_t>(TruncateToLong(n.d)), kind);
    return Integer(n.i, kind);
}

Number IntegerNumber(std::int64_t v, NumberKind kind) {
    return Integer(v, kind);
}

void PushNumber(Interpreter& in, const Number& n) {
    switch (n.kind) {
        case NumberKind::Int: PushInt(in, static_cast<std::int16_t>(n.i)); break;
        case NumberKind::Unsigned:
            // The bits are pushed as a signed value and the flag gives them back their meaning:
            // 65535 goes on the stack as -1 with Unsigned set to 1.
            PushInt(in, static_cast<std::int16_t>(static_cast<std::uint16_t>(n.i)));
            in.Top().Unsigned = 1;
            break;
        case NumberKind::Long: PushLong(in, static_cast<std::int32_t>(n.i)); break;
        case NumberKind::UnsignedLong:
            PushLong(in, static_cast<std::int32_t>(static_cast<std::uint32_t>(n.i)));
            in.Top().Unsigned = 1;
            break;
        case NumberKind::Double: PushDouble(in, n.d); break;
    }
}

void CheckIntegral(const StackItem& item) {
    if (item.Flags & kDesignatorFlag) RaiseError(kIntegerRequired);
    if (item.Type != kChar && item.Type != kInt && item.Type != kLong && item.Type != kEnumConstant)
        RaiseError(kIntegerRequired);
}

namespace {

// A signed char, int or long operand of the short path: its value, or false for any other.
[[gnu::always_inline]] inline bool SignedOperand(Interpreter& in, const StackItem& item, std::int64_t& v) {
    return !item.Unsigned && PlainIntegerValue(in, item, v);
}

// Signed ints and longs (chars promoted), the commonest operands: the result of the
// general path, computed directly. False when the operands or the operator need it.
bool ApplySignedIntegers(Interpreter& in, std::uint8_t op) {
    const std::int32_t sp = in.ctx.Stackptr;
    if (sp >= in.StackEnd()) return false;  // the general path raises 15 pushing its result
    const StackItem& l = in.ItemAt(sp - 1);
    const StackItem& r = in.Top();
    std::int64_t a, b;
    if (!SignedOperand(in, l, a) || !SignedOperand(in, r, b)) return false;
    // The result takes the left operand's place once both are read.
    if (!SignedIntegerResult(op, a, l.Type == kLong, b, r.Type == kLong, in.ItemAt(sp - 1))) return false;
    in.ctx.Stackptr = sp - 1;
    return true;
}

bool IsPlainDouble(const StackItem& item) {
    return item.PtrLevel == 0 && item.Dims[0] == 0 && !(item.Flags & kDesignatorFlag) && item.Type == kDouble &&
           item.Size == 8;
}

// A double operand of the short path (isDouble), or a plain integer one taken as a double
// as the usual conversions take it; false for an address under ConstExprMode.
[[gnu::always_inline]] inline bool FloatingOperand(Interpreter& in, const StackItem& item, bool isDouble, double& v) {
    if (isDouble) {
        if (!item.IsAddress) {
            v = item.Value.Double();
            return true;
        }
        if (in.flags.ConstExprMode) return false;
        v = in.memory.LoadDouble(item.Value.Pointer());
        return true;
    }
    std::int64_t i;
    if (!PlainIntegerValue(in, item, i)) return false;
    v = static_cast<double>(i);
    return true;
}

// Doubles, and a double with a plain integer: + - * / and the comparisons computed
// directly, with the general path's result, its error 27 and its floating-point flags.
// False when the operands or the operator need the general path. Taken with the compiled
// forms only, so that the walk alone checks it against the general path.
bool ApplyDoubles(Interpreter& in, std::uint8_t op) {
    const std::int32_t sp = in.ctx.Stackptr;
    // The general path raises 15 pushing its result at the stack's end.
    if (!in.compiledForms || sp >= in.StackEnd()) return false;
    switch (op) {
        case T_PLUS:
        case T_MINUS:
        case T_STAR:
        case T_DIV:
        case T_EQ:
        case T_NE:
        case T_LT:
        case T_GT:
        case T_LE:
        case T_GE: break;
        default: return false;
    }
    const StackItem& l = in.ItemAt(sp - 1);
    const StackItem& r = in.Top();
    const bool lDouble = IsPlainDouble(l), rDouble = IsPlainDouble(r);
    if (!(lDouble ? rDouble || IsPlainInteger(r) : rDouble && IsPlainInteger(l))) return false;
    double x, y;
    if (!FloatingOperand(in, l, lDouble, x) || !FloatingOperand(in, r, rDouble, y)) return false;
    in.flags.FloatingUsed = true;
    double v = 0.0;
    int holds = -1;  // a comparison's truth; -1 for the arithmetic operators
    switch (op) {
        case T_PLUS: v = x + y; break;
        case T_MINUS: v = x - y; break;
        case T_STAR: v = x * y; break;
        case T_DIV:
            if (y == 0.0) RaiseError(kDivideByZero);
            v = x / y;
            break;
        case T_EQ: holds = x == y; break;
        case T_NE: holds = x != y; break;
        case T_LT: holds = x < y; break;
        case T_GT: holds = x > y; break;
        case T_LE: holds = x <= y; break;
        default: holds = x >= y; break;
    }
    // Both operands are read: the result takes the left one's place.
    StackItem& result = in.ItemAt(sp - 1);
    result = StackItem{};
    if (holds < 0) {
        result.Type = kDouble;
        result.Size = 8;
        result.Value = Value8::FromDouble(v);
    } else {
        result.Type = kInt;
        result.Size = 2;
        result.Value = Value8::FromInt16(static_cast<std::int16_t>(holds));
    }
    in.ctx.Stackptr = sp - 1;
    return true;
}

// A pointer compared as the general path compares it: its 32 bits; an integer beside it
// converted to 32 bits. False for any other item and for an address under ConstExprMode.
bool ComparedBits(Interpreter& in, const StackItem& item, std::uint32_t& v) {
    if (IsPointer(item)) {
        if (!item.IsAddress) {
            v = item.Value.Uint32();
            return true;
        }
        if (in.flags.ConstExprMode) return false;
        v = in.memory.LoadU32(item.Value.Pointer());
        return true;
    }
    std::int64_t i;
    if (!PlainIntegerValue(in, item, i)) return false;
    v = static_cast<std::uint32_t>(i);
    return true;
}

// A comparison of two pointers, or of a pointer with a plain integer for == and !=,
// computed directly. False when the general path is needed (its errors among them). Taken
// with the compiled forms only, so that the walk alone checks it against the general path.
[[gnu::noinline]] bool ComparePointers(Interpreter& in, std::uint8_t op) {
    const std::int32_t sp = in.ctx.Stackptr;
    if (!in.compiledForms || sp >= in.StackEnd()) return false;
    const StackItem& l = in.ItemAt(sp - 1);
    const StackItem& r = in.Top();
    const bool lp = IsPointer(l), rp = IsPointer(r);
    if (op == T_EQ || op == T_NE) {
        if (!(lp ? rp || IsPlainInteger(r) : rp && IsPlainInteger(l))) return false;
    } else if (op == T_LT || op == T_GT || op == T_LE || op == T_GE) {
        if (!lp || !rp || l.PtrLevel != r.PtrLevel) return false;
    } else {
        return false;
    }
    if (in.flags.ConstExprMode && (l.IsAddress || r.IsAddress)) return false;
    std::uint32_t a, b;
    if (!ComparedBits(in, l, a) || !ComparedBits(in, r, b)) return false;
    bool holds;
    switch (op) {
        case T_EQ: holds = a == b; break;
        case T_NE: holds = a != b; break;
        case T_LT: holds = a < b; break;
        case T_GT: holds = a > b; break;
        case T_LE: holds = a <= b; break;
        default: holds = a >= b; break;
    }
    in.ctx.Stackptr = sp - 1;
    StackItem& result = in.Top();
    result = StackItem{};
    result.Type = kInt;
    result.Size = 2;
    result.Value = Value8::FromInt16(holds ? 1 : 0);
    return true;
}

}  // namespace

void RaiseDivideByZero() {
    RaiseError(kDivideByZero);
}

namespace {

// The general path of ApplyBinary, kept apart so that the short paths do not pay for its frame.
[[gnu::noinline]] void ApplyAnyBinary(Interpreter& in, std::uint8_t op) {
    const StackItem l = in.ItemAt(in.ctx.Stackptr - 1);
    const StackItem r = in.Top();
    switch (op) {
        case T_PLUS:
        case T_MINUS: Additive(in, op, l, r); break;
        case T_STAR:
        case T_DIV:
        case T_MOD: Multiplicative(in, op, l, r); break;
        case T_AMPER:
        case T_BAR:
        case T_XOR:
        case T_SHL:
        case T_SHR: Bitwise(in, op, l, r); break;
        case T_EQ:
        case T_NE:
        case T_LT:
        case T_GT:
        case T_LE:
        case T_GE: Comparison(in, op, l, r); break;
        default: RaiseError(kExpressionError);
    }
    // The result was pushed above the operands; move it down over them.
    const StackItem result = in.Top();
    in.ctx.Stackptr -= 2;
    in.Top() = result;
}

}  // namespace

void ApplyBinary(Interpreter& in, std::uint8_t op) {
    if (in.ctx.Stackptr < 2) RaiseError(kStackUnderflow);
    // Only one of the two number short paths can take a pair: doubles go to the second.
    const bool floating = in.Top().Type == kDouble || in.ItemAt(in.ctx.Stackptr - 1).Type == kDouble;
    if ((floating ? ApplyDoubles(in, op) : ApplySignedIntegers(in, op)) || ComparePointers(in, op)) return;
    ApplyAnyBinary(in, op);
}

}  // namespace veskor::interp
