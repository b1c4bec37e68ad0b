// Initialisers: one value, or a braced list by C's brace rules, stored into an object.
#include "initializer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "errors.h"
#include "interpreter.h"
#include "scanner.h"
#include "stack.h"
#include "symbol.h"
#include "tokens.h"

namespace veskor::interp {

namespace {

// Restores the constant-expression mode however the evaluation ends.
class ConstModeGuard {
public:
    ConstModeGuard(Interpreter& in, bool on) : in_(in), saved_(in.flags.ConstExprMode) {
        if (on) in.flags.ConstExprMode = 1;
    }
    ~ConstModeGuard() { in_.flags.ConstExprMode = saved_; }
    ConstModeGuard(const ConstModeGuard&) = delete;
    ConstModeGuard& operator=(const ConstModeGuard&) = delete;

private:
    Interpreter& in_;
    std::int16_t saved_;
};

void EvaluateInitialiser(Interpreter& in, bool constant) {
    const std::int32_t before = in.ctx.Stackptr;
    {
        ConstModeGuard guard(in, constant);
        if (in.hooks.conditionalExpr) in.hooks.conditionalExpr(in);
    }
    if (in.ctx.Stackptr <= before) RaiseError(kInitializationError);
}

bool NeedsConstant(const Variable& v) {
    return v.BlockLevel == 0 || v.Static || v.Dims[0] != 0 || (v.Flags & kMemberFlag);
}

bool IsPointerRecord(const Variable& v) {
    return v.PtrLevel != 0 && v.Dims[0] == 0;
}
bool IsArray(const Variable& v) {
    return v.Dims[0] != 0;
}
bool IsStructObject(const Variable& v) {
    return (v.Type == kStruct || v.Type == kUnion) && v.PtrLevel == 0;
}
// An array of plain chars, which a string literal may initialise.
bool IsCharArray(const Variable& v) {
    return v.Type == kChar && v.Dims[0] != 0 && v.PtrLevel == 1;
}

const Variable* FirstInitialisedMember(const Variable* m) {
    while (m != nullptr && !IsObjectMember(*m)) m = m->Next;
    return m;
}

// The type of one element of an array record: one dimension less.
Variable ElementOf(const Variable& v) {
    Variable e = v;
    e.PtrLevel = static_cast<std::uint8_t>(v.PtrLevel - 1);
    for (int k = 0; k + 1 < kMaxDims; ++k)
        e.Dims[static_cast<std::size_t>(k)] = v.Dims[static_cast<std::size_t>(k + 1)];
    e.Dims[kMaxDims - 1] = 0;
    return e;
}

// Reads an initialiser by C's brace rules: a braced list fills the object it opens; an
// array or struct met without a brace inside a list takes as many values from that list as
// it holds (its braces elided). A scalar may stand in braces, a char array's string too.
// Without storing, the same walk only passes over the values (to count a list's elements).
class InitialiserWalk {
public:
    InitialiserWalk(Interpreter& in, bool constant, bool store) : in_(in), constant_(constant), store_(store) {}

    // The object a declaration initialises.
    void Object(const Variable& v, ProgramPointer at) {
        if (IsArray(v)) {
            if (IsCharArray(v) && in_.ctx.Token == T_STRCONST) {
                String(v, at, constant_);
                return;
            }
            if (in_.ctx.Token != T_LBRACE) RaiseError(kMissingOpenBrace);
            Braced(v, at);
        } else if (IsStructObject(v) && in_.ctx.Token != T_LBRACE) {
            StructValue(v, at);
        } else {
            Sub(v, at, constant_);
        }
    }

    // The elements of an array with an open first dimension, the current token its "{":
    // how many the list gives.
    std::int32_t CountElements(const Variable& array) {
        const Variable element = ElementOf(array);
        NextToken(in_);
        if (array.Type == kChar && array.PtrLevel == 1 && in_.ctx.Token == T_STRCONST) {
            // The literal's size byte counts itself, the text and the NUL.
            const std::int32_t withNul = in_.memory.LoadU8(AddOffset(in_.ctx.TokenValue.Pointer(), -1)) - 1;
            NextToken(in_);
            Close();
            return withNul;
        }
        std::int32_t count = 0;
        for (;;) {
            Sub(element, 0, true);
            ++count;
            if (in_.ctx.Token != T_COMMA) break;
            NextToken(in_);
            if (in_.ctx.Token == T_RBRACE) break;  // a trailing comma, refused when the list is read
        }
        Close();
        return count;
    }

private:
    // One element or member inside a list.
    void Sub(const Variable& v, ProgramPointer at, bool constant) {
        if (IsCharArray(v) && in_.ctx.Token == T_STRCONST) {
            String(v, at, constant);
        } else if (IsArray(v) || IsStructObject(v)) {
            if (in_.ctx.Token == T_LBRACE)
                Braced(v, at);
            else
                Fill(v, at, false);
        } else if (in_.ctx.Token == T_LBRACE) {
            NextToken(in_);
            Scalar(v, at, constant);
            if (in_.ctx.Token == T_COMMA) RaiseError(kTooManyInitializers);
            Close();
        } else {
            Scalar(v, at, constant);
        }
    }

    void Braced(const Variable& v, ProgramPointer at) {
        NextToken(in_);
        if (IsCharArray(v) && in_.ctx.Token == T_STRCONST)
            String(v, at, true);
        else
            Fill(v, at, true);
        Close();
    }

    void Close() {
        if (in_.ctx.Token != T_RBRACE) RaiseError(in_.ctx.Token == T_EOF ? kInitializationError : kMissingCloseBrace);
        NextToken(in_);
    }

    // The elements or members of v, in order, from the current list. A comma after the
    // last one is an error in the object's own braces; without them it belongs to the list
    // around.
    void Fill(const Variable& v, ProgramPointer at, bool braced) {
        if (IsArray(v)) {
            const Variable element = ElementOf(v);
            const std::int32_t n = static_cast<std::uint16_t>(v.Dims[0]);
            const std::int32_t s = static_cast<std::uint16_t>(ObjectSize(element));
            for (std::int32_t i = 0; i < n; ++i) {
                Sub(element, store_ ? AddOffset(at, i * s) : at, true);
                if (!NextInList(i + 1 < n, braced)) return;
            }
            return;
        }
        const bool isUnion = v.Type == kUnion;
        for (const Variable* m = FirstInitialisedMember(v.Members.first); m != nullptr;) {
            Sub(*m, store_ ? AddOffset(at, static_cast<std::uint16_t>(m->Offset)) : at, true);
            m = isUnion ? nullptr : FirstInitialisedMember(m->Next);  // a union takes its first member
            if (!NextInList(m != nullptr, braced)) return;
        }
    }

    // After one value: whether the list goes on with another for this object.
    bool NextInList(bool more, bool braced) {
        if (in_.ctx.Token != T_COMMA) return false;
        if (!more) {
            if (braced) RaiseError(kTooManyInitializers);
            return false;
        }
        NextToken(in_);
        return true;
    }

    void String(const Variable& v, ProgramPointer at, bool constant) {
        if (!store_) {
            Skip();
            return;
        }
        EvaluateInitialiser(in_, constant);
        const StackItem& top = in_.Top();
        if (top.PtrLevel == 0 || top.Type != kChar || top.IsAddress) RaiseError(kInitializationError);
        const auto capacity = static_cast<std::size_t>(std::max<std::int16_t>(v.Dims[0], 0));
        const std::string text = in_.memory.ReadString(top.Value.Pointer(), capacity + 1);
        if (text.size() > capacity) RaiseError(kInitializationError);
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        if (text.size() < capacity) bytes.push_back(0);
        in_.memory.Write(at, bytes);
        PopItem(in_);
    }

    void Scalar(const Variable& v, ProgramPointer at, bool constant) {
        if (!store_) {
            Skip();
            return;
        }
        EvaluateInitialiser(in_, constant);
        const StackItem& top = in_.Top();
        const bool toVoidPointer = v.Type == kVoid && v.PtrLevel == 1;  // takes any object pointer
        if (top.PtrLevel != 0 && top.Type == kChar && !top.IsAddress && !toVoidPointer &&
            (v.Type != kChar || v.PtrLevel == 0))
            RaiseError(kInitializationError);
        if (IsPointerRecord(v)) {
            in_.memory.Store32(at, PopPointer(in_));
            return;
        }
        if (top.PtrLevel != 0) RaiseError(kInitializationError);
        switch (v.Type) {
            case kChar: in_.memory.Store8(at, static_cast<std::uint8_t>(PopInt(in_))); break;
            case kInt: in_.memory.Store16(at, static_cast<std::uint16_t>(PopInt(in_))); break;
            case kLong: in_.memory.Store32(at, static_cast<std::uint32_t>(PopLong(in_))); break;
            case kDouble: in_.memory.StoreDouble(at, PopDouble(in_)); break;
            default: PopItem(in_); break;
        }
    }

    // A whole struct from one expression of the same tag.
    void StructValue(const Variable& v, ProgramPointer at) {
        EvaluateInitialiser(in_, constant_);
        if (in_.Top().Tag != v.Tag) RaiseError(kInitializationError);
        const StackItem value = in_.Top();
        StackItem& target = in_.Top();
        target = StackItem{};
        target.IsAddress = 1;
        target.Size = v.Size;
        target.Type = static_cast<std::uint8_t>(v.Type);
        target.Tag = v.Tag;
        target.Members = value.Members;
        target.Value = Value8::FromPointer(at);
        PushItem(in_, value.Flags, value.Unsigned, value.PtrLevel, value.IsAddress, value.Size, value.Type,
                 value.Members, value.Value, value.ConstBits);
        in_.Top().Tag = value.Tag;
        Assign(in_);
        PopItem(in_);
    }

    // Passes over one value: the tokens up to a "," or "}" outside brackets.
    void Skip() {
        int depth = 0;
        for (;;) {
            const std::uint8_t t = in_.ctx.Token;
            if (t == T_EOF) RaiseError(kInitializationError);
            if (depth == 0 && (t == T_COMMA || t == T_RBRACE || t == T_SEMICOLON)) return;
            if (t == T_LPAREN || t == T_LBRACKET || t == T_LBRACE) ++depth;
            if ((t == T_RPAREN || t == T_RBRACKET || t == T_RBRACE) && depth > 0) --depth;
            NextToken(in_);
        }
    }

    Interpreter& in_;
    const bool constant_;
    const bool store_;
};

}  // namespace

void InitialiserValue(Interpreter& in, const Variable& v) {
    EvaluateInitialiser(in, NeedsConstant(v));
}

void Initializer(Interpreter& in, const Variable& v, ProgramPointer address) {
    // As in C, what a list leaves out of an array or struct is zero; static storage is zero
    // already, a call frame is not.
    if (!v.Static && v.Scope != kFileScope && (IsArray(v) || IsStructObject(v)))
        in.memory.Write(
            address, std::vector<std::uint8_t>(static_cast<std::size_t>(std::max<std::int16_t>(ObjectSize(v), 0)), 0));
    InitialiserWalk(in, NeedsConstant(v), true).Object(v, address);
}

std::int16_t CountListElements(Interpreter& in, const Variable& array) {
    return static_cast<std::int16_t>(InitialiserWalk(in, true, false).CountElements(array));
}

}  // namespace veskor::interp
