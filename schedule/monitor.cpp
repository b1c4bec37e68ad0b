// Console lines, fixed-width fields and decimal counters for the schedule program.
#include "monitor.h"

#include <locale.h>
#include <wchar.h>

namespace kolvaris {

namespace {

// One character of a UTF-8 text: its length in bytes, the columns a terminal gives it, and
// whether it is shown escaped (a control character or a byte that is not UTF-8).
struct Character {
    std::size_t length = 1;
    std::size_t width = 1;
    bool escaped = true;
};

std::size_t ColumnsOf(char32_t code) {
    // wcwidth answers for the locale in force; names are UTF-8 whatever the user's locale.
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8 == static_cast<locale_t>(0)) return 1;
    const locale_t previous = ::uselocale(utf8);
    const int width = ::wcwidth(static_cast<wchar_t>(code));
    ::uselocale(previous);
    return width < 0 ? 1 : static_cast<std::size_t>(width);  // unknown ones: one column
}

bool IsControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

Character Decoded(std::size_t length, char32_t code) {
    if (IsControl(code)) return {length, 0, true};
    return {length, ColumnsOf(code), false};
}

// The character at the start of `text`. A byte that does not begin a well-formed sequence
// (overlong forms, surrogates and codes above U+10FFFF included) stands alone.
Character NextCharacter(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead < 0x80) return Decoded(1, lead);
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {};
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {};
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    return Decoded(length, code);
}

// A character as the field shows it: itself, or each of its bytes as \xHH.
std::string Shown(std::string_view bytes, const Character& c) {
    if (!c.escaped) return std::string(bytes.substr(0, c.length));
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < c.length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text += "\\x";
        text += kHex[b >> 4];
        text += kHex[b & 0xF];
    }
    return text;
}

}  // namespace

void TextField::Assign(std::string_view text) {
    std::size_t columns = 0;
    text_.clear();
    for (std::size_t at = 0; at < text.size();) {
        const Character c = NextCharacter(text.substr(at));
        const std::string shown = Shown(text.substr(at), c);
        const std::size_t width = c.escaped ? shown.size() : c.width;  // one column per escape byte
        if (columns + width > width_) break;
        columns += width;
        text_ += shown;
        at += c.length;
    }
    text_.append(width_ - columns, ' ');
}

void Console::Display(std::string_view text, LineEnd end) {
    out_ << text;
    if (end == LineEnd::NewLine) out_ << '\n';
}

bool Console::Accept(TextField& field) {
    std::string line;
    if (!std::getline(in_, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a CR LF line end
    field.Assign(line);
    return true;
}

int AddOne(int value) {
    return value < kCounterLimit ? value + 1 : kCounterLimit;
}

int SubtractOne(int value) {
    return value > 0 ? value - 1 : 0;
}

int IntegerPart(int numerator, int denominator) {
    return numerator / denominator;
}

int Compare(int a, int b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace kolvaris
