// The direct form of a statement's expression list of one of the commonest shapes: a
// comparison, "!" or truth of a plain integer object or array element taken as a
// condition, or an assignment, compound assignment or step of one whose value is dropped,
// the assignments also of signed integer arithmetic on named objects and struct members.
// Its operands are found once, when the statement is compiled; running it reads and stores
// the objects themselves, without the list's items.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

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
    Integer,           // x = e, x op= e: x and e's operands named objects or members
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

// One operand or operator of an Integer form, in the order the list's steps take them.
enum class DirectTermKind : std::uint8_t { Object, Member, Constant, Operator };
inline constexpr std::size_t kDirectChain = 4;  // member steps of one operand, at most
struct DirectTerm {
    DirectTermKind kind = DirectTermKind::Constant;
    std::uint8_t op = 0;       // Operator: the operator token
    std::uint8_t count = 0;    // Member: its member steps
    std::uint8_t offers = 0;   // Member: MemberShape of the named object's item
    std::uint8_t integer = 0;  // Object: IntegerShape of its item
    bool isLong = false;       // Constant: a long
    std::int64_t constant = 0;
    DirectObject object;                                        // Object; Member: the named struct or pointer
    const StackItem* item = nullptr;                            // Member: the named object's item in the list
    std::array<const CompiledMember*, kDirectChain> members{};  // Member: the steps' entries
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
    // Integer: the object assigned (first), then the value's operands and operators in
    // postfix order; op is the compound operator, 0 for "="; room is the value-stack items
    // the list needs free.
    std::vector<DirectTerm> terms;
    std::int32_t room = 0;
};

}  // namespace veskor::interp
