// Character classes shared by the preprocessor, the macro expander and the #if evaluator.
// ASCII only: bytes 0x80 and above are never letters, whatever the host locale says.
#pragma once

namespace veskor::interp::pp {

// Blanks include the editor's tab-fill bytes 0x8C and 0x89, which stand in its text.
constexpr bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == 0x8C || c == 0x89;
}
constexpr bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsWordChar(unsigned char c) {
    return IsLetter(c) || IsDigit(c) || c == '_';
}
constexpr bool IsQuote(unsigned char c) {
    return c == '"' || c == '\'';
}

}  // namespace veskor::interp::pp
