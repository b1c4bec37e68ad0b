// The value stack: typed items (values or addresses of objects), pushes and pops by type,
// the conversions between the arithmetic types, loading an lvalue and assignment.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "errors.h"
#include "interpreter.h"
#include "records.h"

namespace veskor::interp {

// Size of an item's value: 4 for pointers (and arrays), else its Size.
inline bool IsPointer(const StackItem& item) {
    return item.PtrLevel != 0;
}
inline std::int16_t ValueSize(const StackItem& item) {
    return IsPointer(item) ? 4 : item.Size;
}

// Converts srcSize bytes at src into dstSize bytes at dst (sizes 1, 2, 4 integers, 8 double);
// other destination sizes copy bytes of equal size and raise 52 otherwise.
void CopyConverted(std::span<std::uint8_t> dst, std::span<const std::uint8_t> src, bool isUnsigned);

// A double truncated toward zero to 32 bits (low bits kept; NaN and huge values give
// 0x80000000, as the coprocessor's integer indefinite).
std::uint32_t TruncateToLong(double v);

// Pushes: every field not named is cleared; 15 beyond StackItems.
// A new top item, cleared; 15 beyond StackItems.
inline StackItem& NewStackItem(Interpreter& in) {
    if (in.ctx.Stackptr >= in.StackEnd()) [[unlikely]]
        RaiseError(kStackExhausted);
    ++in.ctx.Stackptr;
    StackItem& item = in.Top();
    item = StackItem{};
    return item;
}
inline void PushItem(Interpreter& in, std::uint8_t flags, std::uint8_t isUnsigned, std::uint8_t ptrLevel,
                     std::uint8_t isAddress, std::int16_t size, std::uint8_t type, VariableList* members,
                     const Value8& value, std::uint8_t constBits) {
    StackItem& item = NewStackItem(in);
    item.Flags = flags;
    item.Unsigned = isUnsigned;
    item.PtrLevel = ptrLevel;
    item.IsAddress = isAddress;
    item.Size = size;
    item.Type = type;
    item.Members = members;
    item.Value = value;
    item.ConstBits = constBits;
}
inline void PushInt(Interpreter& in, std::int16_t v) {
    StackItem& item = NewStackItem(in);
    item.Type = kInt;
    item.Size = 2;
    item.Value = Value8::FromInt16(v);
}
inline void PushLong(Interpreter& in, std::int32_t v) {
    StackItem& item = NewStackItem(in);
    item.Type = kLong;
    item.Size = 4;
    item.Value = Value8::FromInt32(v);
}
inline void PushDouble(Interpreter& in, double v) {
    in.flags.FloatingUsed = true;
    StackItem& item = NewStackItem(in);
    item.Type = kDouble;
    item.Size = 8;
    item.Value = Value8::FromDouble(v);
}
void PushPointer(Interpreter& in, ProgramPointer p, std::uint8_t type);
void DuplicateTop(Interpreter& in);

// 14 on an empty stack.
inline void PopItem(Interpreter& in) {
    if (in.ctx.Stackptr <= 0) [[unlikely]]
        RaiseError(kStackUnderflow);
    --in.ctx.Stackptr;
}
void PopItems(Interpreter& in, int n);
std::int16_t PopInt(Interpreter& in);
std::int32_t PopLong(Interpreter& in);
double PopDouble(Interpreter& in);
ProgramPointer PopPointer(Interpreter& in);
std::int16_t PopResult(Interpreter& in, int n);
// A condition's comma list: true when the top item is nonzero as a whole (a long 65536, a
// pointer, the double 0.5); pops it and the n - 1 items below. PopAnyCondition takes every
// item; PopCondition first tries the commonest, a plain integer value or object with the n
// items there.
bool PopAnyCondition(Interpreter& in, int n);
inline bool PopCondition(Interpreter& in, int n) {
    if (in.ctx.Stackptr > 0 && in.ctx.Stackptr >= n) [[likely]] {
        const StackItem& item = in.Top();
        if (item.PtrLevel == 0 && item.Dims[0] == 0 && !(item.Flags & kDesignatorFlag) &&
            !(item.IsAddress && in.flags.ConstExprMode)) {
            const bool object = item.IsAddress != 0;
            const std::uint8_t* b = item.Value.bytes.data();
            const ProgramPointer at = item.Value.Pointer();
            bool truth;
            if (item.Type == kInt && item.Size == 2)
                truth = (object ? in.memory.LoadU16(at) : GetU16(b)) != 0;
            else if (item.Type == kLong && item.Size == 4)
                truth = (object ? in.memory.LoadU32(at) : GetU32(b)) != 0;
            else if (item.Type == kChar && item.Size == 1)
                truth = (object ? in.memory.LoadU8(at) : b[0]) != 0;
            else
                return PopAnyCondition(in, n);
            in.ctx.Stackptr -= n;
            return truth;
        }
    }
    return PopAnyCondition(in, n);
}

// A zero-filled run of bytes held inline up to eight (every scalar value) and on the heap
// beyond (structs). Reads like a vector and converts to one for callers that keep them.
class ItemByteBuffer {
public:
    explicit ItemByteBuffer(std::size_t n) : size_(n) {
        if (n > kInline) large_.assign(n, 0);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint8_t* data() { return size_ > kInline ? large_.data() : small_.data(); }
    const std::uint8_t* data() const { return size_ > kInline ? large_.data() : small_.data(); }
    std::uint8_t* begin() { return data(); }
    std::uint8_t* end() { return data() + size_; }
    const std::uint8_t* begin() const { return data(); }
    const std::uint8_t* end() const { return data() + size_; }
    std::uint8_t& operator[](std::size_t i) { return data()[i]; }
    const std::uint8_t& operator[](std::size_t i) const { return data()[i]; }
    std::span<std::uint8_t> span() { return {data(), size_}; }
    std::span<const std::uint8_t> span() const { return {data(), size_}; }
    operator std::vector<std::uint8_t>() const { return {begin(), end()}; }
    operator std::span<const std::uint8_t>() const { return span(); }

private:
    static constexpr std::size_t kInline = 8;
    std::size_t size_;
    std::array<std::uint8_t, kInline> small_{};
    std::vector<std::uint8_t> large_;
};

// The bytes an item stands for right now: its object's contents when it is an address
// (76 under ConstExprMode), else its own Value.
inline ItemByteBuffer ItemBytes(Interpreter& in, const StackItem& item, std::size_t n) {
    ItemByteBuffer out(n);
    if (item.IsAddress) {
        if (in.flags.ConstExprMode) RaiseError(kConstantRequired);
        in.memory.Read(item.Value.Pointer(), out.span());
    } else {
        MoveBytes(out.data(), item.Value.bytes.data(), std::min(n, item.Value.bytes.size()));
    }
    return out;
}

// The bytes of an item's value (its object's, for an address).
inline ItemByteBuffer ValueBytes(Interpreter& in, const StackItem& item) {
    const std::int16_t size = ValueSize(item);
    return ItemBytes(in, item, static_cast<std::size_t>(size < 0 ? 0 : size));
}

// A plain char, int or long object or value: no pointer, array or designator.
inline bool IsPlainInteger(const StackItem& item) {
    if (item.PtrLevel != 0 || item.Dims[0] != 0 || (item.Flags & kDesignatorFlag)) return false;
    switch (item.Type) {
        case kChar: return item.Size == 1;
        case kInt: return item.Size == 2;
        case kLong: return item.Size == 4;
        default: return false;
    }
}

// The value of a plain integer item, extended by its signedness, its object's read in
// place for an address (the short paths of the evaluator). False for any other item, and
// for an address under ConstExprMode, which the general path refuses with 76.
[[gnu::always_inline]] inline bool PlainIntegerValue(Interpreter& in, const StackItem& item, std::int64_t& v) {
    if (!IsPlainInteger(item)) return false;
    const bool u = item.Unsigned != 0;
    if (item.IsAddress) {
        if (in.flags.ConstExprMode) return false;
        const ProgramPointer at = item.Value.Pointer();
        switch (item.Size) {
            case 1: {
                const std::uint8_t x = in.memory.LoadU8(at);
                v = u ? x : static_cast<std::int8_t>(x);
                break;
            }
            case 2: {
                const std::uint16_t x = in.memory.LoadU16(at);
                v = u ? x : static_cast<std::int16_t>(x);
                break;
            }
            default: {
                const std::uint32_t x = in.memory.LoadU32(at);
                v = u ? static_cast<std::int64_t>(x) : static_cast<std::int64_t>(static_cast<std::int32_t>(x));
                break;
            }
        }
        return true;
    }
    const std::uint8_t* b = item.Value.bytes.data();
    switch (item.Size) {
        case 1: v = u ? b[0] : static_cast<std::int8_t>(b[0]); break;
        case 2: v = u ? GetU16(b) : static_cast<std::int16_t>(GetU16(b)); break;
        default:
            v = u ? static_cast<std::int64_t>(GetU32(b))
                  : static_cast<std::int64_t>(static_cast<std::int32_t>(GetU32(b)));
            break;
    }
    return true;
}

// A plain integer value v cast to char (of the given signedness), int or long: its low bits,
// a char's held as an int.
inline Value8 PlainIntegerCast(std::int64_t v, int type, bool isUnsigned) {
    if (type == kChar) {
        const auto low = static_cast<std::uint8_t>(v);
        return Value8::FromInt16(isUnsigned ? low : static_cast<std::int8_t>(low));
    }
    if (type == kLong) return Value8::FromInt32(static_cast<std::int32_t>(v));
    return Value8::FromInt16(static_cast<std::int16_t>(v));
}

// Stores the low bytes of v into the plain integer object of `size` bytes at `at` and answers
// the value the object then holds, as the assignment's item carries it.
inline Value8 StorePlainInteger(Interpreter& in, ProgramPointer at, std::int16_t size, std::uint32_t v) {
    Value8 stored;
    switch (size) {
        case 1:
            in.memory.Store8(at, static_cast<std::uint8_t>(v));
            stored.bytes[0] = static_cast<std::uint8_t>(v);
            break;
        case 2:
            in.memory.Store16(at, static_cast<std::uint16_t>(v));
            PutU16(stored.bytes.data(), static_cast<std::uint16_t>(v));
            break;
        default:
            in.memory.Store32(at, v);
            PutU32(stored.bytes.data(), v);
            break;
    }
    return stored;
}

void LoadLvalue(Interpreter& in, StackItem& item);
void ConvertTop(Interpreter& in, std::uint8_t type);
inline bool IsNumeric(const StackItem& item) {
    if (IsPointer(item)) return true;
    if (item.Flags & kDesignatorFlag) return false;
    return item.Type != kVoid && item.Type != kStruct && item.Type != kUnion;
}
inline void CheckNumeric(const StackItem& item) {
    if (!IsNumeric(item)) RaiseError(kNotNumeric);
}

struct ItemType {
    std::uint8_t Flags, Unsigned, PtrLevel;
    std::int16_t Size;
    std::uint8_t Type;
    VariableList* Members;
    std::uint8_t ConstBits, StorageBits;
    std::array<std::int16_t, kMaxDims> Dims;
};
ItemType SaveItemType(Interpreter& in);
void RestoreItemType(Interpreter& in, const ItemType& t);

// Stores the top item into the lvalue below it; leaves the stored value, loaded.
void Assign(Interpreter& in);

}  // namespace veskor::interp
