// Value-stack pushes, pops, conversions and assignment.
#include "stack.h"

#include <cmath>
#include <cstring>

#include "errors.h"
#include "interpreter.h"

namespace veskor::interp {
namespace {

// Implements the typed value stack, whose items hold either a value or the address of an object.
// The pops fetch an item's bytes, convert them to the wanted type and only then drop the item, so
// an error during conversion leaves it in place. Assign stores the top item into the object
// addressed by the one below and leaves the stored value as the result. Two engine flags cut
// across this: ConstExprMode refuses to read objects, and SkipDepth makes Assign check its
// operands without storing.
std::int32_t IntegerFrom(std::span<const std::uint8_t> src, bool isUnsigned) {
    switch (src.size()) {
        case 1: return isUnsigned ? src[0] : static_cast<std::int8_t>(src[0]);
        case 2: {
            const std::uint16_t w = GetU16(src.data());
            return isUnsigned ? static_cast<std::int32_t>(w) : static_cast<std::int16_t>(w);
        }
        default: return static_cast<std::int32_t>(GetU32(src.data()));
    }
}

double DoubleFrom(std::span<const std::uint8_t> src, bool isUnsigned) {
    // Four bytes are handled here because IntegerFrom returns a signed 32-bit number: an unsigned
    // 0xFFFFFFFF would come out as -1 instead of 4294967295.
    if (src.size() == 4) {
        const std::uint32_t l = GetU32(src.data());
        return isUnsigned ? static_cast<double>(l) : static_cast<double>(static_cast<std::int32_t>(l));
    }
    return static_cast<double>(IntegerFrom(src, isUnsigned));
}

StackItem& TopChecked(Interpreter& in) {
    if (in.ctx.Stackptr <= 0) RaiseError(kStackUnderflow);
    return in.Top();
}

// Indexed by TypeCode; 0 marks void, struct and union, which have no fixed size.
constexpr std::int16_t kTypeSizes[] = {0, 1, 2, 4, 8, 0, 0, 2};

}  // namespace

std::uint32_t TruncateToLong(double v) {
    // The bound lies just below 2^63, so the cast to 64 bits is always defined. Going through 64
    // bits keeps the low half of larger values: 4294967295.0 gives 0xFFFFFFFF and 4294967296.0
    // gives 0.
    if (std::isnan(v) || std::fabs(v) >= 9.2e18) return 0x80000000u;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(v));
}

void CopyConverted(std::span<std::uint8_t> dst, std::span<const std::uint8_t> src, bool isUnsigned) {
    const std::size_t d = dst.size();
    const std::size_t s = src.size();
    const bool numericSource = s == 1 || s == 2 || s == 4 || s == 8;
    if (d == 1 || d == 2 || d == 4) {
        if (!numericSource) return;
        const std::uint32_t v =
            s == 8 ? TruncateToLong(GetDouble(src.data())) : static_cast<std::uint32_t>(IntegerFrom(src, isUnsigned));
        std::uint8_t b[4];
        PutU32(b, v);
        if (d == 4)
            std::memcpy(dst.data(), b, 4);
        else if (d == 2)
            std::memcpy(dst.data(), b, 2);
        else
            dst[0] = b[0];
        return;
    }
    if (d == 8) {
        if (!numericSource) return;
        if (s == 8) {
            std::memcpy(dst.data(), src.data(), 8);
            return;
        }
        PutDouble(dst.data(), DoubleFrom(src, isUnsigned));
        return;
    }
    if (d != s) RaiseError(kIncompatibleTypes);
    if (d != 0) std::memmove(dst.data(), src.data(), d);
}

void PushPointer(Interpreter& in, ProgramPointer p, std::uint8_t type) {
    StackItem& item = NewStackItem(in);
    item.Type = type;
    item.PtrLevel = 1;
    const std::int16_t size = type < std::size(kTypeSizes) ? kTypeSizes[type] : 0;
    // Size describes the type pointed to, with 4 where the table has none. The item's own value is
    // 4 bytes either way, because its PtrLevel is 1.
    item.Size = size == 0 ? 4 : size;
    item.Value = Value8::FromPointer(p);
}

// StorageBits, Dims and Tag are not carried over and stay cleared in the duplicate.
void DuplicateTop(Interpreter& in) {
    const StackItem top = TopChecked(in);
    StackItem& item = NewStackItem(in);
    item.Flags = top.Flags;
    item.Unsigned = top.Unsigned;
    item.PtrLevel = top.PtrLevel;
    item.IsAddress = top.IsAddress;
    item.Size = top.Size;
    item.Type = top.Type;
    item.Members = top.Members;
    item.Value = top.Value;
    item.ConstBits = top.ConstBits;
}

void PopItems(Interpreter& in, int n) {
    for (int i = 0; i < n; ++i) PopItem(in);
}

namespace {

std::size_t ValueBytesOf(const StackItem& item) {
    // A negative size counts as no bytes; cast directly, it would become a huge length.
    return static_cast<std::size_t>(std::max<std::int16_t>(ValueSize(item), 0));
}

// The numeric top item's value converted to n (at most 8) bytes; the item stays.
template <std::size_t N>
std::array<std::uint8_t, N> TopConverted(Interpreter& in) {
    const StackItem& item = TopChecked(in);
    CheckNumeric(item);
    const auto src = ItemBytes(in, item, ValueBytesOf(item));
    std::array<std::uint8_t, N> dst{};
    CopyConverted(dst, src.span(), item.Unsigned != 0);
    return dst;
}

}  // namespace

std::int16_t PopInt(Interpreter& in) {
    const auto v = TopConverted<2>(in);
    PopItem(in);
    return static_cast<std::int16_t>(GetU16(v.data()));
}

std::int32_t PopLong(Interpreter& in) {
    const auto v = TopConverted<4>(in);
    PopItem(in);
    return static_cast<std::int32_t>(GetU32(v.data()));
}

double PopDouble(Interpreter& in) {
    // Set even when the item is an integer, since the caller is about to work with a double.
    in.flags.FloatingUsed = true;
    const auto v = TopConverted<8>(in);
    PopItem(in);
    return GetDouble(v.data());
}

ProgramPointer PopPointer(Interpreter& in) {
    const StackItem& item = TopChecked(in);
    const auto src = ItemBytes(in, item, ValueBytesOf(item));
    // Only a value that is zero as a whole stands in for a null pointer.
    if (!IsPointer(item))
        for (std::uint8_t b : src)
            if (b != 0) RaiseError(kNotAnAddress);
    // Starts as zero because CopyConverted writes nothing for unusual sizes: an all-zero struct of
    // 6 bytes still yields a null pointer.
    std::uint8_t dst[4] = {};
    CopyConverted(dst, src.span(), false);
    PopItem(in);
    return GetU32(dst);
}

std::int16_t PopResult(Interpreter& in, int n) {
    // The top item is the value of the whole list; the n - 1 items below it are dropped unread.
    const std::int16_t v = PopInt(in);
    PopItems(in, n - 1);
    return v;
}

bool PopAnyCondition(Interpreter& in, int n) {
    const StackItem& item = TopChecked(in);
    if (!item.IsAddress && IsPlainInteger(item)) {
        // The commonest condition, a comparison's or a loaded integer's value.
        const std::uint8_t* b = item.Value.bytes.data();
        bool truth = b[0] != 0;
        for (std::int16_t i = 1; i < item.Size; ++i) truth = truth || b[i] != 0;
        PopItems(in, n);
        return truth;
    }
    CheckNumeric(item);
    const std::size_t size = std::min<std::size_t>(ValueBytesOf(item), 8);
    const std::uint8_t* bytes;
    if (item.IsAddress) {
        if (in.flags.ConstExprMode) RaiseError(kConstantRequired);
        bytes = in.memory.View(item.Value.Pointer(), ValueBytesOf(item)).data();
    } else {
        bytes = item.Value.bytes.data();
    }
    bool truth = false;
    if (!IsPointer(item) && item.Type == kDouble && size == 8)
        truth = GetDouble(bytes) != 0.0;
    else
        for (std::size_t i = 0; i < size; ++i) truth = truth || bytes[i] != 0;
    PopItems(in, n);
    return truth;
}

void LoadLvalue(Interpreter& in, StackItem& item) {
    if (!item.IsAddress) return;
    const std::int16_t size = ValueSize(item);
    // Structs and unions too large for the eight value bytes stay addresses of their object.
    if (size < 0 || size > 8) return;
    if (in.flags.ConstExprMode) RaiseError(kConstantRequired);
    // The object and the value have the same size, so its bytes are the value as they are.
    Value8 v;
    // Read into a local first, since item.Value holds the address in use; bytes beyond the size
    // stay zero.
    in.memory.Read(item.Value.Pointer(), std::span(v.bytes).first(static_cast<std::size_t>(size)));
    item.Value = v;
    item.IsAddress = 0;
}

void ConvertTop(Interpreter& in, std::uint8_t type) {
    if (type == kChar || type == kInt) {
        // A double holds each 32-bit integer exactly, so one route serves all sources: a long
        // 70000 converted to int keeps its low 16 bits, 4464. A char target also becomes an int,
        // and types not listed here leave the item alone.
        const double d = PopDouble(in);
        PushInt(in, static_cast<std::int16_t>(TruncateToLong(d)));
    } else if (type == kLong) {
        const double d = PopDouble(in);
        PushLong(in, static_cast<std::int32_t>(TruncateToLong(d)));
    }
}

ItemType SaveItemType(Interpreter& in) {
    const StackItem& t = TopChecked(in);
    return ItemType{t.Flags, t.Unsigned, t.PtrLevel, t.Size, t.Type, t.Members, t.ConstBits, t.StorageBits, t.Dims};
}

// Gives the item now on top the saved type but keeps its Value, which from here on counts as a
// value and not as an address.
void RestoreItemType(Interpreter& in, const ItemType& r) {
    StackItem& t = TopChecked(in);
    t.Flags = r.Flags;
    t.Unsigned = r.Unsigned;
    t.PtrLevel = r.PtrLevel;
    t.Size = r.Size;
    t.Type = r.Type;
    t.Members = r.Members;
    t.ConstBits = r.ConstBits;
    t.StorageBits = r.StorageBits;
    t.Dims = r.Dims;
    t.IsAddress = 0;
}

namespace {

// An integer value stored into a char, int or long object, the commonest assignment: the
// low bytes of the value extended by its signedness, as CopyConverted gives them.
bool AssignPlainInteger(Interpreter& in, StackItem& lvalue, const StackItem& right) {
    if (in.flags.SkipDepth || in.flags.ConstExprMode || !lvalue.IsAddress || lvalue.ConstBits != 0 || right.IsAddress ||
        !IsPlainInteger(lvalue) || !IsPlainInteger(right))
        return false;
    std::int64_t value = 0;
    PlainIntegerValue(in, right, value);  // a plain integer value: it always reads
    const auto v = static_cast<std::uint32_t>(value);
    const ProgramPointer at = lvalue.Value.Pointer();
    const Value8 stored = StorePlainInteger(in, at, lvalue.Size, v);
    --in.ctx.Stackptr;
    StackItem& result = in.Top();
    result.Value = stored;
    result.IsAddress = 0;
    return true;
}

bool IsPlainDouble(const StackItem& item) {
    return item.PtrLevel == 0 && item.Dims[0] == 0 && !(item.Flags & kDesignatorFlag) && item.Type == kDouble &&
           item.Size == 8;
}

// A double value, or a plain integer one converted as CopyConverted converts it, stored into
// a double object: the bytes the general path stores and reads back. Taken with the compiled
// forms only, so that the walk alone checks it against the general path.
bool AssignPlainDouble(Interpreter& in, StackItem& lvalue, const StackItem& right) {
    if (!in.compiledForms || in.flags.SkipDepth || in.flags.ConstExprMode || !lvalue.IsAddress ||
        lvalue.ConstBits != 0 || right.IsAddress || !IsPlainDouble(lvalue))
        return false;
    Value8 stored;
    if (IsPlainDouble(right)) {
        stored = right.Value;
    } else {
        std::int64_t value = 0;
        if (!PlainIntegerValue(in, right, value)) return false;
        stored = Value8::FromDouble(static_cast<double>(value));
    }
    in.memory.Write(lvalue.Value.Pointer(), stored.bytes);
    --in.ctx.Stackptr;
    StackItem& result = in.Top();
    result.Value = stored;
    result.IsAddress = 0;
    return true;
}

// A pointer stored into a pointer object that takes it unchecked: its four bytes, as the
// general path copies and reads them back. Taken with the compiled forms only, so that the
// walk alone checks it against the general path.
bool AssignPlainPointer(Interpreter& in, StackItem& lvalue, const StackItem& right) {
    if (!in.compiledForms || in.flags.SkipDepth || in.flags.ConstExprMode || !lvalue.IsAddress || !IsPointer(lvalue) ||
        lvalue.Dims[0] != 0 || (lvalue.Flags & kDesignatorFlag) || lvalue.ConstBits != 0 || !IsPointer(right) ||
        (right.Flags & kDesignatorFlag) || right.ConstBits > 1)
        return false;
    const std::uint32_t p = right.IsAddress ? in.memory.LoadU32(right.Value.Pointer()) : right.Value.Uint32();
    in.memory.Store32(lvalue.Value.Pointer(), p);
    --in.ctx.Stackptr;
    StackItem& result = in.Top();
    result.Value = Value8::FromPointer(p);
    result.IsAddress = 0;
    return true;
}

// The general path of Assign, kept apart so that the short paths do not pay for its frame.
[[gnu::noinline]] void AssignAny(Interpreter& in, StackItem& lvalue, const StackItem& right) {
    if (!lvalue.IsAddress) RaiseError(kNeedLvalue);
    if (IsPointer(lvalue) ? (lvalue.ConstBits & 1) != 0 : lvalue.ConstBits != 0) RaiseError(kNeedLvalue);
    if (IsPointer(lvalue) && lvalue.ConstBits != 2 && right.ConstBits > 1) RaiseError(kIncompatiblePointers);
    if (!in.flags.SkipDepth && ValueBytesOf(lvalue) == ValueBytesOf(right) &&
        (right.IsAddress || ValueBytesOf(right) <= 8)) {
        // Equal sizes convert to the same bytes (pointers, structs, doubles): a plain copy.
        const std::size_t size = ValueBytesOf(right);
        if (right.IsAddress) {
            if (in.flags.ConstExprMode) RaiseError(kConstantRequired);
            in.memory.Write(lvalue.Value.Pointer(), in.memory.View(right.Value.Pointer(), size));
        } else {
            in.memory.Write(lvalue.Value.Pointer(), std::span(right.Value.bytes).first(size));
        }
    } else if (!in.flags.SkipDepth) {
        const std::size_t dstSize = ValueBytesOf(lvalue);
        const auto src = ItemBytes(in, right, ValueBytesOf(right));
        // Combinations that store nothing leave the object's bytes as they were.
        const auto old = in.memory.View(lvalue.Value.Pointer(), dstSize);
        ItemByteBuffer dst(dstSize);
        MoveBytes(dst.data(), old.data(), dstSize);
        CopyConverted(dst.span(), src.span(), right.Unsigned != 0);
        in.memory.Write(lvalue.Value.Pointer(), dst.span());
    }
    PopItem(in);
    if (in.flags.SkipDepth) {
        in.Top().IsAddress = 0;  // nothing was stored, so nothing is read back
        return;
    }
    LoadLvalue(in, in.Top());
}

}  // namespace

void Assign(Interpreter& in) {
    if (in.ctx.Stackptr < 2) RaiseError(kStackUnderflow);
    StackItem& lvalue = in.ItemAt(in.ctx.Stackptr - 1);
    const StackItem& right = in.Top();
    if (AssignPlainInteger(in, lvalue, right) || AssignPlainPointer(in, lvalue, right) ||
        AssignPlainDouble(in, lvalue, right))
        return;
    AssignAny(in, lvalue, right);
}

}  // namespace veskor::interp
