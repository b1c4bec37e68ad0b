// The dialect's arithmetic on value-stack items: C's usual conversions within the 16/32-bit
// model (int, unsigned, long, unsigned long, double), exact integer results, pointer sums
// and differences scaled by element size, and comparisons of whole values.
#pragma once

#include <cstdint>

#include "records.h"
#include "tokens.h"

namespace veskor::interp {

class Interpreter;

enum class NumberKind : std::uint8_t { Int, Unsigned, Long, UnsignedLong, Double };

// An arithmetic value after promotion: integers in i (already wrapped to their width).
struct Number {
    NumberKind kind = NumberKind::Int;
    std::int64_t i = 0;
    double d = 0.0;
};

// The value of a numeric, non-pointer item (an address item is read); 51 for others.
Number NumberOf(Interpreter& in, const StackItem& item);
Number ConvertNumber(const Number& n, NumberKind kind);
// An integer of the given kind, wrapped to its width.
Number IntegerNumber(std::int64_t v, NumberKind kind);
NumberKind CommonKind(NumberKind a, NumberKind b);
void PushNumber(Interpreter& in, const Number& n);

// 88 unless the item is char, int or long (for a pointer its pointed-to type counts).
void CheckIntegral(const StackItem& item);

// Pops the two top items (left below right) and pushes left op right. op is a token code:
// + - * / % & | ^ << >> == != < > <= >=.
void ApplyBinary(Interpreter& in, std::uint8_t op);
// Raises 27.
[[noreturn, gnu::cold, gnu::noinline]] void RaiseDivideByZero();
// The value of op on two signed integers (a long when aLong or bLong says so), as ApplyBinary
// would push it: wrapped to 16 bits, or to 32 when isLong comes back set; 27 for a division by
// zero. False for an operator it does not take.
[[gnu::always_inline]] inline bool SignedIntegerValue(std::uint8_t op, std::int64_t a, bool aLong, std::int64_t b,
                                                      bool bLong, std::int32_t& value, bool& isLong) {
    // Shifts take the left operand's type, the others the wider of the two.
    isLong = aLong || (bLong && op != T_SHL && op != T_SHR);
    std::int64_t r;
    switch (op) {
        case T_PLUS: r = a + b; break;
        case T_MINUS: r = a - b; break;
        case T_STAR: r = a * b; break;
        case T_DIV:
        case T_MOD:
            if (b == 0) [[unlikely]]
                RaiseDivideByZero();
            r = op == T_DIV ? a / b : a % b;
            break;
        case T_SHL: r = static_cast<std::int64_t>(static_cast<std::uint64_t>(a) << (b & 31)); break;
        case T_SHR: r = a >> (b & 31); break;
        case T_AMPER: r = a & b; break;
        case T_BAR: r = a | b; break;
        case T_XOR: r = a ^ b; break;
        case T_EQ:
            r = a == b;
            isLong = false;
            break;
        case T_NE:
            r = a != b;
            isLong = false;
            break;
        case T_LT:
            r = a < b;
            isLong = false;
            break;
        case T_GT:
            r = a > b;
            isLong = false;
            break;
        case T_LE:
            r = a <= b;
            isLong = false;
            break;
        case T_GE:
            r = a >= b;
            isLong = false;
            break;
        default: return false;
    }
    value = isLong ? static_cast<std::int32_t>(static_cast<std::uint32_t>(r))
                   : static_cast<std::int16_t>(static_cast<std::uint16_t>(r));
    return true;
}

// The same as the item ApplyBinary would push. result is written only when true comes back,
// so it may be one of the operands' places.
[[gnu::always_inline]] inline bool SignedIntegerResult(std::uint8_t op, std::int64_t a, bool aLong, std::int64_t b,
                                                       bool bLong, StackItem& result) {
    std::int32_t value;
    bool isLong;
    if (!SignedIntegerValue(op, a, aLong, b, bLong, value, isLong)) return false;
    result = StackItem{};
    if (isLong) {
        result.Type = kLong;
        result.Size = 4;
        result.Value = Value8::FromInt32(value);
    } else {
        result.Type = kInt;
        result.Size = 2;
        result.Value = Value8::FromInt16(static_cast<std::int16_t>(value));
    }
    return true;
}

}  // namespace veskor::interp
