// Codes of the token stream: one code byte per token, some followed by a little-endian
// payload. Single characters stand for themselves; compound assignments are code | 0x80.
#pragma once

#include <cstddef>
#include <cstdint>

namespace veskor::interp {

enum TokenCode : std::uint8_t {
    T_SPACE = 0x20,
    T_NOT = '!',
    T_LINENO = '#',
    T_MOD = '%',
    T_AMPER = '&',
    T_LPAREN = '(',
    T_RPAREN = ')',
    T_STAR = '*',
    T_PLUS = '+',
    T_COMMA = ',',
    T_MINUS = '-',
    T_DOT = '.',
    T_DIV = '/',
    T_COLON = ':',
    T_SEMICOLON = ';',
    T_LT = '<',
    T_ASSIGN = '=',
    T_GT = '>',
    T_QUERY = '?',
    T_FUNCTREF = 'A',
    T_CHRCONST = 'C',
    T_VARIABLE = 'D',
    T_FLTCONST = 'F',
    T_FUNCTION = 'H',
    T_INTCONST = 'I',
    T_LNGCONST = 'J',
    T_UINTCONST = 'K',  // unsigned int constant, 2-byte payload
    T_ULNGCONST = 'M',  // unsigned long constant, 4-byte payload
    T_STRCONST = 'S',
    T_IDENTIFIER = 'Y',
    T_EOF = 'Z',
    T_LBRACKET = '[',
    T_RBRACKET = ']',
    T_XOR = '^',
    T_LBRACE = '{',
    T_BAR = '|',
    T_RBRACE = '}',
    T_TILDE = '~',

    // Two-character operators.
    T_SHL = 0x4C,
    T_SHR = 0x52,
    T_ARROW = 0x5F,
    T_LAND = 0x61,
    T_GE = 0x67,
    T_LE = 0x6C,
    T_DECR = 0x6D,
    T_NE = 0x6E,
    T_LOR = 0x6F,
    T_INCR = 0x70,
    T_EQ = 0x71,
    T_ELLIPSIS = 0x73,

    // Keywords.
    T_CHAR = 49,
    T_INT = 50,
    T_STATIC = 51,
    T_LONG = 52,
    T_AUTO = 53,
    T_EXTERN = 54,
    T_REGISTER = 55,
    T_FLOAT = 56,
    T_DOUBLE = 57,
    T_CONST = 78,
    T_VOLATILE = 66,
    T_ENUM = 69,
    T_GOTO = 71,
    T_SHORT = 84,
    T_VOID = 86,
    T_DO = 87,
    T_BREAK = 98,
    T_CASE = 99,
    T_DEFAULT = 100,
    T_ELSE = 101,
    T_FOR = 102,
    T_SWITCH = 104,
    T_IF = 105,
    T_UNSIGNED = 106,
    T_RETURN = 114,
    T_TYPEDEF = 116,
    T_UNION = 117,
    T_STRUCT = 118,
    T_WHILE = 119,
    T_CONTINUE = 120,
    T_SIZEOF = 122,

    // Compound assignments.
    T_MODASSIGN = 0xA5,
    T_ANDASSIGN = 0xA6,
    T_MULASSIGN = 0xAA,
    T_ADDASSIGN = 0xAB,
    T_SUBASSIGN = 0xAD,
    T_DIVASSIGN = 0xAF,
    T_SHLASSIGN = 0xCC,
    T_SHRASSIGN = 0xD2,
    T_XORASSIGN = 0xDE,
    T_ORASSIGN = 0xFC,
};

inline constexpr std::uint8_t kAssignFlag = 0x80;

// Length byte of a string literal counts itself, the text and the NUL.
inline constexpr std::size_t kMaxLiteralText = 253;

}  // namespace veskor::interp
