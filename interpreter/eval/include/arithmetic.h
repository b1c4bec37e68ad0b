// The dialect's arithmetic on value-stack items: C's usual conversions within the 16/32-bit
// model (int, unsigned, long, unsigned long, double), exact integer results, pointer sums
// and differences scaled by element size, and comparisons of whole values.
#pragma once

#include <cstdint>

#include "records.h"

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
// The value of op on two signed integers (a long when aLong or bLong says so), as ApplyBinary
// would push it: wrapped to 16 bits, or to 32 when isLong comes back set; 27 for a division by
// zero. False for an operator it does not take.
bool SignedIntegerValue(std::uint8_t op, std::int64_t a, bool aLong, std::int64_t b, bool bLong, std::int32_t& value,
                        bool& isLong);
// The same as the item ApplyBinary would push. result is written only when true comes back,
// so it may be one of the operands' places.
inline bool SignedIntegerResult(std::uint8_t op, std::int64_t a, bool aLong, std::int64_t b, bool bLong,
                                StackItem& result) {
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
