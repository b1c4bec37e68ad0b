// The direct forms of compiled lists: recognised from the list's (fused) steps when a
// statement is compiled, run by reading and storing the objects with the memory's own
// checked loads and stores, in the order the list's steps read and store them, so that a
// fault raises what the list raises.
#include "direct_forms.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "arithmetic.h"
#include "compiled_object.h"
#include "stack.h"
#include "tokens.h"

namespace veskor::interp {
namespace {

using Op = CompiledOpCode;
using Shape = DirectShape;

// ---- Running them ------------------------------------------------------------------------
// The functions come in one copy per width of the object read or stored (Size, 1, 2 or 4
// bytes), chosen when the form is made.

// Where the object lies in the running call, as ObjectAddress finds it.
[[gnu::always_inline]] inline ProgramPointer AddressOf(Interpreter& in, const DirectObject& o) {
    // A fixed object is settled before the frame is looked at, so a form that touches fixed
    // objects alone also runs when no call is running.
    if (o.where == CompiledAddress::Fixed) return o.fixed;
    const FunctionFrame* frame = in.ctx.Curfunc;
    if (frame == nullptr) [[unlikely]]
        NoRunningCall();
    if (o.where == CompiledAddress::Parameter) return AddOffset(frame->FrameBase, o.offset);
    // Locals lie after the parameters in the frame: with ParamSize 6, a local at offset 4 is at
    // FrameBase + 10. The sum is cut to 16 bits before it is added.
    return AddOffset(frame->FrameBase, static_cast<std::uint16_t>(frame->ParamSize + o.offset));
}

// Reads Size bytes and widens them with their sign, so the byte 0xFF comes back as -1. Forms that
// compare or calculate with this value must take signed objects; a zero test or a step may use it
// on unsigned ones too.
template <int Size>
[[gnu::always_inline]] inline std::int64_t SignedLoad(Interpreter& in, ProgramPointer at) {
    if constexpr (Size == 1) return static_cast<std::int8_t>(in.memory.LoadU8(at));
    if constexpr (Size == 2) return static_cast<std::int16_t>(in.memory.LoadU16(at));
    if constexpr (Size == 4) return static_cast<std::int32_t>(in.memory.LoadU32(at));
}

template <int Size>
[[gnu::always_inline]] inline bool IsZeroAt(Interpreter& in, ProgramPointer at) {
    return SignedLoad<Size>(in, at) == 0;
}

// Keeps only the low Size bytes of v: 0x1234 stored with Size 1 leaves 0x34. Signed and unsigned
// targets therefore share the same store.
template <int Size>
[[gnu::always_inline]] inline void StoreLow(Interpreter& in, ProgramPointer at, std::uint32_t v) {
    if constexpr (Size == 1) in.memory.Store8(at, static_cast<std::uint8_t>(v));
    if constexpr (Size == 2) in.memory.Store16(at, static_cast<std::uint16_t>(v));
    if constexpr (Size == 4) in.memory.Store32(at, v);
}

// A signed operand of any width, or an index read by its own signedness.
[[gnu::always_inline]] inline std::int64_t ValueOf(Interpreter& in, const DirectObject& o) {
    return IntegerAt(in, AddressOf(in, o), o.size, o.isUnsigned);
}

// The element's address, the index read as the index step reads it; false for an index the
// step refuses (the list then raises the fault).
[[gnu::always_inline]] inline bool ElementAddress(Interpreter& in, const DirectForm& f, ProgramPointer& at) {
    // In the element forms f.other is the index object, which is why a stored object has its own
    // field, f.value.
    const std::int64_t i = f.indexConstant ? f.index : ValueOf(in, f.other);
    // The range test comes before the multiplication and the address: with count 10, indexes 0 to
    // 9 pass, while -1 and 10 are refused before the array is touched.
    if (i < 0 || i >= f.count) return false;
    // Index 3 with stride 4 gives the array's address plus 12.
    at = AddOffset(AddressOf(in, f.object), static_cast<std::int32_t>(i * f.stride));
    return true;
}

// The operator is a template argument, so each table entry has its comparison built in. Both sides
// are 64-bit signed values, so no operand of up to 4 bytes is changed by the widening.
template <std::uint8_t Op>
[[gnu::always_inline]] inline bool Compare(std::int64_t a, std::int64_t b) {
    if constexpr (Op == T_LT) return a < b;
    if constexpr (Op == T_LE) return a <= b;
    if constexpr (Op == T_GT) return a > b;
    if constexpr (Op == T_GE) return a >= b;
    if constexpr (Op == T_EQ) return a == b;
    if constexpr (Op == T_NE) return a != b;
}

// The return value of a run function says whether the form did the work; the outcome of the
// condition goes out separately through truth. A false comparison thus still returns true.
template <int Size, std::uint8_t Op>
bool RunCompareConstant(Interpreter& in, const DirectForm& f, bool& truth) {
    truth = Compare<Op>(SignedLoad<Size>(in, AddressOf(in, f.object)), f.constant);
    return true;
}

template <std::uint8_t Op>
bool RunCompareObject(Interpreter& in, const DirectForm& f, bool& truth) {
    // The left operand is read in a statement of its own because C++ does not fix the order in
    // which the arguments of one call are evaluated. If both reads would fault, the left one has
    // to be met first.
    const std::int64_t a = ValueOf(in, f.object);
    truth = Compare<Op>(a, ValueOf(in, f.other));
    return true;
}

template <int Size>
bool RunNotObject(Interpreter& in, const DirectForm& f, bool& truth) {
    truth = IsZeroAt<Size>(in, AddressOf(in, f.object));
    return true;
}

template <int Size>
bool RunTruthObject(Interpreter& in, const DirectForm& f, bool& truth) {
    truth = !IsZeroAt<Size>(in, AddressOf(in, f.object));
    return true;
}

template <int Size>
bool RunNotElement(Interpreter& in, const DirectForm& f, bool& truth) {
    ProgramPointer at;
    // A refused index leaves truth unwritten, so truth has a meaning only after a return of true.
    if (!ElementAddress(in, f, at)) return false;
    truth = IsZeroAt<Size>(in, at);
    return true;
}

// x op= b: x read, then b, then the result stored, as the compound steps do it; false where
// the arithmetic leaves the operator to the general path.
template <int Size>
[[gnu::always_inline]] inline bool Compound(Interpreter& in, const DirectForm& f, ProgramPointer at, std::int64_t a,
                                            std::int64_t b, bool bLong) {
    std::int32_t value;
    bool isLong;
    // When the operator is refused, the object has been read but not written, so the list can do
    // the whole statement from its start. An operand of 4 bytes counts as long.
    if (!SignedIntegerValue(f.op, a, Size == 4, b, bLong, value, isLong)) return false;
    // The result is cut to the object's width: a one-byte 127 plus 1 gives 128, stored as 0x80,
    // which reads back as -128.
    StoreLow<Size>(in, at, static_cast<std::uint32_t>(value));
    return true;
}

template <int Size>
bool RunCompoundConstant(Interpreter& in, const DirectForm& f, bool&) {
    const ProgramPointer at = AddressOf(in, f.object);
    return Compound<Size>(in, f, at, SignedLoad<Size>(in, at), f.constant, f.constantLong);
}

template <int Size>
bool RunCompoundObject(Interpreter& in, const DirectForm& f, bool&) {
    const ProgramPointer at = AddressOf(in, f.object);
    // x is read into a before the right operand is touched, which keeps the order of faults. The
    // address found above serves both this read and the final store.
    const std::int64_t a = SignedLoad<Size>(in, at);
    return Compound<Size>(in, f, at, a, ValueOf(in, f.other), f.other.isLong);
}

// ++ and -- of any sign: the low bits of the object stepped.
template <int Size, int Step>
bool RunStep(Interpreter& in, const DirectForm& f, bool&) {
    const ProgramPointer at = AddressOf(in, f.object);
    // The step is added in 64 bits, so the largest 4-byte value does not overflow before it is cut
    // down. An unsigned byte of 255 is read as -1, steps to 0 and is stored as 0, which is the
    // right wrap for it too.
    StoreLow<Size>(in, at, static_cast<std::uint32_t>(SignedLoad<Size>(in, at) + Step));
    return true;
}

template <int Size>
bool RunStoreConstant(Interpreter& in, const DirectForm& f, bool&) {
    StoreLow<Size>(in, AddressOf(in, f.object), static_cast<std::uint32_t>(f.constant));
    return true;
}

template <int Size>
bool RunStoreObject(Interpreter& in, const DirectForm& f, bool&) {
    const ProgramPointer at = AddressOf(in, f.object);
    // The source is widened by its own sign and then cut to the target's width: a one-byte -1
    // stored in a 4-byte object becomes 0xFFFFFFFF.
    StoreLow<Size>(in, at, static_cast<std::uint32_t>(ValueOf(in, f.other)));
    return true;
}

template <int Size>
bool RunElementConstant(Interpreter& in, const DirectForm& f, bool&) {
    ProgramPointer at;
    if (!ElementAddress(in, f, at)) return false;
    // The element's width comes from f.element, through the table that RunOf chose; f.object gives
    // only the address of the array.
    StoreLow<Size>(in, at, static_cast<std::uint32_t>(f.constant));
    return true;
}

// The element is found before the value is read, as the list's steps do it.
template <int Size>
bool RunElementObject(Interpreter& in, const DirectForm& f, bool&) {
    ProgramPointer at;
    if (!ElementAddress(in, f, at)) return false;
    StoreLow<Size>(in, at, static_cast<std::uint32_t>(ValueOf(in, f.value)));
    return true;
}

// The address of an Integer form's object and its IntegerShape: a member as the list's
// MemberChain step finds it; false when a member step would not take its short path.
[[gnu::always_inline]] inline bool TermAddress(Interpreter& in, const DirectTerm& t, ProgramPointer& at,
                                               std::uint8_t& integer) {
    at = AddressOf(in, t.object);
    // The shape of a named object was worked out when the form was made, so only its address has
    // to be found here.
    if (t.kind == DirectTermKind::Object) {
        integer = t.integer;
        return true;
    }
    // The walk down the chain starts with the outermost object's item and offers. Each member
    // found then supplies the item and offers that the next one is looked up with.
    const StackItem* s = t.item;
    std::uint8_t offers = t.offers;
    const CompiledMember* m = nullptr;
    for (std::size_t k = 0; k < t.count; ++k) {
        m = t.members[k];
        ProgramPointer base;
        // KnownMember is given the address reached so far and sets base, the address that the
        // member's offset counts from. The offset has to be added to base and not to the old at.
        if (!KnownMember(in, *m, *s, offers, at, base)) return false;
        s = &m->item;
        offers = m->offers;
        at = AddOffset(base, m->offset);
    }
    // The last member decides how the object is read or stored. m is not null here, since
    // IntegerReader::Chain refuses a chain of no members.
    integer = m->integer;
    return true;
}

constexpr int kIntegerDepth = 8;  // values an Integer form holds at once, at most

// x = e and x op= e: x's address found first, then (op=) its value read, then e's operands
// read and combined in the list's order, then the result stored. False, before anything is
// stored, where the list would take another path: a member not met before, an unsigned or
// const object, too little room for the list's items.
bool RunInteger(Interpreter& in, const DirectForm& f, bool&) {
    // The form keeps its values in local arrays, but it still asks for the room the list would
    // need, so that a nearly full stack is left to the list. With Stackptr 10 and room 4, StackEnd
    // has to be at least 15.
    if (in.ctx.Stackptr + f.room >= in.StackEnd()) return false;
    const DirectTerm* t = f.terms.data();
    const DirectTerm* const end = t + f.terms.size();
    ProgramPointer target;
    std::uint8_t shape;
    // The first term is the target, put there by IntegerReader::Target. For a member, constness
    // and signedness are known only now that its chain has been followed, so they are tested at
    // each run.
    if (!TermAddress(in, *t, target, shape) || shape == 0 || (shape & kIntegerConst) != 0) return false;
    const auto size = static_cast<std::int16_t>(shape & kIntegerSize);
    // These arrays have no bounds test of their own: the reader refuses a list whose depth passes
    // kIntegerDepth. That depth also counts x's own item, so at most 7 of the 8 entries are used.
    std::array<std::int64_t, kIntegerDepth> v;
    std::array<bool, kIntegerDepth> isLong;
    int n = 0;
    // For op=, x takes entry 0 before any operand is read, and the operands of e stack up above
    // it. A later change to the object would not alter the value used.
    if (f.op != 0) {
        if (shape & kIntegerUnsigned) return false;
        v[0] = SignedAt(in, target, size);
        isLong[0] = size == 4;
        n = 1;
    }
    // The terms are in postfix order. For x = a + b * 2 they are a, b, 2, *, + after the target:
    // with a = 1 and b = 3, v goes from 1, 3, 2 to 1, 6 and then to 7.
    for (++t; t != end; ++t) {
        switch (t->kind) {
            case DirectTermKind::Constant:
                v[n] = t->constant;
                isLong[n++] = t->isLong;
                break;
            case DirectTermKind::Object:
            case DirectTermKind::Member: {
                ProgramPointer at;
                std::uint8_t operand;
                // Unsigned operands are refused because the arithmetic below is the signed one. A
                // shape of 0 is refused as well.
                if (!TermAddress(in, *t, at, operand) || operand == 0 || (operand & kIntegerUnsigned) != 0)
                    return false;
                const auto width = static_cast<std::int16_t>(operand & kIntegerSize);
                v[n] = SignedAt(in, at, width);
                isLong[n++] = width == 4;
                break;
            }
            case DirectTermKind::Operator: {
                // After the decrement v[n] is the right operand and v[n - 1] the left one, whose
                // place the result takes. The reader has checked that both are there.
                --n;
                std::int32_t value;
                bool wide;
                if (!SignedIntegerValue(t->op, v[n - 1], isLong[n - 1], v[n], isLong[n], value, wide)) return false;
                v[n - 1] = value;
                isLong[n - 1] = wide;
                break;
            }
        }
    }
    std::int64_t value = v[n - 1];
    if (f.op != 0) {
        std::int32_t result;
        bool wide;
        // The operator of op= is applied last, with x as it was at the start: for x += 2 * 3 with
        // x = 5, v holds 5 and 6, and 11 is stored.
        if (!SignedIntegerValue(f.op, v[0], isLong[0], v[1], isLong[1], result, wide)) return false;
        value = result;
    }
    // This is the one store of the form, placed after every step that can return false. A refused
    // run has only read, so the list can begin again without applying anything twice.
    StorePlainInteger(in, target, size, static_cast<std::uint32_t>(value));
    return true;
}

// The tables, by width: 1, 2 and 4 bytes at 0, 1 and 2.
using BySize = std::array<DirectRun, 3>;

// The order of the entries must agree with SizeIndex in this table and those below, or an object
// would be read or stored with the wrong width.
template <std::uint8_t Op>
constexpr BySize kCompareConstant = {RunCompareConstant<1, Op>, RunCompareConstant<2, Op>, RunCompareConstant<4, Op>};
constexpr BySize kNotObject = {RunNotObject<1>, RunNotObject<2>, RunNotObject<4>};
constexpr BySize kTruthObject = {RunTruthObject<1>, RunTruthObject<2>, RunTruthObject<4>};
constexpr BySize kNotElement = {RunNotElement<1>, RunNotElement<2>, RunNotElement<4>};
constexpr BySize kCompoundConstant = {RunCompoundConstant<1>, RunCompoundConstant<2>, RunCompoundConstant<4>};
constexpr BySize kCompoundObject = {RunCompoundObject<1>, RunCompoundObject<2>, RunCompoundObject<4>};
constexpr BySize kIncrement = {RunStep<1, 1>, RunStep<2, 1>, RunStep<4, 1>};
constexpr BySize kDecrement = {RunStep<1, -1>, RunStep<2, -1>, RunStep<4, -1>};
constexpr BySize kStoreConstant = {RunStoreConstant<1>, RunStoreConstant<2>, RunStoreConstant<4>};
constexpr BySize kStoreObject = {RunStoreObject<1>, RunStoreObject<2>, RunStoreObject<4>};
constexpr BySize kElementConstant = {RunElementConstant<1>, RunElementConstant<2>, RunElementConstant<4>};
constexpr BySize kElementObject = {RunElementObject<1>, RunElementObject<2>, RunElementObject<4>};

// A size other than 1 or 2 gives index 2, so the result always lies within a table. RunOf relies
// on this when it works out both indexes before it knows which of them the shape uses.
std::size_t SizeIndex(std::int16_t size) {
    return size == 1 ? 0 : size == 2 ? 1 : 2;
}

// A comparison operator's functions.
const BySize& CompareConstantRuns(std::uint8_t op) {
    switch (op) {
        case T_LT: return kCompareConstant<T_LT>;
        case T_LE: return kCompareConstant<T_LE>;
        case T_GT: return kCompareConstant<T_GT>;
        case T_GE: return kCompareConstant<T_GE>;
        case T_EQ: return kCompareConstant<T_EQ>;
        // ConditionShape lets through only the six comparisons, so T_NE is what remains here.
        default: return kCompareConstant<T_NE>;
    }
}

// There is one function per operator and none per width: the two operands may differ in size, and
// RunCompareObject reads each through ValueOf, which goes by the size kept in the object.
DirectRun CompareObjectRun(std::uint8_t op) {
    switch (op) {
        case T_LT: return RunCompareObject<T_LT>;
        case T_LE: return RunCompareObject<T_LE>;
        case T_GT: return RunCompareObject<T_GT>;
        case T_GE: return RunCompareObject<T_GE>;
        case T_EQ: return RunCompareObject<T_EQ>;
        default: return RunCompareObject<T_NE>;
    }
}

// The function of a form whose shape, operator and operands are set.
DirectRun RunOf(const DirectForm& f) {
    const std::size_t object = SizeIndex(f.object.size);
    const std::size_t element = SizeIndex(f.element.size);
    switch (f.shape) {
        case Shape::None:
        case Shape::Count: return nullptr;
        case Shape::CompareConstant: return CompareConstantRuns(f.op)[object];
        case Shape::CompareObject: return CompareObjectRun(f.op);
        case Shape::NotObject: return kNotObject[object];
        case Shape::NotElement: return kNotElement[element];
        case Shape::TruthObject: return kTruthObject[object];
        case Shape::CompoundConstant: return kCompoundConstant[object];
        case Shape::CompoundObject: return kCompoundObject[object];
        // EffectShape admits no operators but T_INCR and T_DECR to this shape, so whatever is not
        // the first is the second.
        case Shape::Step: return (f.op == T_INCR ? kIncrement : kDecrement)[object];
        case Shape::StoreConstant: return kStoreConstant[object];
        case Shape::StoreObject: return kStoreObject[object];
        case Shape::ElementConstant: return kElementConstant[element];
        case Shape::ElementObject: return kElementObject[element];
        case Shape::Integer: return RunInteger;
    }
    return nullptr;
}

// ---- Recognising them --------------------------------------------------------------------

bool PlainObject(const StackItem& t) {
    // The last test makes sure that the object's whole Size is its value, because Size later picks
    // the width of the load or store.
    return t.IsAddress && IsPlainInteger(t) && ValueSize(t) == t.Size;
}
// Needed wherever the value itself counts: a 2-byte unsigned 65535 read by SignedLoad would be -1
// and would compare as less than 0.
bool SignedObject(const StackItem& t) {
    return PlainObject(t) && !t.Unsigned;
}
// Unsigned objects are accepted, as a store needs only the low bits. Const objects are left to the
// list.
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
    // In a constant's step, op holds the type of the constant and not an operator token, so
    // constants of other types are turned away here.
    return o.op == kInt || o.op == kLong;
}

// The list's steps, End left out, when they are exactly `codes`.
class Steps {
public:
    explicit Steps(const CompiledExpression& e) : e_(e) {}

    bool Are(std::initializer_list<Op> codes) const {
        // The length is compared first, with one more for End. An empty list fails there, before
        // back() is called. The match has to be exact, since a step left over would be work the
        // form does not do.
        if (e_.ops.size() != codes.size() + 1 || e_.ops.back().code != Op::End) return false;
        std::size_t k = 0;
        for (const Op code : codes)
            if (e_.ops[k++].code != code) return false;
        return true;
    }
    const CompiledOp& operator[](std::size_t k) const { return e_.ops[k]; }
    // Use this only for a step that names an item; the index is not checked.
    const StackItem& Item(std::size_t k) const { return e_.objects[e_.ops[k].item]; }
    // The element item an IndexedElement or ElementConstant step keeps.
    const StackItem& Element(std::size_t k) const { return e_.objects[static_cast<std::size_t>(e_.ops[k].target)]; }

private:
    const CompiledExpression& e_;
};

// Copies the offset and the fixed address alike, whatever the kind of address; AddressOf later
// uses the one that where calls for.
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
    // The first dimension is the bound that ElementAddress tests the index against.
    f.count = array.Dims[0];
    f.stride = s[0].stride;
    // The element's record takes its size from the element item but its location from the array's
    // step. It serves to choose the width, while the address comes from f.object.
    f.element = ObjectOf(s[0], element);
    return true;
}

DirectForm ConditionShape(const CompiledExpression& e) {
    const Steps s(e);
    DirectForm f;
    if (s.Are({Op::ValueConstant, Op::BinaryConstant})) {
        // A fused step carries its operator in n, because op already holds the type of the
        // constant. In the unfused lists below, the operator is in op.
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
        // Unsigned objects are welcome here and in the plain truth test, since being zero does not
        // depend on the sign.
        if (!PlainObject(s.Item(0)) || s[1].op != T_NOT) return {};
        f.shape = Shape::NotObject;
        f.object = ObjectOf(s[0], s.Item(0));
    } else if (s.Are({Op::IndexedElement, Op::IndexVariable, Op::Unary}) ||
               s.Are({Op::IndexedElement, Op::IndexConstant, Op::Unary})) {
        // SetElement looks only at steps 0 and 1, so it serves both kinds of index.
        if (s[2].op != T_NOT || !SetElement(f, s)) return {};
        f.shape = Shape::NotElement;
    } else if (s.Are({Op::PushVariable})) {
        if (!PlainObject(s.Item(0))) return {};
        f.shape = Shape::TruthObject;
        f.object = ObjectOf(s[0], s.Item(0));
    }
    return f;
}

DirectForm EffectShape(const CompiledExpression& e) {
    const Steps s(e);
    DirectForm f;
    // Both lists have x at step 0, the right operand at step 2 and the operator at step 3, so one
    // block reads either of them.
    const bool compound = s.Are({Op::CompoundShort, Op::CompoundBegin, Op::PushConstant, Op::CompoundEnd}) ||
                          s.Are({Op::CompoundShort, Op::CompoundBegin, Op::PushVariable, Op::CompoundEnd});
    if (compound) {
        // x is both read and stored, so it has to be signed and not const.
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
        // The index may already occupy f.other, so the object to be stored is kept in f.value.
        if (!SignedObject(s.Item(2)) || !SetElement(f, s) || !WritableObject(s.Element(0))) return {};
        f.shape = Shape::ElementObject;
        f.value = ObjectOf(s[2], s.Item(2));
    }
    return f;
}

// The operators SignedIntegerValue computes.
bool IntegerOperator(std::uint8_t op) {
    switch (op) {
        case T_PLUS:
        case T_MINUS:
        case T_STAR:
        case T_DIV:
        case T_MOD:
        case T_SHL:
        case T_SHR:
        case T_AMPER:
        case T_BAR:
        case T_XOR: return true;
        default: return IsComparison(op);
    }
}

// Reads a list of the Integer shape into its terms: x's step first (a named plain integer
// or a MemberChain), CompoundBegin for op=, then the value's steps up to the Assign or
// CompoundEnd that ends the list. Each operand is read where the list reads it: a left
// operand at once (LoadOperand follows it), a right one by the step right after it.
class IntegerReader {
public:
    IntegerReader(const CompiledExpression& e, DirectForm& f) : e_(e), f_(f) {}

    bool Read() {
        const auto& ops = e_.ops;
        if (e_.guarded || ops.size() < 3 || ops.back().code != Op::End) return false;
        if (!Target()) return false;
        if (ops[k_].code == Op::CompoundBegin) {
            compound_ = true;
            ++k_;
            // CompoundBegin puts a loaded copy of x on the list's stack, which has to be counted
            // in the depth although it adds no term.
            Push();
        }
        // Items up to base belong to x. No operator of the value may consume them, and the value
        // must end as exactly one item above them.
        const int base = depth_;
        while (k_ < ops.size()) {
            const CompiledOp& o = ops[k_];
            switch (o.code) {
                case Op::MemberValue:
                    // The LoadOperand must come directly after the chain, because the form reads
                    // the member as soon as its term is reached.
                    if (!Chain() || !At(Op::LoadOperand)) return false;
                    ++k_;
                    break;
                case Op::MemberChain:
                    if (!Chain() || !ReadNext()) return false;
                    break;
                case Op::PushVariable:
                    if (!Object(o) || !ReadNext()) return false;
                    break;
                case Op::PushValue:
                case Op::ObjectOperand:
                case Op::ValueConstant:
                    if (!Object(o)) return false;
                    break;
                case Op::PushConstant:
                case Op::AssignConstant:
                    // Constant does not move k_, since BinaryConstant uses the same step once more
                    // for its operator. Object and Chain do move it.
                    if (!Constant(o)) return false;
                    ++k_;
                    break;
                case Op::BinaryConstant:
                    // One step gives two terms: a + 2 becomes a, 2, +.
                    if (!Constant(o) || !Operator(static_cast<std::uint8_t>(o.n), base)) return false;
                    ++k_;
                    break;
                case Op::Binary:
                    if (!Operator(o.op, base)) return false;
                    ++k_;
                    break;
                case Op::LoadOperand:
                // No term is needed: operands are read when their own term is run, and the terms
                // hold only integers.
                case Op::CheckFloating: ++k_; break;
                case Op::Assign:
                case Op::CompoundEnd:
                    // The store has to be the last step before End and must match the way the list
                    // began. For x += a * 2 the depth is 1 for x, 2 after CompoundBegin (the
                    // base), 4 with a and 2, and 3 after the operator, which is base + 1.
                    if ((o.code == Op::CompoundEnd) != compound_ || k_ + 2 != ops.size() || depth_ != base + 1)
                        return false;
                    if (compound_) {
                        if (!IntegerOperator(o.op)) return false;
                        f_.op = o.op;
                    }
                    f_.room = most_ + 2;
                    return true;
                default: return false;
            }
            // Tested after each step, so a long or deep list is given up early. The depth limit is
            // what keeps RunInteger inside its arrays.
            if (f_.terms.size() > 32 || most_ > kIntegerDepth) return false;
        }
        return false;
    }

private:
    // x: a named writable plain integer (signed for op=), or a member chain.
    bool Target() {
        const CompiledOp& o = e_.ops[0];
        if (o.code == Op::MemberChain) return Chain();
        if (o.code != Op::PushVariable && o.code != Op::CompoundObject && o.code != Op::CompoundShort) return false;
        const StackItem& t = e_.objects[o.item];
        if (!WritableObject(t)) return false;
        // An unsigned x is fine for a plain store but not for op=, which also reads it as a signed
        // value.
        if (o.code != Op::PushVariable && !SignedObject(t)) return false;
        Add(ObjectTerm(o, t));
        ++k_;
        return true;
    }
    // The step after a right operand's reads it.
    bool ReadNext() const { return At(Op::Binary) || At(Op::Assign) || At(Op::CompoundEnd); }
    bool At(Op code) const { return k_ < e_.ops.size() && e_.ops[k_].code == code; }

    DirectTerm ObjectTerm(const CompiledOp& o, const StackItem& t) const {
        DirectTerm d;
        d.kind = DirectTermKind::Object;
        d.object = ObjectOf(o, t);
        d.integer = IntegerShape(t);
        return d;
    }
    bool Object(const CompiledOp& o) {
        const StackItem& t = e_.objects[o.item];
        if (!SignedObject(t)) return false;
        Add(ObjectTerm(o, t));
        ++k_;
        return true;
    }
    bool Chain() {
        const CompiledOp& o = e_.ops[k_];
        const auto n = static_cast<std::size_t>(o.target);
        // The chain must fit the term's array of members and end inside the list. As the list ends
        // with End and each step of the chain has to be a Member, k_ still points at a step
        // afterwards.
        if (n == 0 || n > kDirectChain || k_ + n >= e_.ops.size()) return false;
        DirectTerm d;
        d.kind = DirectTermKind::Member;
        d.object = ObjectOf(o, e_.objects[o.item]);
        // The term keeps pointers into the expression's objects and members, so those must stay in
        // place for as long as the form is used.
        d.item = &e_.objects[o.item];
        d.offers = o.offers;
        d.count = static_cast<std::uint8_t>(n);
        for (std::size_t i = 0; i < n; ++i) {
            const CompiledOp& m = e_.ops[k_ + 1 + i];
            if (m.code != Op::Member) return false;
            d.members[i] = &e_.members[m.item];
        }
        Add(d);
        k_ += 1 + n;
        return true;
    }
    bool Constant(const CompiledOp& o) {
        if (!IntegerConstant(o) || o.flag) return false;
        DirectTerm d;
        d.constant = ConstantInteger(o);
        d.isLong = o.op == kLong;
        Add(d);
        return true;
    }
    bool Operator(std::uint8_t op, int base) {
        // Two values above base are required, so an operator can never take x's item as an
        // operand.
        if (!IntegerOperator(op) || depth_ < base + 2) return false;
        DirectTerm d;
        d.kind = DirectTermKind::Operator;
        d.op = op;
        // Pushed without Add, because an operator takes two items and leaves one: the depth falls
        // by 1 instead of rising.
        f_.terms.push_back(d);
        --depth_;
        return true;
    }
    void Add(const DirectTerm& d) {
        f_.terms.push_back(d);
        Push();
    }
    void Push() { most_ = std::max(most_, ++depth_); }

    const CompiledExpression& e_;
    DirectForm& f_;
    std::size_t k_ = 0;
    int depth_ = 0;
    int most_ = 0;
    bool compound_ = false;
};

DirectForm IntegerShapeOf(const CompiledExpression& e) {
    DirectForm f;
    // A failed read may have left terms in f, so an empty form is returned in its place.
    if (!IntegerReader(e, f).Read()) return {};
    f.shape = Shape::Integer;
    return f;
}

}  // namespace

DirectForm DirectCondition(const CompiledExpression& e) {
    DirectForm f = ConditionShape(e);
    f.run = RunOf(f);
    return f;
}

DirectForm DirectEffect(const CompiledExpression& e) {
    DirectForm f = EffectShape(e);
    // The short shapes are tried first, having functions made for their width. What they do not
    // match or turn down, such as x = a + 1, gets a second chance as an Integer form.
    if (f.shape == Shape::None) f = IntegerShapeOf(e);
    f.run = RunOf(f);
    return f;
}

}  // namespace veskor::interp
