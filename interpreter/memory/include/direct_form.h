// The direct form of a statement's expression list of one of the commonest shapes: a
// comparison, "!" or truth of a plain integer object or array element taken as a
// condition, or an assignment, compound assignment or step of one whose value is dropped.
// Its operands are found once, when the statement is compiled; running it reads and stores
// the objects themselves, without the list's items.
#pragma once

#include <cstdint>

#include "compiled_expression.h"
#include "memory.h"

namespace veskor::interp {

class Interpreter;
struct DirectForm;
// Runs a direct form: false, with nothing done, when the list must run instead; a
// condition's truth in truth.
using DirectRun = bool (*)(Interpreter& in, const DirectForm& f, bool& truth);

enum class DirectShape : std::uint8_t {
    None,              // the list runs
    CompareConstant,   // x cmp C
    CompareObject,     // x cmp y
    NotObject,         // !x
    NotElement,        // !a[i]
    TruthObject,       // x
    CompoundConstant,  // x op= C
    CompoundObject,    // x op= y
    Step,              // x++ ++x x-- --x
    StoreConstant,     // x = C
    StoreObject,       // x = y
    ElementConstant,   // a[i] = C
    ElementObject,     // a[i] = y
    Count
};

// A named char, int or long object: where it lies as its compiled step finds it.
struct DirectObject {
    CompiledAddress where = CompiledAddress::Fixed;
    bool isUnsigned = false;
    bool isLong = false;
    std::int16_t size = 0;     // 1, 2 or 4
    std::uint16_t offset = 0;  // Parameter and Local: in the frame's part
    ProgramPointer fixed = 0;  // Fixed: its address
};

struct DirectForm {
    DirectShape shape = DirectShape::None;
    DirectRun run = nullptr;  // the shape's function for the widths of its objects
    std::uint8_t op = 0;      // the comparison or operator token; Step: T_INCR or T_DECR
    // The object compared, stored or stepped; the array of an element form.
    DirectObject object;
    // The right operand y; the index of an element form (when indexConstant is not set).
    DirectObject other;
    bool constantLong = false;   // C is a long
    bool indexConstant = false;  // the index is `index`
    std::int64_t constant = 0;   // C as the constant's step reads it
    std::int64_t index = 0;
    // Element forms: the array's elements, the bytes of one, and the element's own shape.
    std::int32_t count = 0;
    std::int32_t stride = 0;
    DirectObject element;
    DirectObject value;  // ElementObject: y
};

}  // namespace veskor::interp
