// Declaration parser: words, base types, enum/struct/union/typedef declarations,
// declarators, dimensions counted from initialisers, and installation with storage.
#include "declaration.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "arithmetic.h"
#include "errors.h"
#include "expression.h"
#include "initializer.h"
#include "interpreter.h"
#include "scanner.h"
#include "stack.h"
#include "symbol.h"
#include "token_position.h"
#include "tokens.h"

namespace veskor::interp {
namespace {

// The words of one declaration before its declarators.
struct Words {
    bool isTypedef = false;
    // Holds 0 or 1. DeclaratorList shifts it left by one for a pointer, where the const belongs to
    // what is pointed to.
    std::uint8_t constBits = 0;
    std::uint8_t isStatic = 0;
    std::uint8_t storageBits = 0;
};

bool IsName(std::uint8_t t) {
    return t == T_IDENTIFIER || t == T_VARIABLE;
}

// For T_VARIABLE the identifier comes from the record found for it; otherwise the token value
// carries it.
std::int16_t NameId(const Interpreter& in) {
    if (in.ctx.Token == T_VARIABLE && in.ctx.Curvar != nullptr) return in.ctx.Curvar->Id;
    return in.ctx.TokenValue.Int16();
}

bool IsBaseKeyword(std::uint8_t t) {
    switch (t) {
        case T_CHAR:
        case T_INT:
        case T_LONG:
        case T_FLOAT:
        case T_DOUBLE:
        case T_SHORT:
        case T_UNSIGNED:
        case T_VOID: return true;
        default: return false;
    }
}

void StorageClass(Interpreter& in, Words& w) {
    for (;;) {
        switch (in.ctx.Token) {
            case T_STATIC:
                if (w.storageBits & (kAutoBit | kRegisterBit | kExternBit)) RaiseError(kDeclarationError);
                w.isStatic = 1;
                break;
            case T_AUTO:
                if (w.isStatic || (w.storageBits & (kRegisterBit | kExternBit))) RaiseError(kDeclarationError);
                w.storageBits |= kAutoBit;
                break;
            case T_EXTERN:
                if (w.isStatic || (w.storageBits & (kAutoBit | kRegisterBit))) RaiseError(kDeclarationError);
                w.storageBits |= kExternBit;
                break;
            case T_REGISTER:
                if (w.isStatic || (w.storageBits & (kAutoBit | kExternBit))) RaiseError(kDeclarationError);
                w.storageBits |= kRegisterBit;
                break;
            case T_VOLATILE:
                if (w.constBits) RaiseError(kDeclarationError);
                w.storageBits |= kVolatileBit;
                break;
            case T_CONST:
                if (w.storageBits & kVolatileBit) RaiseError(kDeclarationError);
                w.constBits = 1;
                break;
            default: return;
        }
        NextToken(in);
    }
}

// Completes the base type from the keywords after the first; unsigned after char or long
// keeps that type.
std::uint8_t BaseType(Interpreter& in, std::uint8_t first, bool& isUnsigned) {
    // The current token is the one after first. "unsigned char" ends as T_CHAR with isUnsigned
    // set, and "unsigned" alone becomes T_INT in the last step.
    std::uint8_t value = first;
    isUnsigned = first == T_UNSIGNED;
    for (;;) {
        const std::uint8_t t = in.ctx.Token;
        if (t == T_CHAR || t == T_LONG || t == T_DOUBLE) {
            value = t;
        } else if (t == T_INT) {
            // An int after long adds nothing, so "long int" stays long.
            if (value != T_LONG) value = T_INT;
        } else if (t == T_SHORT) {
            value = T_INT;
        } else if (t == T_UNSIGNED) {
            isUnsigned = true;
            if (value != T_CHAR && value != T_LONG) value = T_INT;
        } else {
            break;
        }
        NextToken(in);
    }
    if (value == T_UNSIGNED || value == T_SHORT) value = T_INT;
    return value;
}

void SetBaseType(Variable& v, std::uint8_t keyword) {
    v.Type = TypeCodeOf(keyword);
    v.Size = TypeSize(v.Type);
}

struct Context {
    Interpreter& in;
    const DeclarationSite& site;
    // When not null, receives a copy of each declared type, which is how TypeName gets its result.
    Variable* typeOut;
    bool openDimension = false;  // the declarator's first dimension is counted from its initialiser
};

// What a declarator list is built from: a base keyword, or a template record (a typedef
// name's copy), and for struct and union the tag source.
struct Base {
    std::uint8_t keyword = 0;
    const Variable* tmpl = nullptr;
    const Variable* tagSource = nullptr;
    bool openTag = false;  // the tag source is a struct whose body is still being read
    Words words;
};

// The first dimension of a "[] =" array, counted from its initialiser, which is read
// ahead and left in place.
std::int16_t CountInitialiserElements(Interpreter& in, const Variable& r) {
    // The tokens are read twice: once here for the count and again by Initializer once the array
    // has its storage. Restoring the position is what makes the second reading possible.
    const TokenPosition start = SavePosition(in);
    NextToken(in);  // past "="
    std::int16_t count = 0;
    // A string may initialise only a one-dimensional char array, which has pointer level 1. The
    // count is one less than the byte stored just before the literal's text, so a stored 6 gives
    // 5.
    if (in.ctx.Token == T_STRCONST && r.Type == kChar && r.PtrLevel == 1)
        count = static_cast<std::int16_t>(in.memory.LoadU8(AddOffset(in.ctx.TokenValue.Pointer(), -1)) - 1);
    else if (in.ctx.Token == T_LBRACE)
        count = CountListElements(in, r);
    else
        RaiseError(kMissingOpenBrace);  // an array initialiser is a braced list
    RestorePosition(in, start);
    return count;
}

// Restores the constant-expression mode however the evaluation ends.
class ConstantMode {
public:
    explicit ConstantMode(Interpreter& in) : in_(in), saved_(in.flags.ConstExprMode) { in.flags.ConstExprMode = 1; }
    // The saved value is put back, not 0, so a constant evaluation inside another one leaves the
    // outer mode on.
    ~ConstantMode() { in_.flags.ConstExprMode = saved_; }
    ConstantMode(const ConstantMode&) = delete;
    ConstantMode& operator=(const ConstantMode&) = delete;

private:
    Interpreter& in_;
    std::int16_t saved_;
};

// The dimension's whole value: an unsigned or long constant is not cut to an int.
std::int32_t Dimension(Interpreter& in) {
    // The stack depth is noted so that whatever the expression leaves behind can be dropped in one
    // step once the value is taken.
    const std::int32_t base = in.ctx.Stackptr;
    std::int16_t n;
    {
        ConstantMode constant(in);
        n = ExpressionItems(in);
        // IsAddress on the result means it names an object in memory, which has no constant value.
        if (n != 0 && in.Top().IsAddress) RaiseError(kConstantRequired);  // an object read in a constant
    }
    if (in.ctx.Token != T_RBRACKET) RaiseError(kMissingCloseParen);
    NextToken(in);
    if (n == 0) RaiseError(kExpressionError);
    if (IsPointer(in.Top())) RaiseError(kConstantRequired);
    const Number value = NumberOf(in, in.Top());
    // Integers keep their full width, so an unsigned 40000 does not turn negative and get reported
    // as such. Only a double is reduced to an int.
    const std::int64_t d = value.kind == NumberKind::Double ? PopInt(in) : value.i;
    in.ctx.Stackptr = base;
    // Zero passes and is stored like an omitted dimension.
    if (d < 0) RaiseError(kNegativeDimension);
    return static_cast<std::int32_t>(std::min<std::int64_t>(d, INT32_MAX));
}

Variable* Declarator(Context& c, std::uint8_t keyword, const Variable* tmpl, Variable& scratch, bool& named);

// A name with its dimensions: the new dimensions stand outside those of a typedef.
Variable* NamedDeclarator(Context& c, std::uint8_t keyword, const Variable* tmpl, Variable& scratch, bool& named) {
    Interpreter& in = c.in;
    const DeclarationSite& site = c.site;
    if (tmpl != nullptr) {
        // A typedef's record brings its own pointer level and dimensions, which the ones read here
        // are added to.
        scratch = *tmpl;
    } else {
        scratch = Variable{};
        SetBaseType(scratch, keyword);
    }
    // A copied record still carries the list links of its source; they are cleared because this
    // one is not in a list.
    scratch.Prev = scratch.Next = nullptr;
    const std::int16_t id = NameId(in);
    scratch.Id = id;
    NextToken(in);
    std::vector<std::int16_t> dims;
    // Dims ends at its first zero, so this counts the dimensions that came with the typedef.
    int inherited = 0;
    while (inherited < kMaxDims && scratch.Dims[static_cast<std::size_t>(inherited)] != 0) ++inherited;
    while (in.ctx.Token == T_LBRACKET) {
        // The total with the typedef's dimensions must fit in Dims, and the pointer level must fit
        // in its 8 bits, since each dimension adds one level.
        if (dims.size() + static_cast<std::size_t>(inherited) >= kMaxDims || scratch.PtrLevel + dims.size() >= 255)
            RaiseError(kTooManyDimensions);
        NextToken(in);
        if (in.ctx.Token == T_RBRACKET) {
            NextToken(in);
            dims.push_back(0);
        } else {
            const std::int32_t d = Dimension(in);
            // The first dimension of an array parameter is dropped; any other beyond an
            // int's range is more than a data space can hold.
            if (d > INT16_MAX && !(site.isParameter && dims.empty())) RaiseError(kDataSpaceExhausted);
            // The cut matters only for a parameter's first dimension, which is set to 0 below; a
            // larger value elsewhere has already raised error 57.
            dims.push_back(static_cast<std::int16_t>(std::min<std::int32_t>(d, INT16_MAX)));
        }
    }
    if (!dims.empty()) {
        if (site.isParameter) dims[0] = 0;  // an array parameter is a pointer
        std::array<std::int16_t, kMaxDims> all{};
        std::size_t k = 0;
        // New dimensions come first: with a typedef Row for int[4], "Row m[3]" gets the dimensions
        // 3 and 4 and pointer level 2.
        for (std::int16_t d : dims) all[k++] = d;
        for (int i = 0; i < inherited; ++i) all[k++] = scratch.Dims[static_cast<std::size_t>(i)];
        scratch.Dims = all;
        scratch.PtrLevel = static_cast<std::uint8_t>(scratch.PtrLevel + dims.size());
        // Counted once the declarator is whole: its stars and a struct's members decide.
        c.openDimension = site.list != nullptr && !site.isParameter && dims[0] == 0 && in.ctx.Token == T_ASSIGN;
    }
    named = true;
    // What follows applies only to an old-style parameter declaration, which has no list to
    // install into and updates the record made from the function's name list.
    if (site.list != nullptr || !site.isParameter) return &scratch;
    // An old-style parameter declaration gives the named parameter its type.
    const FunctionRecord* f = in.ctx.Linkfunction;
    Variable* p = f != nullptr ? FindInList(id, f->Locals, 1, nullptr, false) : nullptr;
    // The name must be one of the function's parameters; another local with that name does not
    // count.
    if (p == nullptr || p->Scope != kParameterScope) RaiseError(kUnknownIdentifier);
    // Only the type is copied, so the parameter keeps its identifier and its place in the list.
    p->PtrLevel = scratch.PtrLevel;
    p->Type = scratch.Type;
    p->Size = scratch.Size;
    p->Dims = scratch.Dims;
    p->ConstBits = scratch.ConstBits;
    return p;
}

// Recurses inward to the name and adds pointer levels on the way back out. For "*a[3]" the array
// gives level 1 and the star raises it to 2, with 3 as the only dimension. A null result means
// that nothing was declared.
Variable* Declarator(Context& c, std::uint8_t keyword, const Variable* tmpl, Variable& scratch, bool& named) {
    Interpreter& in = c.in;
    // Each star and each opening parenthesis recurses once, so the guard is held at each level.
    NestingGuard nesting(in);
    const std::uint8_t t = in.ctx.Token;
    if (t == T_LPAREN) {
        NextToken(in);
        Variable* r = Declarator(c, keyword, tmpl, scratch, named);
        if (r == nullptr) return nullptr;
        if (in.ctx.Token != T_RPAREN) RaiseError(kMissingCloseParen);
        NextToken(in);
        if (in.ctx.Token == T_LPAREN) {
            // A parameter list after a parenthesised declarator marks a function pointer; the
            // parameters are skipped unread.
            r->Flags |= kFunctionPointerFlag;
            SkipPair(in, T_LPAREN, T_RPAREN);
        }
        return r;
    }
    if (t == T_STAR) {
        NextToken(in);
        bool constPointer = false;
        if (in.ctx.Token == T_CONST || in.ctx.Token == T_VOLATILE) {
            constPointer = in.ctx.Token == T_CONST;
            NextToken(in);
        }
        Variable* r = Declarator(c, keyword, tmpl, scratch, named);
        if (r == nullptr) return nullptr;
        // One more level would wrap the 8-bit counter to 0 and turn the pointer into a plain
        // object.
        if (r->PtrLevel == 255) RaiseError(kTooManyDimensions);
        // Bit 0 makes the pointer itself constant: "char *const p" gets 1, while "const char *p"
        // gets 2 from DeclaratorList.
        if (constPointer) r->ConstBits |= 1;
        r->PtrLevel = static_cast<std::uint8_t>(r->PtrLevel + 1);
        return r;
    }
    if (IsName(t)) return NamedDeclarator(c, keyword, tmpl, scratch, named);
    // No name: nothing is declared, except the type of an abstract declarator.
    if (c.site.list != nullptr && !c.site.isParameter) return nullptr;
    // Reached for a type name such as "char *" in a cast, or for an unnamed parameter. named stays
    // false, so the record is not installed.
    if (tmpl != nullptr) {
        scratch = *tmpl;
    } else {
        scratch = Variable{};
        SetBaseType(scratch, keyword);
    }
    scratch.Prev = scratch.Next = nullptr;
    return &scratch;
}

void SkipAutomaticInitialiser(Interpreter& in) {
    if (in.ctx.Token == T_LBRACE) {
        SkipPair(in, T_LBRACE, T_RBRACE);
        return;
    }
    // Commas inside parentheses or brackets belong to the expression. In "int a = f(1, 2), b;" the
    // scan passes the first comma at depth 1 and stops at the second.
    int depth = 0;
    for (;;) {
        const std::uint8_t t = in.ctx.Token;
        if (t == T_EOF) RaiseError(kInitializationError);
        if (depth == 0 && (t == T_COMMA || t == T_SEMICOLON)) return;
        if (t == T_LPAREN || t == T_LBRACKET) ++depth;
        if ((t == T_RPAREN || t == T_RBRACKET) && depth > 0) --depth;
        NextToken(in);
    }
}

// Expects the current token to be "=". Refuses a second initialiser, an extern inside a block, a
// parameter and a typedef, all with error 26.
void Initialise(Context& c, Variable* r, bool gotStorage, const Words& w) {
    Interpreter& in = c.in;
    const DeclarationSite& site = c.site;
    if (r->Initialised || ((w.storageBits & kExternBit) && site.list != &in.globals) || site.isParameter ||
        (r->Flags & kTypedefFlag))
        RaiseError(kInitializationError);
    r->Initialised = 1;
    // An extern with an initialiser is a definition, so it stops being marked as unresolved.
    r->StorageBits = static_cast<std::uint8_t>(r->StorageBits & ~kExternBit);
    NextToken(in);
    // An automatic variable has no address yet, so its initialiser is passed over without being
    // evaluated.
    if (!gotStorage) {
        SkipAutomaticInitialiser(in);
        return;
    }
    Initializer(in, *r, VariableAddress(in, *r));
}

// A function named inside a block ("char *f();") declares nothing here: its record exists.
bool SkipLocalFunction(Interpreter& in) {
    // False means that the token is untouched and a normal declarator follows.
    if (in.ctx.Token != T_FUNCTION && in.ctx.Token != T_FUNCTREF) return false;
    NextToken(in);
    if (in.ctx.Token == T_LPAREN) SkipPair(in, T_LPAREN, T_RPAREN);
    return true;
}

Variable* DeclaratorList(Context& c, const Base& base) {
    Interpreter& in = c.in;
    const DeclarationSite& site = c.site;
    bool isUnsigned = false;
    std::uint8_t keyword = base.keyword;
    if (base.tmpl == nullptr) keyword = BaseType(in, keyword, isUnsigned);
    Variable* last = nullptr;
    for (;;) {
        if (!SkipLocalFunction(in)) {
            Variable scratch;
            bool named = false;
            Variable* r = Declarator(c, keyword, base.tmpl, scratch, named);
            if (r == nullptr) return last;
            // An object of a struct whose body is still open would contain itself.
            if (base.openTag && r->PtrLevel <= DimensionCount(*r)) RaiseError(kDeclarationError);
            if (isUnsigned) r->Unsigned = 1;
            if (base.tmpl != nullptr && site.isParameter) r->Dims = {};
            const std::uint8_t constWord =
                r->PtrLevel != 0 ? static_cast<std::uint8_t>(base.words.constBits << 1) : base.words.constBits;
            if (base.words.isTypedef) r->Flags |= kTypedefFlag;
            r->ConstBits |= constWord;
            if (base.words.isStatic) r->Static = 1;
            r->StorageBits |= base.words.storageBits;
            if (const Variable* tag = base.tagSource) {
                r->Size = tag->Size;
                r->Type = tag->Type;
                r->Members = tag->Members;
                r->ConstBits |= tag->ConstBits;
                r->Tag = tag->Tag;
                r->StorageBits |= tag->StorageBits;
            }
            if (c.openDimension) {
                c.openDimension = false;
                r->Dims[0] = CountInitialiserElements(in, *r);
            }
            if (c.typeOut != nullptr) *c.typeOut = *r;
            if (named && site.list == nullptr && site.isParameter) {
                RecomputeParameterOffsets(in, in.ctx.Linkfunction->Locals);
                last = r;
            } else if (named && site.list != nullptr) {
                const bool allocate = !(r->Flags & kTypedefFlag) && r->Type != kEnumConstant && !site.isMember &&
                                      !site.isParameter && (r->Static || site.list == &in.globals);
                const bool gotStorage = allocate || (r->StorageBits & kExternBit);
                r = InstallVariable(in, r, site.list, allocate, site.isParameter, site.level, false);
                if (c.typeOut != nullptr) *c.typeOut = *r;
                last = r;
                if (in.ctx.Token == T_ASSIGN) Initialise(c, r, gotStorage, base.words);
            } else if (site.list == nullptr && !site.isParameter) {
                return &scratch == r ? nullptr : r;  // a type name: its type went to typeOut
            }
        }
        if (in.ctx.Token != T_COMMA || site.single) return last;
        NextToken(in);
    }
}

// Tags whose bodies are being read, innermost first, so that a member may point to its
// own struct.
struct OpenTag {
    // Each entry lives in the stack frame of the StructBody call that reads the tag, so the chain
    // is valid only during that call.
    Variable* tag;
    const OpenTag* outer;
};

// Declared ahead because struct bodies and declarations contain each other. open is null for a
// declaration outside any struct body.
Variable* Parse(Interpreter& in, const DeclarationSite& site, Variable* typeOut, const OpenTag* open);

// Members that point to a struct whose body has just closed learn its members and size,
// those in the bodies of nested members too. Each member list is walked once, so lists of
// other structs that point to themselves end the walk.
void CompleteReferences(const Variable& tag, const VariableList& list, std::vector<const Variable*>& visited) {
    if (list.first == nullptr) return;
    if (std::find(visited.begin(), visited.end(), list.first) != visited.end()) return;
    visited.push_back(list.first);
    for (Variable* m = list.first; m != nullptr; m = m->Next) {
        if (m == &tag) continue;
        if (m->Tag == &tag) {
            m->Members = tag.Members;
            m->Size = tag.Size;
        } else {
            CompleteReferences(tag, m->Members, visited);
        }
    }
}

void StructBody(Interpreter& in, Variable* tag, bool isUnion, const OpenTag* open) {
    NestingGuard nesting(in);
    NextToken(in);  // past "{"
    const OpenTag self{tag, open};
    DeclarationSite members;
    members.list = &tag->Members;
    members.isMember = true;
    members.level = tag->BlockLevel;
    while (IsTypeNameStart(in)) {
        Parse(in, members, nullptr, &self);
        ExpectSemicolon(in);
    }
    if (in.ctx.Token != T_RBRACE) RaiseError(kMissingCloseBrace);
    NextToken(in);
    LayoutMembers(*tag, isUnion);
    std::vector<const Variable*> visited;
    CompleteReferences(*tag, tag->Members, visited);
}

// The tag record an identifier names in the current scope (objects of struct type, which
// also carry members, do not count).
Variable* FindTagIn(const VariableList& list, std::int16_t id, std::int16_t maxLevel) {
    // Searching from the end finds the latest declaration first, and maxLevel leaves out tags of
    // blocks nested deeper than the current one. A record whose Tag is itself is the tag and not
    // an object of that type.
    for (Variable* v = list.last; v != nullptr; v = v->Prev)
        if (v->Id == id && v->Tag == v && v->BlockLevel <= maxLevel) return v;
    return nullptr;
}

}  // namespace

// Looks in the function being linked, then in the one being executed, and last among the globals,
// so a local tag hides a global one. Each search is limited to the current block depth.
Variable* FindTag(Interpreter& in, std::int16_t id) {
    if (const FunctionRecord* f = in.ctx.Linkfunction)
        if (Variable* v = FindTagIn(f->Locals, id, f->BlockDepth)) return v;
    if (const FunctionFrame* frame = in.ctx.Curfunc; frame != nullptr && frame->Function != nullptr)
        if (Variable* v = FindTagIn(frame->Function->Locals, id, frame->BlockDepth)) return v;
    return FindTagIn(in.globals, id, 0);
}

namespace {

const OpenTag* FindOpenTag(const OpenTag* open, std::int16_t id) {
    for (; open != nullptr; open = open->outer)
        if (open->tag->Id == id) return open;
    return nullptr;
}

Variable* StructDeclaration(Context& c, const Words& w, const OpenTag* open) {
    Interpreter& in = c.in;
    const DeclarationSite& site = c.site;
    const std::uint8_t keyword = in.ctx.Token;
    const bool isUnion = keyword == T_UNION;
    Variable tmpl;
    tmpl.Type = TypeCodeOf(keyword);
    NextToken(in);
    Base base;
    base.keyword = keyword;
    base.words = w;
    if (IsName(in.ctx.Token)) {
        const std::int16_t id = NameId(in);
        Variable* found = FindTag(in, id);
        NextToken(in);
        const OpenTag* self = FindOpenTag(open, id);
        const bool selfReference = self != nullptr && (found == nullptr || found == self->tag);
        if ((selfReference || (found != nullptr && found->HasMembers())) &&
            (in.ctx.Token == T_CONST || in.ctx.Token == T_VOLATILE)) {
            tmpl.ConstBits = in.ctx.Token == T_CONST ? 1 : 0;
            NextToken(in);
        }
        if (selfReference && in.ctx.Token != T_LBRACE) {
            // A member that refers to the struct being defined; it gets the member list
            // when the body is complete.
            tmpl.Tag = self->tag;
            base.tagSource = &tmpl;
            base.openTag = true;
            return DeclaratorList(c, base);
        }
        if (found != nullptr && found->HasMembers()) {
            if (in.ctx.Token == T_LBRACE) RaiseError(kAlreadyDeclared);
            tmpl.Size = found->Size;
            tmpl.Type = found->Type;
            tmpl.Members = found->Members;
            tmpl.Tag = found;
            base.tagSource = &tmpl;
            return DeclaratorList(c, base);
        }
        if (found != nullptr) RaiseError(kNotAStructOrUnion);  // a tag whose body never came
        if (site.list == nullptr) RaiseError(kUnknownIdentifier);
        if (in.ctx.Token != T_LBRACE) RaiseError(kNotAStructOrUnion);
        tmpl.Id = id;
        Variable* tag = InstallVariable(in, &tmpl, site.list, false, site.isParameter, site.level, true);
        tag->Tag = tag;
        tag->Flags |= kTagFlag;
        StructBody(in, tag, isUnion, open);
        base.tagSource = tag;
        return DeclaratorList(c, base);
    }
    if (in.ctx.Token == T_LBRACE) {
        if (site.isParameter) RaiseError(kSyntaxError);
        tmpl.BlockLevel = site.level;
        StructBody(in, &tmpl, isUnion, open);
        base.tagSource = &tmpl;
        Variable* r = DeclaratorList(c, base);
        if (r != nullptr) r->Tag = r;
        return r;
    }
    RaiseError(kMissingOpenBrace);
}

Variable* EnumList(Context& c) {
    Interpreter& in = c.in;
    const DeclarationSite& site = c.site;
    if (in.ctx.Token != T_LBRACE) RaiseError(kEnumError);
    NextToken(in);
    Variable* last = nullptr;
    std::int16_t running = 0;
    while (IsName(in.ctx.Token)) {
        Variable constant;
        constant.Id = NameId(in);
        constant.Type = kEnumConstant;
        constant.Size = 2;
        constant.ConstBits = 1;
        NextToken(in);
        if (in.ctx.Token == T_ASSIGN) {
            NextToken(in);
            if (in.ctx.Token != T_INTCONST) RaiseError(kEnumError);
            running = in.ctx.TokenValue.Int16();
            NextToken(in);
        }
        constant.EnumValue = running;
        running = static_cast<std::int16_t>(running + 1);
        if (site.list != nullptr)
            last = InstallVariable(in, &constant, site.list, false, site.isParameter, site.level, false);
        if (in.ctx.Token != T_COMMA) break;
        NextToken(in);
    }
    if (in.ctx.Token != T_RBRACE) RaiseError(kEnumError);
    NextToken(in);
    return last;
}

// enum tag [{ list }] [declarators]: the tag is not recorded; objects are ints.
Variable* EnumDeclaration(Context& c, const Words& w) {
    Interpreter& in = c.in;
    NextToken(in);
    if (!IsName(in.ctx.Token)) RaiseError(kEnumError);
    NextToken(in);
    Variable* last = nullptr;
    const bool typeName = c.site.list == nullptr && !c.site.isParameter;
    // Anything other than a name after the tag must open a constant list, except in a type name,
    // where "enum colour" may stand alone.
    if (!IsName(in.ctx.Token) && !(typeName && in.ctx.Token != T_LBRACE)) last = EnumList(c);
    if (IsName(in.ctx.Token) || typeName) {
        Base base;
        base.keyword = T_INT;
        base.words = w;
        return DeclaratorList(c, base);
    }
    return last;
}

Variable* TypedefNameDeclaration(Context& c, const Words& w) {
    Interpreter& in = c.in;
    const Variable* def = in.ctx.Curvar;
    // An identifier that opens a declaration must be a typedef name; an unknown name or an
    // ordinary variable raises error 85.
    if (def == nullptr || !(def->Flags & kTypedefFlag)) RaiseError(kDeclarationError);
    // Works on a copy, so that the qualifiers added below do not change the typedef for later
    // uses.
    Variable copy = *def;
    copy.Id = 0;
    // Without this, each object declared with the typedef would itself count as a typedef and get
    // no storage.
    copy.Flags = static_cast<std::uint8_t>(copy.Flags & ~kTypedefFlag);
    copy.Prev = copy.Next = nullptr;
    copy.Initialised = 0;
    copy.Static = static_cast<std::uint8_t>(copy.Static | w.isStatic);
    // The const goes on the copy and not into base.words, so DeclaratorList does not shift it.
    // With a typedef T for char *, "const T p" makes the pointer p constant.
    copy.ConstBits = static_cast<std::uint8_t>(copy.ConstBits | w.constBits);
    NextToken(in);
    Words more;
    // Qualifiers may also follow the name, as in "T const x", and are merged with those read
    // before it.
    StorageClass(in, more);
    copy.Static = static_cast<std::uint8_t>(copy.Static | more.isStatic);
    copy.ConstBits = static_cast<std::uint8_t>(copy.ConstBits | more.constBits);
    Base base;
    base.tmpl = &copy;
    base.words.isTypedef = w.isTypedef;
    base.words.storageBits = static_cast<std::uint8_t>(w.storageBits | more.storageBits);
    return DeclaratorList(c, base);
}

Variable* BasicDeclaration(Context& c, Words w) {
    Interpreter& in = c.in;
    const std::uint8_t keyword = in.ctx.Token;
    if (!IsBaseKeyword(keyword)) RaiseError(kDeclarationError);
    NextToken(in);
    // Continues the words already read, so "int static x" is checked and stored like "static int
    // x".
    StorageClass(in, w);
    Base base;
    base.keyword = keyword;
    base.words = w;
    return DeclaratorList(c, base);
}

Variable* Parse(Interpreter& in, const DeclarationSite& site, Variable* typeOut, const OpenTag* open) {
    NestingGuard nesting(in);
    Context c{in, site, typeOut};
    Words w;
    if (in.ctx.Token == T_TYPEDEF) {
        if (site.isParameter) RaiseError(kInvalidTypedef);
        w.isTypedef = true;
        NextToken(in);
    }
    StorageClass(in, w);
    switch (in.ctx.Token) {
        case T_ENUM: return EnumDeclaration(c, w);
        case T_STRUCT:
        case T_UNION: return StructDeclaration(c, w, open);
        case T_IDENTIFIER:
        case T_VARIABLE: return TypedefNameDeclaration(c, w);
        default: return BasicDeclaration(c, w);
    }
}

}  // namespace

Variable* Declaration(Interpreter& in, const DeclarationSite& site, Variable* typeOut) {
    return Parse(in, site, typeOut, nullptr);
}

Variable TypeName(Interpreter& in) {
    Variable type;
    // Starts as a plain int, which is the answer if parsing reaches no declarator.
    SetBaseType(type, T_INT);
    const DeclarationSite site;
    Parse(in, site, &type, nullptr);
    type.Prev = type.Next = nullptr;
    return type;
}

bool IsTypedefName(Interpreter& in) {
    return IsName(in.ctx.Token) && in.ctx.Curvar != nullptr && (in.ctx.Curvar->Flags & kTypedefFlag);
}

bool IsTypeKeyword(Interpreter& in) {
    return IsTypeKeywordToken(in.ctx.Token) || IsTypedefName(in);
}

bool IsTypeNameStart(Interpreter& in) {
    const std::uint8_t t = in.ctx.Token;
    return t == T_VOID || t == T_CONST || t == T_VOLATILE || IsTypeKeyword(in);
}

bool IsParameterStart(Interpreter& in) {
    return in.ctx.Token == T_ELLIPSIS || IsTypeNameStart(in);
}

// Adds the storage classes to the type names. typedef is not among them, although Parse accepts
// it.
bool IsDeclarationStart(Interpreter& in) {
    const std::uint8_t t = in.ctx.Token;
    return t == T_STATIC || t == T_EXTERN || t == T_REGISTER || t == T_AUTO || IsTypeNameStart(in);
}

std::int16_t TypeCodeOf(std::uint8_t keyword) {
    switch (keyword) {
        case T_VOID: return kVoid;
        case T_CHAR: return kChar;
        case T_INT:
        case T_SHORT:
        case T_UNSIGNED:
        case T_ENUM: return kInt;
        case T_LONG: return kLong;
        case T_DOUBLE:
        case T_FLOAT: return kDouble;
        case T_STRUCT: return kStruct;
        case T_UNION: return kUnion;
        default: return keyword;
    }
}

// Indexed by type code; a code outside 0 to 7 gives 0. The size of a struct or union comes from
// its tag and not from here.
std::int16_t TypeSize(std::int16_t code) {
    static constexpr std::int16_t kSizes[] = {0, 1, 2, 4, 8, 0, 0, 2};
    return code >= 0 && code < 8 ? kSizes[code] : 0;
}

void ExpectSemicolon(Interpreter& in) {
    if (in.ctx.Token != T_SEMICOLON) RaiseError(kMissingSemicolon);
    NextToken(in);
}

}  // namespace veskor::interp
