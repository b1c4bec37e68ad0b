// Primary, unary and postfix expressions.
#include "primary.h"

#include "arithmetic.h"
#include "declaration.h"
#include "errors.h"
#include "expression.h"
#include "interpreter.h"
#include "item_shape.h"
#include "scanner.h"
#include "stack.h"
#include "symbol.h"
#include "token_position.h"
#include "tokens.h"

namespace veskor::interp {
namespace {

// Evaluates the innermost expression forms by recursive descent, leaving each operand as one item
// on the interpreter's stack. PostfixExpression reads a primary through PrimaryExpression and then
// applies calls, subscripts, members and ++ or -- to the item on top; unary operators and casts
// call it again for their operand. An item with IsAddress set holds the address of an object that
// is loaded later, otherwise it holds the value itself. While SkipDepth is nonzero the same
// functions pass over tokens without pushing or applying anything. The Apply functions work on
// items already pushed, so their operands must be in place first.
bool Skipping(const Interpreter& in) {
    return in.flags.SkipDepth != 0;
}

void Expect(Interpreter& in, std::uint8_t token, ErrorNumber error) {
    // The error is raised before the token is passed, so the reading position still stands on the
    // unexpected token.
    if (in.ctx.Token != token) RaiseError(error);
    NextToken(in);
}

// Sets an engine flag for the extent of one operand.
class FlagScope {
public:
    FlagScope(std::int16_t& flag, std::int16_t value) : flag_(flag), saved_(flag) { flag = value; }
    // The old value comes back on normal exit and when an error unwinds through the operand, so
    // scopes may nest on the same flag.
    ~FlagScope() { flag_ = saved_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    std::int16_t& flag_;
    std::int16_t saved_;
};

// Exactly one item must stand above base after an operand.
void RequireOperand(const Interpreter& in, std::int32_t base) {
    if (in.ctx.Stackptr != base + 1) RaiseError(kExpressionError);
}

bool IsAssignableObject(const StackItem& t) {
    if (!t.IsAddress) return false;
    // Bit 0 of ConstBits belongs to the object itself and higher bits to what it points to. With
    // ConstBits 2 a pointer may be changed but not its target; after a dereference the bits are 1
    // and the target is refused.
    return IsPointer(t) ? (t.ConstBits & 1) == 0 : t.ConstBits == 0;
}

ProgramPointer PointerValue(Interpreter& in, const StackItem& t) {
    // Arrays, results of "&" and designators carry the pointer in the item; a pointer variable
    // carries the address where its 32-bit pointer is stored. That load is what a constant
    // expression may not do.
    if (!t.IsAddress) return t.Value.Pointer();
    if (in.flags.ConstExprMode) RaiseError(kConstantRequired);
    return in.memory.LoadU32(t.Value.Pointer());
}

std::uint8_t ShiftConstDown(std::uint8_t bits) {
    // The shift is arithmetic, so bit 7 stays set as it spreads down: 0x02 becomes 0x01, but 0x80
    // becomes 0xC0.
    return static_cast<std::uint8_t>(static_cast<std::int8_t>(bits) >> 1);
}

// The top pointer or array item becomes the element byteOffset bytes past where it points.
void Dereference(Interpreter& in, std::int32_t byteOffset) {
    StackItem& t = in.Top();
    // The pointer is read first, because the steps below overwrite the value and the IsAddress
    // mark it is read by.
    const ProgramPointer p = AddOffset(PointerValue(in, t), byteOffset);
    t.PtrLevel = static_cast<std::uint8_t>(t.PtrLevel - 1);
    DropOuterDimension(t);
    t.ConstBits = ShiftConstDown(t.ConstBits);
    t.Value = Value8::FromPointer(p);
    // A sub-array stays a value: its address is what it stands for.
    t.IsAddress = IsArrayItem(t) ? 0 : 1;
}

void PushObject(Interpreter& in, const Variable& v, ProgramPointer address) {
    // An array's address already is its value, so its item is not marked for loading. An object
    // whose Dims[0] is 0 but which has a pointer level is a pointer variable and does need the
    // load.
    const bool isAddress = !(v.Dims[0] != 0 || ((v.Flags & kFunctionPointerFlag) && v.PtrLevel == 0));
    PushItem(in, v.Flags, v.Unsigned, v.PtrLevel, isAddress ? 1 : 0, v.Size, static_cast<std::uint8_t>(v.Type),
             v.HasMembers() ? const_cast<VariableList*>(&v.Members) : nullptr, Value8::FromPointer(address),
             v.ConstBits);
    StackItem& t = in.Top();
    t.Tag = v.Tag;
    t.Dims = v.Dims;
    t.StorageBits = v.StorageBits;
}

Variable* NamePrimary(Interpreter& in) {
    Variable* v = in.ctx.Curvar;
    // These checks come before the skipping test, so an unknown name is refused even in an operand
    // that is not evaluated.
    if (v == nullptr || (v->Flags & kLabelFlag)) RaiseError(kUnknownIdentifier);
    if (v->Flags & kTypedefFlag) RaiseError(kExpressionError);
    // The object is pushed before NextToken moves on; v is held in a local because reading may
    // replace Curvar. The returned variable lets "&" test its storage.
    if (!Skipping(in)) PushNamedObject(in, *v);
    NextToken(in);
    return v;
}

void DesignatorPrimary(Interpreter& in) {
    const FunctionRecord* f = in.ctx.Curfunction;
    if (f == nullptr) RaiseError(kUnknownIdentifier);
    if (!Skipping(in)) PushDesignator(in, *f);
    NextToken(in);
}

}  // namespace

void PushDesignator(Interpreter& in, const FunctionRecord& f) {
    // The item is a pointer value with PtrLevel 1 and ConstBits 1, so it cannot be assigned. Its
    // flag makes "&" and "*" return it unchanged: f, &f and *f all call the same function.
    PushItem(in, kDesignatorFlag, 0, 1, 0, 2, static_cast<std::uint8_t>(f.ReturnType & 0xFF), nullptr,
             Value8::FromPointer(DesignatorFor(in, &f)), 1);
}

void PushNamedObject(Interpreter& in, const Variable& v) {
    // An enumeration constant has no storage, so it is pushed as an int before any address is
    // worked out.
    if (v.Type == kEnumConstant) {
        PushInt(in, v.EnumValue);
        return;
    }
    if (v.Flags & kMemberFlag) RaiseError(kNotAMember);  // a member outside "." and "->"
    // A constant expression read before any call runs (a dimension, a static initialiser)
    // has no frame for an automatic object: only sizeof may name one.
    if (in.ctx.Curfunc == nullptr && in.flags.ConstExprMode && !v.Static &&
        (v.Scope == kLocalScope || v.Scope == kParameterScope)) {
        if (in.flags.SizeofOperand == 0) RaiseError(kConstantRequired);
        // Address 0 is enough here, since sizeof goes by the item's shape and a load through a
        // pointer is refused in a constant expression.
        PushObject(in, v, 0);
        return;
    }
    PushObject(in, v, VariableAddress(in, v));
}

namespace {

// The cast's item: the converted value with the type's shape.
void FinishCast(StackItem& t, const Variable& type, const Value8& value) {
    t.Value = value;
    t.IsAddress = 0;
    t.PtrLevel = type.PtrLevel;
    t.Size = type.Size;
    t.Type = static_cast<std::uint8_t>(type.Type);
    t.Tag = type.Tag;
    t.Dims = type.Dims;
    t.Unsigned = type.Unsigned;
    // Flags are merged, not replaced: a designator mark already on the item survives the cast, and
    // ApplyCall tests for it.
    t.Flags = static_cast<std::uint8_t>(t.Flags | (type.Flags & kFunctionPointerFlag));
    // The members come from the type's tag, so "->" works right after a cast to a struct pointer.
    // Without a tag or members this is null, which MemberList refuses.
    t.Members = type.Tag != nullptr && type.Tag->HasMembers() ? &type.Tag->Members : nullptr;
}

}  // namespace

void ApplyCast(Interpreter& in, const Variable& type) {
    StackItem& t = in.Top();
    // A cast to void drops the value but keeps an item of size 0 on the stack, so callers that
    // count items still find one.
    if (type.Type == kVoid && type.PtrLevel == 0) {
        t.IsAddress = 0;
        t.PtrLevel = 0;
        t.Size = 0;
        t.Type = kVoid;
        t.Dims = {};
        return;
    }
    const bool toPointer = type.PtrLevel != 0;
    if (!toPointer && (type.Type == kStruct || type.Type == kUnion)) {
        // A struct or union can only be cast to its own tag, and the item then stays as it is,
        // address included.
        if (IsPointer(t) || t.Tag != type.Tag) RaiseError(kIncompatibleTypes);
        return;
    }
    Value8 value;
    std::int64_t v = 0;
    // A plain char, int or long to one of them keeps the low bits of its value.
    if (!toPointer && (type.Type == kChar || type.Type == kInt || type.Type == kLong) && PlainIntegerValue(in, t, v))
        [[likely]] {
        FinishCast(t, type, PlainIntegerCast(v, type.Type, type.Unsigned != 0));
        return;
    }
    // The value is read while the item still has its old type and address; FinishCast overwrites
    // both.
    const Number n = NumberOf(in, t);
    if (toPointer) {
        value = Value8::FromPointer(static_cast<ProgramPointer>(ConvertNumber(n, NumberKind::UnsignedLong).i));
    } else {
        switch (type.Type) {
            case kChar: {
                // Going through long keeps the low byte of larger values: 300.0 gives 44, and
                // 200.0 gives -56 for a signed char or 200 for an unsigned one.
                const auto low = static_cast<std::uint8_t>(ConvertNumber(n, NumberKind::Long).i);
                value = Value8::FromInt16(type.Unsigned ? low : static_cast<std::int8_t>(low));
                break;
            }
            case kLong:
                value = Value8::FromInt32(static_cast<std::int32_t>(ConvertNumber(n, NumberKind::Long).i));
                break;
            case kDouble: value = Value8::FromDouble(ConvertNumber(n, NumberKind::Double).d); break;
            default: value = Value8::FromInt16(static_cast<std::int16_t>(ConvertNumber(n, NumberKind::Int).i)); break;
        }
    }
    FinishCast(t, type, value);
}

namespace {

// "(": a cast when a type name follows, else a parenthesised expression.
void ParenPrimary(Interpreter& in) {
    NextToken(in);
    if (!IsTypeNameStart(in)) {
        Expression(in);
        Expect(in, T_RPAREN, kMissingCloseParen);
        return;
    }
    const Variable type = TypeName(in);
    Expect(in, T_RPAREN, kMissingCloseParen);
    const std::int32_t before = in.ctx.Stackptr;
    // The operand is a postfix expression, so (char)a[1] casts the element, while in (char)a + b
    // the cast covers a alone.
    PostfixExpression(in);
    if (Skipping(in)) return;
    // An empty operand pushes nothing; a void item is put in its place so that the cast still
    // leaves one item.
    if (in.ctx.Stackptr == before) {
        PushItem(in, 0, 0, 0, 0, 0, kVoid, nullptr, Value8{}, 0);
        return;
    }
    ApplyCast(in, type);
}

// A string literal's item points just past its token's code and length bytes.
std::int32_t LiteralSize(Interpreter& in, const StackItem& t) {
    const ProgramPointer p = t.Value.Pointer();
    const std::uint16_t s = SelectorOf(p);
    // Anything that does not point into a live token stream is an ordinary pointer of 4 bytes. The
    // test for an offset of at least 2 also keeps the subtraction below from going under the
    // region's start.
    if (t.Type != kChar || t.PtrLevel != 1 || OffsetOf(p) < 2 || !in.memory.IsLive(s) ||
        in.memory.KindOf(s) != RegionKind::TokenStream)
        return 4;
    const auto head = in.memory.Bytes(s).subspan(OffsetOf(p) - 2u, 2);
    if (head[0] != T_STRCONST || head[1] < 2) return 4;
    // A length byte of 5 gives a size of 4; the check above keeps the result at 1 or more.
    return head[1] - 1;
}

std::int32_t SizeOfItem(Interpreter& in, const StackItem& t) {
    // Arrays are tested first because they carry a pointer level too, and would otherwise count as
    // 4-byte pointers.
    if (IsArrayItem(t)) return ArrayObjectSize(t);
    // A pointer variable has IsAddress set; only a bare pointer value can be a string literal,
    // whose size is that of its text.
    if (t.PtrLevel != 0) return t.IsAddress ? 4 : LiteralSize(in, t);
    return t.Size;
}

void SizeofPrimary(Interpreter& in) {
    NextToken(in);
    if (in.ctx.Token == T_LPAREN) {
        // Only the token after "(" tells a type name from an expression. For an expression the
        // position returns to the "(", so that in sizeof (a)[0] the subscript is read as part of
        // the operand.
        const TokenPosition at = SavePosition(in);
        NextToken(in);
        if (IsTypeNameStart(in)) {
            const Variable type = TypeName(in);
            Expect(in, T_RPAREN, kMissingCloseParen);
            if (!Skipping(in)) PushInt(in, ObjectSize(type));
            return;
        }
        RestorePosition(in, at);
    }
    const std::int32_t before = in.ctx.Stackptr;
    {
        // The first flag lets an index one past an array's end through CheckArrayIndex; the second
        // lets PushNamedObject accept an automatic object in a constant expression. Both must be
        // back to their old values before the result is used.
        FlagScope address(in.flags.AddressOperand, 1);
        FlagScope sizeofOperand(in.flags.SizeofOperand, 1);
        PostfixExpression(in);
    }
    if (Skipping(in)) return;
    RequireOperand(in, before);
    ApplySizeof(in);
}

}  // namespace

void ApplySizeof(Interpreter& in) {
    // Measured before the pop, as the size is read from the item in its stack slot.
    const std::int32_t size = SizeOfItem(in, in.Top());
    PopItem(in);
    PushInt(in, static_cast<std::int16_t>(size));
}

namespace {

// The unary operators take a postfix expression as their operand.
std::int32_t UnaryOperand(Interpreter& in) {
    const std::int32_t before = in.ctx.Stackptr;
    NextToken(in);
    // Postfix operators are taken by this inner call, so -a[1] negates the element and *p++ steps
    // p before the old pointer is dereferenced.
    PostfixExpression(in);
    // An empty operand, as in "-;", leaves the stack unchanged and is refused here.
    if (!Skipping(in)) RequireOperand(in, before);
    return before;
}

void LoadTopValue(Interpreter& in) {
    StackItem& t = in.Top();
    // A struct or union has no single value to load, so its item keeps the address.
    if (t.Type != kStruct && t.Type != kUnion) LoadLvalue(in, t);
}

void UnaryPrimary(Interpreter& in, std::uint8_t op) {
    if (op == T_AMPER) {
        const std::int32_t before = in.ctx.Stackptr;
        NextToken(in);
        const Variable* v;
        {
            // With AddressOperand set, &a[5] is allowed for an array of 5 elements. The scope ends
            // before the operator is applied.
            FlagScope address(in.flags.AddressOperand, 1);
            v = PostfixExpression(in);
        }
        // PostfixExpression returns the variable through subscripts too, so the address of an
        // element of a register array is refused. The test comes before the skipping return and
        // thus also covers operands that are not evaluated.
        if (v != nullptr && (v->StorageBits & kRegisterBit)) RaiseError(kRegisterAddress);
        if (Skipping(in)) return;
        RequireOperand(in, before);
        ApplyAddressOf(in);
        return;
    }
    UnaryOperand(in);
    if (Skipping(in)) return;
    ApplyUnary(in, op);
}

}  // namespace

void ApplyAddressOf(Interpreter& in) {
    StackItem& t = in.Top();
    if (t.Flags & kDesignatorFlag) return;
    // A plain value such as 5 has no address. An item with a pointer level or with members passes
    // even without the IsAddress mark.
    if (!t.IsAddress && t.PtrLevel == 0 && !(t.Members != nullptr && t.Members->first != nullptr))
        RaiseError(kNeedLvalue);
    // For an array the sizes move one slot right, so the result points to the whole array and a
    // dereference gives the array back.
    AddOuterPointerSlot(t);
    // Nothing is computed: the object's address already is the item's value, and clearing the mark
    // turns it into a pointer value.
    t.IsAddress = 0;
    t.PtrLevel = static_cast<std::uint8_t>(t.PtrLevel + 1);
    // Bit 0 now belongs to the new pointer, which is not const; the object's own bits move up, and
    // ShiftConstDown brings them back on a dereference.
    t.ConstBits = static_cast<std::uint8_t>(t.ConstBits << 1);
}

void ApplyUnary(Interpreter& in, std::uint8_t op) {
    switch (op) {
        case T_NOT: PushInt(in, PopCondition(in, 1) ? 0 : 1); return;
        case T_TILDE: {
            CheckIntegral(in.Top());
            // The number is a copy, so it outlives the pop; the result keeps the operand's own
            // kind.
            const Number n = NumberOf(in, in.Top());
            PopItem(in);
            PushNumber(in, IntegerNumber(~n.i, n.kind));
            return;
        }
        // Loading the value makes +x a value and no longer an object that can be assigned.
        case T_PLUS: LoadTopValue(in); return;
        case T_MINUS: {
            if (IsPointer(in.Top())) RaiseError(kIllegalPointerArithmetic);
            const Number n = NumberOf(in, in.Top());
            PopItem(in);
            Number r = n;
            if (n.kind == NumberKind::Double)
                r.d = -n.d;
            else
                r = IntegerNumber(-n.i, n.kind);
            PushNumber(in, r);
            return;
        }
        case T_INCR:
        // The prefix form leaves the object's address on the stack, so a later read sees the new
        // value.
        case T_DECR: IncDec(in, false, op); return;
        case T_STAR: {
            if (in.flags.ConstExprMode) RaiseError(kConstantRequired);
            const StackItem& t = in.Top();
            if (!IsPointer(t)) RaiseError(kNotAPointer);
            if (t.Flags & kDesignatorFlag) return;
            if (IsVoidPointer(t)) RaiseError(kImproperVoidPointer);
            // The target itself is not read here: the item becomes its address, so that *p can be
            // assigned as well as read.
            Dereference(in, 0);
            return;
        }
        default: RaiseError(kExpressionError);
    }
}

namespace {

// An index into an array object itself must stay inside it; one past its end only gives
// an address ("&a[n]", sizeof). Rows of a multi-dimensional array are not checked on their
// own, so an array may still be walked flat through its first row.
void CheckArrayIndex(const Interpreter& in, const StackItem& t, std::int64_t i) {
    const std::int64_t n = t.Dims[0];
    // For an array of 5 elements, 0 to 4 pass, 5 passes only under AddressOperand, and -1 and 6
    // are refused.
    if (i < 0 || i > n || (i == n && !in.flags.AddressOperand)) RaiseError(kInvalidMemoryAccess);
}

void Subscript(Interpreter& in, bool first) {
    // base is the stack position with the array or pointer on top, before the index pushes
    // anything.
    const std::int32_t base = in.ctx.Stackptr;
    NextToken(in);
    std::int16_t n;
    {
        // The index is needed as a value even inside "&": in &a[b[5]] the inner subscript must not
        // get the one-past-the-end allowance.
        FlagScope value(in.flags.AddressOperand, 0);
        n = ExpressionItems(in);
    }
    Expect(in, T_RBRACKET, kMissingCloseParen);
    // Empty brackets push no index, and ApplySubscript would take the array itself for one.
    if (n == 0) RaiseError(kExpressionError);
    ApplySubscript(in, base, first);
}

}  // namespace

void ApplySubscript(Interpreter& in, std::int32_t base, bool first) {
    std::int64_t i;
    if (!PlainIntegerValue(in, in.Top(), i)) {
        const StackItem index = in.Top();
        CheckNumeric(index);
        if (IsPointer(index)) RaiseError(kIllegalPointerArithmetic);
        // A floating index is converted to long; pointers were refused just before, so they are
        // not used as numbers.
        i = ConvertNumber(NumberOf(in, index), NumberKind::Long).i;
    }
    ApplyIndex(in, base, first, i);
}

void ApplyIndex(Interpreter& in, std::int32_t base, bool first, std::int64_t i) {
    // Resetting the stack to base drops all the index items at once, including those of a comma
    // list, and puts the array back on top. The index must therefore have been read already.
    in.ctx.Stackptr = base;
    const StackItem& t = in.Top();
    if (!IsPointer(t)) RaiseError(kNotAPointerOrArray);
    if (IsVoidPointer(t)) RaiseError(kImproperVoidPointer);
    // A pointer, or a later subscript in the same row, is not checked against the array's bounds.
    if (first && IsArrayItem(t) && !t.IsAddress) CheckArrayIndex(in, t, i);
    // ElementSize covers whole rows: with 2-byte ints in int a[3][4], a[2] moves 16 bytes, and a
    // further [1] moves 2. The product is formed in 64 bits and then narrowed to 32.
    Dereference(in, static_cast<std::int32_t>(i * ElementSize(t)));
}

namespace {

void Subscripts(Interpreter& in) {
    if (Skipping(in)) {
        // One pair is passed at a time; the loop in PostfixExpression comes back for the next.
        SkipPair(in, T_LBRACKET, T_RBRACKET);
        return;
    }
    // Consecutive brackets are read here and not one by one by the caller, so that the first can
    // be told from the rest for the bounds check. After a member the count starts again at 0.
    for (int count = 0; in.ctx.Token == T_LBRACKET; ++count) {
        if (count == kMaxDims) RaiseError(kTooManyDimensions);
        Subscript(in, count == 0);
    }
}

}  // namespace

VariableList MemberList(Interpreter& in, bool arrow) {
    if (arrow) {
        if (in.flags.ConstExprMode) RaiseError(kConstantRequired);
        if (!IsPointer(in.Top())) RaiseError(kNotAStructPointer);
        // After this the top is the struct itself, so "." and "->" share the remaining steps.
        Dereference(in, 0);
    } else if (IsPointer(in.Top())) {
        RaiseError(kIllegalPointerArithmetic);
    }
    const StackItem& s = in.Top();
    if (s.Members == nullptr || s.Members->first == nullptr) RaiseError(kNotAStructOrUnion);
    // The list is returned by value because SelectMember later overwrites the item it was found
    // through.
    return *s.Members;
}

Variable* SelectMember(Interpreter& in, const VariableList& members, std::int16_t id) {
    // The search ends at members.last even if that entry has a Next, and takes the first entry
    // that has both the id and the member flag.
    Variable* m = members.first;
    while (m != nullptr && !(m->Id == id && (m->Flags & kMemberFlag))) m = m == members.last ? nullptr : m->Next;
    if (m == nullptr) RaiseError(kNotAMember);
    const StackItem& s = in.Top();
    if (!s.IsAddress) RaiseError(kNeedLvalue);
    // The offset is taken as an unsigned 16-bit number, so it moves forward from the struct's
    // start.
    const ProgramPointer address = AddOffset(s.Value.Pointer(), static_cast<std::uint16_t>(m->Offset));
    PushObject(in, *m, address);
    const StackItem item = in.Top();
    // The member was pushed above the struct; its copy is moved down one slot, so the operand
    // still takes a single item.
    in.ctx.Stackptr -= 1;
    in.Top() = item;
    return m;
}

namespace {

// "." and "->": the member named next replaces the struct item.
Variable* Member(Interpreter& in) {
    const bool arrow = in.ctx.Token == T_ARROW;
    if (Skipping(in)) {
        NextToken(in);
        if (in.ctx.Token == T_IDENTIFIER || in.ctx.Token == T_VARIABLE) NextToken(in);
        return nullptr;
    }
    const VariableList members = MemberList(in, arrow);
    const VariableList saved = in.ctx.Curstruct;
    // The member list is in force just for reading the member's name. The old list comes back
    // right after, also when the read throws, so later names are not looked up in this struct.
    in.ctx.Curstruct = members;
    try {
        NextToken(in);
    } catch (...) {
        in.ctx.Curstruct = saved;
        throw;
    }
    in.ctx.Curstruct = saved;
    // Only an id is taken, from either token form, and SelectMember finds the member by it; a
    // variable in Curvar is not itself used as the member.
    std::int16_t id = 0;
    if (in.ctx.Token == T_VARIABLE && in.ctx.Curvar != nullptr)
        id = in.ctx.Curvar->Id;
    else if (in.ctx.Token == T_IDENTIFIER)
        id = in.ctx.TokenValue.Int16();
    else
        RaiseError(kNotAMember);
    Variable* m = SelectMember(in, members, id);
    NextToken(in);
    return m;
}

void Call(Interpreter& in) {
    if (Skipping(in)) {
        SkipPair(in, T_LPAREN, T_RPAREN);
        return;
    }
    ApplyCall(in);
}

}  // namespace

namespace {

// Calls f with Token on the "(" of its arguments; through the hook for named calls when a
// call site is given.
void CallDesignated(Interpreter& in, FunctionRecord* f, CallSite* site) {
    in.ctx.Curfunction = f;
    if (!in.hooks.callFunction) RaiseError(kInvalidFunctionCall);
    // Arguments and the function's body run with AddressOperand off, even when the call stands
    // inside the operand of "&" or sizeof.
    FlagScope value(in.flags.AddressOperand, 0);
    // While the debugger steps over a call, the statements inside it do not reach the hook.
    struct StepOverScope {
        std::int16_t& depth;
        bool raised;
        ~StepOverScope() {
            if (raised && depth > 0) --depth;  // 0 when a break ended the step over inside
        }
    } stepOver{in.flags.StepOverDepth, in.host.StepOverPending()};
    // The scope holds the answer StepOverPending gave before the call, so its destructor lowers
    // the depth only if it was raised here, also when the call throws.
    if (stepOver.raised) ++stepOver.depth;
    if (site != nullptr && in.hooks.callNamed != nullptr)
        in.hooks.callNamed(in, *site);
    else
        in.hooks.callFunction(in);
}

}  // namespace

void ApplyCall(Interpreter& in) {
    const StackItem& t = in.Top();
    if (!(t.Flags & kDesignatorFlag)) RaiseError(kInvalidFunctionCall);
    if (in.flags.ConstExprMode) RaiseError(kConstantRequired);
    // The designator may be held in the item or stored at the item's address; both give the same
    // kind of pointer.
    const ProgramPointer p = PointerValue(in, t);
    // The designator leaves the stack before the arguments are read, so they start in its slot.
    PopItem(in);
    FunctionRecord* f = DesignatedFunction(in, p);
    if (f == nullptr) RaiseError(kInvalidMemoryAccess);  // a call through a null pointer
    CallDesignated(in, f, nullptr);
}

void CallNamedFunction(Interpreter& in, FunctionRecord& f, const TokenPosition& arguments, CallSite& site) {
    // What the designator's item would have done: its region made, its place taken.
    in.ctx.Curfunction = &f;
    DesignatorRegion(in);
    // Pushing the designator would have needed a free slot, so a full stack is reported here
    // before any argument is read.
    if (in.ctx.Stackptr >= in.StackEnd()) RaiseError(kStackExhausted);
    // The position moves before the next check, so that an error there is raised with the reading
    // position on the "(".
    RestorePosition(in, arguments);
    if (in.flags.ConstExprMode) RaiseError(kConstantRequired);
    CallDesignated(in, &f, &site);
}

void IncDec(Interpreter& in, bool postfix, std::uint8_t op) {
    if (in.flags.ConstExprMode) RaiseError(kConstantRequired);
    StackItem& t = in.Top();
    if (!IsAssignableObject(t)) RaiseError(kNeedLvalue);
    const ProgramPointer at = t.Value.Pointer();
    const int step = op == T_INCR ? 1 : -1;
    Value8 old;
    Memory& mem = in.memory;
    if (IsPointer(t)) {
        if (IsVoidPointer(t)) RaiseError(kImproperVoidPointer);
        const ProgramPointer p = mem.LoadU32(at);
        old = Value8::FromPointer(p);
        // A pointer moves by whole elements: an int pointer at offset 100 goes to 102 for ++ and
        // to 98 for --.
        mem.Store32(at, AddOffset(p, step * ElementSize(t)));
    } else {
        switch (t.Type) {
            case kChar: {
                const std::uint8_t v = mem.LoadU8(at);
                old.bytes[0] = v;
                // The sum is cut to one byte, so 255 wraps to 0 on ++ and 0 wraps to 255 on --.
                mem.Store8(at, static_cast<std::uint8_t>(v + step));
                break;
            }
            case kInt:
            case kEnumConstant: {
                const std::uint16_t v = mem.LoadU16(at);
                old = Value8::FromInt16(static_cast<std::int16_t>(v));
                // Wraps at 16 bits: a signed 32767 becomes -32768 on ++.
                mem.Store16(at, static_cast<std::uint16_t>(v + step));
                break;
            }
            case kLong: {
                const std::uint32_t v = mem.LoadU32(at);
                old = Value8::FromInt32(static_cast<std::int32_t>(v));
                // Adding in unsigned arithmetic makes overflow wrap; a step of -1 becomes
                // 0xFFFFFFFF and so subtracts 1.
                mem.Store32(at, v + static_cast<std::uint32_t>(step));
                break;
            }
            case kDouble: {
                // Tells the end of the expression list to check for floating faults.
                in.flags.FloatingUsed = true;
                const double v = mem.LoadDouble(at);
                old = Value8::FromDouble(v);
                mem.StoreDouble(at, v + step);
                break;
            }
            default: RaiseError(kNeedLvalue);
        }
    }
    // With i at 5, i++ leaves the value 5 on the stack and 6 in memory, whereas ++i keeps the
    // address and reads 6 from it later.
    if (postfix) {
        t.Value = old;
        t.IsAddress = 0;
    }
}

Variable* PrimaryExpression(Interpreter& in) {
    NestingGuard nesting(in);
    // This refers to the live context, so Token and TokenValue change with each NextToken; a
    // constant must be pushed before the next token is read.
    const Ctx& c = in.ctx;
    const bool skip = Skipping(in);
    switch (c.Token) {
        case T_CHRCONST:
            // The byte is sign-extended to an int: 0xFF gives -1.
            if (!skip) PushInt(in, static_cast<std::int8_t>(c.TokenValue.bytes[0]));
            NextToken(in);
            return nullptr;
        case T_INTCONST:
            if (!skip) PushInt(in, c.TokenValue.Int16());
            NextToken(in);
            return nullptr;
        case T_LNGCONST:
            if (!skip) PushLong(in, c.TokenValue.Int32());
            NextToken(in);
            return nullptr;
        case T_UINTCONST:
        case T_ULNGCONST:
            if (!skip) {
                if (c.Token == T_UINTCONST)
                    PushInt(in, c.TokenValue.Int16());
                else
                    PushLong(in, c.TokenValue.Int32());
                // The bits are pushed as a signed number and then marked: 65535 is stored as the
                // bits of -1 with Unsigned set.
                in.Top().Unsigned = 1;
            }
            NextToken(in);
            return nullptr;
        case T_FLTCONST:
            if (!skip) PushDouble(in, c.TokenValue.Double());
            NextToken(in);
            return nullptr;
        case T_STRCONST:
            if (!skip) {
                PushPointer(in, c.TokenValue.Pointer(), kChar);
                // The pointer itself is const, so a literal cannot be assigned or stepped. It
                // points into the token stream, by which LiteralSize recognises it.
                in.Top().ConstBits = 1;
            }
            NextToken(in);
            return nullptr;
        case T_FUNCTREF:
        case T_FUNCTION: DesignatorPrimary(in); return nullptr;
        case T_IDENTIFIER:
        case T_VARIABLE: return NamePrimary(in);
        case T_LPAREN: ParenPrimary(in); return nullptr;
        case T_SIZEOF: SizeofPrimary(in); return nullptr;
        case T_NOT:
        case T_TILDE:
        case T_PLUS:
        case T_MINUS:
        case T_INCR:
        case T_DECR:
        case T_STAR:
        // The operator is passed by value, since the token it comes from is replaced as soon as
        // the operand is read.
        case T_AMPER: UnaryPrimary(in, c.Token); return nullptr;
        // The token is not consumed and nothing is pushed. Callers notice the unchanged stack: a
        // cast supplies a void item, while RequireOperand raises an error.
        case T_RPAREN:
        case T_SEMICOLON:
        case T_COMMA:
        case T_EOF: return nullptr;  // an empty operand
        default: RaiseError(kExpressionError);
    }
}

Variable* PostfixExpression(Interpreter& in) {
    // Kept to check that the operand holds exactly one item each time a postfix operator follows.
    const std::int32_t before = in.ctx.Stackptr;
    Variable* named = PrimaryExpression(in);
    for (;;) {
        const std::uint8_t t = in.ctx.Token;
        if (t != T_LPAREN && t != T_LBRACKET && t != T_DOT && t != T_ARROW && t != T_INCR && t != T_DECR) break;
        if (!Skipping(in) && in.ctx.Stackptr != before + 1) RaiseError(kExpressionError);
        switch (t) {
            case T_LPAREN:
                Call(in);
                // A call's result is no longer the named variable, so "&" must not judge it by
                // that variable's storage. Subscripts keep the name, and a member replaces it with
                // its own.
                named = nullptr;
                break;
            case T_LBRACKET: Subscripts(in); break;
            case T_DOT:
            case T_ARROW: named = Member(in); break;
            default:
                // Applied before the operator's token is passed, to the single item the check
                // above has made sure of.
                if (!Skipping(in)) IncDec(in, true, t);
                NextToken(in);
                break;
        }
    }
    return named;
}

}  // namespace veskor::interp
