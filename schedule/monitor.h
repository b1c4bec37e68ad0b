// Run-time services of the schedule program, linked in: console lines and fixed-width
// text fields, and the few decimal helpers the program calls. Nothing is loaded at run time.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace kolvaris {

// A text field of a fixed number of columns, padded with blanks. UTF-8 characters take the
// columns a terminal gives them (wide ones two, combining marks none), so that names line
// up. Control characters and bytes that are not UTF-8 are shown as \xHH for each of their
// bytes, one column per character of the escape, so that a name cannot drive the terminal.
class TextField {
public:
    explicit TextField(std::size_t width) : width_(width), text_(width, ' ') {}

    // Takes `text` as shown, cut or padded with blanks to the field's width; a wide
    // character or an escape that would cross the last column is left out.
    void Assign(std::string_view text);
    const std::string& Text() const { return text_; }
    char FirstCharacter() const { return text_.empty() ? ' ' : text_.front(); }

private:
    std::size_t width_;
    std::string text_;
};

enum class LineEnd { Continue, NewLine };

class Console {
public:
    Console(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    // Shows a literal or a field; NewLine ends the output line after it.
    void Display(std::string_view text, LineEnd end = LineEnd::NewLine);
    // Reads one typed line (without its line end) into `field`; false at the end of input
    // and when it could not be read.
    bool Accept(TextField& field);
    // Whether the input ended with a read error rather than at its end.
    bool InputFailed() const { return in_.bad(); }

private:
    std::istream& in_;
    std::ostream& out_;
};

// Decimal helpers on the program's unsigned 3-digit counters.
inline constexpr int kCounterLimit = 999;
int AddOne(int value);       // stays at the limit
int SubtractOne(int value);  // 0 stays 0: the counters are unsigned
int IntegerPart(int numerator, int denominator);
int Compare(int a, int b);  // -1, 0 or 1

}  // namespace kolvaris
