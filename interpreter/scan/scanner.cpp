// Tokeniser (preprocessed text to token stream) and token reader.
#include "scanner.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "errors.h"
#include "interpreter.h"
#include "names.h"
#include "symbol.h"
#include "tokens.h"

namespace veskor::interp {
namespace {

// Turns preprocessed text into a byte stream of tokens and reads such a stream back one token at a
// time. Scanner writes in a single pass: Step picks the token from its first bytes, and helpers
// append code and payload while functions and labels go into the interpreter's tables. NextToken
// walks the stream through Ctx.Progptr, passes blanks and line markers, and leaves the token's
// value, variable or function in Ctx. Writer, reader and TokenWidth must agree on every payload
// size, since nothing separates the tokens.
constexpr bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool IsWordChar(unsigned char c) {
    return IsLetter(c) || IsDigit(c) || c == '_';
}
constexpr bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}
constexpr int HexValue(unsigned char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One pass over the text. Outside literals a byte counts with its top bit cleared, so the
// editor's tab-fill bytes read as blanks; inside literals bytes are kept as they are.
class Scanner {
public:
    // The text is cut at its first NUL and neither text nor output is copied, so both must outlive
    // the scanner.
    Scanner(Interpreter& in, std::string_view text, std::span<std::uint8_t> out, bool expression = false)
        : in_(in), text_(text.substr(0, text.find('\0'))), out_(out), expression_(expression) {}

    std::int32_t Run() {
        while (at_ < text_.size()) Step();
        Emit(T_EOF);
        // The NUL counts in the returned length, so an empty text yields 2 bytes.
        Emit(0);
        return static_cast<std::int32_t>(pos_);
    }

private:
    // Past the end this gives 0, a byte the cut text cannot contain, so callers may look ahead
    // without a bounds check of their own.
    unsigned char Raw(std::size_t i) const { return i < text_.size() ? static_cast<unsigned char>(text_[i]) : 0; }
    unsigned char Lo(std::size_t i) const { return Raw(i) & 0x7F; }

    void Emit(std::uint8_t b) {
        if (pos_ >= out_.size()) RaiseError(kOutOfMemory);
        out_[pos_++] = b;
    }
    void Emit16(std::uint16_t v) {
        Emit(static_cast<std::uint8_t>(v));
        Emit(static_cast<std::uint8_t>(v >> 8));
    }
    void Emit32(std::uint32_t v) {
        // Low byte first, as GetU32 is used to read it back: 70000 (0x00011170) becomes 70 11 01
        // 00.
        for (int i = 0; i < 4; ++i) Emit(static_cast<std::uint8_t>(v >> (8 * i)));
    }

    void Step() {
        if (at_ + 1 < text_.size()) {
            // Pairs are tried before single characters, or "<<" would come out as two T_LT. A "="
            // behind a shift is folded into the code: "<<=" gives 0x4C | 0x80 = 0xCC, T_SHLASSIGN.
            if (std::int16_t code = FindOperator(text_.substr(at_, 2))) {
                prevLiteral_.reset();
                tagState_ = 0;
                at_ += 2;
                if ((code == T_SHL || code == T_SHR) && Raw(at_) == '=') {
                    ++at_;
                    code |= kAssignFlag;
                }
                Emit(static_cast<std::uint8_t>(code));
                return;
            }
        }
        const unsigned char c = Lo(at_);
        // Only a line end or another quote keeps the last literal open for joining; any other
        // byte, a blank included, closes it.
        if (c != '"' && c != '\n') prevLiteral_.reset();
        // struct, union or enum and perhaps a tag: a "{" after them opens a member list.
        const int tag = tagState_;
        tagState_ = 0;
        // Blanks and line ends do not disturb the state, so in "struct S" with its "{" on the next
        // line the brace still opens a member list. Any other character, such as the "*" of
        // "struct S *p", drops it.
        if (c == '\n' || IsBlank(c)) tagState_ = tag;
        switch (c) {
            case '\n':
                // Only the preprocessor's own line ends carry a marker: 0x8A in the text
                // is no line end.
                if (Raw(at_) != '\n') RaiseError(kLexicalError);
                LineMarker();
                return;
            case '"': StringLiteral(); return;
            case '\'': CharConstant(); return;
            case '%':
            case '&':
            case '*':
            case '+':
            case '-':
            case '/':
            case '^':
            case '|':
                Emit(c);
                ++at_;
                if (Raw(at_) == '=') {
                    // The flag goes onto the byte just written: "%" is 0x25 and "%=" becomes 0xA5,
                    // T_MODASSIGN. Doubled forms such as "++" and "&&" were already taken as pairs
                    // above.
                    out_[pos_ - 1] |= kAssignFlag;
                    ++at_;
                }
                return;
            case '!':
            case '(':
            case ')':
            case ',':
            case ';':
            case '<':
            case '>':
            case '[':
            case ']':
            case '~':
                Emit(c);
                ++at_;
                return;
            case '.':
                // Order matters here: three dots are one token, a dot before a digit starts a
                // constant like .5, and only what is left is the member operator.
                if (Raw(at_ + 1) == '.' && Raw(at_ + 2) == '.') {
                    Emit(T_ELLIPSIS);
                    at_ += 3;
                } else if (IsDigit(Lo(at_ + 1))) {
                    FloatConstant();
                } else {
                    Emit('.');
                    ++at_;
                }
                return;
            case ':':
                // Pairs this colon with an open "?". While the count is above 0, Name does not
                // take a name before a colon for a label.
                if (queryDepth_ > 0) --queryDepth_;
                caseSeen_ = false;
                Emit(':');
                ++at_;
                return;
            case '=':
                ++at_;
                if (Raw(at_) == '=') {
                    ++at_;
                    Emit(T_EQ);
                } else {
                    Emit('=');
                }
                return;
            case '?':
                ++queryDepth_;
                Emit('?');
                ++at_;
                return;
            case '{':
                ++braceDepth_;
                // Pushed for every "{" and popped for every "}", so the last entry describes the
                // innermost open brace, and leaving a nested struct restores the answer for the
                // block around it.
                memberLists_.push_back(tag != 0);
                Emit('{');
                ++at_;
                return;
            case '}':
                --braceDepth_;
                if (!memberLists_.empty()) memberLists_.pop_back();
                Emit('}');
                ++at_;
                return;
            default: break;
        }
        if (IsBlank(c)) {
            Emit(T_SPACE);
            ++at_;
        } else if (IsDigit(c)) {
            Number();
        } else if (IsLetter(c) || c == '_') {
            Name(tag);
        } else {
            RaiseError(kLexicalError);
        }
    }

    // "\n/*file:line*/" as the preprocessor writes it after every line end.
    void LineMarker() {
        // Called once per line end, so the host gets its turn during a long text.
        in_.host.DispatchWhileBusy();
        std::size_t i = at_ + 1;
        const auto number = [&]() {
            std::uint32_t v = 0;
            while (IsDigit(Raw(i))) v = ((v * 10) + (Raw(i++) - '0')) & 0xFFFFFFu;
            return v;
        };
        // The marker is required behind every line end; text that did not pass through the
        // preprocessor fails here.
        if (Raw(i) != '/' || Raw(i + 1) != '*') VESKOR_ASSERT_FAILED("srcbuf != NULL", "scanner");
        i += 2;
        const std::uint32_t file = number();
        if (Raw(i) != ':') VESKOR_ASSERT_FAILED("srcbuf != NULL", "scanner");
        ++i;
        const std::uint32_t line = number();
        if (Raw(i) != '*' || Raw(i + 1) != '/') VESKOR_ASSERT_FAILED("srcbuf != NULL", "scanner");
        at_ = i + 2;
        Emit(T_LINENO);
        Emit(static_cast<std::uint8_t>(file));
        Emit16(static_cast<std::uint16_t>(line));
        // Ctx follows the scan as well, because function records and labels take their file and
        // line from it.
        in_.ctx.Curfile = static_cast<std::uint8_t>(file);
        in_.ctx.Curline = static_cast<std::int16_t>(line);
    }

    std::uint8_t Escaped() {
        // Advances past everything it consumes, so the caller must not step again. It reads raw
        // bytes, which keeps characters of 0x80 and above whole.
        const unsigned char b = Raw(at_++);
        if (b != '\\') return b;
        // A backslash that ends the text stands for itself.
        if (at_ >= text_.size()) return '\\';
        const unsigned char e = Raw(at_++);
        switch (e) {
            case 'a': return 7;
            case 'b': return 8;
            case 'f': return 12;
            case 'n': return 10;
            case 'r': return 13;
            case 't': return 9;
            case 'v': return 11;
            case 'x': {
                std::uint32_t v = 0;
                while (HexValue(Raw(at_)) >= 0) v = (v << 4) | static_cast<std::uint32_t>(HexValue(Raw(at_++)));
                return static_cast<std::uint8_t>(v);
            }
            default: break;
        }
        if (IsDigit(e)) {
            std::uint32_t v = e - '0';
            // At most three digits with the first one: "\101" goes 1, 8, 65 and gives "A". A
            // larger value such as "\777" (511) is cut to its low byte, 255.
            for (int k = 0; k < 2 && IsDigit(Raw(at_)); ++k) v = v * 8 + (Raw(at_++) - '0');
            return static_cast<std::uint8_t>(v);
        }
        // Any other character stands for itself, which covers the escaped backslash and both
        // quotes.
        return e;
    }

    void StringLiteral() {
        std::size_t start;
        if (prevLiteral_) {
            // Adjacent literals across line ends are one: resume over the earlier NUL.
            start = *prevLiteral_;
            // The length byte reaches exactly to the NUL: after "ab" it is 4 and the NUL sits at
            // start + 4. Writing resumes there, which also overwrites the line markers emitted
            // between the two literals.
            pos_ = start + out_[start + 1];
        } else {
            start = pos_;
            Emit(T_STRCONST);
            Emit(0);
        }
        ++at_;
        while (at_ < text_.size() && Raw(at_) != '"') {
            const std::uint8_t b = Escaped();
            // Counts the joined text, not just this piece. With 253 bytes of text the length byte
            // is 1 + 253 + 1 = 255, the most it can hold.
            if (pos_ - (start + 2) >= kMaxLiteralText) RaiseError(kLexicalError);
            Emit(b);
        }
        Emit(0);
        // Set only now that the end is known; a joined literal gets its length written anew. An
        // empty literal has length 2.
        out_[start + 1] = static_cast<std::uint8_t>(pos_ - (start + 1));
        if (Raw(at_) == '"') ++at_;
        prevLiteral_ = start;
    }

    void CharConstant() {
        Emit(T_CHRCONST);
        ++at_;
        // One character is kept and the rest up to the closing quote is passed over, so 'ab' has
        // the value of 'a'. A text that ends behind the opening quote gives 0.
        Emit(at_ < text_.size() ? Escaped() : 0);
        while (at_ < text_.size() && Raw(at_) != '\'') ++at_;
        if (at_ < text_.size()) ++at_;
    }

    void Number() {
        // Looks past the digits before deciding, since 12 and 12.5 begin alike. The look stops at
        // the "x" of 0x1E, so its E is not taken for an exponent.
        std::size_t j = at_;
        while (IsDigit(Lo(j))) ++j;
        if (Lo(j) == '.' || Lo(j) == 'e' || Lo(j) == 'E') {
            FloatConstant();
            return;
        }
        // Unsigned 32-bit arithmetic: a constant too large for it wraps modulo 2^32 without an
        // error.
        std::uint32_t v = 0;
        bool radix = false;  // hex or octal
        if (Lo(at_) == '0' && (Lo(at_ + 1) == 'x' || Lo(at_ + 1) == 'X')) {
            at_ += 2;
            while (HexValue(Lo(at_)) >= 0) v = (v << 4) | static_cast<std::uint32_t>(HexValue(Lo(at_++)));
            radix = true;
        } else if (Lo(at_) == '0' && IsDigit(Lo(at_ + 1))) {
            while (IsDigit(Lo(at_))) v = v * 8 + (Lo(at_++) - '0');
            radix = true;
        } else {
            while (IsDigit(Lo(at_))) v = v * 10 + (Lo(at_++) - '0');
        }
        bool isLong = false;
        bool isUnsigned = false;
        // Two rounds accept one U and one L in either order, so 10UL and 10lu are the same. A
        // repeated letter is left in the text.
        for (int k = 0; k < 2; ++k) {
            const unsigned char s = Lo(at_);
            if ((s == 'u' || s == 'U') && !isUnsigned) {
                isUnsigned = true;
                ++at_;
            } else if ((s == 'l' || s == 'L') && !isLong) {
                isLong = true;
                ++at_;
            }
        }
        // The first type that holds the value, in C's order for 16-bit int and 32-bit long:
        // int, unsigned (hex, octal or U only), long (not with U), unsigned long.
        if (!isLong && v <= 0x7FFFu && !isUnsigned) {
            Emit(T_INTCONST);
            Emit16(static_cast<std::uint16_t>(v));
        } else if (!isLong && v <= 0xFFFFu && (radix || isUnsigned)) {
            Emit(T_UINTCONST);
            Emit16(static_cast<std::uint16_t>(v));
        } else if (!isUnsigned && v <= 0x7FFFFFFFu) {
            Emit(T_LNGCONST);
            Emit32(v);
        } else {
            Emit(T_ULNGCONST);
            Emit32(v);
        }
    }

    void FloatConstant() {
        const std::size_t start = at_;
        bool dot = false, exponent = false, digits = false;
        for (;;) {
            const unsigned char c = Lo(at_);
            if (IsDigit(c)) {
                digits = true;
                ++at_;
            } else if (c == '.' && !dot && !exponent) {
                dot = true;
                ++at_;
            } else if ((c == 'e' || c == 'E') && !exponent && (digits || dot)) {
                exponent = true;
                ++at_;
                // A sign belongs to the constant only directly after the exponent letter; in 1.5+2
                // the "+" ends it.
                if (Lo(at_) == '+' || Lo(at_) == '-') ++at_;
            } else {
                break;
            }
            if (at_ - start > kMaxFloatText) RaiseError(kLexicalError);
        }
        std::string text;
        // Copied with the top bits cleared, because the loop above recognised the characters that
        // way and from_chars needs plain ASCII.
        for (std::size_t i = start; i < at_; ++i) text.push_back(static_cast<char>(Lo(i)));
        double value = 0.0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        (void)end;
        if (ec == std::errc::result_out_of_range) {
            const auto e = text.find_first_of("eE");
            // from_chars leaves value unchanged when out of range, so the exponent's sign decides:
            // 1e-999 becomes 0.0 and 1e999 becomes HUGE_VAL.
            value = e != std::string::npos && e + 1 < text.size() && text[e + 1] == '-' ? 0.0 : HUGE_VAL;
        } else if (ec != std::errc()) {
            value = 0.0;
        }
        std::uint8_t b[8];
        PutDouble(b, value);
        Emit(T_FLTCONST);
        for (std::uint8_t x : b) Emit(x);
    }

    void Name(int tag) {
        std::string name;
        while (IsWordChar(Lo(at_))) {
            name.push_back(static_cast<char>(Lo(at_++)));
            if (name.size() > kMaxNameLength) RaiseError(kLexicalError);
        }
        // Keywords are settled before the identifier table is touched, so they never get a number
        // there.
        if (const std::int16_t keyword = FindKeyword(name)) {
            Emit(static_cast<std::uint8_t>(keyword));
            if (keyword == T_CASE) caseSeen_ = true;
            if (keyword == T_STRUCT || keyword == T_UNION || keyword == T_ENUM) tagState_ = 1;
            return;
        }
        const std::int16_t id = in_.identifiers.Add(name);
        if (tag == 1) tagState_ = 2;
        // Outside a function body and in a member list a name before ":" is no label (a
        // bit-field): the declaration that holds it is refused when it is read.
        const bool memberList = !memberLists_.empty() && memberLists_.back();
        // The colon must follow the name directly. The conditions rule out a name under an open
        // "?", one after "case" and a bit-field, and the last one ensures Label has a function to
        // attach to.
        if (!expression_ && Lo(at_) == ':' && queryDepth_ == 0 && !caseSeen_ && braceDepth_ > 0 && !memberList &&
            in_.ctx.Curfunction != nullptr) {
            Label(id);
            ++at_;
            return;
        }
        // Only at file level does a name directly before "(" introduce a function; inside a body
        // it is a call and must not change Curfunction.
        const bool call = Lo(at_) == '(' && braceDepth_ == 0;
        if (FunctionRecord* f = FindFunction(in_, id)) {
            // A known function is stored by table index, so reading it needs no search. A call in
            // a body to a name not yet installed falls through to T_IDENTIFIER instead.
            Emit(T_FUNCTION);
            Emit16(static_cast<std::uint16_t>(FunctionIndex(in_, f)));
            // Labels in the body that may follow are then filed under this function and not the
            // one scanned before it.
            if (call) in_.ctx.Curfunction = f;
        } else if (call && !expression_) {
            FunctionRecord record;
            record.Id = id;
            record.LibraryCode = in_.run.library.CodeOf(name);
            record.IsMain = name == "main";
            record.File = static_cast<std::uint8_t>(in_.ctx.Curfile);
            record.Line = in_.ctx.Curline;
            in_.ctx.Curfunction = InstallFunction(in_, record);
            // The first mention carries the identifier number, not an index, and the reader looks
            // the function up by it.
            Emit(T_FUNCTREF);
            Emit16(static_cast<std::uint16_t>(id));
        } else {
            Emit(T_IDENTIFIER);
            Emit16(static_cast<std::uint16_t>(id));
        }
    }

    // A label emits nothing: it becomes a record in the locals of the function being read.
    void Label(std::int16_t id) {
        FunctionRecord* f = in_.ctx.Curfunction;
        if (f == nullptr) VESKOR_ASSERT_FAILED("Ctx.Curfunction != NULL", "scanner");
        Variable* v = AllocateVariable(in_);
        *v = Variable{};
        v->Id = id;
        v->Flags = kLabelFlag;
        v->PtrLevel = static_cast<std::uint8_t>(braceDepth_);
        // Offset in the output of whatever token comes after the label, since neither the name nor
        // its colon is written.
        v->Offset = static_cast<std::int16_t>(pos_);
        v->BlockLevel = 1;
        v->File = in_.ctx.Curfile;
        v->Line = in_.ctx.Curline;
        AppendToList(f->Locals, v);
    }

    Interpreter& in_;
    std::string_view text_;
    std::span<std::uint8_t> out_;
    bool expression_;
    std::size_t at_ = 0;
    std::size_t pos_ = 0;
    // Open braces at this point; 0 means file level, where functions are introduced and labels are
    // not.
    int braceDepth_ = 0;
    int queryDepth_ = 0;
    bool caseSeen_ = false;
    int tagState_ = 0;                        // 1 after struct, union or enum, 2 after its tag too
    std::vector<bool> memberLists_;           // for each open "{": whether it opens a member list
    std::optional<std::size_t> prevLiteral_;  // position of the last literal's code byte
};

}  // namespace

std::int32_t Tokenize(Interpreter& in, std::string_view text, std::span<std::uint8_t> out) {
    return Scanner(in, text, out).Run();
}

std::int32_t TokenizeExpression(Interpreter& in, std::string_view text, std::span<std::uint8_t> out) {
    return Scanner(in, text, out, true).Run();
}

std::uint16_t TokenizeToRegion(Interpreter& in, std::string_view text, std::size_t capacity) {
    const std::uint16_t selector = in.memory.Allocate(RegionKind::TokenStream, capacity, RegionAccess::ReadOnly);
    try {
        Tokenize(in, text, in.memory.Bytes(selector));
    } catch (...) {
        // On failure nobody would receive the selector, so the region is released here before the
        // error goes on.
        in.memory.Release(selector);
        throw;
    }
    return selector;
}

namespace {

// The token stream of one selector, read with a bounds check per read: bytes [offset + k,
// offset + k + n) with the offset wrapping within 64 KB as AddOffset does; 99 outside.
class TokenBytes {
public:
    explicit TokenBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    const std::uint8_t* At(std::uint16_t offset, std::uint16_t k, std::size_t n) const {
        // The cast wraps the start as 16-bit arithmetic does: offset 0xFFFF with k = 1 reads at 0.
        // The sum with n below is done in size_t and cannot wrap, so a read crossing the end is
        // caught.
        const std::size_t at = static_cast<std::uint16_t>(offset + k);
        if (at + n > bytes_.size()) [[unlikely]]
            Memory::InvalidAccess();
        return bytes_.data() + at;
    }
    std::uint8_t U8(std::uint16_t offset, std::uint16_t k) const { return *At(offset, k, 1); }
    std::uint16_t U16(std::uint16_t offset, std::uint16_t k) const { return GetU16(At(offset, k, 2)); }
    // The offset after the T_SPACE at offset and the ones following it.
    std::uint16_t SkipSpaces(std::uint16_t offset) const {
        // Steps first and tests afterwards because the caller already saw a T_SPACE at offset. It
        // stops at the end of the stream without an error; the next read reports that.
        do {
            ++offset;
        } while (offset < bytes_.size() && bytes_[offset] == T_SPACE);
        return offset;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// The name lookups of the rarer tokens, kept out of the reader's own path.
[[gnu::noinline]] void IdentifierToken(Interpreter& in, std::int16_t id) {
    Ctx& ctx = in.ctx;
    ctx.TokenValue = Value8::FromInt16(id);
    ctx.Curvar = SearchVariable(in, id, in.flags.TagExpected);
    // A name unknown as an ordinary variable gets a second search as a tag. After struct or union
    // the first search was already for a tag, so it is not repeated. Curvar is left null when
    // nothing matches.
    if (!in.flags.TagExpected && ctx.Curvar == nullptr) ctx.Curvar = SearchVariable(in, id, true);
    in.flags.TagExpected = false;
}

[[gnu::noinline]] void FunctionReferenceToken(Interpreter& in, std::int16_t id) {
    in.ctx.TokenValue = Value8::FromInt16(id);
    in.ctx.Curfunction = FindFunction(in, id);
}

// Codes of the tokens that are one byte with nothing to read or look up: punctuation,
// operators and the keywords other than struct and union.
constexpr std::array<bool, 256> kPlainTokens = [] {
    std::array<bool, 256> plain{};
    // Everything is plain unless listed below. A new token with a payload has to be listed here
    // and given its size in ValuedToken and TokenWidth, or its payload would be read as tokens.
    plain.fill(true);
    for (const std::uint8_t code :
         {T_SPACE, T_LINENO, T_IDENTIFIER, T_VARIABLE, T_FUNCTREF, T_FUNCTION, T_CHRCONST, T_INTCONST, T_UINTCONST,
          T_LNGCONST, T_ULNGCONST, T_FLTCONST, T_STRCONST, T_EOF, T_STRUCT, T_UNION})
        plain[code] = false;
    return plain;
}();

// The tokens with a value to read or a name to look up, other than T_VARIABLE, read at
// offset with their code already in Token.
[[gnu::noinline]] std::int16_t ValuedToken(Interpreter& in, const TokenBytes& stream, std::uint16_t selector,
                                           std::uint16_t offset, std::uint8_t code) {
    Ctx& ctx = in.ctx;
    std::uint16_t length = 1;
    switch (code) {
        case T_IDENTIFIER:
            IdentifierToken(in, static_cast<std::int16_t>(stream.U16(offset, 1)));
            length = 3;
            break;
        case T_FUNCTREF:
            FunctionReferenceToken(in, static_cast<std::int16_t>(stream.U16(offset, 1)));
            length = 3;
            break;
        case T_FUNCTION: {
            const std::uint16_t index = stream.U16(offset, 1);
            if (index >= in.areas.nextFunction) VESKOR_ASSERT_FAILED("Ctx.Curfunction != NULL", "scanner");
            ctx.TokenValue = Value8::FromInt16(static_cast<std::int16_t>(index));
            ctx.Curfunction = in.FunctionTable() + index;
            length = 3;
            break;
        }
        case T_CHRCONST:
            // Read as an unsigned byte, so '\xFF' has the value 255 and not -1.
            ctx.TokenValue = Value8::FromInt16(stream.U8(offset, 1));
            length = 2;
            break;
        case T_INTCONST:
        case T_UINTCONST:
            // Both kinds share the same 16 bits: 40000U is held as -25536, and only the token code
            // tells that it is unsigned.
            ctx.TokenValue = Value8::FromInt16(static_cast<std::int16_t>(stream.U16(offset, 1)));
            length = 3;
            break;
        case T_LNGCONST:
        case T_ULNGCONST:
            ctx.TokenValue = Value8::FromInt32(static_cast<std::int32_t>(GetU32(stream.At(offset, 1, 4))));
            length = 5;
            break;
        case T_FLTCONST:
            ctx.TokenValue = Value8::FromDouble(GetDouble(stream.At(offset, 1, 8)));
            length = 9;
            break;
        case T_STRCONST: {
            const std::uint8_t size = stream.U8(offset, 1);
            if (size < 2) VESKOR_ASSERT_FAILED("Ctx.Token == T_STRCONST", "scanner");
            // The pointer leads into the token stream itself, past the code and length bytes, so
            // the text is not copied and lives as long as that region.
            ctx.TokenValue = Value8::FromPointer(MakePointer(selector, static_cast<std::uint16_t>(offset + 2)));
            length = static_cast<std::uint16_t>(1 + size);
            break;
        }
        case T_EOF:
            ctx.TokenValue = Value8{};
            in.flags.TagExpected = false;
            // Progptr stays on T_EOF, so reading again gives T_EOF again and never runs past the
            // end.
            length = 0;
            break;
        case T_STRUCT:
        // Makes the next identifier be looked up as a tag; IdentifierToken clears the flag once it
        // is used.
        case T_UNION: in.flags.TagExpected = true; break;
        default: in.flags.TagExpected = false; break;
    }
    // Moved only after the payload was read, so an error raised above leaves Progptr on the token
    // that caused it.
    ctx.Progptr = MakePointer(selector, static_cast<std::uint16_t>(offset + length));
    return static_cast<std::int16_t>(static_cast<std::int8_t>(code));
}

}  // namespace

std::int16_t NextToken(Interpreter& in) {
    Ctx& ctx = in.ctx;
    const std::uint16_t selector = SelectorOf(ctx.Progptr);
    const TokenBytes stream(in.memory.Readable(selector));
    std::uint16_t offset = OffsetOf(ctx.Progptr);
    for (;;) {
        const std::uint8_t code = stream.U8(offset, 0);
        ctx.Token = code;
        if (kPlainTokens[code]) [[likely]] {
            in.flags.TagExpected = false;
            ctx.Progptr = MakePointer(selector, static_cast<std::uint16_t>(offset + 1));
            // Sign extension makes compound assignments negative: T_ADDASSIGN (0xAB) is returned
            // as -85, so compare the result with that in mind.
            return static_cast<std::int16_t>(static_cast<std::int8_t>(code));
        }
        if (code == T_SPACE) {
            // Blanks come in runs (indentation): pass the whole run at once.
            offset = stream.SkipSpaces(offset);
            ctx.Progptr = MakePointer(selector, offset);
            continue;
        }
        if (code == T_LINENO) {
            // One check covers the whole marker. Reading goes on afterwards, so callers never see
            // a marker, only the changed file and line.
            const std::uint8_t* v = stream.At(offset, 0, 4);
            ctx.Curfile = v[1];
            ctx.Curline = static_cast<std::int16_t>(GetU16(v + 2));
            offset = static_cast<std::uint16_t>(offset + 4);
            ctx.Progptr = MakePointer(selector, offset);
            continue;
        }
        if (code == T_VARIABLE) {
            const std::uint16_t index = stream.U16(offset, 1);
            // The index replaces a search by name, so it is checked against the number of
            // variables before it becomes a pointer.
            if (index >= in.areas.variableCount) VESKOR_ASSERT_FAILED("Ctx.Curvar != NULL", "scanner");
            ctx.Curvar = in.VariableTable() + index;
            in.flags.TagExpected = false;
            ctx.Progptr = MakePointer(selector, static_cast<std::uint16_t>(offset + 3));
            return static_cast<std::int16_t>(static_cast<std::int8_t>(code));
        }
        return ValuedToken(in, stream, selector, offset, code);
    }
}

bool IsPlainToken(std::uint8_t code) {
    return kPlainTokens[code];
}

std::size_t TokenWidth(std::span<const std::uint8_t> tokens, std::size_t at) {
    switch (tokens[at]) {
        case T_LINENO: return 4;
        case T_IDENTIFIER:
        case T_FUNCTREF:
        case T_VARIABLE:
        case T_FUNCTION:
        case T_INTCONST:
        case T_UINTCONST: return 3;
        case T_CHRCONST: return 2;
        case T_LNGCONST:
        case T_ULNGCONST: return 5;
        case T_FLTCONST: return 9;
        // The code byte comes on top of what the length byte counts: "abc" has length 5 and width
        // 6.
        case T_STRCONST: return at + 1 < tokens.size() ? 1u + tokens[at + 1] : 0;
        default: return 1;
    }
}

void SkipPair(Interpreter& in, std::uint8_t open, std::uint8_t close) {
    // The opening bracket has already been read, hence a depth of 1. For "(a(b)c);" the depth goes
    // 1, 2, 1, 0, SavedProgptr lies before ";" and ";" is the current token on return.
    const ProgramPointer start = in.ctx.Progptr;
    int depth = 1;
    while (depth > 0) {
        NextToken(in);
        if (in.ctx.Token == T_EOF) {
            // Puts the position back behind the opening bracket before the error is raised.
            in.ctx.Progptr = start;
            RaiseError(kMissingCloseBrace);
        }
        if (in.ctx.Token == open) ++depth;
        if (in.ctx.Token == close) --depth;
    }
    in.ctx.SavedProgptr = in.ctx.Progptr;
    NextToken(in);
}

bool ReadingResolvesNames(const Interpreter& in, ProgramPointer from, ProgramPointer to) {
    if (SelectorOf(from) != SelectorOf(to) || OffsetOf(to) < OffsetOf(from)) return true;
    const auto bytes = in.memory.Readable(SelectorOf(from));
    std::size_t at = OffsetOf(from);
    const std::size_t end = OffsetOf(to);
    while (at < end) {
        if (at >= bytes.size()) return true;
        const std::uint8_t code = bytes[at];
        // T_FUNCTION and T_VARIABLE do not count, since they carry a table index and need no
        // search by name.
        if (code == T_IDENTIFIER || code == T_FUNCTREF || code == T_EOF) return true;
        const std::size_t width = TokenWidth(bytes, at);
        if (width == 0) return true;
        at += width;
    }
    // The walk must land exactly on the end. For 5+3 at offset 10 the widths 3, 1 and 3 lead to
    // 17: an end of 17 gives false, an end of 15 is inside a token and gives true.
    return at != end;
}

}  // namespace veskor::interp
