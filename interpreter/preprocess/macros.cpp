// The macro table (definition with parameter encoding, removal, lookup) and the expander,
// which rescans every replacement on a stack of pending texts above the source line.
#include "macros.h"

#include <algorithm>
#include <vector>

#include "errors.h"
#include "preprocessor_chars.h"

namespace veskor::interp {
namespace {

using pp::IsBlank;
using pp::IsQuote;
using pp::IsWordChar;

// Wider than IsBlank, since line breaks and form feeds count too. TrimWhite alone uses it; the
// scanners below step over blanks with IsBlank.
bool IsWhite(unsigned char c) {
    return IsBlank(c) || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && IsWhite(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Index just past the literal that opens at text[i]; a backslash inside it takes the next
// character along. Returns text.size() when the literal is not closed.
std::size_t LiteralEnd(std::string_view text, std::size_t i) {
    // The caller must place i on the opening quote. Only the same quote character closes the
    // literal, so an apostrophe inside a double-quoted string is ordinary text.
    const char quote = text[i++];
    while (i < text.size()) {
        if (text[i] == '\\') {
            i += 2;
        } else if (text[i++] == quote) {
            return i;
        }
    }
    // A backslash as the last character pushes i one past the end, so the size is returned here
    // rather than i, and callers can cut substrings with the result.
    return text.size();
}

// LiteralEnd gives text.size() both for an unclosed literal and for one that closes on the last
// character; this walk tells the two apart.
bool LiteralClosed(std::string_view text, std::size_t i) {
    const char quote = text[i++];
    while (i < text.size()) {
        if (text[i] == '\\') {
            i += 2;
        } else if (text[i++] == quote) {
            return true;
        }
    }
    return false;
}

// The final ")" is a precondition: the reads of text[i] have no bounds check of their own and rely
// on it to stop them. The position of a name in the result is the k of its parameter byte.
std::vector<std::string> ParseParameters(std::string_view text) {
    // text runs from "(" to its ")".
    std::vector<std::string> params;
    std::size_t i = 1;
    auto skip = [&] {
        while (i < text.size() && IsBlank(static_cast<unsigned char>(text[i]))) ++i;
    };
    skip();
    if (text[i] == ')') return params;
    for (;;) {
        // This also rejects an empty name, as in "(a,)" or "(,a)": after the comma and its blanks
        // a word must follow.
        if (!IsWordChar(static_cast<unsigned char>(text[i]))) RaiseError(kDefineError);
        const std::size_t start = i;
        while (IsWordChar(static_cast<unsigned char>(text[i]))) ++i;
        // The count is tested before the name is added, so the eleventh parameter raises the error
        // and k stays within 0 to 9.
        if (params.size() == kMaxParams || i - start > kMaxParamName) RaiseError(kDefineError);
        params.emplace_back(text.substr(start, i - start));
        skip();
        if (text[i] == ',') {
            ++i;
            skip();
        } else if (text[i] == ')') {
            return params;
        } else {
            RaiseError(kDefineError);
        }
    }
}

// Drops blanks except one between two words, and turns parameter words into their bytes.
std::string EncodeBody(std::string_view body, const std::vector<std::string>& params) {
    std::string out;
    bool prevWord = false;
    std::size_t i = 0;
    while (i < body.size()) {
        const auto c = static_cast<unsigned char>(body[i]);
        if (IsQuote(c)) {
            if (!LiteralClosed(body, i)) RaiseError(kDefineError);
            const std::size_t end = LiteralEnd(body, i);
            out.append(body.substr(i, end - i));
            i = end;
            prevWord = false;
        } else if (IsBlank(c)) {
            while (i < body.size() && IsBlank(static_cast<unsigned char>(body[i]))) ++i;
            if (prevWord && i < body.size() && IsWordChar(static_cast<unsigned char>(body[i]))) out += ' ';
        } else if (IsWordChar(c)) {
            const std::size_t start = i;
            while (i < body.size() && IsWordChar(static_cast<unsigned char>(body[i]))) ++i;
            const std::string_view word = body.substr(start, i - start);
            std::size_t k = 0;
            while (k < params.size() && params[k] != word) ++k;
            if (k < params.size()) {
                out += static_cast<char>(kParamByte + k);
            } else {
                out.append(word);
            }
            prevWord = true;
        } else {
            out += static_cast<char>(c);
            ++i;
            prevWord = false;
        }
    }
    return out;
}

// With two parameters only 0x80 and 0x81 qualify. The lower bound is tested first, so the
// subtraction is never negative when it is converted to size_t.
bool IsParamByte(unsigned char c, std::size_t paramCount) {
    return c >= kParamByte && static_cast<std::size_t>(c - kParamByte) < paramCount;
}

// Every "#" outside a literal must be one of "##" or stand before a parameter.
void CheckHashes(std::string_view body, std::size_t paramCount) {
    std::size_t i = 0;
    while (i < body.size()) {
        const auto c = static_cast<unsigned char>(body[i]);
        if (IsQuote(c)) {
            i = LiteralEnd(body, i);
        } else if (c == '#') {
            if (i + 1 < body.size() && body[i + 1] == '#') {
                i += 2;
            } else if (i + 1 < body.size() && IsParamByte(static_cast<unsigned char>(body[i + 1]), paramCount)) {
                i += 2;
            } else {
                RaiseError(kMisplacedHash);
            }
        } else {
            ++i;
        }
    }
}

// The "#" operator: the argument as a string literal, with the quotes and backslashes of
// the literals inside it escaped so that the string holds the argument's own text.
std::string Stringify(std::string_view arg) {
    std::string out = "\"";
    char quote = 0;
    for (std::size_t i = 0; i < arg.size(); ++i) {
        const char c = arg[i];
        if (quote) {
            if (c == '\\') {
                out += "\\\\";
                if (i + 1 < arg.size()) {
                    // The escaped character is consumed here, so an escaped quote cannot be
                    // mistaken for the end of the inner literal.
                    const char next = arg[++i];
                    if (next == '"' || next == '\\') out += '\\';
                    out += next;
                }
                continue;
            }
            if (c == quote) quote = 0;
        } else if (IsQuote(static_cast<unsigned char>(c))) {
            quote = c;
        }
        if (c == '"') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

class Expander {
public:
    Expander(const MacroTable& macros, std::string_view text, std::size_t& pos)
        : macros_(macros), base_(text), basePos_(pos) {}

    std::string Run(int* expansions) {
        const std::string word = ReadBaseWord();
        const MacroDef* m = macros_.Find(word);
        if (!m) {
            if (expansions) *expansions = 0;
            return word;
        }
        Call(*m);
        while (!frames_.empty()) {
            Frame& f = frames_.back();
            if (f.pos >= f.text.size()) {
                frames_.pop_back();
                continue;
            }
            const auto c = static_cast<unsigned char>(f.text[f.pos]);
            if (IsQuote(c)) {
                const std::size_t end = LiteralEnd(f.text, f.pos);
                Append(std::string_view(f.text).substr(f.pos, end - f.pos));
                f.pos = end;
            } else if (IsWordChar(c)) {
                const std::size_t start = f.pos;
                while (f.pos < f.text.size() && IsWordChar(static_cast<unsigned char>(f.text[f.pos]))) ++f.pos;
                const std::string word2 = f.text.substr(start, f.pos - start);
                const MacroDef* inner = macros_.Find(word2);
                if (inner && !Guarded(inner)) {
                    Call(*inner);
                } else {
                    Append(word2);
                }
            } else {
                Append(std::string_view(f.text).substr(f.pos, 1));
                ++f.pos;
            }
        }
        if (expansions) *expansions = static_cast<int>(steps_);
        return std::move(out_);
    }

private:
    struct Frame {
        std::string text;
        std::size_t pos;
        // Null for the text of a function-like macro, which is therefore not barred from appearing
        // in its own expansion; the limits in Call end such a recursion.
        const MacroDef* guard;  // the object-like macro this text is the body of
    };
    // Characters are handed out as 0 to 255, so -1 cannot be confused with one.
    static constexpr int kEnd = -1;

    std::string ReadBaseWord() {
        const std::size_t start = basePos_;
        while (basePos_ < base_.size() && IsWordChar(static_cast<unsigned char>(base_[basePos_]))) ++basePos_;
        if (basePos_ - start > kMaxWordLength) RaiseError(kLineTooLong);
        return std::string(base_.substr(start, basePos_ - start));
    }

    // A guard lasts as long as its frame is on the stack, even when that text is already read to
    // its end. It lifts when Run or Peek pops the frame.
    bool Guarded(const MacroDef* m) const {
        for (const Frame& f : frames_)
            if (f.guard == m) return true;
        return false;
    }

    void Append(std::string_view s) {
        out_.append(s);
        if (out_.size() > kMaxExpansion) RaiseError(kOutOfMemory);
    }

    int BaseChar() const {
        // A newline counts as the end, so a call cannot take arguments from the following line.
        if (basePos_ >= base_.size() || base_[basePos_] == '\n') return kEnd;
        return static_cast<unsigned char>(base_[basePos_]);
    }

    // The next character other than a blank, looking through finished texts without
    // leaving them.
    int LookaheadPastBlanks() const {
        // Nothing is popped or moved here, because the name may turn out not to be a call and the
        // frames with their guards must then stay as they were. With g defined as f, "g (2)" finds
        // the "(" in the source line behind the finished text "f".
        for (std::size_t j = frames_.size(); j-- > 0;) {
            const std::string& text = frames_[j].text;
            for (std::size_t i = frames_[j].pos; i < text.size(); ++i)
                if (!IsBlank(static_cast<unsigned char>(text[i]))) return static_cast<unsigned char>(text[i]);
        }
        for (std::size_t i = basePos_; i < base_.size() && base_[i] != '\n'; ++i)
            if (!IsBlank(static_cast<unsigned char>(base_[i]))) return static_cast<unsigned char>(base_[i]);
        return kEnd;
    }

    // The next character for argument reading, which may leave finished texts.
    int Peek() {
        while (!frames_.empty() && frames_.back().pos >= frames_.back().text.size()) frames_.pop_back();
        if (frames_.empty()) return BaseChar();
        return static_cast<unsigned char>(frames_.back().text[frames_.back().pos]);
    }

    // Skips a comment that opens at the read point (arguments come straight from the source
    // line); true when one was there. One that does not close on the line ends the list.
    bool SkipComment() {
        // Called for its effect of removing finished frames, so that the position below lies in
        // the text actually being read.
        Peek();
        std::string_view text = frames_.empty() ? base_ : std::string_view(frames_.back().text);
        std::size_t& pos = frames_.empty() ? basePos_ : frames_.back().pos;
        if (text.compare(pos, 2, "/*") != 0) return false;
        const std::size_t end = text.find("*/", pos + 2);
        const std::size_t newline = text.find('\n', pos);
        pos = (end == std::string_view::npos || end > newline) ? std::min(newline, text.size()) : end + 2;
        return true;
    }

    void Advance() {
        if (frames_.empty()) {
            ++basePos_;
        } else {
            ++frames_.back().pos;
        }
    }

    void Call(const MacroDef& m) {
        // A function-like macro's name without "(" after it is left as it is.
        if (m.hasParams && LookaheadPastBlanks() != '(') {
            Append(m.name);
            return;
        }
        if (++steps_ > kMaxExpansionSteps || frames_.size() >= kMaxExpansionNesting) RaiseError(kDefinesTooDeep);
        if (!m.hasParams) {
            frames_.push_back(Frame{m.body, 0, &m});
            return;
        }
        while (IsBlank(static_cast<unsigned char>(Peek()))) Advance();
        std::vector<std::string> args = ReadArguments(m);
        frames_.push_back(Frame{Substitute(m, args), 0, nullptr});
    }

    std::vector<std::string> ReadArguments(const MacroDef& m) {
        Peek();
        Advance();  // the "("
        std::vector<std::string> args;
        for (int c = Peek(); c != ')' && c != kEnd; c = Peek()) {
            // Tested before another argument is read, so a surplus one raises the error at its
            // first character.
            if (args.size() == m.paramCount) RaiseError(kMismatchedMacroArguments);
            while (Peek() != kEnd && IsBlank(static_cast<unsigned char>(Peek()))) Advance();
            std::string arg;
            int depth = 0;
            auto take = [&](int ch) {
                arg += static_cast<char>(ch);
                if (arg.size() > kMaxArgument) RaiseError(kSyntaxError);
                Advance();
            };
            for (int ch = Peek(); ch != kEnd; ch = Peek()) {
                if (ch == '/' && SkipComment()) {
                    arg += ' ';  // a comment separates as a blank does
                    if (arg.size() > kMaxArgument) RaiseError(kSyntaxError);
                    continue;
                }
                // Only at depth 0 do a comma or ")" end the argument: f((1,2),3) yields "(1,2)"
                // and "3".
                if (depth == 0 && (ch == ',' || ch == ')')) break;
                if (IsQuote(static_cast<unsigned char>(ch))) {
                    // Commas and parentheses inside a literal belong to the argument.
                    const int quote = ch;
                    take(ch);
                    for (ch = Peek(); ch != kEnd; ch = Peek()) {
                        take(ch);
                        if (ch == quote) break;
                        // Takes the character after a backslash along, so an escaped quote does
                        // not close the literal.
                        if (ch == '\\' && Peek() != kEnd) take(Peek());
                    }
                    continue;
                }
                if (ch == '(') ++depth;
                if (ch == ')') --depth;
                take(ch);
            }
            args.emplace_back(TrimWhite(arg));
            if (Peek() == ',') Advance();
        }
        // The count is compared before the closing ")" is looked for, so a list cut off by the
        // line end with too few arguments is reported as a mismatch, and one with the right number
        // as a syntax error.
        if (args.size() != m.paramCount) RaiseError(kMismatchedMacroArguments);
        if (Peek() != ')') RaiseError(kSyntaxError);
        Advance();
        return args;
    }

    // Requires one argument per parameter, which ReadArguments has ensured. The result is raw text
    // that still has to be rescanned.
    static std::string Substitute(const MacroDef& m, const std::vector<std::string>& args) {
        std::string out;
        const std::string_view body = m.body;
        std::size_t i = 0;
        while (i < body.size()) {
            const auto c = static_cast<unsigned char>(body[i]);
            // Bytes inside a literal were never encoded, so they must not be tested as parameter
            // bytes.
            if (IsQuote(c)) {
                const std::size_t end = LiteralEnd(body, i);
                out.append(body.substr(i, end - i));
                i = end;
            } else if (c == '#') {
                if (i + 1 < body.size() && body[i + 1] == '#') {
                    // Nothing is written for "##". With a##b and the arguments x and 1 the output
                    // is x1, which the rescan then reads as one word.
                    i += 2;  // the pieces on both sides join
                } else {
                    // Definition guarantees a parameter byte here.
                    out += Stringify(args[static_cast<unsigned char>(body[i + 1]) - kParamByte]);
                    i += 2;
                }
            } else if (IsParamByte(c, m.paramCount)) {
                out += args[c - kParamByte];
                ++i;
            } else {
                out += static_cast<char>(c);
                ++i;
            }
            if (out.size() > kMaxExpansion) RaiseError(kOutOfMemory);
        }
        return out;
    }

    const MacroTable& macros_;
    std::string_view base_;
    // Refers to the caller's own position, which therefore moves as the word and its arguments are
    // read, and stays where reading stopped if an error is raised.
    std::size_t& basePos_;
    std::vector<Frame> frames_;
    std::string out_;
    std::size_t steps_ = 0;
};

}  // namespace

void MacroTable::Define(std::string_view name, std::optional<std::string_view> paramText, std::string_view body) {
    if (Find(name)) RaiseError(kMacroRedefinition);
    if (body == name) return;  // a macro cannot stand for itself
    MacroDef m;
    m.name = std::string(name);
    if (paramText) {
        const std::vector<std::string> params = ParseParameters(*paramText);
        m.hasParams = true;
        m.paramCount = static_cast<std::uint8_t>(params.size());
        m.body = EncodeBody(body, params);
        CheckHashes(m.body, m.paramCount);
    } else {
        m.body = std::string(body);
    }
    if (macros_.size() >= kMaxMacros || m.body.size() > kMaxBody) RaiseError(kOutOfMemory);
    macros_.emplace(m.name, std::move(m));
}

void MacroTable::Undefine(std::string_view name) {
    if (auto it = macros_.find(name); it != macros_.end()) macros_.erase(it);
}

// The pointer stays valid while other macros are added, as unordered_map does not move its
// elements, but it dies with Undefine of that name or Clear. The expander keeps such pointers in
// its frames.
const MacroDef* MacroTable::Find(std::string_view name) const {
    const auto it = macros_.find(name);
    return it == macros_.end() ? nullptr : &it->second;
}

std::string ExpandIdentifier(const MacroTable& macros, std::string_view text, std::size_t& pos, int* expansions) {
    return Expander(macros, text, pos).Run(expansions);
}

}  // namespace veskor::interp
