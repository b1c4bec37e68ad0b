// Expressions of the running program turned into short lists of evaluator steps the first
// time they run, so that later runs of the same expression skip re-reading its tokens. The
// steps call the evaluator's own operations in the order the token walk would; only the
// parsing is saved. Owned by the run areas and emptied with them.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "memory.h"
#include "records.h"
#include "context.h"

namespace veskor::interp {

enum class CompiledOpCode : std::uint8_t {
    PushVariable,     // item: the named object's item; flag: how its address is found
    PushValue,        // the same, read at once (the left operand of a binary operator)
    PushConstant,     // value with type op (kInt, kLong, kDouble), flag: unsigned
    PushString,       // value: the literal's pointer
    PushDesignator,   // function: the function named
    Call,             // n: index into calls, the reading position on the "(" of the arguments
    CallBegin,        // a call of the function named, whose arguments the steps up to its
                      // CallEnd push: item as PushDesignator's, n as Call's, target: the
                      // CallEnd's index
    CallEnd,          // item as CallBegin's, n: the argument items, value: the position
                      // after the ")", target: the call's index in sites
    LoadOperand,      // the left operand of a binary operator is read
    Binary,           // op: the operator token
    BinaryConstant,   // a constant right operand (as PushConstant) and the operator n
    ValueConstant,    // PushValue of a plain signed integer whose BinaryConstant follows:
                      // both done at once when the short path applies
    CompoundShort,    // PushVariable of L op= R, R a named object or constant: the four
                      // steps done at once between plain signed integers
    CastConstant,     // PushConstant of an integer whose Cast follows: the cast's item (item)
                      // pushed at once
    CastObject,       // PushVariable of a plain integer whose Cast to a plain char, int or
                      // long follows: the cast's item (target: its shape in objects) made
                      // at once
    CompoundObject,   // PushVariable of a plain integer whose CompoundBegin follows: both at
                      // once when there is room for the two items
    AssignConstant,   // PushConstant of an integer whose Assign follows: both at once when
                      // the object is a plain integer one
    IncDecShort,      // PushVariable of a plain integer whose postfix IncDec follows: both
                      // at once when there is room for the item
    IndexedElement,   // PushVariable of an array whose first IndexVariable or IndexConstant
                      // follows: the element's item made at once; target: its index in
                      // elements
    ElementConstant,  // IndexedElement whose AssignConstant and Assign follow, the element
                      // a plain integer object: the element stored at once
    MemberChain,      // PushVariable of a struct or pointer whose Member steps follow
                      // (target: how many): the last member's item made at once while
                      // each step meets the struct it met before
    MemberValue,      // MemberChain whose LoadOperand follows: the member read at once
    ObjectOperand,    // PushVariable of a plain signed integer whose Binary follows: the
                      // object taken by the operator at once when the left operand is a
                      // signed integer too
    CallOperand,      // Binary whose right operand a call has just left: two plain signed
                      // integer values taken at once
    IndexVariable,    // [name] (as PushVariable); target: first of a row of subscripts
    IndexConstant,    // [constant] (as PushConstant); target: first of a row
    Assign,
    CompoundBegin,  // L op= R: the object is duplicated and read
    CompoundEnd,    // op: the operator token without its assignment flag
    Unary,          // op: ! ~ + - *
    AddressOf,
    IncDec,         // op: T_INCR or T_DECR, flag: postfix
    Subscript,      // n: items of the index list, flag: first of a row of subscripts
    Member,         // n: the member's identifier number, flag: "->"
    Cast,           // n: index into types
    Sizeof,         // sizeof of the operand just evaluated
    Collapse,       // n: items of a parenthesised list, of which the last stays
    CheckFloating,  // the end of an inner expression list
    LogicalTest,    // op: T_LAND or T_LOR; jumps to target when the left operand decides
    LogicalResult,  // the right operand's truth as 0 or 1
    JumpIfFalse,    // ?: on the popped condition
    Jump,
    AddressOperand,  // flag: the new value of the engine's AddressOperand
    Line,            // the walk reaches a line marker: n the line, target the file
    End,             // the last step of every list
};

// The argument shapes of one call that last passed the parameter check of the function
// called: while a call's arguments have the same shapes, the check passes again.
struct ArgumentShape {
    std::uint8_t type = 0;
    std::uint8_t ptrLevel = 0;
    std::uint8_t designator = 0;
    std::uint8_t plainPointer = 0;  // no outer dimension
    const Variable* tag = nullptr;

    bool operator==(const ArgumentShape&) const = default;
};

// One argument of a call whose arguments all went into their slots as their own bytes:
// the bytes of the item that decide its shape and its slot (masked), its tag, and the
// slot's bytes.
struct ArgumentPlan {
    std::uint64_t head = 0;
    std::uint32_t type = 0;
    std::int32_t slot = 0;
    const Variable* tag = nullptr;
};

struct CallSite {
    const FunctionRecord* checked = nullptr;  // the function the shapes passed for
    std::vector<ArgumentShape> shapes;
    // The function and argument count the plan was made for, at a call that passed the
    // check with every argument stored as its own bytes: while the arguments match it, the
    // check passes again and they go into the frame the same way.
    const FunctionRecord* planned = nullptr;
    std::int16_t planCount = 0;
    std::vector<ArgumentPlan> plan;
};

// One step: 32 bytes, its larger operands kept beside the list (objects, members, functions)
// and found by index.
struct CompiledOp {
    CompiledOpCode code = CompiledOpCode::Jump;
    std::uint8_t op = 0;
    std::uint8_t flag = 0;
    std::uint8_t offers = 0;  // MemberChain, MemberValue: MemberShape of the object's item
    std::int16_t n = 0;
    // PushVariable, PushValue, IndexVariable and the fused steps that start with them: the
    // named object's item in objects. Member: its entry in members. PushDesignator: the
    // function's entry in functions.
    std::uint16_t item = 0;
    std::int32_t target = 0;
    Value8 value;
    std::int32_t stride = 0;            // IndexedElement: the bytes of one element
    const StackItem* object = nullptr;  // &objects[item] once the list is complete
};
static_assert(sizeof(CompiledOp) <= 32);

// A member step's item of the member last found, for the member list starting at key, and
// decided when it is found: the member's offset, what the step asks of the item
// before it (kMemberOfObject for ".", kMemberOfPointer for "->"; kMemberUnknown before the
// member is found) and which of those the member's own item offers to a step after it.
inline constexpr std::uint8_t kMemberOfObject = 1;   // a struct object with members
inline constexpr std::uint8_t kMemberOfPointer = 2;  // one level of pointer to one, no array
inline constexpr std::uint8_t kMemberUnknown = 0x80;
struct CompiledMember {
    StackItem item;
    VariableList key;
    std::uint16_t offset = 0;
    std::uint8_t needs = kMemberUnknown;
    std::uint8_t offers = 0;
    std::uint8_t integer = 0;  // IntegerShape of item
};

// Where a named object lies: at a fixed place, or in the running call's frame.
enum class CompiledAddress : std::uint8_t { Fixed, Parameter, Local };

// Move-only: its steps point into its own objects.
struct CompiledExpression {
    CompiledExpression() = default;
    CompiledExpression(CompiledExpression&&) = default;
    CompiledExpression& operator=(CompiledExpression&&) = default;
    CompiledExpression(const CompiledExpression&) = delete;
    CompiledExpression& operator=(const CompiledExpression&) = delete;

    std::vector<CompiledOp> ops;
    std::vector<Variable> types;  // the type names of casts
    std::vector<TokenPosition> calls;
    // Items of named objects with their addresses still to be set, and for IndexedElement
    // the element's item for index 0 (at the step's target).
    std::vector<StackItem> objects;
    std::vector<CompiledMember> members;
    std::vector<FunctionRecord*> functions;
    std::vector<CallSite> sites;  // CallEnd: what each call keeps between runs
    std::int16_t items = 0;       // items the list leaves, as ExpressionItems counts them
    bool guarded = true;          // replayed under the nesting and AddressOperand guards
    // Where the token walk would stand after the list, and what it would have read.
    ProgramPointer endProgptr = 0;
    std::uint8_t endToken = 0;
    bool setsValue = false;
    Value8 endValue;
    bool setsVar = false;
    Variable* endVar = nullptr;
    bool endTagExpected = false;
    bool setsLine = false;  // the list spans lines: the walk ends on endFile, endLine
    std::int16_t endFile = 0;
    std::int16_t endLine = 0;
    // The file and line the walk stood on where the list was read (a run call leaves the
    // walk on the line of its "(", passing over it on the line of its ")").
    std::int16_t startFile = 0, startLine = 0;
};

// Compiled expressions by the offset of their first token's end in the program's token
// stream. Only that stream is covered, and only once the link pass has finished with it.
class CompiledExpressions {
public:
    // A slot holds nullptr until its list is first run, then its compiled form or Refused().
    static CompiledExpression* Refused() { return &refused_; }

    void Enable(std::uint16_t selector, std::size_t size) {
        Reset();
        selector_ = selector;
        slots_.assign(size + 1, nullptr);
    }
    void Reset() {
        selector_ = 0;
        std::vector<CompiledExpression*>().swap(slots_);
        std::vector<std::unique_ptr<CompiledExpression>>().swap(entries_);
    }

    // The slot of an expression whose reading position is p; nullptr outside the stream.
    CompiledExpression** Slot(ProgramPointer p) {
        if (selector_ == 0 || SelectorOf(p) != selector_ || OffsetOf(p) >= slots_.size()) return nullptr;
        return &slots_[OffsetOf(p)];
    }
    // Entries stay where they are while later ones are added (a replay may call a function
    // whose lists compile meanwhile).
    CompiledExpression* Add(CompiledExpression e) {
        entries_.push_back(std::make_unique<CompiledExpression>(std::move(e)));
        return entries_.back().get();
    }

private:
    inline static CompiledExpression refused_;
    std::uint16_t selector_ = 0;
    std::vector<CompiledExpression*> slots_;
    std::vector<std::unique_ptr<CompiledExpression>> entries_;
};

}  // namespace veskor::interp
