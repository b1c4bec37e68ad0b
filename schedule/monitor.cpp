// Console lines, fixed-width fields and decimal counters for the schedule program.
#include "monitor.h"

#include <locale.h>
#include <wchar.h>

namespace kolvaris {

namespace {

// One character of a UTF-8 text: its length in bytes and the columns a terminal gives it.
struct Character {
    std::size_t length = 1;
    std::size_t width = 1;
};

std::size_t ColumnsOf(char32_t code) {
    // wcwidth answers for the locale in force; names are UTF-8 whatever the user's locale.
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8 == static_cast<locale_t>(0)) return 1;
    const locale_t previous = ::uselocale(utf8);
    const int width = ::wcwidth(static_cast<wchar_t>(code));
    ::uselocale(previous);
    return width < 0 ? 1 : static_cast<std::size_t>(width);  // controls and unknown ones: one column
}

// The character at the start of `text`; a byte that does not begin a well-formed sequence
// stands alone and takes one column.
Character NextCharacter(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) return {1, ColumnsOf(lead)};
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return {};
    }
    if (text.size() < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {};
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    return {length, ColumnsOf(code)};
}

}  // namespace

void TextField::Assign(std::string_view text) {
    std::size_t columns = 0;
    std::size_t end = 0;
    while (end < text.size()) {
        const Character c = NextCharacter(text.substr(end));
        if (columns + c.width > width_) break;
        columns += c.width;
        end += c.length;
    }
    text_.assign(text.substr(0, end));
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

int AddOne(int value) { return value < kCounterLimit ? value + 1 : kCounterLimit; }

int SubtractOne(int value) { return value > 0 ? value - 1 : 0; }

int IntegerPart(int numerator, int denominator) { return numerator / denominator; }

int Compare(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }

}  // namespace kolvaris
