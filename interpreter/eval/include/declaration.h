// Declarations of the dialect: storage-class and qualifier words, base types, enum, struct
// and union with tags and bodies, typedef names, declarators with pointers, dimensions and
// function-pointer forms, and the initialisers of the objects that get storage at once.
#pragma once

#include <cstdint>

#include "interpreter.h"
#include "records.h"
#include "tokens.h"

namespace veskor::interp {

// Where a declaration stands: the list that receives its names (nullptr for a type name or
// an old-style parameter declaration), and how its records are installed.
struct DeclarationSite {
    VariableList* list = nullptr;
    bool isMember = false;
    bool isParameter = false;
    std::int16_t level = 0;
    bool single = false;  // one declarator only (a prototype's parameter)
};

// Reads one declaration up to, not including, its ";". Returns the last record declared,
// or nullptr. typeOut, when given, receives the type of the last declarator read, named
// or abstract.
Variable* Declaration(Interpreter& in, const DeclarationSite& site, Variable* typeOut = nullptr);
// The type of a cast or of sizeof, up to its ")".
Variable TypeName(Interpreter& in);

// Type keyword (char int long float double struct union enum unsigned short) or typedef name.
bool IsTypeKeyword(Interpreter& in);
// What may begin a type name of a cast or sizeof: a type keyword, void, const, volatile.
bool IsTypeNameStart(Interpreter& in);
bool IsParameterStart(Interpreter& in);    // a type name start, or "..."
bool IsDeclarationStart(Interpreter& in);  // a type name start, or a storage-class word

// The keywords that name a type or begin one (a typedef name aside).
constexpr bool IsTypeKeywordToken(std::uint8_t token) {
    switch (token) {
        case T_CHAR:
        case T_INT:
        case T_LONG:
        case T_FLOAT:
        case T_DOUBLE:
        case T_STRUCT:
        case T_UNION:
        case T_ENUM:
        case T_UNSIGNED:
        case T_SHORT: return true;
        default: return false;
    }
}

// False for every token code that starts no declaration whatever the token names, so that
// the statement loop can pass most statements without asking IsDeclarationStart.
constexpr bool MayStartDeclaration(std::uint8_t token) {
    switch (token) {
        case T_STATIC:
        case T_EXTERN:
        case T_REGISTER:
        case T_AUTO:
        case T_VOID:
        case T_CONST:
        case T_VOLATILE:
        case T_IDENTIFIER:
        case T_VARIABLE: return true;
        default: return IsTypeKeywordToken(token);
    }
}

// IsDeclarationStart with the statement loop's common cases decided here: a token that
// starts none, and a variable, which starts one when it names a typedef.
inline bool StartsDeclaration(Interpreter& in) {
    const std::uint8_t t = in.ctx.Token;
    if (!MayStartDeclaration(t)) return false;
    if (t == T_VARIABLE) return in.ctx.Curvar != nullptr && (in.ctx.Curvar->Flags & kTypedefFlag);
    return IsDeclarationStart(in);
}

// Type code of a keyword (any other token comes back unchanged) and size of a type code.
std::int16_t TypeCodeOf(std::uint8_t keyword);
std::int16_t TypeSize(std::int16_t code);
// The struct or union tag an identifier names in the current scope; nullptr for none.
Variable* FindTag(Interpreter& in, std::int16_t id);
// The current token is a typedef name.
bool IsTypedefName(Interpreter& in);

// 23 unless the current token is ";", which is read past.
void ExpectSemicolon(Interpreter& in);

}  // namespace veskor::interp
