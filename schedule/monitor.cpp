// Console lines, fixed-width fields and decimal counters for the schedule program.
#include "monitor.h"

namespace kolvaris {

namespace {
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }
}  // namespace

void TextField::Assign(std::string_view text) {
    std::size_t characters = 0;
    std::size_t end = 0;
    while (end < text.size()) {
        if (StartsCharacter(text[end])) {
            if (characters == width_) break;
            ++characters;
        }
        ++end;
    }
    text_.assign(text.substr(0, end));
    text_.append(width_ - characters, ' ');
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
