// The tokeniser that turns preprocessed text into the byte-coded token stream, and the
// reader that walks a stream token by token through Ctx.Progptr.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "memory.h"

namespace veskor::interp {

class Interpreter;

// Longest name the tokeniser takes (10 beyond it), as the preprocessor's word limit.
inline constexpr std::size_t kMaxNameLength = 2047;
// Longest floating constant text (10 beyond it).
inline constexpr std::size_t kMaxFloatText = 63;

// Tokenises the text (up to its end or a NUL) into out and returns the bytes written, T_EOF
// and its NUL included. Numbers the identifiers, creates function records and installs
// labels. Raises 10 on a character that starts no token and on an overlong literal, name
// or floating constant, 34 when out is full.
std::int32_t Tokenize(Interpreter& in, std::string_view text, std::span<std::uint8_t> out);

// Tokenises a text typed while a program is paused, as a text inside a function body: a
// name before ":" is no label and a name before "(" that is no function stays a name (a
// function pointer, or an unknown identifier), so the program's tables stay as they are.
std::int32_t TokenizeExpression(Interpreter& in, std::string_view text, std::span<std::uint8_t> out);

// Tokenises into a new read-only token region of `capacity` bytes and returns its selector.
std::uint16_t TokenizeToRegion(Interpreter& in, std::string_view text, std::size_t capacity);

// Reads the token at Ctx.Progptr into Ctx and returns its code sign-extended.
std::int16_t NextToken(Interpreter& in);
// The one-byte tokens whose reading sets no more than Token, Progptr, TagExpected (to
// false) and the line of a marker passed before them: punctuation, operators and the
// keywords other than struct and union.
bool IsPlainToken(std::uint8_t code);

// The number of bytes of the token that starts at `at` in a token stream, its value bytes
// included; 0 when a string literal's length byte lies past the end.
std::size_t TokenWidth(std::span<const std::uint8_t> tokens, std::size_t at);

// With the current token an opening bracket, reads past its matching close and the token
// after it (SavedProgptr marks the position behind the close). 6 when the stream ends first.
void SkipPair(Interpreter& in, std::uint8_t open, std::uint8_t close);

// Whether reading the tokens from `from` up to `to` resolves a name (an identifier or a
// function reference), so that what the reading leaves in Ctx depends on more than the
// tokens and the state it began in. True as well when `to` is not a token boundary after
// `from` in the same stream, or T_EOF lies between.
bool ReadingResolvesNames(const Interpreter& in, ProgramPointer from, ProgramPointer to);

}  // namespace veskor::interp
