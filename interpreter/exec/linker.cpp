// Link pass: declarations, function heads and bodies, identifier binding, linkage check.
#include "linker.h"

#include <algorithm>

#include "declaration.h"
#include "errors.h"
#include "expression.h"
#include "interpreter.h"
#include "names.h"
#include "scanner.h"
#include "symbol.h"
#include "token_position.h"
#include "tokens.h"

namespace veskor::interp {
namespace {

// Links a token stream in place: file-level declarations are read, parameters and locals become
// records, and name tokens in function bodies are overwritten with references to those records.
// LinkProgram saves the start of a declaration, looks ahead for a function name, then goes back
// and hands it to LinkFunction or LinkDeclaration. LinkFunction reads the parameter list, compares
// a definition with its prototype and lets LinkBlock and BindIdentifiers recurse through the body.
// The current token in the interpreter's context is the state they share. CheckLinkage has to come
// last, when the whole program has been declared.
constexpr std::uint8_t kEllipsisCode = 0x73;
// Ends a stored type string. AppendType turns codes above kUnion into kInt, so a stray type code
// is not mistaken for it.
constexpr std::uint8_t kEndOfTypes = 0xFF;

// Back to a saved place; the link pass always resumes with no tag expected.
void Restore(Interpreter& in, const TokenPosition& p) {
    RestorePosition(in, p);
    in.flags.TagExpected = false;
}

// A name can arrive raw or already bound to a variable record, because tokens are rewritten in
// place and read more than once.
bool IsName(std::uint8_t t) {
    return t == T_IDENTIFIER || t == T_VARIABLE;
}
bool IsFunctionName(std::uint8_t t) {
    return t == T_FUNCTION || t == T_FUNCTREF;
}

// Reads one token ahead and goes back. Restore clears TagExpected, so the flag is kept separately
// and set again; otherwise a peek would lose it for the next read.
std::uint8_t PeekToken(Interpreter& in) {
    const TokenPosition p = SavePosition(in);
    const bool tag = in.flags.TagExpected;
    NextToken(in);
    const std::uint8_t t = in.ctx.Token;
    Restore(in, p);
    in.flags.TagExpected = tag;
    return t;
}

bool IsStorageWord(std::uint8_t t) {
    return t == T_STATIC || t == T_EXTERN || t == T_AUTO || t == T_REGISTER || t == T_CONST || t == T_VOLATILE ||
           t == T_TYPEDEF;
}

bool IsBaseWord(std::uint8_t t) {
    return t == T_CHAR || t == T_INT || t == T_LONG || t == T_FLOAT || t == T_DOUBLE || t == T_SHORT ||
           t == T_UNSIGNED || t == T_VOID;
}

// The token just read is an identifier; it becomes a reference to its record in place.
void RewriteToken(Interpreter& in, std::uint8_t code, std::uint16_t index) {
    // Progptr already stands behind the token, which is three bytes long: its code and a 16-bit
    // number, low byte first. Index 0x0102 is stored as 02 01. The length does not change, so
    // positions saved elsewhere in the stream stay valid.
    const ProgramPointer at = AddOffset(in.ctx.Progptr, -3);
    auto bytes = in.memory.Bytes(SelectorOf(at));
    const std::size_t o = OffsetOf(at);
    if (o + 3 > bytes.size() || bytes[o] != T_IDENTIFIER) VESKOR_ASSERT_FAILED("Ctx.Token == T_IDENTIFIER", "linker");
    bytes[o] = code;
    bytes[o + 1] = static_cast<std::uint8_t>(index);
    bytes[o + 2] = static_cast<std::uint8_t>(index >> 8);
}

// A file-level name followed by "(" that the tokeniser did not take for a function (a
// blank before the parenthesis) becomes one.
void MakeFunctionName(Interpreter& in) {
    // A declaration read again from a position saved before the rewrite still holds the
    // identifier it read then: the stream already names the function.
    const ProgramPointer at = AddOffset(in.ctx.Progptr, -3);
    const auto bytes = in.memory.Readable(SelectorOf(at));
    const std::size_t o = OffsetOf(at);
    if (o + 3 <= bytes.size() && bytes[o] == T_FUNCTION) {
        const std::uint16_t index = static_cast<std::uint16_t>(bytes[o + 1] | bytes[o + 2] << 8);
        if (index < in.areas.nextFunction) {
            in.ctx.Token = T_FUNCTION;
            in.ctx.TokenValue = Value8::FromInt16(static_cast<std::int16_t>(index));
            in.ctx.Curfunction = in.FunctionTable() + index;
            return;
        }
    }
    const std::int16_t id = in.ctx.TokenValue.Int16();
    FunctionRecord* f = FindFunction(in, id);
    // The first sighting creates the record and later ones share it. File and line are kept for
    // CheckLinkage to report a function that never gets a body; a nonzero library code exempts it
    // from that check.
    if (f == nullptr) {
        FunctionRecord record;
        record.Id = id;
        const std::string* name = in.identifiers.Name(id);
        record.LibraryCode = name != nullptr ? in.run.library.CodeOf(*name) : 0;
        record.IsMain = name != nullptr && *name == "main";
        record.File = static_cast<std::uint8_t>(in.ctx.Curfile);
        record.Line = in.ctx.Curline;
        f = InstallFunction(in, record);
    }
    RewriteToken(in, T_FUNCTION, static_cast<std::uint16_t>(FunctionIndex(in, f)));
    in.ctx.Token = T_FUNCTION;
    in.ctx.Curfunction = f;
}

// A variable wins over a function of the same name. When neither is found the token stays
// T_IDENTIFIER, which is what CheckBody later reports as unknown.
void BindToken(Interpreter& in) {
    if (Variable* v = in.ctx.Curvar) {
        RewriteToken(in, T_VARIABLE, static_cast<std::uint16_t>(v - in.VariableTable()));
    } else if (FunctionRecord* f = FindFunction(in, in.ctx.TokenValue.Int16())) {
        RewriteToken(in, T_FUNCTION, static_cast<std::uint16_t>(FunctionIndex(in, f)));
    }
}

// Adds one parameter as type code and pointer level, with four bytes of tag index between them for
// a struct or union, low byte first. "char *" gives kChar, 1; a struct whose tag has index 5 gives
// kStruct, 5, 0, 0, 0, 0. A missing tag is written as four 0xFF bytes. ParameterTypes relies on
// these entry sizes of 2 and 6.
void AppendType(Interpreter& in, std::vector<std::uint8_t>& out, const Variable& type) {
    std::uint8_t code = static_cast<std::uint8_t>(type.Type);
    if (code > kUnion) code = kInt;
    out.push_back(code);
    if (code == kStruct || code == kUnion) {
        const std::uint32_t ref =
            type.Tag != nullptr ? static_cast<std::uint32_t>(type.Tag - in.VariableTable()) : 0xFFFFFFFFu;
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(ref >> (8 * i)));
    }
    out.push_back(type.PtrLevel);
}

// What the words before a function's name say about its result. With no type word the defaults
// stand, so a bare "main()" returns int.
struct Head {
    std::int16_t returnType = kInt;
    std::uint8_t returnPtrLevel = 0;
    std::uint8_t returnUnsigned = 0;
    Variable* returnTag = nullptr;

    // The pointer level is passed in because each declarator after a comma counts its own stars,
    // while the head belongs to the whole declaration.
    bool SameResult(const FunctionRecord& f, std::uint8_t ptrLevel) const {
        return f.ReturnType == returnType && f.ReturnPtrLevel == ptrLevel && f.ReturnUnsigned == returnUnsigned;
    }
};

// The tag named by the token after struct or union, when one is declared already.
Variable* NamedTag(Interpreter& in) {
    // A tag's own record is recognised by its Tag pointing back to itself. If an ordinary variable
    // of the same name was found instead, its Id is used to look the tag up; the result is null
    // when there is none.
    if (in.ctx.Token == T_VARIABLE && in.ctx.Curvar != nullptr && in.ctx.Curvar->Tag == in.ctx.Curvar)
        return in.ctx.Curvar;
    const std::int16_t id =
        in.ctx.Token == T_VARIABLE && in.ctx.Curvar != nullptr ? in.ctx.Curvar->Id : in.ctx.TokenValue.Int16();
    return FindTag(in, id);
}

// The result type words of a function head, up to its name.
Head ReadFunctionHead(Interpreter& in) {
    Head h;
    std::uint8_t word = 0;
    for (;;) {
        const std::uint8_t t = in.ctx.Token;
        if (IsStorageWord(t)) {
        } else if (IsBaseWord(t)) {
            if (t == T_UNSIGNED) h.returnUnsigned = 1;
            // A stronger word replaces the one before it, and "int" does not undo "long".
            // "unsigned long" goes from T_INT to T_LONG with returnUnsigned set; "long int" stays
            // T_LONG; "short" counts as T_INT.
            if (word == 0 || t == T_CHAR || t == T_LONG || t == T_DOUBLE || t == T_VOID || t == T_FLOAT)
                word = t == T_UNSIGNED || t == T_SHORT ? static_cast<std::uint8_t>(T_INT) : t;
            else if (t == T_INT && word != T_LONG)
                word = T_INT;
            h.returnType = TypeCodeOf(word);
        } else if (t == T_STRUCT || t == T_UNION || t == T_ENUM) {
            h.returnType = TypeCodeOf(t);
            NextToken(in);
            if (!IsName(in.ctx.Token)) RaiseError(kMissingIdentifier);
            if (t != T_ENUM) h.returnTag = NamedTag(in);
        } else if (IsTypedefName(in)) {
            const Variable& type = *in.ctx.Curvar;
            h.returnType = type.Type;
            // Pointer levels of a typedef add to the stars that follow: with "typedef char *S",
            // the head "S *f()" gives 1 + 1 = 2.
            h.returnPtrLevel = static_cast<std::uint8_t>(h.returnPtrLevel + type.PtrLevel);
            h.returnUnsigned = type.Unsigned;
            h.returnTag = type.Tag;
        } else {
            break;
        }
        NextToken(in);
    }
    while (in.ctx.Token == T_STAR) {
        ++h.returnPtrLevel;
        NextToken(in);
    }
    // Needed although LinkProgram has done the same: when the declaration starts with the name
    // itself, the restored position still holds T_IDENTIFIER.
    if (in.ctx.Token == T_IDENTIFIER && PeekToken(in) == T_LPAREN) MakeFunctionName(in);
    if (!IsFunctionName(in.ctx.Token)) RaiseError(kMissingIdentifier);
    return h;
}

// The result of reading one parameter list; LinkFunction adds the end byte to the types.
struct ParameterScan {
    std::vector<std::uint8_t> types;
    bool empty = false;  // "()": says nothing about the parameters
};

// Installs the parameters among the function's locals and returns their type string
// (without its end byte). Leaves the token after ")" and any old-style declarations.
ParameterScan ParameterList(Interpreter& in, FunctionRecord& f) {
    ParameterScan scan;
    NextToken(in);  // past "("
    if (in.ctx.Token == T_RPAREN) {
        NextToken(in);
        // The same string as for "(void)", so a definition with "()" matches a "(void)" prototype
        // and fails against "(int)". The empty flag only matters for a prototype, which then
        // stores nothing.
        scan.types = {kVoid, 0};
        scan.empty = true;
        return scan;
    }
    // The peek tells "(void)" from a parameter such as "void *p".
    if (in.ctx.Token == T_VOID && PeekToken(in) == T_RPAREN) {
        NextToken(in);
        NextToken(in);
        scan.types = {kVoid, 0};
        return scan;
    }
    // A plain identifier that is not a typedef name opens an old-style list of bare names;
    // everything else is read as typed parameters.
    if (in.ctx.Token != T_IDENTIFIER || IsTypedefName(in)) {
        DeclarationSite site;
        site.list = &f.Locals;
        site.isParameter = true;
        site.level = 1;
        site.single = true;
        for (;;) {
            if (in.ctx.Token == T_ELLIPSIS) {
                // The ellipsis also takes two bytes, so walking the string by entry size still
                // works.
                scan.types.push_back(kEllipsisCode);
                scan.types.push_back(0);
                NextToken(in);
            } else if (IsParameterStart(in) || in.ctx.Token == T_TYPEDEF) {
                Variable type;
                Declaration(in, site, &type);
                // An extern parameter would have gone to the globals, out of reach of
                // the prototype's clean-up.
                if (type.StorageBits & kExternBit) RaiseError(kDeclarationError);
                AppendType(in, scan.types, type);
            } else {
                break;
            }
            if (in.ctx.Token != T_COMMA) break;
            NextToken(in);
        }
        if (in.ctx.Token != T_RPAREN) RaiseError(kMissingCloseParen);
        NextToken(in);
        return scan;
    }
    // The locals may already hold records, such as labels. Remembering the last one lets the type
    // string start at the first parameter added here.
    Variable* const before = f.Locals.last;
    while (in.ctx.Token == T_IDENTIFIER) {
        Variable p;
        p.Id = in.ctx.TokenValue.Int16();
        // An old-style parameter is an int of two bytes unless a declaration after the list says
        // otherwise.
        p.Type = kInt;
        p.Size = 2;
        InstallVariable(in, &p, &f.Locals, false, true, 1, false);
        NextToken(in);
        if (in.ctx.Token != T_COMMA) break;
        NextToken(in);
    }
    if (in.ctx.Token != T_RPAREN) RaiseError(kMissingCloseParen);
    NextToken(in);
    // After ";" or "," this is a prototype, and what follows belongs to the file, not to the
    // parameters.
    if (in.ctx.Token != T_SEMICOLON && in.ctx.Token != T_COMMA) {
        DeclarationSite site;
        site.isParameter = true;
        site.level = 1;
        while (IsDeclarationStart(in)) {
            Declaration(in, site);
            ExpectSemicolon(in);
        }
    }
    // The types are collected only now, after the old-style declarations, and in the order of the
    // name list: "f(a, b) char *b;" gives kInt, 0, kChar, 1.
    for (Variable* v = before != nullptr ? before->Next : f.Locals.first; v != nullptr; v = v->Next)
        if (v->Scope == kParameterScope) AppendType(in, scan.types, *v);
    return scan;
}

// The function record keeps a bare pointer, so the bytes move from the temporary vector into
// prototype storage of the run.
const std::uint8_t* StoreTypes(Interpreter& in, const std::vector<std::uint8_t>& types) {
    std::uint8_t* p = AllocatePrototype(in, types.size());
    std::copy(types.begin(), types.end(), p);
    return p;
}

// Compares byte for byte, so the string passed in must already carry its end byte, as the one from
// ParameterTypes does.
bool SameTypes(const std::vector<std::uint8_t>& types, const FunctionRecord& f) {
    return ParameterTypes(f) == types;
}

void BindIdentifiers(Interpreter& in, FunctionRecord& f, bool inStructBody);

// Reads a block twice, starting with "{" as the current token. The first pass installs the
// declarations at the head of the block; the second goes back and binds names, including those in
// the initialisers. Inner blocks are met only in the second pass, when the outer locals exist. On
// return the token after "}" is current and depth and scope floor are as before.
void LinkBlock(Interpreter& in, FunctionRecord& f) {
    NestingGuard nesting(in);
    const TokenPosition start = SavePosition(in);
    Variable* const floor = in.scopeFloor;
    const std::int16_t depth = f.BlockDepth;
    NextToken(in);
    f.BlockDepth = static_cast<std::int16_t>(depth + 1);
    // The floor marks the last local that existed before this block. The outermost block leaves it
    // alone: its locals share level 1 with the parameters.
    if (depth > 0) in.scopeFloor = f.Locals.last;
    DeclarationSite site;
    site.list = &f.Locals;
    site.level = f.BlockDepth;
    while (IsDeclarationStart(in)) {
        Declaration(in, site);
        ExpectSemicolon(in);
    }
    Restore(in, start);
    NextToken(in);
    BindIdentifiers(in, f, false);
    if (in.ctx.Token != T_RBRACE) RaiseError(kMissingCloseBrace);
    f.BlockDepth = depth;
    in.scopeFloor = floor;
    NextToken(in);
}

// Binds every name of a block to its record. Member names after "." and "->" are left
// for the evaluator, which finds them in the member list of the item at hand; so are the
// member names inside struct bodies.
void BindIdentifiers(Interpreter& in, FunctionRecord& f, bool inStructBody) {
    NestingGuard nesting(in);
    while (in.ctx.Token != T_RBRACE && in.ctx.Token != T_EOF) {
        const std::uint8_t t = in.ctx.Token;
        if (t == T_DOT || t == T_ARROW) {
            NextToken(in);
            if (IsName(in.ctx.Token))
                NextToken(in);
            else if (in.ctx.Token == T_EOF)
                RaiseError(kNotAMember);
        } else if (t == T_STRUCT || t == T_UNION) {
            NextToken(in);
            if (in.ctx.Token == T_IDENTIFIER) {
                // Binds the tag name, so later reads find its record directly.
                BindToken(in);
                NextToken(in);
            } else if (in.ctx.Token == T_VARIABLE) {
                NextToken(in);
            }
            if (in.ctx.Token == T_LBRACE) {
                NextToken(in);
                BindIdentifiers(in, f, true);
                if (in.ctx.Token != T_RBRACE) RaiseError(kMissingCloseBrace);
                NextToken(in);
            }
        } else if (t == T_ENUM) {
            // An enum tag is left unbound; CheckBody passes over it in the same way.
            NextToken(in);
            if (IsName(in.ctx.Token)) NextToken(in);
        } else if (t == T_IDENTIFIER) {
            // Inside a struct body an identifier is normally a member name and must stay raw, but
            // a typedef name there is a type and is bound.
            if (!inStructBody || IsTypedefName(in)) BindToken(in);
            NextToken(in);
        } else if (t == T_LBRACE && !inStructBody) {
            // Braces of an initialiser list come through here as well; they hold no declarations,
            // so only their names get bound.
            LinkBlock(in, f);
        } else {
            NextToken(in);
        }
    }
}

// Adds up the locals of all blocks, so blocks side by side do not share space: arrays of 10 and 20
// chars in two sibling blocks take 30 bytes. Parameters, statics, typedefs, labels and enum
// constants take no room in this sum.
std::int16_t FrameSize(const FunctionRecord& f) {
    std::int32_t size = 0;
    for (const Variable* v = f.Locals.first; v != nullptr; v = v->Next)
        if (v->Scope == kLocalScope && !v->Static && !(v->Flags & (kTypedefFlag | kLabelFlag)) &&
            v->Type != kEnumConstant)
            size += v->TotalSize;
    return static_cast<std::int16_t>(size);
}

// Linkfunction is set only while a function's parameters and body are read; file-level
// declarations are read with it null.
void ResetFunction(Interpreter& in) {
    in.ctx.Linkfunction = nullptr;
}

// One file-level declaration that declares or defines functions.
void LinkFunction(Interpreter& in, const Head& head) {
    // The stars in the head belong to the first function only. In "int *f(void), g(void);" f has
    // level 1 and g starts again from 0.
    std::uint8_t ptrLevel = head.returnPtrLevel;
    for (;;) {
        FunctionRecord* f = in.ctx.Curfunction;
        if (f == nullptr) VESKOR_ASSERT_FAILED("Ctx.Curfunction != NULL", "linker");
        // Taken before the parameters are read, since reading moves the current file and line away
        // from the function's name.
        const std::int16_t file = in.ctx.Curfile;
        const std::int16_t line = in.ctx.Curline;
        // The record is overwritten below, so the earlier result type has to be copied for the
        // comparison with the definition.
        const FunctionRecord old = *f;
        const bool hadPrototype = f->Prototype != nullptr;
        f->ReturnType = head.returnType;
        f->ReturnUnsigned = head.returnUnsigned;
        f->ReturnTag = head.returnTag;
        NextToken(in);
        if (in.ctx.Token != T_LPAREN) RaiseError(kMissingOpenParen);
        in.ctx.Linkfunction = f;
        // The state to return to if this turns out to be a prototype, which is known only after
        // the closing parenthesis.
        Variable* const nextVar = in.ctx.NextVar;
        const VariableList locals = f->Locals;
        ParameterScan scan = ParameterList(in, *f);
        scan.types.push_back(kEndOfTypes);
        if (in.ctx.Token == T_SEMICOLON || in.ctx.Token == T_COMMA) {
            // A prototype: its parameter records go again, the labels stay.
            in.ctx.NextVar = nextVar;
            f->Locals = locals;
            // The last kept record may still link to the parameter records just given up, so the
            // chain is cut here.
            if (locals.last != nullptr) locals.last->Next = nullptr;
            // An empty "()" leaves an earlier, fuller prototype in place.
            if (!scan.empty) f->Prototype = StoreTypes(in, scan.types);
            f->ReturnPtrLevel = ptrLevel;
            ResetFunction(in);
            if (in.ctx.Token == T_SEMICOLON) {
                NextToken(in);
                return;
            }
            NextToken(in);
            ptrLevel = 0;
            while (in.ctx.Token == T_STAR) {
                ++ptrLevel;
                NextToken(in);
            }
            if (in.ctx.Token == T_IDENTIFIER && PeekToken(in) == T_LPAREN) MakeFunctionName(in);
            if (!IsFunctionName(in.ctx.Token)) RaiseError(kFunctionNameExpected);
            continue;
        }
        if (in.ctx.Token != T_LBRACE) RaiseError(kMissingOpenBrace);
        // A nonzero Body means the function was already defined.
        if (f->Body != 0) RaiseError(kAlreadyDeclared);
        // Points at the "{" itself, a one-byte token, so a reader of the body gets the brace from
        // its first NextToken.
        f->Body = AddOffset(in.ctx.Progptr, -1);
        f->File = static_cast<std::uint8_t>(file);
        f->Line = line;
        if (hadPrototype) {
            // The record still holds the prototype's type string here, and the old copy holds its
            // result type. Any difference in types, pointer level or signedness is an error.
            if (!SameTypes(scan.types, *f) || !head.SameResult(old, ptrLevel)) {
                // By now the position has reached the body; the error should name the line of the
                // function head.
                in.ctx.Curfile = file;
                in.ctx.Curline = line;
                RaiseError(kFunctionRedefinition);
            }
        } else {
            f->Prototype = StoreTypes(in, scan.types);
        }
        f->ReturnPtrLevel = ptrLevel;
        LinkBlock(in, *f);
        f->FrameSize = FrameSize(*f);
        ResetFunction(in);
        if (in.ctx.Token == T_SEMICOLON) NextToken(in);
        return;
    }
}

// The look-ahead in LinkProgram has passed the type words, so reading starts again from the saved
// position.
void LinkDeclaration(Interpreter& in, const TokenPosition& start) {
    Restore(in, start);
    DeclarationSite site;
    site.list = &in.globals;
    if (in.ctx.Token == T_AUTO || in.ctx.Token == T_REGISTER) RaiseError(kDeclarationError);
    const Variable* r = Declaration(in, site);
    // Catches a storage word that was not the first one, as in "const register int x;". Going back
    // first makes the error point at the start of the declaration.
    if (r != nullptr && (r->StorageBits & (kAutoBit | kRegisterBit))) {
        Restore(in, start);
        RaiseError(kDeclarationError);
    }
    ExpectSemicolon(in);
}

// The name of a body token that is neither bound nor a member name: 48 before "(", else 7.
void CheckBody(Interpreter& in, const FunctionRecord& f) {
    // Body is the address of the opening brace. The read below consumes it, which is why depth
    // starts at 1.
    in.ctx.Progptr = f.Body;
    NextToken(in);
    int depth = 1;
    while (depth > 0) {
        NextToken(in);
        const std::uint8_t t = in.ctx.Token;
        if (t == T_EOF) return;
        if (t == T_LBRACE) ++depth;
        if (t == T_RBRACE) --depth;
        // Member names and enum tags are left raw on purpose by BindIdentifiers, so they are
        // stepped over rather than reported.
        if (t == T_ENUM || t == T_DOT || t == T_ARROW) {
            if (IsName(PeekToken(in))) NextToken(in);
        } else if (t == T_STRUCT || t == T_UNION) {
            if (IsName(PeekToken(in))) NextToken(in);
            // Member names in a struct body are raw too, so the whole body is passed over.
            if (PeekToken(in) == T_LBRACE) {
                NextToken(in);
                SkipPair(in, T_LBRACE, T_RBRACE);
                in.ctx.Progptr = in.ctx.SavedProgptr;  // back before the token after "}"
            }
        } else if (t == T_IDENTIFIER && !IsTypedefName(in)) {
            RaiseError(PeekToken(in) == T_LPAREN ? kUnknownFunction : kUnknownIdentifier);
        }
    }
}

void CheckLinkage(Interpreter& in) {
    for (const Variable* v = in.globals.first; v != nullptr; v = v->Next) {
        if (v->StorageBits & kExternBit) {
            in.ctx.Curfile = v->File;
            in.ctx.Curline = v->Line;
            RaiseError(kUnresolvedExtern);
        }
    }
    for (std::size_t i = 0; i < in.areas.nextFunction; ++i) {
        const FunctionRecord& f = in.FunctionTable()[i];
        // Function tokens are not examined by CheckBody, so a function that was named but has
        // neither a body nor a library code is found here, through the table.
        if (f.Body == 0 && f.LibraryCode == 0) {
            in.ctx.Curfile = f.File;
            in.ctx.Curline = f.Line;
            RaiseError(kUndefinedFunction);
        }
    }
    for (std::size_t i = 0; i < in.areas.nextFunction; ++i)
        if (in.FunctionTable()[i].Body != 0) CheckBody(in, in.FunctionTable()[i]);
}

}  // namespace

bool SkipTypeSpecifiers(Interpreter& in) {
    bool any = false;
    for (;;) {
        const std::uint8_t t = in.ctx.Token;
        if (IsStorageWord(t) || IsBaseWord(t) || IsTypedefName(in)) {
            NextToken(in);
        } else if (t == T_STRUCT || t == T_UNION || t == T_ENUM) {
            NextToken(in);
            if (IsName(in.ctx.Token)) NextToken(in);
        } else {
            break;
        }
        any = true;
    }
    // Stars are passed only behind a type word. A struct body is not passed: "struct s { int a; }
    // x;" stops at "{", which sends LinkProgram down the declaration path.
    if (any)
        while (in.ctx.Token == T_STAR) NextToken(in);
    return any;
}

// Without a prototype the answer is empty, without even an end byte, and so differs from the
// "(void)" string.
std::vector<std::uint8_t> ParameterTypes(const FunctionRecord& f) {
    std::vector<std::uint8_t> out;
    if (f.Prototype == nullptr) return out;
    // Entries are fixed in size by their type byte, so the end byte is found by walking them.
    const std::uint8_t* p = f.Prototype;
    // Searching for the first 0xFF would stop too early on a struct entry without a tag, whose
    // reference is four such bytes.
    while (*p != kEndOfTypes) {
        const std::size_t n = (*p == kStruct || *p == kUnion) ? 6 : 2;
        out.insert(out.end(), p, p + n);
        p += n;
    }
    out.push_back(kEndOfTypes);
    return out;
}

// Expects Progptr at the start of the stream. Each round begins on the first token of a
// declaration, and both link routines leave the token after it.
void LinkProgram(Interpreter& in) {
    in.ctx.Linkfunction = nullptr;
    NextToken(in);
    while (in.ctx.Token != T_EOF) {
        // Called once per round, so the host gets a turn during a long link.
        in.host.DispatchWhileBusy();
        if (in.ctx.Token == T_SEMICOLON) {
            NextToken(in);
            continue;
        }
        const TokenPosition start = SavePosition(in);
        SkipTypeSpecifiers(in);
        // Turning the name into a function token here decides the path; a name not followed by "("
        // goes on as a variable declaration.
        if (in.ctx.Token == T_IDENTIFIER && PeekToken(in) == T_LPAREN) MakeFunctionName(in);
        if (IsFunctionName(in.ctx.Token)) {
            Restore(in, start);
            const Head head = ReadFunctionHead(in);
            LinkFunction(in, head);
        } else {
            LinkDeclaration(in, start);
        }
    }
    CheckLinkage(in);
}

void UseExpressionEngine(EngineHooks& hooks) {
    hooks.linkProgram = LinkProgram;
    hooks.conditionalExpr = [](Interpreter& in) {
        // Only a value pushed by this expression may be judged; with nothing pushed, the top
        // belongs to someone else.
        const std::int32_t before = in.ctx.Stackptr;
        ConditionalExpr(in);
        // A constant initialiser may not read an object, even when its value is taken later.
        if (in.flags.ConstExprMode && in.ctx.Stackptr > before && in.Top().IsAddress) RaiseError(kConstantRequired);
    };
}

}  // namespace veskor::interp
