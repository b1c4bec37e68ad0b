// Recursive-descent evaluator of #if expressions over a text in which macros are replaced
// by their expansions as the scan reaches them.
#include "if_expression.h"

#include "errors.h"
#include "macros.h"
#include "preprocessor_chars.h"

namespace veskor::interp {
namespace {

using pp::IsBlank;
using pp::IsDigit;
using pp::IsWordChar;

// Evaluates an #if expression to a 16-bit signed value while parsing it, with no tree in between.
// Each precedence level is a method that calls the next tighter one for its operands, from
// LogicalOr down to Primary, which handles constants, parentheses, unary operators and defined.
// All of them share one cursor into a private copy of the text, and Primary rewrites that copy
// when a macro stands at the cursor. Malformed operands raise an error, while a word that is no
// macro counts as 0.
constexpr int kEnd = -1;

// Every arithmetic result is cut to 16 bits here, so 32767 + 1 gives -32768.
std::int16_t Wrap(std::int32_t v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

bool IsHexDigit(char c) {
    return IsDigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// Value of an integer constant (decimal, octal, hex, with U and L suffixes), cut to 16 bits.
std::int16_t IntegerValue(std::string_view s) {
    // Takes at most one U and one L off the end, in either order. In 10LL the second L stays and
    // is then rejected as a digit.
    std::size_t end = s.size();
    int u = 0;
    int l = 0;
    while (end > 0) {
        const char c = s[end - 1];
        if ((c == 'u' || c == 'U') && !u) {
            u = 1;
        } else if ((c == 'l' || c == 'L') && !l) {
            l = 1;
        } else {
            break;
        }
        --end;
    }
    std::string_view digits = s.substr(0, end);
    int base = 10;
    // A lone 0 stays decimal, 077 is octal and gives 63, and 0x without digits is an error.
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
        if (digits.empty()) RaiseError(kIfError);
    } else if (digits.size() > 1 && digits[0] == '0') {
        base = 8;
    }
    std::uint32_t value = 0;
    for (char c : digits) {
        int d;
        if (base == 16) {
            if (!IsHexDigit(c)) RaiseError(kIfError);
            d = HexValue(c);
        } else {
            if (!IsDigit(static_cast<unsigned char>(c)) || c - '0' >= base) RaiseError(kIfError);
            d = c - '0';
        }
        // Unsigned overflow wraps modulo 2^32, which leaves the low 16 bits right however long the
        // constant is.
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
    }
    // A U suffix does not make the value unsigned: 65535U becomes -1, and 70000 becomes 4464.
    return Wrap(static_cast<std::int32_t>(value & 0xFFFFu));
}

class Evaluator {
public:
    Evaluator(std::string_view text, IfMacroHost& macros) : text_(text), macros_(macros) {}

    std::int16_t Run() { return LogicalOr(); }

private:
    // Bytes come back as 0 to 255, so none of them can be mistaken for kEnd. Callers test for kEnd
    // before casting to unsigned char, as the cast would turn it into 255.
    int Peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? static_cast<unsigned char>(text_[pos_ + ahead]) : kEnd;
    }

    void Skip() {
        while (Peek() != kEnd && IsBlank(static_cast<unsigned char>(Peek()))) ++pos_;
    }

    // Consumes op when it stands at the cursor and is not the start of a longer operator
    // that begins with the same character (| of ||, & of &&, < of <=).
    bool Match(std::string_view op, int notFollowedBy = kEnd) {
        // Nothing is consumed on a mismatch, so callers can try one operator after another at the
        // same place.
        for (std::size_t i = 0; i < op.size(); ++i)
            if (Peek(i) != static_cast<unsigned char>(op[i])) return false;
        if (notFollowedBy != kEnd && Peek(op.size()) == notFollowedBy) return false;
        pos_ += op.size();
        Skip();
        return true;
    }

    std::int16_t LogicalOr() {
        std::int16_t v = LogicalAnd();
        while (Match("||")) {
            // Lives to the end of the loop body and so covers the whole right operand. In 1 || 1 /
            // 0 the division is parsed, gives 0 without an error, and the result is 1.
            const Untaken untaken(unevaluated_, v != 0);
            const std::int16_t r = LogicalAnd();
            v = (v != 0 || r != 0) ? 1 : 0;
        }
        return v;
    }

    std::int16_t LogicalAnd() {
        std::int16_t v = BitOr();
        while (Match("&&")) {
            // The mirror case: a zero on the left already settles &&, so 0 && 1 / 0 is 0.
            const Untaken untaken(unevaluated_, v == 0);
            const std::int16_t r = BitOr();
            v = (v != 0 && r != 0) ? 1 : 0;
        }
        return v;
    }

    std::int16_t BitOr() {
        std::int16_t v = BitXor();
        while (Match("|", '|')) v = Wrap(v | BitXor());
        return v;
    }

    std::int16_t BitXor() {
        std::int16_t v = BitAnd();
        while (Match("^")) v = Wrap(v ^ BitAnd());
        return v;
    }

    std::int16_t BitAnd() {
        std::int16_t v = Equality();
        while (Match("&", '&')) v = Wrap(v & Equality());
        return v;
    }

    std::int16_t Equality() {
        std::int16_t v = Relational();
        for (;;) {
            // The loop makes operators of one level group from the left; the same holds in the
            // levels below, so 10 - 3 - 2 is 5.
            if (Match("==")) {
                v = v == Relational() ? 1 : 0;
            } else if (Match("!=")) {
                v = v != Relational() ? 1 : 0;
            } else {
                return v;
            }
        }
    }

    std::int16_t Relational() {
        std::int16_t v = Additive();
        for (;;) {
            // The two-character operators are tried first; otherwise < would match the start of <=
            // and leave the = to fail as an operand.
            if (Match("<=")) {
                v = v <= Additive() ? 1 : 0;
            } else if (Match(">=")) {
                v = v >= Additive() ? 1 : 0;
            } else if (Match("<")) {
                v = v < Additive() ? 1 : 0;
            } else if (Match(">")) {
                v = v > Additive() ? 1 : 0;
            } else {
                return v;
            }
        }
    }

    std::int16_t Additive() {
        std::int16_t v = Multiplicative();
        for (;;) {
            if (Match("+")) {
                v = Wrap(v + Multiplicative());
            } else if (Match("-")) {
                v = Wrap(v - Multiplicative());
            } else {
                return v;
            }
        }
    }

    std::int16_t Multiplicative() {
        std::int16_t v = Primary();
        for (;;) {
            if (Match("*")) {
                // The product is formed in 32 bits, where two 16-bit factors cannot overflow, and
                // then cut: 300 * 300 = 90000 becomes 24464.
                v = Wrap(std::int32_t{v} * Primary());
            } else if (Match("/")) {
                const std::int16_t r = Primary();
                if (r == 0) {
                    // The error is held back only inside an operand that is not taken; the 0 put
                    // in its place lets parsing go on.
                    if (unevaluated_ == 0) RaiseError(kDivideByZero);
                    v = 0;
                } else {
                    // Dividing in 32 bits keeps -32768 / -1 defined: 32768 wraps back to -32768.
                    v = Wrap(std::int32_t{v} / r);
                }
            } else if (Match("%")) {
                const std::int16_t r = Primary();
                if (r == 0) {
                    if (unevaluated_ == 0) RaiseError(kDivideByZero);
                    v = 0;
                } else {
                    v = Wrap(std::int32_t{v} % r);
                }
            } else {
                return v;
            }
        }
    }

    // The operand that && or || does not take is read but raises no arithmetic error.
    struct Untaken {
        // A counter rather than a flag, because these operands nest: in 0 && (0 || 1 / 0) the
        // inner || adds nothing, yet the count from && still covers the division.
        Untaken(int& depth, bool untaken) : depth_(depth), counted_(untaken) {
            if (counted_) ++depth_;
        }
        ~Untaken() {
            if (counted_) --depth_;
        }
        int& depth_;
        bool counted_;
    };

    // Parentheses and unary operators both recurse through Primary, so this limit bounds the stack
    // depth for inputs such as a long run of ( or !.
    struct Nesting {
        explicit Nesting(int& depth) : depth_(depth) {
            if (++depth_ > kMaxIfNesting) RaiseError(kIfError);
        }
        ~Nesting() { --depth_; }
        int& depth_;
    };

    // Replaces the macros at the cursor by their expansions until an operand starts there.
    void ExpandAtCursor() {
        for (;;) {
            Skip();
            const int c = Peek();
            // Text before expandedEnd_ came from an expansion and is not expanded again, which
            // also ends the loop for a macro that yields its own name.
            if (pos_ < expandedEnd_ || c == kEnd || IsDigit(static_cast<unsigned char>(c)) ||
                !IsWordChar(static_cast<unsigned char>(c)))
                return;
            const std::size_t start = pos_;
            const std::string word = ReadWord();
            // ReadWord moved the cursor; it goes back so that Primary can read the word, or so
            // that the expansion is parsed from its start.
            pos_ = start;
            // Stopping at defined leaves the name after it unexpanded, so that Defined can test
            // the name itself.
            if (word == "defined" || !macros_.IsMacro(word)) return;
            // The expansion takes the macro's place; its words are final.
            std::size_t after = start;
            const std::string expansion = macros_.Expand(text_, after);
            // The expansion is spliced in as plain text and gets no parentheses: with X as 1 + 2,
            // X * 3 is parsed as 1 + 2 * 3 and gives 7.
            text_.replace(start, after - start, expansion);
            if (text_.size() > kMaxIfText) RaiseError(kOutOfMemory);
            // An empty expansion puts this at the cursor, so the loop goes on to the text that
            // follows.
            expandedEnd_ = start + expansion.size();
        }
    }

    std::int16_t Primary() {
        ExpandAtCursor();
        Nesting nesting(depth_);
        std::int16_t v = 0;
        const int c = Peek();
        if (c == '(') {
            ++pos_;
            v = LogicalOr();
            // No Skip is needed here, since each operand and each matched operator has already
            // passed the blanks after it.
            if (Peek() != ')') RaiseError(kIfError);
            ++pos_;
        } else if (c == '\'') {
            v = CharConstant();
        } else if (c != kEnd && IsDigit(static_cast<unsigned char>(c))) {
            v = NumberConstant();
        } else if (c != kEnd && IsWordChar(static_cast<unsigned char>(c))) {
            if (ReadWord() == "defined") v = Defined();  // any other word is no macro: 0
        } else {
            if (c == kEnd) RaiseError(kIfError);
            ++pos_;
            // Rejects anything but the four unary operators, so the default case below can only be
            // ~.
            const std::int16_t operand = UnaryOperand(c);
            switch (c) {
                case '!': v = operand == 0 ? 1 : 0; break;
                case '+': v = operand; break;
                case '-': v = Wrap(-std::int32_t{operand}); break;
                default: v = Wrap(~operand); break;
            }
        }
        // Match does not skip blanks before an operator; it relies on the cursor being moved past
        // them here.
        Skip();
        return v;
    }

    std::int16_t UnaryOperand(int op) {
        if (op != '!' && op != '+' && op != '-' && op != '~') RaiseError(kIfError);
        return Primary();
    }

    std::string ReadWord() {
        const std::size_t start = pos_;
        while (Peek() != kEnd && IsWordChar(static_cast<unsigned char>(Peek()))) ++pos_;
        if (pos_ - start > kMaxWordLength) RaiseError(kLineTooLong);
        return text_.substr(start, pos_ - start);
    }

    // defined X or defined(X); a missing name tests nothing and is false.
    std::int16_t Defined() {
        Skip();
        const bool paren = Peek() == '(';
        if (paren) {
            ++pos_;
            Skip();
        }
        const std::string name = ReadWord();
        if (paren) {
            Skip();
            if (Peek() != ')') RaiseError(kIfError);
            ++pos_;
        }
        return !name.empty() && macros_.IsMacro(name) ? 1 : 0;
    }

    std::int16_t NumberConstant() {
        // Takes letters and dots along with the digits, so that 12ab or 1.5 is rejected as one
        // constant instead of being split.
        const std::size_t start = pos_;
        while (Peek() != kEnd && (IsWordChar(static_cast<unsigned char>(Peek())) || Peek() == '.')) ++pos_;
        const std::string_view s = std::string_view(text_).substr(start, pos_ - start);
        if (s.size() > kMaxIfConstant) RaiseError(kIfError);
        const bool hex = s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
        if (s.find('.') != std::string_view::npos) RaiseError(kIfError);  // floating
        // In a hex constant e is a digit, so 0x1E is 30, while 1e3 is rejected as floating.
        if (!hex && s.find_first_of("eE") != std::string_view::npos) RaiseError(kIfError);
        return IntegerValue(s);
    }

    std::int16_t CharConstant() {
        const std::size_t start = pos_++;
        int value;
        if (Peek() == '\\') {
            ++pos_;
            value = Escape();
        } else {
            if (Peek() == kEnd || Peek() == '\'') RaiseError(kIfError);
            value = Peek();
            ++pos_;
        }
        // Just one character or escape is allowed, so 'ab' fails here for want of the closing
        // quote.
        if (Peek() != '\'' || pos_ - start > kMaxIfConstant) RaiseError(kIfError);
        ++pos_;
        // '\xFF' therefore gives -1, not 255.
        return static_cast<std::int16_t>(static_cast<signed char>(value));  // char is signed
    }

    int Escape() {
        const int c = Peek();
        if (c == kEnd) RaiseError(kIfError);
        ++pos_;
        switch (c) {
            case 'n': return '\n';
            case 't': return '\t';
            case 'v': return '\v';
            case 'b': return '\b';
            case 'r': return '\r';
            case 'f': return '\f';
            case 'a': return '\a';
            case 'x': {
                int v = 0;
                int n = 0;
                while (Peek() != kEnd && IsHexDigit(static_cast<char>(Peek()))) {
                    // Takes any number of hex digits and keeps the low eight bits: \x123 gives
                    // 0x23, or 35.
                    v = (v * 16 + HexValue(static_cast<char>(Peek()))) & 0xFF;
                    ++pos_;
                    ++n;
                }
                if (n == 0) RaiseError(kIfError);
                return v;
            }
            default:
                if (c >= '0' && c <= '7') {
                    int v = c - '0';
                    // At most three octal digits belong to the escape, counting the one already
                    // read; \777 is 511 and is cut to 255.
                    for (int n = 1; n < 3 && Peek() >= '0' && Peek() <= '7'; ++n) {
                        v = v * 8 + (Peek() - '0');
                        ++pos_;
                    }
                    return v & 0xFF;
                }
                // Any other character stands for itself, which covers the escaped quote and
                // backslash.
                return c;
        }
    }

    std::string text_;
    IfMacroHost& macros_;
    std::size_t pos_ = 0;
    // Position in text_ just past the latest expansion. Later replacements start at or after it,
    // so they never shift it.
    std::size_t expandedEnd_ = 0;
    int depth_ = 0;
    int unevaluated_ = 0;  // depth of operands that && and || do not take
};

}  // namespace

std::int16_t EvaluateIfExpression(std::string_view text, IfMacroHost& macros) {
    return Evaluator(text, macros).Run();
}

}  // namespace veskor::interp
