// Compiling expression lists into evaluator steps and replaying them. The compiler walks
// the tokens with the same reader and in the same shape as the evaluator, so each step
// list calls the evaluator's operations in the order the walk would, and the reading
// position after a replay is the one the walk would leave.
#include "expression_cache.h"

#include <utility>

#include "arithmetic.h"
#include "compiled_list.h"
#include "compiled_object.h"
#include "declaration.h"
#include "errors.h"
#include "expression.h"
#include "item_shape.h"
#include "primary.h"
#include "scanner.h"
#include "stack.h"
#include "symbol.h"
#include "token_position.h"
#include "tokens.h"

namespace veskor::interp {
namespace {

using Op = CompiledOpCode;

// Thrown inside the compiler when the list takes a form it does not record.
struct NotCompiled {};

class Compiler {
public:
    Compiler(Interpreter& in, CompiledExpression& out)
        : in_(in), out_(out), file_(in.ctx.Curfile), line_(in.ctx.Curline) {}

    // Each operand counts as an item without looking at the stack, because an empty operand is
    // refused further down, in Primary.
    void List(std::int16_t& items) {
        for (;;) {
            Conditional();
            ++items;
            if (Token() != T_COMMA) return;
            Next();
            if (Token() == T_SEMICOLON) Refuse();
        }
    }

    // Whether a token read on the way replaced the token value or the current variable. The token
    // current at the start was read earlier and does not count, so a replay of a lone token leaves
    // both untouched.
    bool readValue = false;
    bool readVar = false;

private:
    // Deep nesting is left to the token walk and its own limit.
    static constexpr int kMaxDepth = 48;

    class Depth {
    public:
        explicit Depth(Compiler& c) : c_(c) {
            // Conditional and Primary each take one level, so a pair of parentheses costs two: 23
            // pairs around a name reach 48 and still compile, 24 are refused.
            if (++c_.depth_ > kMaxDepth) Refuse();
        }
        ~Depth() { --c_.depth_; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;

    private:
        Compiler& c_;
    };

    // The AddressOperand flag as the walk would have it at this point of the list.
    class AddressScope {
    public:
        // Entering and leaving may each append a step, so code that counts steps around a scope
        // has to allow for them.
        AddressScope(Compiler& c, std::uint8_t value) : c_(c), saved_(c.address_) { c_.SetAddress(value); }
        ~AddressScope() { c_.SetAddress(saved_); }
        AddressScope(const AddressScope&) = delete;
        AddressScope& operator=(const AddressScope&) = delete;

    private:
        Compiler& c_;
        std::uint8_t saved_;
    };

    // Leaves by exception from any depth. The list is then marked as refused and goes to the token
    // walk from there on.
    [[noreturn]] static void Refuse() { throw NotCompiled{}; }

    // The index the next entry of a side table gets; lists too long for it are not kept.
    static std::uint16_t Index(std::size_t size) {
        if (size > UINT16_MAX) Refuse();
        return static_cast<std::uint16_t>(size);
    }

    std::uint8_t Token() const { return in_.ctx.Token; }

    // Reads the next token. A line or file marker on the way becomes a step where the walk
    // would read it, so that a replay raises its errors on the walk's lines.
    void Next() {
        NextToken(in_);
        FollowLine();
        switch (Token()) {
            case T_VARIABLE: readVar = true; break;
            case T_IDENTIFIER: readVar = readValue = true; break;
            case T_CHRCONST:
            case T_INTCONST:
            case T_UINTCONST:
            case T_LNGCONST:
            case T_ULNGCONST:
            case T_FLTCONST:
            case T_STRCONST: readValue = true; break;
            case T_FUNCTREF:
            case T_FUNCTION: readValue = true; break;
            case T_EOF: Refuse();
            default: break;
        }
    }

    void FollowLine() {
        if (in_.ctx.Curfile == file_ && in_.ctx.Curline == line_) return;
        file_ = in_.ctx.Curfile;
        line_ = in_.ctx.Curline;
        EmitLine();
    }
    void EmitLine() {
        const std::int32_t at = Emit(Op::Line, 0, line_);
        // The line travels in n and the file in target, a field that jumps use for their landing.
        out_.ops[static_cast<std::size_t>(at)].target = file_;
        out_.setsLine = true;
    }

    // Returns an index because the list may move in memory as it grows; a reference to a step is
    // good just until the next Emit.
    std::int32_t Emit(Op code, std::uint8_t op = 0, std::int16_t n = 0, std::uint8_t flag = 0) {
        CompiledOp o;
        o.code = code;
        o.op = op;
        o.n = n;
        o.flag = flag;
        out_.ops.push_back(o);
        return static_cast<std::int32_t>(out_.ops.size() - 1);
    }
    // The jump at `at` lands here. When lines changed on the way, the landing sets the line
    // the walk has here, which passed over the same tokens whichever way it went.
    void PatchHere(std::int32_t at) {
        bool lines = false;
        for (std::size_t k = static_cast<std::size_t>(at) + 1; k < out_.ops.size(); ++k)
            lines = lines || out_.ops[k].code == Op::Line;
        // The target is fixed before the line step is added, so that a jump landing here runs that
        // step too.
        out_.ops[static_cast<std::size_t>(at)].target = static_cast<std::int32_t>(out_.ops.size());
        if (lines) EmitLine();
    }

    void SetAddress(std::uint8_t value) {
        // A step is spent on a real change alone. Subscripts relies on this: at address 0, opening
        // a value scope adds nothing to the list.
        if (value == address_) return;
        address_ = value;
        Emit(Op::AddressOperand, 0, 0, value);
    }

    void Conditional() {
        const Depth depth(*this);
        Assignment();
        if (Token() != T_QUERY) return;
        // For a ? b : c with plain names the steps are 0 push a, 1 JumpIfFalse, 2 push b, 3 Jump,
        // 4 push c. The test lands on 4 and the jump on 5, one past the end, which finishes the
        // replay.
        const std::int32_t test = Emit(Op::JumpIfFalse);
        Next();
        Conditional();
        if (Token() != T_COLON) Refuse();
        Next();
        // Emitted after Next, so a line change at the colon falls into the true arm. PatchHere
        // sees it between the test and its landing and repeats the line for the false arm.
        const std::int32_t skip = Emit(Op::Jump);
        PatchHere(test);
        Conditional();
        PatchHere(skip);
    }

    void Assignment() {
        Logical(T_LOR);
        const std::uint8_t t = Token();
        if (t == T_ASSIGN) {
            Next();
            Conditional();
            Emit(Op::Assign);
        } else if (IsCompoundAssignment(t)) {
            // Comes before the right operand's steps: the target's old value has to be loaded
            // before the right side can change it.
            Emit(Op::CompoundBegin);
            Next();
            Conditional();
            Emit(Op::CompoundEnd, static_cast<std::uint8_t>(t & ~kAssignFlag));
        }
    }

    // || over && over the binary levels.
    void Logical(std::uint8_t op) {
        const auto operand = [&] {
            if (op == T_LOR)
                Logical(T_LAND);
            else
                Binary(1);
        };
        operand();
        while (Token() == op) {
            // For a && b the steps are 0 push a, 1 LogicalTest, 2 push b, 3 LogicalResult, with 4
            // as the target. If a is 0 the test pushes 0 itself and jumps past LogicalResult;
            // otherwise b runs and LogicalResult turns it into 0 or 1.
            const std::int32_t test = Emit(Op::LogicalTest, op);
            Next();
            operand();
            Emit(Op::LogicalResult);
            PatchHere(test);
        }
    }

    // A named scalar that is read at once is pushed as its value.
    void LoadOperand() {
        if (!out_.ops.empty() && out_.ops.back().code == Op::PushVariable) {
            CompiledOp& last = out_.ops.back();
            const StackItem& t = out_.objects[last.item];
            const bool loads = IsPointer(t) || (t.Type != kStruct && t.Type != kUnion);
            if (loads && t.IsAddress && ValueSize(t) >= 0 && ValueSize(t) <= 8) {
                last.code = Op::PushValue;
                return;
            }
        }
        Emit(Op::LoadOperand);
    }

    void Binary(int minPrecedence) {
        Postfix();
        for (;;) {
            const int precedence = BinaryPrecedence(Token());
            if (precedence < minPrecedence || precedence == 0) return;
            const std::uint8_t op = Token();
            LoadOperand();
            Next();
            // Taken after Next, so a line step before the right operand is not counted as part of
            // it.
            const std::size_t before = out_.ops.size();
            Binary(precedence + 1);
            CompiledOp& last = out_.ops.back();
            // The operand has to be one step, a signed integer constant. i + 1 becomes PushValue
            // and BinaryConstant; in i + 2 * 3 the right side takes three steps, so a plain Binary
            // follows.
            if (out_.ops.size() == before + 1 && last.code == Op::PushConstant && last.op != kDouble && !last.flag) {
                last.code = Op::BinaryConstant;
                // op already holds the constant's type, so the operator goes into n.
                last.n = op;
            } else {
                Emit(Op::Binary, op);
            }
        }
    }

    const Variable* Postfix() {
        const Variable* named = Primary();
        for (;;) {
            switch (Token()) {
                case T_LBRACKET: Subscripts(); break;
                case T_DOT:
                case T_ARROW:
                    Member();
                    named = nullptr;
                    break;
                case T_INCR:
                case T_DECR:
                    Emit(Op::IncDec, Token(), 0, 1);
                    Next();
                    break;
                case T_LPAREN:
                    CallArguments();
                    named = nullptr;
                    break;
                default: return named;
            }
        }
    }

    void Subscripts() {
        for (int count = 0; Token() == T_LBRACKET; ++count) {
            if (count == kMaxDims) Refuse();
            Next();
            std::int16_t items = 0;
            const std::size_t before = out_.ops.size();
            // Inside & or sizeof the scope below adds a step on entry and another on exit, so the
            // two-step test further down could not hold and the general Subscript step is used.
            const bool outerValue = address_ == 0;
            {
                // An index is wanted as a value even under &: in &a[i] the address taken is that
                // of the element, but i itself has to be read.
                const AddressScope value(*this, 0);
                List(items);
                // Stands for the check ExpressionItems makes at the end of its list.
                Emit(Op::CheckFloating);
            }
            if (Token() != T_RBRACKET) Refuse();
            Next();
            // A lone name or constant as the index is read by the subscript step itself.
            if (outerValue && items == 1 && out_.ops.size() == before + 2 && FuseIndex(out_.ops[before], count == 0))
                out_.ops.pop_back();
            else
                Emit(Op::Subscript, 0, items, count == 0 ? 1 : 0);
        }
    }

    // The call reads its own arguments when it runs: the step keeps where they start.
    // The call ends back on the line of its "(" and reads the token after the ")".
    void CallArguments() {
        out_.calls.push_back(SavePosition(in_));
        const auto call = static_cast<std::int16_t>(out_.calls.size() - 1);
        if (!out_.ops.empty() && out_.ops.back().code == Op::PushDesignator) {
            NamedCallArguments(call);
            return;
        }
        Emit(Op::Call, 0, call);
        for (int depth = 1; depth > 0;) {
            NextToken(in_);
            if (Token() == T_EOF) Refuse();
            if (Token() == T_LPAREN) ++depth;
            if (Token() == T_RPAREN) --depth;
        }
        // Passed over by && || ?:, arguments on lines of their own leave the walk on their
        // last line, run they leave it on the line of the "(": one end line cannot say both.
        if (in_.ctx.Curfile != file_ || in_.ctx.Curline != line_) Refuse();
        in_.ctx.Curfile = file_;
        in_.ctx.Curline = line_;
        Next();
        readValue = readVar = true;
    }

    // The call of a function named just before: its arguments become steps of the list,
    // between a CallBegin and a CallEnd, when they stand on the line of the "(".
    void NamedCallArguments(std::int16_t call) {
        const auto begin = static_cast<std::int32_t>(out_.ops.size() - 1);
        const std::uint16_t function = out_.ops.back().item;
        out_.ops.back().code = Op::CallBegin;
        out_.ops.back().n = call;
        const std::int16_t file = file_;
        const std::int16_t line = line_;
        Next();
        std::int16_t items = 0;
        if (Token() != T_RPAREN) {
            const AddressScope value(*this, 0);
            List(items);
            Emit(Op::CheckFloating);
        }
        if (Token() != T_RPAREN) Refuse();
        if (in_.ctx.Curfile != file || in_.ctx.Curline != line) Refuse();
        const std::int32_t end = Emit(Op::CallEnd, 0, items);
        CompiledOp& o = out_.ops[static_cast<std::size_t>(end)];
        o.item = function;
        o.value = Value8::FromPointer(in_.ctx.Progptr);
        o.target = static_cast<std::int32_t>(out_.sites.size());
        out_.sites.emplace_back();
        out_.ops[static_cast<std::size_t>(begin)].target = end;
        Next();
        readValue = readVar = true;
    }

    bool FuseIndex(CompiledOp& o, bool first) const {
        if (o.code == Op::PushVariable && out_.objects[o.item].IsAddress && IsPlainInteger(out_.objects[o.item]))
            o.code = Op::IndexVariable;
        else if (o.code == Op::PushConstant && o.op != kDouble)
            o.code = Op::IndexConstant;
        else
            return false;
        o.target = first ? 1 : 0;
        return true;
    }

    void Member() {
        const bool arrow = Token() == T_ARROW;
        const std::int16_t file = file_, line = line_;
        Next();
        if (file_ != file || line_ != line) Refuse();  // a name on a line of its own
        std::int16_t id;
        if (Token() == T_VARIABLE && in_.ctx.Curvar != nullptr)
            id = in_.ctx.Curvar->Id;
        else if (Token() == T_IDENTIFIER)
            id = in_.ctx.TokenValue.Int16();
        else
            Refuse();
        const std::int32_t at = Emit(Op::Member, 0, id, arrow ? 1 : 0);
        out_.ops[static_cast<std::size_t>(at)].item = Index(out_.members.size());
        out_.members.emplace_back();
        Next();
    }

    const Variable* Primary() {
        const Depth depth(*this);
        const Ctx& c = in_.ctx;
        switch (c.Token) {
            case T_CHRCONST:
                Constant(kInt, Value8::FromInt16(static_cast<std::int8_t>(c.TokenValue.bytes[0])), false);
                return nullptr;
            case T_INTCONST: Constant(kInt, c.TokenValue, false); return nullptr;
            case T_UINTCONST: Constant(kInt, c.TokenValue, true); return nullptr;
            case T_LNGCONST: Constant(kLong, c.TokenValue, false); return nullptr;
            case T_ULNGCONST: Constant(kLong, c.TokenValue, true); return nullptr;
            case T_FLTCONST: Constant(kDouble, c.TokenValue, false); return nullptr;
            case T_STRCONST: {
                const std::int32_t at = Emit(Op::PushString);
                out_.ops[static_cast<std::size_t>(at)].value = c.TokenValue;
                Next();
                return nullptr;
            }
            case T_VARIABLE: {
                Variable* v = c.Curvar;
                if (v == nullptr || (v->Flags & (kLabelFlag | kTypedefFlag | kMemberFlag))) Refuse();
                if (v->Type == kEnumConstant)
                    Constant(kInt, Value8::FromInt16(v->EnumValue), false);
                else
                    NamedObject(*v);
                return v;
            }
            case T_LPAREN: Parenthesised(); return nullptr;
            case T_SIZEOF: Sizeof(); return nullptr;
            case T_FUNCTREF:
            case T_FUNCTION: {
                if (c.Curfunction == nullptr) Refuse();
                const std::int32_t at = Emit(Op::PushDesignator);
                out_.ops[static_cast<std::size_t>(at)].item = Index(out_.functions.size());
                out_.functions.push_back(c.Curfunction);
                Next();
                return nullptr;
            }
            case T_AMPER: {
                Next();
                const Variable* v;
                {
                    const AddressScope address(*this, 1);
                    v = Postfix();
                }
                if (v != nullptr && (v->StorageBits & kRegisterBit)) Refuse();
                Emit(Op::AddressOf);
                return nullptr;
            }
            case T_NOT:
            case T_TILDE:
            case T_PLUS:
            case T_MINUS:
            case T_INCR:
            case T_DECR:
            case T_STAR: {
                const std::uint8_t op = c.Token;
                Next();
                Postfix();
                Emit(Op::Unary, op);
                return nullptr;
            }
            default: Refuse();  // names found by scope, empty operands
        }
    }

    // The item PushNamedObject would push, with the address left to the replay.
    void NamedObject(Variable& v) {
        const std::int32_t at = Emit(Op::PushVariable);
        CompiledOp& o = out_.ops[static_cast<std::size_t>(at)];
        const std::int32_t sp = in_.ctx.Stackptr;
        if (sp >= in_.StackEnd()) Refuse();
        PushNamedObject(in_, v);
        o.item = Index(out_.objects.size());
        out_.objects.push_back(in_.Top());
        in_.ctx.Stackptr = sp;
        if ((v.Scope == kLocalScope || v.Scope == kParameterScope) && !v.Static) {
            o.flag = static_cast<std::uint8_t>(v.Scope == kParameterScope ? CompiledAddress::Parameter
                                                                          : CompiledAddress::Local);
            o.n = v.Offset;
        } else {
            o.flag = static_cast<std::uint8_t>(CompiledAddress::Fixed);
            o.value = Value8::FromPointer(out_.objects[o.item].Value.Pointer());
        }
        Next();
    }

    void Constant(std::uint8_t type, const Value8& value, bool isUnsigned) {
        const std::int32_t at = Emit(Op::PushConstant, type, 0, isUnsigned ? 1 : 0);
        // value may refer to the live token value, so it is copied before Next reads over it.
        out_.ops[static_cast<std::size_t>(at)].value = value;
        Next();
    }

    void Parenthesised() {
        Next();
        if (!IsTypeNameStart(in_)) {
            std::int16_t items = 0;
            List(items);
            Emit(Op::CheckFloating);
            // (a, b, c) leaves three items; Collapse keeps the last, as Expression does.
            if (items > 1) Emit(Op::Collapse, 0, items);
            if (Token() != T_RPAREN) Refuse();
            Next();
            return;
        }
        CastType();
        // The operand may hold casts of its own, whose types come after this one.
        const auto type = static_cast<std::int16_t>(out_.types.size() - 1);
        if (Token() != T_RPAREN) Refuse();
        Next();
        Postfix();
        // In (int)(long)x the outer type is stored at 0 and the inner at 1, while the steps run
        // inner first: Cast 1, then Cast 0.
        Emit(Op::Cast, 0, type);
    }

    // sizeof of a type name is a constant; sizeof of an object evaluates it, as an address.
    void Sizeof() {
        Next();
        if (Token() == T_LPAREN) {
            // Looks one token past the "(" with NextToken, so the probe adds no steps, and then
            // goes back. When no type follows, Postfix reads the parenthesis as part of the
            // operand.
            const TokenPosition at = SavePosition(in_);
            NextToken(in_);
            const bool typeName = IsTypeNameStart(in_);
            RestorePosition(in_, at);
            if (typeName) {
                SizeofType();
                return;
            }
        }
        {
            const AddressScope address(*this, 1);
            Postfix();
        }
        Emit(Op::Sizeof);
    }

    void SizeofType() {
        Next();
        CastType();
        if (Token() != T_RPAREN) Refuse();
        const std::int16_t size = ObjectSize(out_.types.back());
        // The size is already folded into a constant and no step refers to this type, so it is
        // dropped again.
        out_.types.pop_back();
        Constant(kInt, Value8::FromInt16(size), false);
    }

    // Type names of keywords, "*", qualifiers, typedef names and known struct tags; a type
    // name that declares anything is left to the walk.
    void CastType() {
        const TokenPosition start = SavePosition(in_);
        const std::int16_t file = in_.ctx.Curfile, line = in_.ctx.Curline;
        std::uint8_t before = 0;
        while (Token() != T_RPAREN) {
            switch (Token()) {
                case T_CHAR:
                case T_INT:
                case T_LONG:
                case T_FLOAT:
                case T_DOUBLE:
                case T_UNSIGNED:
                case T_SHORT:
                case T_VOID:
                case T_CONST:
                case T_VOLATILE:
                case T_STAR:
                case T_STRUCT:
                case T_UNION: break;
                case T_VARIABLE: {
                    // A tag after struct or union, else a typedef name.
                    const Variable* v = in_.ctx.Curvar;
                    const bool tag = before == T_STRUCT || before == T_UNION;
                    if (v == nullptr || (tag ? v->Tag != v : !(v->Flags & kTypedefFlag))) Refuse();
                    break;
                }
                default: Refuse();
            }
            before = Token();
            NextToken(in_);
            if (in_.ctx.Curfile != file || in_.ctx.Curline != line) Refuse();
        }
        RestorePosition(in_, start);
        const Variable* nextVar = in_.ctx.NextVar;
        Variable type;
        try {
            type = TypeName(in_);
        } catch (const InterpreterError&) {
            Refuse();
        }
        if (in_.ctx.Curfile != file || in_.ctx.Curline != line || in_.ctx.NextVar != nextVar) Refuse();
        readVar = readValue = true;
        out_.types.push_back(type);
    }

    Interpreter& in_;
    CompiledExpression& out_;
    std::int16_t file_, line_;  // where the walk stands at this point of the list
    int depth_ = 0;
    std::uint8_t address_ = 0;
};

// The engine's AddressOperand as it was before a replay, however the replay ends.
class AddressOperandRestore {
public:
    explicit AddressOperandRestore(EngineFlags& flags) : flags_(flags), saved_(flags.AddressOperand) {}
    ~AddressOperandRestore() { flags_.AddressOperand = saved_; }
    AddressOperandRestore(const AddressOperandRestore&) = delete;
    AddressOperandRestore& operator=(const AddressOperandRestore&) = delete;

private:
    EngineFlags& flags_;
    std::int16_t saved_;
};

void PushConstant(Interpreter& in, const CompiledOp& o) {
    switch (o.op) {
        case kInt: PushInt(in, o.value.Int16()); break;
        case kLong: PushLong(in, o.value.Int32()); break;
        // Doubles return early: the unsigned flag below concerns integers.
        default: PushDouble(in, o.value.Double()); return;
    }
    if (o.flag) in.Top().Unsigned = 1;
}

// "." or "->" and a member name: the member is looked up once per struct type that meets
// the step, and its item kept with the step.
// The struct or union on top as MemberList leaves it, when it is one the step has met and
// MemberList would raise nothing but a failed read of the pointer: a plain object for ".",
// a pointer to one for "->". Its address, or false, with nothing changed, for any other.
bool KnownStruct(Interpreter& in, const CompiledMember& m, bool arrow, ProgramPointer& address) {
    const StackItem& s = in.Top();
    if (m.needs == kMemberUnknown || s.Members == nullptr || s.Members->first != m.key.first ||
        s.Members->last != m.key.last)
        return false;
    if (!arrow) {
        if (s.PtrLevel != 0 || !s.IsAddress) return false;
        address = s.Value.Pointer();
        return true;
    }
    // One level of pointer whose target is no array: Dereference leaves an address.
    if (s.PtrLevel != 1 || s.Dims[1] != 0 || in.flags.ConstExprMode) return false;
    address = s.IsAddress ? in.memory.LoadU32(s.Value.Pointer()) : s.Value.Pointer();
    return true;
}

// The value bytes of an object of `size` (0 to 8) bytes at `at`, as LoadLvalue reads them.
[[gnu::always_inline]] inline Value8 ValueAt(Interpreter& in, ProgramPointer at, std::int16_t size) {
    Value8 v;
    switch (size) {
        case 1: v.bytes[0] = in.memory.LoadU8(at); break;
        case 2: PutU16(v.bytes.data(), in.memory.LoadU16(at)); break;
        case 4: PutU32(v.bytes.data(), in.memory.LoadU32(at)); break;
        default: in.memory.Read(at, std::span(v.bytes).first(static_cast<std::size_t>(size))); break;
    }
    return v;
}

// What an item of this shape offers to a member step after it (kMemberOfObject,
// kMemberOfPointer), as KnownStruct's checks of the item's shape decide it.
std::uint8_t MemberShape(const StackItem& s) {
    if (s.Members == nullptr) return 0;
    if (s.PtrLevel == 0) return s.IsAddress ? kMemberOfObject : 0;
    return s.PtrLevel == 1 && s.Dims[1] == 0 ? kMemberOfPointer : 0;
}

// PushVariable and the Member steps after it as each leaves the item when the member steps
// take their short paths, and for MemberValue the LoadOperand after them. Where a member
// step would not, the item made so far is pushed and the index of the last step done comes
// back, so that the general steps go on from there.
[[gnu::always_inline]] inline std::size_t MemberChain(Interpreter& in, CompiledExpression& e, const CompiledOp* ops,
                                                      std::size_t pc) {
    const CompiledOp& o = ops[pc];
    // Room for the item and for each member's (ReplayMember's check); no constant read.
    if (in.ctx.Stackptr + 1 >= in.StackEnd() || in.flags.ConstExprMode) [[unlikely]] {
        PushCompiledObject(in, o);
        return pc;
    }
    const StackItem* s = o.object;
    ProgramPointer at = ObjectAddress(in, o);
    const std::size_t last = pc + static_cast<std::size_t>(o.target);
    std::uint8_t offers = o.offers;
    std::size_t k = pc + 1;
    for (; k <= last; ++k) {
        const CompiledMember& m = e.members[ops[k].item];
        ProgramPointer base;
        if (!KnownMember(in, m, *s, offers, at, base)) break;
        s = &m.item;
        offers = m.offers;
        at = AddOffset(base, m.offset);
    }
    ++in.ctx.Stackptr;
    StackItem& t = in.Top();
    t = *s;
    t.Value = Value8::FromPointer(at);
    if (k <= last) return k - 1;
    if (o.code != Op::MemberValue) return last;
    // LoadOperand: a scalar of at most eight bytes is read.
    if (!t.IsAddress || (!IsPointer(t) && (t.Type == kStruct || t.Type == kUnion))) return last + 1;
    const std::int16_t size = ValueSize(t);
    if (size < 0 || size > 8) return last + 1;
    t.Value = ValueAt(in, at, size);
    t.IsAddress = 0;
    return last + 1;
}

// A plain signed integer object as the right operand of the Binary after it, as
// PushVariable and ApplyBinary leave it when ApplyBinary takes its short path for two signed
// integers; false, with nothing changed, when it would not.
[[gnu::noinline]] bool ObjectOperand(Interpreter& in, const CompiledOp& object, std::uint8_t op) {
    if (in.ctx.Stackptr < 1 || in.ctx.Stackptr + 1 >= in.StackEnd() || in.flags.ConstExprMode) return false;
    StackItem& l = in.Top();
    std::int64_t a;
    if (l.Unsigned || !PlainIntegerValue(in, l, a)) return false;
    const StackItem& r = *object.object;
    return SignedIntegerResult(op, a, l.Type == kLong, SignedAt(in, ObjectAddress(in, object), r.Size), r.Type == kLong,
                               l);
}

// A plain integer object cast to a plain char, int or long, as PushVariable and ApplyCast
// leave it; false, with nothing changed, when there is no room for its item.
[[gnu::always_inline]] inline bool CastObject(Interpreter& in, const CompiledExpression& e, const CompiledOp& o) {
    if (in.ctx.Stackptr >= in.StackEnd() || in.flags.ConstExprMode) [[unlikely]]
        return false;
    const StackItem& object = *o.object;
    const StackItem& shape = e.objects[static_cast<std::size_t>(o.target)];
    const std::int64_t v = IntegerAt(in, ObjectAddress(in, o), object.Size, object.Unsigned != 0);
    ++in.ctx.Stackptr;
    StackItem& t = in.Top();
    t = shape;
    t.Value = PlainIntegerCast(v, shape.Type, shape.Unsigned != 0);
    return true;
}

void ReplayMember(Interpreter& in, CompiledMember& m, const CompiledOp& o) {
    ProgramPointer base;
    if (in.ctx.Stackptr < in.StackEnd() && KnownStruct(in, m, o.flag != 0, base)) {
        StackItem& s = in.Top();
        s = m.item;
        s.Value = Value8::FromPointer(AddOffset(base, m.offset));
        return;
    }
    const VariableList members = MemberList(in, o.flag != 0);
    if (members.first != m.key.first || members.last != m.key.last || m.needs == kMemberUnknown) {
        const Variable* member = SelectMember(in, members, o.n);
        m.key = members;
        m.item = in.Top();
        m.offset = static_cast<std::uint16_t>(member->Offset);
        m.needs = o.flag != 0 ? kMemberOfPointer : kMemberOfObject;
        m.offers = MemberShape(m.item);
        m.integer = IntegerShape(m.item);
        return;
    }
    StackItem& s = in.Top();
    if (in.ctx.Stackptr >= in.StackEnd()) RaiseError(kStackExhausted);  // where the member's item would go
    if (!s.IsAddress) RaiseError(kNeedLvalue);
    const ProgramPointer address = AddOffset(s.Value.Pointer(), m.offset);
    s = m.item;
    s.Value = Value8::FromPointer(address);
}

// A plain signed char, int or long item that is a value, no object.
[[gnu::always_inline]] inline bool SignedValueItem(const StackItem& t) {
    if ((t.Unsigned | t.PtrLevel | t.IsAddress | (t.Flags & kDesignatorFlag)) != 0 || t.Dims[0] != 0) return false;
    return (t.Type == kLong && t.Size == 4) || (t.Type == kInt && t.Size == 2) || (t.Type == kChar && t.Size == 1);
}

[[gnu::always_inline]] inline std::int64_t SignedValueOf(const StackItem& t) {
    const std::uint8_t* b = t.Value.bytes.data();
    if (t.Size == 4) return static_cast<std::int32_t>(GetU32(b));
    if (t.Size == 2) return static_cast<std::int16_t>(GetU16(b));
    return static_cast<std::int8_t>(b[0]);
}

// A Binary between two plain signed integer values as ApplyBinary's short path for signed
// integers leaves it; false, with nothing changed, for any other pair.
[[gnu::noinline]] bool CallOperand(Interpreter& in, std::uint8_t op) {
    const std::int32_t sp = in.ctx.Stackptr;
    if (sp < 2 || sp >= in.StackEnd()) return false;
    StackItem& l = in.ItemAt(sp - 1);
    const StackItem& r = in.Top();
    if (!SignedValueItem(r) || !SignedValueItem(l)) return false;
    if (!SignedIntegerResult(op, SignedValueOf(l), l.Type == kLong, SignedValueOf(r), r.Type == kLong, l)) return false;
    in.ctx.Stackptr = sp - 1;
    return true;
}

// The constant pushed and op applied, as the general steps do it.
[[gnu::noinline]] void ConstantBinary(Interpreter& in, const CompiledOp& o) {
    PushConstant(in, o);
    ApplyBinary(in, static_cast<std::uint8_t>(o.n));
}

// op with a constant right operand: computed in place when the left operand is a signed
// integer, else pushed and applied as the general step would.
void BinaryWithConstant(Interpreter& in, const CompiledOp& o) {
    const auto op = static_cast<std::uint8_t>(o.n);
    StackItem& l = in.Top();
    std::int64_t a;
    if (in.ctx.Stackptr + 1 < in.StackEnd() && !l.Unsigned && PlainIntegerValue(in, l, a) &&
        SignedIntegerResult(op, a, l.Type == kLong, ConstantInteger(o), o.op == kLong, l))
        return;
    ConstantBinary(in, o);
}

// A subscript whose index is a lone name or constant: its value read directly.
void IndexWith(Interpreter& in, const CompiledOp& o, std::int64_t i) {
    // Takes the place of the CheckFloating step removed when the index was fused, and so comes
    // before the element is addressed.
    if (in.flags.FloatingUsed) CheckFloatingFault(in);
    // The index was not pushed, so the item being subscripted is the top one.
    ApplyIndex(in, in.ctx.Stackptr, o.target != 0, i);
}

void IndexWithVariable(Interpreter& in, const CompiledOp& o) {
    if (in.ctx.Stackptr >= in.StackEnd()) RaiseError(kStackExhausted);  // where the index would go
    const StackItem& index = *o.object;
    IndexWith(in, o, IntegerAt(in, ObjectAddress(in, o), index.Size, index.Unsigned != 0));
}

// A plain signed integer object read and combined with a constant, as PushValue and
// BinaryWithConstant would do it when both take their short paths; false when one of
// them would not, and nothing is changed then.
[[gnu::always_inline]] inline bool ValueWithConstant(Interpreter& in, const CompiledOp& value,
                                                     const CompiledOp& constant) {
    if (in.ctx.Stackptr + 2 >= in.StackEnd() || in.flags.ConstExprMode) return false;
    const StackItem& t = *value.object;
    const std::int64_t a = SignedAt(in, ObjectAddress(in, value), t.Size);
    // The result is made in the place above the top, which it takes once made.
    if (!SignedIntegerResult(static_cast<std::uint8_t>(constant.n), a, t.Type == kLong, ConstantInteger(constant),
                             constant.op == kLong, in.ItemAt(in.ctx.Stackptr + 1)))
        return false;
    ++in.ctx.Stackptr;
    return true;
}

// L op= R as PushVariable, CompoundBegin, the push of R and CompoundEnd leave it when each
// takes its short path (both plain signed integers, room for the three items); false, with
// nothing changed, when one of them would not.
bool CompoundShort(Interpreter& in, const CompiledOp& target, const CompiledOp& operand, std::uint8_t op) {
    if (in.ctx.Stackptr + 3 >= in.StackEnd() || in.flags.ConstExprMode) return false;
    const StackItem& l = *target.object;
    const ProgramPointer at = ObjectAddress(in, target);
    const std::int64_t a = SignedAt(in, at, l.Size);
    std::int64_t b;
    bool bLong;
    if (operand.code == Op::PushConstant) {
        b = ConstantInteger(operand);
        bLong = operand.op == kLong;
    } else {
        const StackItem& r = *operand.object;
        b = SignedAt(in, ObjectAddress(in, operand), r.Size);
        bLong = r.Type == kLong;
    }
    std::int32_t value;
    bool isLong;
    if (!SignedIntegerValue(op, a, l.Type == kLong, b, bLong, value, isLong)) return false;
    const auto v = static_cast<std::uint32_t>(value);
    switch (l.Size) {
        case 1: in.memory.Store8(at, static_cast<std::uint8_t>(v)); break;
        case 2: in.memory.Store16(at, static_cast<std::uint16_t>(v)); break;
        default: in.memory.Store32(at, v); break;
    }
    ++in.ctx.Stackptr;
    StackItem& t = in.Top();
    t = l;
    t.Value = Value8::FromPointer(at);
    return true;
}

// The end of L op= R as CompoundEnd leaves it when its operation and its assignment take
// their short paths: L a plain integer object, not const, its value read below R, both
// signed; the result stored into L, whose item stays. False, with nothing changed, else.
[[gnu::always_inline]] inline bool CompoundEndShort(Interpreter& in, std::uint8_t op) {
    const std::int32_t sp = in.ctx.Stackptr;
    if (sp < 3 || sp >= in.StackEnd() || in.flags.SkipDepth || in.flags.ConstExprMode) return false;
    const StackItem& target = in.ItemAt(sp - 2);
    const StackItem& l = in.ItemAt(sp - 1);
    const StackItem& r = in.Top();
    if (!target.IsAddress || target.ConstBits != 0 || !IsPlainInteger(target)) return false;
    std::int64_t a, b;
    if (l.Unsigned || r.Unsigned || !PlainIntegerValue(in, l, a) || !PlainIntegerValue(in, r, b)) return false;
    std::int32_t value;
    bool isLong;
    if (!SignedIntegerValue(op, a, l.Type == kLong, b, r.Type == kLong, value, isLong)) return false;
    StorePlainInteger(in, target.Value.Pointer(), target.Size, static_cast<std::uint32_t>(value));
    in.ctx.Stackptr = sp - 2;
    return true;
}

// L op= R's object and its value as PushVariable and CompoundBegin leave them, L a plain
// integer object; false, with nothing changed, when there is no room for both items or the
// value may not be read.
bool CompoundObject(Interpreter& in, const CompiledOp& target) {
    if (in.ctx.Stackptr + 1 >= in.StackEnd() || in.flags.ConstExprMode) return false;
    const ProgramPointer at = ObjectAddress(in, target);
    const std::int32_t sp = in.ctx.Stackptr;
    StackItem& object = in.ItemAt(sp + 1);
    object = *target.object;
    object.Value = Value8::FromPointer(at);
    StackItem& value = in.ItemAt(sp + 2);
    value = object;
    value.StorageBits = 0;  // the copy CompoundBegin pushes has none
    value.Value = ValueAt(in, at, object.Size);
    value.IsAddress = 0;
    in.ctx.Stackptr = sp + 2;
    return true;
}

// The pointer on top compared for == or != with the pointer value r, as the push of r and
// ApplyBinary leave it when ComparePointers takes the pair; false, with nothing changed, for
// any other left operand or without room for r.
[[gnu::noinline]] bool ComparedWithPointer(Interpreter& in, const StackItem& r, std::uint8_t op) {
    const std::int32_t sp = in.ctx.Stackptr;
    if (sp < 1 || sp + 1 >= in.StackEnd() || in.flags.ConstExprMode) return false;
    StackItem& l = in.Top();
    if (!IsPointer(l)) return false;
    const std::uint32_t a = l.IsAddress ? in.memory.LoadU32(l.Value.Pointer()) : l.Value.Uint32();
    const bool holds = op == T_EQ ? a == r.Value.Uint32() : a != r.Value.Uint32();
    l = StackItem{};
    l.Type = kInt;
    l.Size = 2;
    l.Value = Value8::FromInt16(holds ? 1 : 0);
    return true;
}

// An integer constant stored into the plain integer object on top, as PushConstant and
// Assign leave it when Assign takes its short path; false, with nothing changed, else.
bool AssignConstant(Interpreter& in, const CompiledOp& constant) {
    if (in.ctx.Stackptr < 1 || in.ctx.Stackptr >= in.StackEnd() || in.flags.ConstExprMode) return false;
    StackItem& lvalue = in.Top();
    if (!lvalue.IsAddress || lvalue.ConstBits != 0 || !IsPlainInteger(lvalue)) return false;
    const auto v = static_cast<std::uint32_t>(ConstantInteger(constant));
    const ProgramPointer at = lvalue.Value.Pointer();
    const Value8 stored = StorePlainInteger(in, at, lvalue.Size, v);
    lvalue.Value = stored;
    lvalue.IsAddress = 0;
    return true;
}

// A plain integer object's postfix ++ or -- as PushVariable and IncDec leave it; false,
// with nothing changed, when the item would not fit on the value stack.
bool IncDecShort(Interpreter& in, const CompiledOp& object, std::uint8_t op) {
    if (in.ctx.Stackptr >= in.StackEnd() || in.flags.ConstExprMode) return false;
    const ProgramPointer at = ObjectAddress(in, object);
    const int step = op == T_INCR ? 1 : -1;
    Memory& mem = in.memory;
    Value8 old;
    const StackItem& item = *object.object;
    switch (item.Type) {
        case kChar: {
            const std::uint8_t v = mem.LoadU8(at);
            old.bytes[0] = v;
            mem.Store8(at, static_cast<std::uint8_t>(v + step));
            break;
        }
        case kInt: {
            const std::uint16_t v = mem.LoadU16(at);
            old = Value8::FromInt16(static_cast<std::int16_t>(v));
            mem.Store16(at, static_cast<std::uint16_t>(v + step));
            break;
        }
        default: {
            const std::uint32_t v = mem.LoadU32(at);
            old = Value8::FromInt32(static_cast<std::int32_t>(v));
            mem.Store32(at, v + static_cast<std::uint32_t>(step));
            break;
        }
    }
    ++in.ctx.Stackptr;
    StackItem& t = in.Top();
    t = item;
    t.Value = old;
    t.IsAddress = 0;
    return true;
}

// An array's element by a lone name or constant as PushVariable and the index step leave
// it: the element's item with its address; false, with nothing changed, when the index
// step would not take this path (no room for the index, a floating fault to report).
[[gnu::always_inline]] inline bool IndexedElement(Interpreter& in, const CompiledExpression& e, const CompiledOp& array,
                                                  const CompiledOp& index) {
    if (in.ctx.Stackptr + 1 >= in.StackEnd() || in.flags.FloatingUsed || in.flags.ConstExprMode) return false;
    std::int64_t i = 0;
    if (index.code == Op::IndexConstant) {
        i = ConstantInteger(index);
    } else {
        i = IntegerAt(in, ObjectAddress(in, index), index.object->Size, index.object->Unsigned != 0);
    }
    const StackItem& t = *array.object;
    const std::int64_t n = t.Dims[0];
    if (i < 0 || i > n || (i == n && !in.flags.AddressOperand)) RaiseError(kInvalidMemoryAccess);
    const ProgramPointer base = ObjectAddress(in, array);
    ++in.ctx.Stackptr;
    StackItem& element = in.Top();
    element = e.objects[static_cast<std::size_t>(array.target)];
    element.Value = Value8::FromPointer(AddOffset(base, static_cast<std::int32_t>(i * array.stride)));
    return true;
}

// a[i] = constant as IndexedElement, AssignConstant and Assign leave it when each takes its
// short path; the element is a plain integer object, not const (FuseSteps saw to it). False,
// with nothing changed, when IndexedElement would not take its short path.
bool ElementConstant(Interpreter& in, const CompiledExpression& e, const CompiledOp& array, const CompiledOp& index,
                     const CompiledOp& constant) {
    if (!IndexedElement(in, e, array, index)) return false;
    StackItem& element = in.Top();
    const auto v = static_cast<std::uint32_t>(ConstantInteger(constant));
    element.Value = StorePlainInteger(in, element.Value.Pointer(), element.Size, v);
    element.IsAddress = 0;
    return true;
}

// The item ApplyIndex makes of a one-row array item for index 0, as the compiler's walk
// would meet it; false when it makes none.
bool ElementItem(Interpreter& in, const StackItem& array, StackItem& element) {
    if (!IsArrayItem(array) || array.IsAddress || array.Dims[1] != 0 || IsVoidPointer(array)) return false;
    const std::int32_t sp = in.ctx.Stackptr;
    if (sp + 1 >= in.StackEnd()) return false;
    bool made = false;
    try {
        ++in.ctx.Stackptr;
        in.Top() = array;
        ApplyIndex(in, in.ctx.Stackptr, true, 0);
        element = in.Top();
        made = element.IsAddress != 0 && element.Value.Pointer() == array.Value.Pointer();
    } catch (const InterpreterError&) {
    }
    in.ctx.Stackptr = sp;
    return made;
}

// The item a cast to `type` makes of an integer constant, as the compiler's walk would meet
// it; false when the cast raises an error or its item is not a pointer or plain integer.
bool CastItem(Interpreter& in, const CompiledOp& constant, const Variable& type, StackItem& item) {
    const std::int32_t sp = in.ctx.Stackptr;
    if (sp >= in.StackEnd()) return false;
    bool made = false;
    try {
        PushConstant(in, constant);
        ApplyCast(in, type);
        item = in.Top();
        made = !item.IsAddress && !(item.Flags & kDesignatorFlag) && (IsPointer(item) || IsPlainInteger(item));
    } catch (const InterpreterError&) {
    }
    in.ctx.Stackptr = sp;
    return made;
}

// The item a cast to `type`, a plain char, int or long, makes of the plain integer object
// `object` (its value aside), as the cast makes it of the object's address item; false when
// the cast is of another kind.
bool ObjectCastItem(Interpreter& in, const StackItem& object, const Variable& type, StackItem& item) {
    if (type.PtrLevel != 0 || type.Dims[0] != 0 || (type.Type != kChar && type.Type != kInt && type.Type != kLong))
        return false;
    const std::int32_t sp = in.ctx.Stackptr;
    if (IntegerShape(object) == 0 || sp >= in.StackEnd()) return false;
    bool made = false;
    try {
        ++in.ctx.Stackptr;
        in.Top() = object;
        in.Top().IsAddress = 0;
        in.Top().Value = Value8{};
        ApplyCast(in, type);
        item = in.Top();
        made = !item.IsAddress && IsPlainInteger(item);
    } catch (const InterpreterError&) {
    }
    in.ctx.Stackptr = sp;
    return made;
}

bool SignedObjectItem(const StackItem& t) {
    return t.IsAddress && IsPlainInteger(t) && !t.Unsigned && ValueSize(t) == t.Size;
}

// Marks the steps that run together with the ones after them when their short paths
// apply, their steps not split by a jump.
void FuseSteps(Interpreter& in, CompiledExpression& e) {
    std::vector<bool> landing(e.ops.size() + 1, false);
    for (const CompiledOp& o : e.ops)
        if (o.code == Op::LogicalTest || o.code == Op::JumpIfFalse || o.code == Op::Jump)
            landing[static_cast<std::size_t>(o.target)] = true;
    const auto at = [&](std::size_t k, Op code) { return k < e.ops.size() && e.ops[k].code == code && !landing[k]; };
    const auto item = [&](const CompiledOp& o) -> const StackItem& { return e.objects[o.item]; };
    for (std::size_t k = 0; k < e.ops.size(); ++k) {
        CompiledOp& o = e.ops[k];
        if (o.code == Op::PushValue && at(k + 1, Op::BinaryConstant) && SignedObjectItem(item(o))) {
            o.code = Op::ValueConstant;
        } else if (o.code == Op::PushVariable && SignedObjectItem(item(o)) && item(o).ConstBits == 0 &&
                   at(k + 1, Op::CompoundBegin) && at(k + 3, Op::CompoundEnd)) {
            const CompiledOp& r = e.ops[k + 2];
            const bool constant = at(k + 2, Op::PushConstant) && r.op != kDouble && !r.flag;
            if (constant || (at(k + 2, Op::PushVariable) && SignedObjectItem(item(r))))
                o.code = Op::CompoundShort;
            else
                o.code = Op::CompoundObject;
        } else if (o.code == Op::PushVariable && at(k + 1, Op::CompoundBegin) && item(o).IsAddress &&
                   IsPlainInteger(item(o))) {
            o.code = Op::CompoundObject;
        } else if (o.code == Op::PushVariable && item(o).IsAddress && IsPlainInteger(item(o)) &&
                   item(o).ConstBits == 0 && at(k + 1, Op::IncDec) && e.ops[k + 1].flag != 0) {
            o.code = Op::IncDecShort;
        } else if (o.code == Op::PushVariable && (at(k + 1, Op::IndexVariable) || at(k + 1, Op::IndexConstant)) &&
                   e.ops[k + 1].target != 0) {
            StackItem element;
            if (!ElementItem(in, item(o), element) || e.objects.size() > UINT16_MAX) continue;
            o.code = Op::IndexedElement;
            o.stride = ElementSize(item(o));
            o.target = static_cast<std::int32_t>(e.objects.size());
            if (IsPlainInteger(element) && element.ConstBits == 0 && at(k + 2, Op::PushConstant) &&
                e.ops[k + 2].op != kDouble && at(k + 3, Op::Assign))
                o.code = Op::ElementConstant;
            e.objects.push_back(element);
        } else if (o.code == Op::PushVariable && at(k + 1, Op::Binary) && SignedObjectItem(item(o))) {
            o.code = Op::ObjectOperand;
        } else if (o.code == Op::PushVariable && at(k + 1, Op::Member)) {
            std::size_t n = 1;
            while (at(k + 1 + n, Op::Member)) ++n;
            o.code = at(k + 1 + n, Op::LoadOperand) ? Op::MemberValue : Op::MemberChain;
            o.offers = MemberShape(item(o));
            o.target = static_cast<std::int32_t>(n);
        } else if (o.code == Op::PushVariable && at(k + 1, Op::Cast)) {
            StackItem cast;
            if (e.objects.size() > UINT16_MAX ||
                !ObjectCastItem(in, item(o), e.types[static_cast<std::size_t>(e.ops[k + 1].n)], cast))
                continue;
            o.code = Op::CastObject;
            o.target = static_cast<std::int32_t>(e.objects.size());
            e.objects.push_back(cast);
        } else if (o.code == Op::PushConstant && o.op != kDouble && at(k + 1, Op::Cast)) {
            StackItem cast;
            if (e.objects.size() > UINT16_MAX ||
                !CastItem(in, o, e.types[static_cast<std::size_t>(e.ops[k + 1].n)], cast))
                continue;
            o.code = Op::CastConstant;
            o.item = static_cast<std::uint16_t>(e.objects.size());
            e.objects.push_back(cast);
            // A pointer compared with == or != at once.
            const bool equality = at(k + 2, Op::Binary) && (e.ops[k + 2].op == T_EQ || e.ops[k + 2].op == T_NE);
            o.stride = IsPointer(cast) && equality ? 1 : 0;
        } else if (o.code == Op::PushConstant && o.op != kDouble && at(k + 1, Op::Assign)) {
            o.code = Op::AssignConstant;
        } else if (o.code == Op::Binary && k > 0 &&
                   (e.ops[k - 1].code == Op::CallEnd || e.ops[k - 1].code == Op::Call)) {
            o.code = Op::CallOperand;
        }
    }
}

bool UsesObject(Op code) {
    switch (code) {
        case Op::PushVariable:
        case Op::PushValue:
        case Op::IndexVariable:
        case Op::ValueConstant:
        case Op::CompoundShort:
        case Op::IncDecShort:
        case Op::ElementConstant:
        case Op::IndexedElement:
        case Op::CompoundObject:
        case Op::ObjectOperand:
        case Op::MemberChain:
        case Op::MemberValue:
        case Op::CastConstant:
        case Op::CastObject: return true;
        default: return false;
    }
}

// The steps of e, one after the other.
[[gnu::always_inline]] inline void ReplaySteps(Interpreter& in, CompiledExpression& e) {
    const CompiledOp* ops = e.ops.data();
    for (std::size_t pc = 0;; ++pc) {
        const CompiledOp& o = ops[pc];
        switch (o.code) {
            case Op::End: return;
            case Op::ElementConstant:
                if (ElementConstant(in, e, o, ops[pc + 1], ops[pc + 2])) {
                    pc += 3;
                    break;
                }
                PushCompiledObject(in, o);
                break;
            case Op::IndexedElement:
                if (IndexedElement(in, e, o, ops[pc + 1])) {
                    ++pc;
                    break;
                }
                PushCompiledObject(in, o);
                break;
            case Op::IncDecShort:
                if (IncDecShort(in, o, ops[pc + 1].op)) {
                    ++pc;
                    break;
                }
                PushCompiledObject(in, o);
                break;
            case Op::CompoundShort:
                if (CompoundShort(in, o, ops[pc + 2], ops[pc + 3].op)) {
                    pc += 3;
                    break;
                }
                [[fallthrough]];
            case Op::CompoundObject:
                if (CompoundObject(in, o)) {
                    ++pc;
                    break;
                }
                PushCompiledObject(in, o);
                break;
            case Op::PushVariable: PushCompiledObject(in, o); break;
            case Op::MemberChain:
            case Op::MemberValue: pc = MemberChain(in, e, ops, pc); break;
            case Op::ObjectOperand:
                if (ObjectOperand(in, o, ops[pc + 1].op)) {
                    ++pc;
                    break;
                }
                PushCompiledObject(in, o);
                break;
            case Op::ValueConstant:
                if (ValueWithConstant(in, o, ops[pc + 1])) {
                    ++pc;
                    break;
                }
                [[fallthrough]];
            case Op::PushValue: {
                StackItem& t = PushCompiledObject(in, o);
                if (in.flags.ConstExprMode) RaiseError(kConstantRequired);
                Value8 v;
                in.memory.Read(t.Value.Pointer(), std::span(v.bytes).first(static_cast<std::size_t>(ValueSize(t))));
                t.Value = v;
                t.IsAddress = 0;
                break;
            }
            case Op::AssignConstant:
                if (AssignConstant(in, o)) {
                    ++pc;
                    break;
                }
                [[fallthrough]];
            case Op::PushConstant: PushConstant(in, o); break;
            case Op::CastConstant:
                if (o.stride != 0 && ComparedWithPointer(in, *o.object, ops[pc + 2].op)) {
                    pc += 2;
                    break;
                }
                if (in.ctx.Stackptr < in.StackEnd()) {
                    // The cast's member list as ApplyCast finds it when it runs.
                    const Variable& type = e.types[static_cast<std::size_t>(ops[pc + 1].n)];
                    ++in.ctx.Stackptr;
                    StackItem& t = in.Top();
                    t = *o.object;
                    t.Members = type.Tag != nullptr && type.Tag->HasMembers() ? &type.Tag->Members : nullptr;
                    ++pc;
                    break;
                }
                PushConstant(in, o);
                break;
            case Op::CastObject:
                if (CastObject(in, e, o)) {
                    ++pc;
                    break;
                }
                PushCompiledObject(in, o);
                break;
            case Op::PushDesignator:
                // Reading the name would have made it the current function.
                in.ctx.Curfunction = e.functions[o.item];
                PushDesignator(in, *in.ctx.Curfunction);
                break;
            case Op::Call: {
                // The designator's place takes the call's one result item.
                const std::int32_t result = in.ctx.Stackptr;
                RestorePosition(in, e.calls[static_cast<std::size_t>(o.n)]);
                ApplyCall(in);
                if (in.ctx.Stackptr != result) RaiseError(kExpressionError);
                break;
            }
            case Op::CallBegin: {
                const TokenPosition& arguments = e.calls[static_cast<std::size_t>(o.n)];
                FunctionRecord& f = *e.functions[o.item];
                if (BeginNamedCall(in, f, arguments)) break;
                // The call reads its arguments itself, as the walk does.
                const std::int32_t result = in.ctx.Stackptr + 1;
                const CompiledOp& end = ops[o.target];
                CallNamedFunction(in, f, arguments, e.sites[static_cast<std::size_t>(end.target)]);
                if (in.ctx.Stackptr != result) RaiseError(kExpressionError);
                pc = static_cast<std::size_t>(o.target);
                break;
            }
            case Op::CallEnd: {
                const std::int32_t result = in.ctx.Stackptr - o.n + 1;
                EndNamedCall(in, *e.functions[o.item], o.value.Pointer(), e.sites[static_cast<std::size_t>(o.target)],
                             o.n);
                if (in.ctx.Stackptr != result) RaiseError(kExpressionError);
                break;
            }
            case Op::PushString:
                PushPointer(in, o.value.Pointer(), kChar);
                in.Top().ConstBits = 1;
                break;
            case Op::LoadOperand:
                if (in.Top().IsAddress) LoadOperand(in);  // a value stays as it is
                break;
            case Op::Binary: ApplyBinary(in, o.op); break;
            case Op::CallOperand:
                if (!CallOperand(in, o.op)) ApplyBinary(in, o.op);
                break;
            case Op::BinaryConstant: BinaryWithConstant(in, o); break;
            case Op::IndexVariable: IndexWithVariable(in, o); break;
            case Op::IndexConstant:
                if (in.ctx.Stackptr >= in.StackEnd()) RaiseError(kStackExhausted);
                IndexWith(in, o, ConstantInteger(o));
                break;
            case Op::Assign: Assign(in); break;
            case Op::CompoundBegin: BeginCompoundAssignment(in); break;
            case Op::CompoundEnd:
                if (!CompoundEndShort(in, o.op)) EndCompoundAssignment(in, o.op);
                break;
            case Op::Unary: ApplyUnary(in, o.op); break;
            case Op::AddressOf: ApplyAddressOf(in); break;
            case Op::IncDec: IncDec(in, o.flag != 0, o.op); break;
            case Op::Subscript: ApplySubscript(in, in.ctx.Stackptr - o.n, o.flag != 0); break;
            case Op::Member: ReplayMember(in, e.members[o.item], o); break;
            case Op::Cast: ApplyCast(in, e.types[static_cast<std::size_t>(o.n)]); break;
            case Op::Sizeof: ApplySizeof(in); break;
            case Op::Collapse: {
                const StackItem last = in.Top();
                in.ctx.Stackptr -= o.n - 1;
                in.Top() = last;
                break;
            }
            case Op::CheckFloating:
                if (in.flags.FloatingUsed) CheckFloatingFault(in);
                break;
            case Op::LogicalTest: {
                const bool left = PopCondition(in, 1);
                const bool decided = o.op == T_LOR ? left : !left;
                if (decided) {
                    PushInt(in, o.op == T_LOR ? 1 : 0);
                    pc = static_cast<std::size_t>(o.target) - 1;
                }
                break;
            }
            case Op::LogicalResult: PushInt(in, PopCondition(in, 1) ? 1 : 0); break;
            case Op::JumpIfFalse:
                if (!PopCondition(in, 1)) pc = static_cast<std::size_t>(o.target) - 1;
                break;
            case Op::Jump: pc = static_cast<std::size_t>(o.target) - 1; break;
            case Op::AddressOperand: in.flags.AddressOperand = o.flag; break;
            case Op::Line:
                in.ctx.Curline = o.n;
                in.ctx.Curfile = static_cast<std::int16_t>(o.target);
                break;
            default: __builtin_unreachable();  // every code has its case
        }
    }
}

// A list that calls no function cannot nest deeper, and one without AddressOperand steps
// leaves the engine's AddressOperand as it found it: neither needs its guard.
bool NeedsGuards(const CompiledExpression& e) {
    for (const CompiledOp& o : e.ops)
        if (o.code == Op::Call || o.code == Op::CallBegin || o.code == Op::CallEnd || o.code == Op::AddressOperand)
            return true;
    return false;
}

}  // namespace

void ReplayUnguardedSteps(Interpreter& in, CompiledExpression& e) {
    ReplaySteps(in, e);
}

void ReplayGuardedSteps(Interpreter& in, CompiledExpression& e) {
    const NestingGuard nesting(in);
    const AddressOperandRestore address(in.flags);
    ReplayUnguardedSteps(in, e);
}

namespace {

void Replay(Interpreter& in, CompiledExpression& e) {
    ReplayCompiledSteps(in, e);
}

}  // namespace

bool CompileExpression(Interpreter& in, CompiledExpression& out) {
    // The walk below reads tokens and may look names up; nothing of it stays.
    const Ctx savedContext = in.ctx;
    const EngineFlags savedFlags = in.flags;
    const TokenPosition start = SavePosition(in);
    out = CompiledExpression{};
    Compiler compiler(in, out);
    bool compiled = false;
    try {
        compiler.List(out.items);
        compiled = true;
    } catch (const NotCompiled&) {
    } catch (const InterpreterError&) {
    }
    if (compiled) {
        FuseSteps(in, out);
        out.guarded = NeedsGuards(out);
        out.ops.emplace_back().code = Op::End;
        for (CompiledOp& o : out.ops)
            if (UsesObject(o.code)) o.object = &out.objects[o.item];
        out.endProgptr = in.ctx.Progptr;
        out.endToken = in.ctx.Token;
        out.setsValue = compiler.readValue;
        out.endValue = in.ctx.TokenValue;
        out.setsVar = compiler.readVar;
        out.endVar = in.ctx.Curvar;
        out.endTagExpected = in.flags.TagExpected;
        out.endFile = in.ctx.Curfile;
        out.endLine = in.ctx.Curline;
    }
    RestorePosition(in, start);
    in.ctx = savedContext;
    in.flags = savedFlags;
    return compiled;
}

CompiledExpression* CompiledListAt(Interpreter& in) {
    CompiledExpressions& table = in.areas.compiled;
    CompiledExpression** slot = table.Slot(in.ctx.Progptr);
    if (slot == nullptr || *slot == CompiledExpressions::Refused()) return nullptr;
    if (*slot == nullptr) {
        CompiledExpression e;
        if (!CompileExpression(in, e)) {
            *slot = CompiledExpressions::Refused();
            return nullptr;
        }
        // Where the walk stands: the compiler leaves it there.
        e.startFile = in.ctx.Curfile;
        e.startLine = in.ctx.Curline;
        *slot = table.Add(std::move(e));
    }
    return *slot;
}

void TakeListEnd(Interpreter& in, const CompiledExpression& e) {
    Ctx& c = in.ctx;
    c.Progptr = e.endProgptr;
    c.Token = e.endToken;
    if (e.setsValue) c.TokenValue = e.endValue;
    if (e.setsVar) c.Curvar = e.endVar;
    in.flags.TagExpected = e.endTagExpected;
    if (e.setsLine) {
        c.Curfile = e.endFile;
        c.Curline = e.endLine;
    }
}

bool RunCompiledExpression(Interpreter& in, std::int16_t& count) {
    if (!in.compiledForms) return false;
    const EngineFlags& f = in.flags;
    if (f.SkipDepth != 0 || f.ConstExprMode != 0 || f.AddressOperand != 0) return false;
    CompiledExpression* e = CompiledListAt(in);
    if (e == nullptr) return false;
    // Read on another line than the walk stands on (by a compiled statement passing over a
    // run call): its lines are not the walk's.
    if (e->startLine != in.ctx.Curline || e->startFile != in.ctx.Curfile) [[unlikely]]
        return false;
    Replay(in, *e);
    TakeListEnd(in, *e);
    count = e->items;
    return true;
}

}  // namespace veskor::interp
