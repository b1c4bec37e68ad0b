// Formatting an evaluated text into its watch line.
#include "value_format.h"

#include <cstdio>

#include "errors.h"
#include "evaluation.h"
#include "item_shape.h"
#include "stack.h"
#include "symbol.h"

namespace veskor::workbench {

using namespace veskor::interp;

namespace {

// Thrown when the line is full: formatting ends with what was written.
struct LineFull {};

// Format and its helpers share one Line. The throw in Append ends them from any depth, so no
// caller has to check for room, and FormatValue keeps the text written so far.
class Line {
public:
    std::string text;

    // Appends a piece; once the line holds kLineLimit characters it is cut there and full.
    void Append(std::string_view piece) {
        // The test is >=, so a piece that exactly fills the line also ends the formatting: 105
        // characters plus a piece of 5 keeps all 5 and throws, and a piece of 10 keeps its first
        // 5.
        if (text.size() + piece.size() >= kLineLimit) {
            // FormatString adds to text directly and may leave it longer than the limit; std::min
            // then makes the unsigned difference 0 instead of letting it wrap.
            text.append(piece.substr(0, kLineLimit - std::min(kLineLimit, text.size())));
            throw LineFull{};
        }
        text.append(piece);
    }
};

std::string Printf(const char* format, auto... values) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format, values...);
    // snprintf returns the length the full output would have had, so the count is clamped to the
    // 63 characters the buffer can hold. An error (negative) gives an empty string.
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1))) : std::string();
}

std::string PointerText(ProgramPointer p) {
    return Printf("%04X:%04X", static_cast<unsigned>(SelectorOf(p)), static_cast<unsigned>(OffsetOf(p)));
}

bool IsPointerVariable(const Variable& v) {
    return v.PtrLevel != 0 && v.Dims[0] == 0;
}

// The value of a scalar item: a pointer value as selector:offset; an object's value, read
// through a pointer object to what it points to.
void FormatScalar(Interpreter& in, Line& out, StackItem item) {
    // A pointer value that is not held in an object, such as the result of taking an address, is
    // printed itself; nothing is read from where it points.
    if (IsPointer(item) && !item.IsAddress) {
        out.Append(PointerText(item.Value.Pointer()));
        return;
    }
    // The item was passed by value, so loading it here leaves the caller's item as it was.
    LoadLvalue(in, item);
    ProgramPointer at = item.Value.Pointer();
    const bool throughPointer = IsPointer(item);
    if (throughPointer) {
        // Null is tested before any read through the pointer.
        if (at == 0) {
            out.Append("NULL");
            return;
        }
        if (item.PtrLevel > 1) {  // what it points to is a pointer again
            out.Append(PointerText(in.memory.LoadU32(at)));
            return;
        }
    }
    const Memory& m = in.memory;
    const bool u = item.Unsigned != 0;
    // These three read the same value from one of two places: the memory the pointer leads to, or
    // the item's own bytes. They return raw unsigned bits; the sign is applied when printing.
    auto byte = [&] { return throughPointer ? m.LoadU8(at) : item.Value.bytes[0]; };
    auto word = [&] { return throughPointer ? m.LoadU16(at) : static_cast<std::uint16_t>(item.Value.Int16()); };
    auto dword = [&] { return throughPointer ? m.LoadU32(at) : item.Value.Uint32(); };
    switch (item.Type) {
        case kChar: {
            // 0x41 prints as 'A'. Outside the printable range the number and its hex form are
            // shown: 0xFF gives -1 (0xff) when signed and 255 (0xff) when unsigned.
            const std::uint8_t c = byte();
            if (c >= 0x20 && c <= 0x7E)
                out.Append(Printf("'%c'", c));
            else if (u)
                out.Append(Printf("%u (0x%02x)", static_cast<unsigned>(c), static_cast<unsigned>(c)));
            else
                out.Append(
                    Printf("%d (0x%02x)", static_cast<int>(static_cast<std::int8_t>(c)), static_cast<unsigned>(c)));
            return;
        }
        case kInt:
        case kEnumConstant: {
            const std::uint16_t v = word();
            out.Append(u ? Printf("%u", static_cast<unsigned>(v))
                         : Printf("%d", static_cast<int>(static_cast<std::int16_t>(v))));
            return;
        }
        case kLong: {
            const std::uint32_t v = dword();
            // The narrowing to 32 bits comes before the widening to long, so 0xFFFFFFFF prints as
            // -1 even where the host's long has 64 bits.
            out.Append(u ? Printf("%lu", static_cast<unsigned long>(v))
                         : Printf("%ld", static_cast<long>(static_cast<std::int32_t>(v))));
            return;
        }
        case kDouble: out.Append(Printf("%g", throughPointer ? m.LoadDouble(at) : item.Value.Double())); return;
        // Types without a case write nothing, so the line ends after its "=" or "->".
        default: return;
    }
}

// Every element of the array v whose first element the item points to, flat, row after
// row, separated by commas.
void FormatArray(Interpreter& in, Line& out, const StackItem& array, const Variable& v) {
    const std::int16_t n = ElementCount(v);
    const bool pointers = IsArrayOfPointers(v);
    // An element of a pointer array takes 4 bytes, whatever the size of the type it points to.
    const std::int16_t size = pointers ? 4 : v.Size;
    StackItem element;
    element.Type = static_cast<std::uint8_t>(v.Type);
    element.Size = v.Size;
    element.Unsigned = v.Unsigned;
    // The variable's PtrLevel includes one level for each dimension. With PtrLevel 2 and one
    // dimension, each element is a pointer of level 1.
    element.PtrLevel = static_cast<std::uint8_t>(pointers ? v.PtrLevel - DimensionCount(v) : 0);
    // Each element is presented as an object in memory, so FormatScalar loads it from the address
    // set in the loop.
    element.IsAddress = 1;
    // The count is compared as unsigned, so 40000 elements, held as -25536 in 16 bits, still count
    // as 40000. For a long array the loop ends earlier, when Append throws.
    for (std::int32_t i = 0; i < static_cast<std::uint16_t>(n); ++i) {
        if (i > 0) out.Append(",");
        element.Value = Value8::FromPointer(AddOffset(array.Value.Pointer(), i * size));
        FormatScalar(in, out, element);
    }
}

// A char array or pointer: its characters between double quotes up to the NUL, the array's
// first dimension, or the room left in the line.
void FormatString(Interpreter& in, std::string& out, StackItem item) {
    LoadLvalue(in, item);
    const ProgramPointer p = item.Value.Pointer();
    const std::size_t room = out.size() < 108 ? 108 - out.size() : 0;
    const std::size_t length = out.size();
    out += '"';
    const bool bounded = item.Dims[0] != 0;
    // Room is measured in written characters, not source bytes. An escape that starts in the last
    // free place is written whole, so a four-character \x01 can take the line to 113. With no room
    // left the result is just the two quotes.
    for (std::int32_t taken = 0; out.size() - length - 1 < room; ++taken) {
        // Tested before the read, so an array without a NUL is not read past its first dimension.
        // A pointer has no dimension and stops at the NUL or when the room is used up.
        if (bounded && taken >= item.Dims[0]) break;
        const std::uint8_t c = in.memory.LoadU8(AddOffset(p, taken));
        if (c == 0) break;
        AppendEscaped(out, c);
    }
    out += '"';
}

void Format(Interpreter& in, Line& out, FormattedValue& result, std::string_view text) {
    // With one of these characters (the '-' of "->" counts too) the text may name something other
    // than the whole variable, so the declared stars and dimensions and the whole-array form are
    // left out.
    const bool hasOperators = text.find_first_of("*[+-") != std::string_view::npos;
    const EvaluatedItem e = EvaluateExpression(in, text);
    const StackItem& item = e.item;
    const Variable* v = e.variable;
    // Set before the first Append, so the flag is right even if the line fills up later.
    result.modifiable = item.IsAddress != 0;

    if (item.Unsigned) out.Append("unsigned ");
    out.Append(TypeName(item.Type));
    out.Append(" ");
    if (v != nullptr && (v->Type == kStruct || v->Type == kUnion) && v->Tag != nullptr)
        if (const std::string* tag = in.identifiers.Name(v->Tag->Id); tag != nullptr && !tag->empty()) {
            out.Append(*tag);
            out.Append(" ");
        }
    const bool functionPointer = v != nullptr && (v->Flags & kFunctionPointerFlag);
    const bool pointerLike = v != nullptr && (IsPointerVariable(*v) || IsArrayOfPointers(*v));
    if (pointerLike) {
        if (functionPointer) out.Append("(");
        if (!hasOperators) {
            // Levels that belong to dimensions are not stars. The clamp to 0 below keeps a
            // negative count from becoming a huge size.
            const int stars = IsPointerVariable(*v) ? v->PtrLevel : v->PtrLevel - DimensionCount(*v);
            out.Append(std::string(static_cast<std::size_t>(std::max(stars, 0)), '*'));
        }
    }
    out.Append(text);
    if (v != nullptr && v->Dims[0] != 0 && !item.IsAddress && !hasOperators)
        for (const std::int16_t d : v->Dims)
            if (d != 0) out.Append(Printf("[%d]", static_cast<int>(d)));
    // A function pointer ends here without a value, in the form (*fp)().
    if (functionPointer) {
        if (pointerLike) out.Append(")");
        out.Append("()");
        return;
    }
    // A variable with members gets its heading alone, with no "=" and no value.
    if (v != nullptr && v->HasMembers()) return;
    if (IsPointer(item) && item.IsAddress) {
        // The item's address is that of the pointer object, so this reads the pointer stored
        // there. A pointer p to an int holding 5 gives "int *p->5", and a null one gives "int
        // *p=NULL".
        if (in.memory.LoadU32(item.Value.Pointer()) == 0) {
            out.Append("=NULL");
            return;
        }
        out.Append("->");
    } else {
        out.Append("=");
    }
    // Tested before the array case; otherwise a char array would be listed as separate characters
    // instead of a quoted string.
    if (item.Type == kChar && item.PtrLevel == 1 && !(item.Flags & kDesignatorFlag)) {
        FormatString(in, out.text, item);
    } else if (!hasOperators && v != nullptr && v->Dims[0] != 0 && IsPointer(item)) {
        FormatArray(in, out, item, *v);
    } else {
        FormatScalar(in, out, item);
    }
}

}  // namespace

std::string_view TypeName(std::uint8_t type) {
    switch (type) {
        case kVoid: return "void";
        case kChar: return "char";
        case kInt: return "int";
        case kLong: return "long";
        case kDouble: return "float";
        case kStruct: return "struct";
        case kUnion: return "union";
        // An enum constant ends up here, matching FormatScalar, which prints it like an int.
        default: return "int";
    }
}

void AppendEscaped(std::string& out, std::uint8_t c) {
    switch (c) {
        case '\b': out += "\\b"; return;
        case '\t': out += "\\t"; return;
        case '\n': out += "\\n"; return;
        case '\f': out += "\\f"; return;
        case '\r': out += "\\r"; return;
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        default: break;
    }
    if (c >= 0x20 && c <= 0x7E) {
        out += static_cast<char>(c);
        return;
    }
    out += Printf("\\x%02x", static_cast<unsigned>(c));
}

FormattedValue FormatValue(Interpreter& in, std::string_view text) {
    FormattedValue result;
    Line out;
    try {
        // Only LineFull is caught; errors raised by the interpreter pass on to the caller.
        Format(in, out, result, text);
    } catch (const LineFull&) {
    }
    result.line = std::move(out.text);
    return result;
}

}  // namespace veskor::workbench
