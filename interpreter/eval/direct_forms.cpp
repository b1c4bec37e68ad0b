// The direct forms of compiled lists: recognised from the list's (fused) steps when a
// statement is compiled, run by reading and storing the objects with the memory's own
// checked loads and stores, in the order the list's steps read and store them, so that a
// fault raises what the list raises.
#include "direct_forms.h"

#include "arithmetic.h"
#include "compiled_object.h"
#include "stack.h"
#include "tokens.h"

namespace veskor::interp {
namespace {

using Op = CompiledOpCode;
using Shape = DirectShape;

// ---- Running them ------------------------------------------------------------------------

// Where the object lies in the running call, as ObjectAddress finds it.
[[gnu::always_inline]] inline ProgramPointer AddressOf(Interpreter& in, const DirectObject& o) {
    if (o.where == CompiledAddress::Fixed) return o.fixed;
    const FunctionFrame* frame = in.ctx.Curfunc;
    if (frame == nullptr) [[unlikely]]
        NoRunningCall();
    if (o.where == CompiledAddress::Parameter) return AddOffset(frame->FrameBase, o.offset);
    return AddOffset(frame->FrameBase, static_cast<std::uint16_t>(frame->ParamSize + o.offset));
}

[[gnu::always_inline]] inline std::int64_t ValueOf(Interpreter& in, const DirectObject& o) {
    return IntegerAt(in, AddressOf(in, o), o.size, o.isUnsigned);
}

// The element's address, the index read as the index step reads it; false for an index the
// step refuses (the list then raises the fault).
[[gnu::always_inline]] inline bool ElementAddress(Interpreter& in, const DirectForm& f, ProgramPointer& at) {
    const std::int64_t i = f.indexConstant ? f.index : ValueOf(in, f.other);
    if (i < 0 || i >= f.count) return false;
    at = AddOffset(AddressOf(in, f.object), static_cast<std::int32_t>(i * f.stride));
    return true;
}

// The result of op on a and the right operand as the arithmetic gives it; false where the
// general path must run.
[[gnu::always_inline]] inline bool Combine(std::uint8_t op, const DirectObject& left, std::int64_t a, std::int64_t b,
                                           bool bLong, std::int32_t& value) {
    bool isLong;
    return SignedIntegerValue(op, a, left.isLong, b, bLong, value, isLong);
}

bool RunNone(Interpreter&, const DirectForm&, bool&) {
    return false;
}

bool RunCompareConstant(Interpreter& in, const DirectForm& f, bool& truth) {
    std::int32_t value;
    if (!Combine(f.op, f.object, ValueOf(in, f.object), f.constant, f.constantLong, value)) return false;
    truth = value != 0;
    return true;
}

bool RunCompareObject(Interpreter& in, const DirectForm& f, bool& truth) {
    const std::int64_t a = ValueOf(in, f.object);
    std::int32_t value;
    if (!Combine(f.op, f.object, a, ValueOf(in, f.other), f.other.isLong, value)) return false;
    truth = value != 0;
    return true;
}

bool RunNotObject(Interpreter& in, const DirectForm& f, bool& truth) {
    truth = ValueOf(in, f.object) == 0;
    return true;
}

bool RunNotElement(Interpreter& in, const DirectForm& f, bool& truth) {
    ProgramPointer at;
    if (!ElementAddress(in, f, at)) return false;
    truth = IntegerAt(in, at, f.element.size, f.element.isUnsigned) == 0;
    return true;
}

bool RunTruthObject(Interpreter& in, const DirectForm& f, bool& truth) {
    truth = ValueOf(in, f.object) != 0;
    return true;
}

bool Compound(Interpreter& in, const DirectForm& f, std::int64_t b, bool bLong) {
    const ProgramPointer at = AddressOf(in, f.object);
    std::int32_t value;
    if (!Combine(f.op, f.object, IntegerAt(in, at, f.object.size, false), b, bLong, value)) return false;
    StorePlainInteger(in, at, f.object.size, static_cast<std::uint32_t>(value));
    return true;
}

bool RunCompoundConstant(Interpreter& in, const DirectForm& f, bool&) {
    return Compound(in, f, f.constant, f.constantLong);
}

// The target is read before the operand, as the compound steps read them.
bool RunCompoundObject(Interpreter& in, const DirectForm& f, bool&) {
    const ProgramPointer at = AddressOf(in, f.object);
    const std::int64_t a = IntegerAt(in, at, f.object.size, false);
    std::int32_t value;
    if (!Combine(f.op, f.object, a, ValueOf(in, f.other), f.other.isLong, value)) return false;
    StorePlainInteger(in, at, f.object.size, static_cast<std::uint32_t>(value));
    return true;
}

bool RunStep(Interpreter& in, const DirectForm& f, bool&) {
    const ProgramPointer at = AddressOf(in, f.object);
    const std::uint32_t step = f.op == T_INCR ? 1u : ~0u;
    Memory& mem = in.memory;
    switch (f.object.size) {
        case 1: mem.Store8(at, static_cast<std::uint8_t>(mem.LoadU8(at) + step)); break;
        case 2: mem.Store16(at, static_cast<std::uint16_t>(mem.LoadU16(at) + step)); break;
        default: mem.Store32(at, mem.LoadU32(at) + step); break;
    }
    return true;
}

bool RunStoreConstant(Interpreter& in, const DirectForm& f, bool&) {
    StorePlainInteger(in, AddressOf(in, f.object), f.object.size, static_cast<std::uint32_t>(f.constant));
    return true;
}

bool RunStoreObject(Interpreter& in, const DirectForm& f, bool&) {
    const ProgramPointer at = AddressOf(in, f.object);
    StorePlainInteger(in, at, f.object.size, static_cast<std::uint32_t>(ValueOf(in, f.other)));
    return true;
}

bool RunElementConstant(Interpreter& in, const DirectForm& f, bool&) {
    ProgramPointer at;
    if (!ElementAddress(in, f, at)) return false;
    StorePlainInteger(in, at, f.element.size, static_cast<std::uint32_t>(f.constant));
    return true;
}

// The element is found before the value is read, as the list's steps do it.
bool RunElementObject(Interpreter& in, const DirectForm& f, bool&) {
    ProgramPointer at;
    if (!ElementAddress(in, f, at)) return false;
    const std::uint32_t v = static_cast<std::uint32_t>(ValueOf(in, f.value));
    StorePlainInteger(in, at, f.element.size, v);
    return true;
}

// ---- Recognising them --------------------------------------------------------------------

bool PlainObject(const StackItem& t) {
    return t.IsAddress && IsPlainInteger(t) && ValueSize(t) == t.Size;
}
bool SignedObject(const StackItem& t) {
    return PlainObject(t) && !t.Unsigned;
}
bool WritableObject(const StackItem& t) {
    return PlainObject(t) && t.ConstBits == 0;
}

bool IsComparison(std::uint8_t op) {
    switch (op) {
        case T_LT:
        case T_LE:
        case T_GT:
        case T_GE:
        case T_EQ:
        case T_NE: return true;
        default: return false;
    }
}

bool IntegerConstant(const CompiledOp& o) {
    return o.op == kInt || o.op == kLong;
}

// The list's steps, End left out, when they are exactly `codes`.
class Steps {
public:
    explicit Steps(const CompiledExpression& e) : e_(e) {}

    bool Are(std::initializer_list<Op> codes) const {
        if (e_.ops.size() != codes.size() + 1 || e_.ops.back().code != Op::End) return false;
        std::size_t k = 0;
        for (const Op code : codes)
            if (e_.ops[k++].code != code) return false;
        return true;
    }
    const CompiledOp& operator[](std::size_t k) const { return e_.ops[k]; }
    const StackItem& Item(std::size_t k) const { return e_.objects[e_.ops[k].item]; }
    // The element item an IndexedElement or ElementConstant step keeps.
    const StackItem& Element(std::size_t k) const { return e_.objects[static_cast<std::size_t>(e_.ops[k].target)]; }

private:
    const CompiledExpression& e_;
};

DirectObject ObjectOf(const CompiledOp& o, const StackItem& t) {
    DirectObject d;
    d.where = static_cast<CompiledAddress>(o.flag);
    d.offset = static_cast<std::uint16_t>(o.n);
    d.fixed = o.value.Pointer();
    d.size = t.Size;
    d.isUnsigned = t.Unsigned != 0;
    d.isLong = t.Type == kLong;
    return d;
}

void SetConstant(DirectForm& f, const CompiledOp& o) {
    f.constant = ConstantInteger(o);
    f.constantLong = o.op == kLong;
}

// The array and index of an element form whose first step is at 0 and index step at 1.
bool SetElement(DirectForm& f, const Steps& s) {
    const StackItem& array = s.Item(0);
    const StackItem& element = s.Element(0);
    if (!PlainObject(element)) return false;
    const CompiledOp& index = s[1];
    if (index.code == Op::IndexConstant) {
        if (!IntegerConstant(index)) return false;
        f.indexConstant = true;
        f.index = ConstantInteger(index);
    } else if (PlainObject(s.Item(1))) {
        f.other = ObjectOf(index, s.Item(1));
    } else {
        return false;
    }
    f.object = ObjectOf(s[0], array);
    f.count = array.Dims[0];
    f.stride = s[0].stride;
    f.element = ObjectOf(s[0], element);
    return true;
}

}  // namespace

const DirectRun kDirectRuns[static_cast<std::size_t>(DirectShape::Count)] = {
    RunNone,        RunCompareConstant,  RunCompareObject,  RunNotObject, RunNotElement,
    RunTruthObject, RunCompoundConstant, RunCompoundObject, RunStep,      RunStoreConstant,
    RunStoreObject, RunElementConstant,  RunElementObject,
};

DirectForm DirectCondition(const CompiledExpression& e) {
    const Steps s(e);
    DirectForm f;
    if (s.Are({Op::ValueConstant, Op::BinaryConstant})) {
        const auto op = static_cast<std::uint8_t>(s[1].n);
        if (!SignedObject(s.Item(0)) || !IsComparison(op) || !IntegerConstant(s[1]) || s[1].flag) return {};
        f.shape = Shape::CompareConstant;
        f.op = op;
        f.object = ObjectOf(s[0], s.Item(0));
        SetConstant(f, s[1]);
    } else if (s.Are({Op::PushValue, Op::PushVariable, Op::Binary})) {
        if (!SignedObject(s.Item(0)) || !SignedObject(s.Item(1)) || !IsComparison(s[2].op)) return {};
        f.shape = Shape::CompareObject;
        f.op = s[2].op;
        f.object = ObjectOf(s[0], s.Item(0));
        f.other = ObjectOf(s[1], s.Item(1));
    } else if (s.Are({Op::PushVariable, Op::Unary})) {
        if (!PlainObject(s.Item(0)) || s[1].op != T_NOT) return {};
        f.shape = Shape::NotObject;
        f.object = ObjectOf(s[0], s.Item(0));
    } else if (s.Are({Op::IndexedElement, Op::IndexVariable, Op::Unary}) ||
               s.Are({Op::IndexedElement, Op::IndexConstant, Op::Unary})) {
        if (s[2].op != T_NOT || !SetElement(f, s)) return {};
        f.shape = Shape::NotElement;
    } else if (s.Are({Op::PushVariable})) {
        if (!PlainObject(s.Item(0))) return {};
        f.shape = Shape::TruthObject;
        f.object = ObjectOf(s[0], s.Item(0));
    }
    return f;
}

DirectForm DirectEffect(const CompiledExpression& e) {
    const Steps s(e);
    DirectForm f;
    const bool compound = s.Are({Op::CompoundShort, Op::CompoundBegin, Op::PushConstant, Op::CompoundEnd}) ||
                          s.Are({Op::CompoundShort, Op::CompoundBegin, Op::PushVariable, Op::CompoundEnd});
    if (compound) {
        if (!SignedObject(s.Item(0)) || !WritableObject(s.Item(0))) return {};
        f.op = s[3].op;
        f.object = ObjectOf(s[0], s.Item(0));
        if (s[2].code == Op::PushConstant) {
            if (!IntegerConstant(s[2]) || s[2].flag) return {};
            f.shape = Shape::CompoundConstant;
            SetConstant(f, s[2]);
        } else {
            if (!SignedObject(s.Item(2))) return {};
            f.shape = Shape::CompoundObject;
            f.other = ObjectOf(s[2], s.Item(2));
        }
    } else if (s.Are({Op::IncDecShort, Op::IncDec}) || s.Are({Op::PushVariable, Op::Unary})) {
        const std::uint8_t op = s[1].op;
        if (!WritableObject(s.Item(0)) || (op != T_INCR && op != T_DECR)) return {};
        f.shape = Shape::Step;
        f.op = op;
        f.object = ObjectOf(s[0], s.Item(0));
    } else if (s.Are({Op::PushVariable, Op::AssignConstant, Op::Assign})) {
        if (!WritableObject(s.Item(0)) || !IntegerConstant(s[1])) return {};
        f.shape = Shape::StoreConstant;
        f.object = ObjectOf(s[0], s.Item(0));
        SetConstant(f, s[1]);
    } else if (s.Are({Op::PushVariable, Op::PushVariable, Op::Assign})) {
        if (!WritableObject(s.Item(0)) || !SignedObject(s.Item(1))) return {};
        f.shape = Shape::StoreObject;
        f.object = ObjectOf(s[0], s.Item(0));
        f.other = ObjectOf(s[1], s.Item(1));
    } else if (s.Are({Op::ElementConstant, Op::IndexVariable, Op::AssignConstant, Op::Assign}) ||
               s.Are({Op::ElementConstant, Op::IndexConstant, Op::AssignConstant, Op::Assign})) {
        if (!IntegerConstant(s[2]) || !SetElement(f, s) || !WritableObject(s.Element(0))) return {};
        f.shape = Shape::ElementConstant;
        SetConstant(f, s[2]);
    } else if (s.Are({Op::IndexedElement, Op::IndexVariable, Op::PushVariable, Op::Assign}) ||
               s.Are({Op::IndexedElement, Op::IndexConstant, Op::PushVariable, Op::Assign})) {
        if (!SignedObject(s.Item(2)) || !SetElement(f, s) || !WritableObject(s.Element(0))) return {};
        f.shape = Shape::ElementObject;
        f.value = ObjectOf(s[2], s.Item(2));
    }
    return f;
}

}  // namespace veskor::interp
