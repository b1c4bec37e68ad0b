// The scanf engine: matches the format against the input one directive at a time and
// converts numbers through the host library in the C locale, storing 16-bit-model sizes.
#include "scanf_engine.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace veskor::interp {

int StringSource::Get() {
    if (pos_ >= text_.size()) return EOF;
    // The unsigned char cast returns byte 0xFF as 255, so it cannot be mistaken for the negative
    // EOF.
    return static_cast<unsigned char>(text_[pos_++]);
}

// Steps back over the last character without looking at c's value, since the text still holds it.
// EOF never moved pos_, so it must not move it back.
void StringSource::Unget(int c) {
    if (c != EOF && pos_ > 0) --pos_;
}

namespace {

constexpr std::size_t kNoWidth = std::numeric_limits<std::size_t>::max();
// Text conversions are stored in pieces, so that a long input never piles up in the host.
constexpr std::size_t kStoreChunk = 256;

// Tab to carriage return are the codes 9 to 13. EOF is negative and so not a space, which is what
// ends a skipping loop at the end of input.
bool IsSpace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The source with a count of the characters taken from it, for %n and widths.
class Input {
public:
    explicit Input(CharSource& source) : source_(source) {}
    int Get() {
        const int c = source_.Get();
        if (c != EOF) ++count_;
        return c;
    }
    // Takes back the count along with the character, so one that was read only to be rejected does
    // not show in %n. EOF was not counted by Get and is ignored.
    void Unget(int c) {
        if (c == EOF) return;
        source_.Unget(c);
        --count_;
    }
    int Peek() { return source_.Peek(); }
    // Skips white space; false when the input ended.
    bool SkipSpace() {
        int c;
        // Reads one character too many by design; the first non-space goes back to the source for
        // the next directive.
        while (IsSpace(c = Get())) {
        }
        Unget(c);
        return c != EOF;
    }
    std::size_t Count() const { return count_; }

private:
    CharSource& source_;
    std::size_t count_ = 0;
};

// Collects the characters of one number as far as they can start a valid one.
class NumberText {
public:
    NumberText(Input& in, std::size_t width) : in_(in), left_(width) {}
    // A used-up width looks like the end of input, so the scanning functions need no width checks:
    // %3d on "12345" takes "123" and leaves "45".
    int Peek() { return left_ == 0 ? EOF : in_.Peek(); }
    // Call only after Peek has shown a character, since the result of Get is stored unchecked.
    void Take() {
        text_ += static_cast<char>(in_.Get());
        if (left_ != kNoWidth) --left_;
    }
    bool TakeIf(std::string_view chars) {
        const int c = Peek();
        if (c == EOF || chars.find(static_cast<char>(c)) == std::string_view::npos) return false;
        Take();
        return true;
    }
    const std::string& Text() const { return text_; }

private:
    Input& in_;
    std::size_t left_;
    std::string text_;
};

bool IsDigitOf(int c, int base) {
    if (c >= '0' && c <= '9') return c - '0' < base;
    if (base == 16) return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    return false;
}

// Reads an integer of the given base (0: as a C constant); false when no digit came.
bool ScanIntegerText(NumberText& t, int& base) {
    // Characters are judged one by one and taken for good. A sign with no digit after it makes the
    // scan fail, but the sign stays consumed.
    t.TakeIf("+-");
    int digits = 0;
    // The leading zero counts as a digit, so "0" alone is a number. With base 0, "0x1F" settles on
    // 16 and "017" on 8; the caller gets the settled base through the reference and converts with
    // it.
    if ((base == 16 || base == 0) && t.TakeIf("0")) {
        ++digits;
        if (t.TakeIf("xX"))
            base = 16;
        else if (base == 0)
            base = 8;
    }
    if (base == 0) base = 10;
    while (IsDigitOf(t.Peek(), base)) {
        t.Take();
        ++digits;
    }
    return digits > 0;
}

// Reads a decimal floating constant; false when its mantissa has no digit.
bool ScanFloatText(NumberText& t) {
    t.TakeIf("+-");
    int digits = 0;
    while (IsDigitOf(t.Peek(), 10)) {
        t.Take();
        ++digits;
    }
    if (t.TakeIf(".")) {
        while (IsDigitOf(t.Peek(), 10)) {
            t.Take();
            ++digits;
        }
    }
    // Digits on either side of the point will do: "5." and ".5" pass, "." alone does not.
    if (digits == 0) return false;
    if (t.TakeIf("eE")) {
        t.TakeIf("+-");
        while (IsDigitOf(t.Peek(), 10)) t.Take();
    }
    return true;
}

// Writes the low bytes first, whatever the host's byte order; size may be at most 4. The value
// 70000 (0x11170) stored in 2 bytes becomes 70 11, which the program reads as 4464.
void StoreInteger(ProgramMemory& memory, ProgramPointer p, std::uint64_t v, std::size_t size) {
    std::array<std::uint8_t, 4> bytes{};
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
    memory.Write(p, std::span<const std::uint8_t>(bytes.data(), size));
}

void StoreDouble(ProgramMemory& memory, ProgramPointer p, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    std::array<std::uint8_t, 8> bytes{};
    for (std::size_t i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    memory.Write(p, bytes);
}

// Writes the characters of a text conversion to the program in pieces.
class TextStore {
public:
    TextStore(ProgramMemory& memory, ProgramPointer p) : memory_(memory), p_(p) {}
    // A full chunk goes out at once, so memory may already hold part of the text when a later
    // write raises an error.
    void Add(char c) {
        chunk_.push_back(static_cast<std::uint8_t>(c));
        if (chunk_.size() == kStoreChunk) Flush();
    }
    // Must be called once after the last Add, or the characters still in chunk_ are lost. %s and
    // scan sets ask for the NUL, %c does not.
    void Finish(bool terminate) {
        if (terminate) chunk_.push_back(0);
        Flush();
    }

private:
    void Flush() {
        if (chunk_.empty()) return;
        // written_ is the offset of this chunk from the start: after one full chunk the next goes
        // to p_ + 256.
        memory_.Write(AdvancePointer(p_, written_), chunk_);
        written_ += chunk_.size();
        chunk_.clear();
    }

    ProgramMemory& memory_;
    ProgramPointer p_;
    std::size_t written_ = 0;
    std::vector<std::uint8_t> chunk_;
};

// The characters of a scan set; false when the format ends before its "]".
bool ParseScanSet(std::string_view format, std::size_t& i, std::array<bool, 256>& set) {
    // On entry i is just past the "["; on success it is left just past the closing "]", where the
    // format goes on.
    bool negate = false;
    if (i < format.size() && format[i] == '^') {
        negate = true;
        ++i;
    }
    std::array<bool, 256> members{};
    const std::size_t first = i;
    for (;; ++i) {
        if (i >= format.size()) return false;
        const auto c = static_cast<unsigned char>(format[i]);
        // A "]" standing first, or right after "^", is a member and not the end: "[]a]" matches
        // "]" and "a".
        if (c == ']' && i != first) break;
        // A "-" forms a range only between two characters. Standing first or last, or with its
        // ends in falling order, it is an ordinary member.
        if (c == '-' && i != first && i + 1 < format.size() && format[i + 1] != ']') {
            const auto from = static_cast<unsigned char>(format[i - 1]);
            const auto to = static_cast<unsigned char>(format[i + 1]);
            if (from <= to) {
                // The start is already a member, and the extra ++i passes over the end. k is wider
                // than a byte, so a range up to 255 still ends.
                for (unsigned k = from; k <= to; ++k) members[k] = true;
                ++i;
                continue;
            }
        }
        members[c] = true;
    }
    ++i;
    for (std::size_t k = 0; k < set.size(); ++k) set[k] = members[k] != negate;
    return true;
}

// One object serves one call: pos_ moves through the format while in_ moves through the input. The
// Convert functions take pointers from args_ only when they have something to store, so suppressed
// conversions leave the frame alone.
class Scanner {
public:
    Scanner(std::string_view format, CharSource& in, ArgumentReader& args, ProgramMemory& memory)
        : format_(format), in_(in), args_(args), memory_(memory) {}

    std::int16_t Run();

private:
    // Ok goes on with the next directive. Stop, for a mismatch or a conversion that cannot be
    // used, ends the call with the count so far. InputFailure means the input ended before the
    // directive got what it needed.
    enum class Outcome { Ok, Stop, InputFailure };

    struct Directive {
        bool suppress = false;
        std::size_t width = kNoWidth;
        char length = 0;
        char conversion = 0;
    };

    // Reads "*", width and modifiers after a "%"; false when the format ends first.
    bool ParseDirective(Directive& d);
    Outcome Convert(const Directive& d);
    Outcome ConvertInteger(const Directive& d);
    Outcome ConvertFloat(const Directive& d);
    Outcome ConvertText(const Directive& d, const std::array<bool, 256>* set);
    Outcome ConvertChars(const Directive& d);
    void Assigned() { ++assigned_; }

    std::string_view format_;
    std::size_t pos_ = 0;
    Input in_;
    ArgumentReader& args_;
    ProgramMemory& memory_;
    std::int16_t assigned_ = 0;
};

std::int16_t Scanner::Run() {
    while (pos_ < format_.size()) {
        const char f = format_[pos_];
        if (IsSpace(static_cast<unsigned char>(f))) {
            while (pos_ < format_.size() && IsSpace(static_cast<unsigned char>(format_[pos_]))) ++pos_;
            // White space in the format matches any amount, even none, so the result is ignored;
            // if the input has ended, a later directive finds out.
            in_.SkipSpace();
            continue;
        }
        ++pos_;
        Outcome outcome = Outcome::Ok;
        if (f != '%') {
            const int c = in_.Get();
            if (c == EOF)
                outcome = Outcome::InputFailure;
            else if (c != static_cast<unsigned char>(f)) {
                // The mismatched character stays in the source for whatever reads it next.
                in_.Unget(c);
                outcome = Outcome::Stop;
            }
        } else {
            Directive d;
            if (!ParseDirective(d)) break;
            outcome = Convert(d);
        }
        // As the host library: input that ends before anything was stored answers EOF,
        // suppressed conversions or not.
        if (outcome == Outcome::InputFailure) return assigned_ == 0 ? std::int16_t{EOF} : assigned_;
        if (outcome == Outcome::Stop) break;
    }
    return assigned_;
}

bool Scanner::ParseDirective(Directive& d) {
    if (pos_ < format_.size() && format_[pos_] == '*') {
        d.suppress = true;
        ++pos_;
    }
    std::size_t width = 0;
    while (pos_ < format_.size() && format_[pos_] >= '0' && format_[pos_] <= '9') {
        // Capping at each digit keeps the next width * 10 from overflowing a 64-bit size_t,
        // however many digits the format has.
        width = std::min<std::size_t>(width * 10 + static_cast<std::size_t>(format_[pos_] - '0'),
                                      std::numeric_limits<std::uint32_t>::max());
        ++pos_;
    }
    if (width > 0) d.width = width;  // a width of 0 is no width
    while (pos_ < format_.size() && (format_[pos_] == 'h' || format_[pos_] == 'l' || format_[pos_] == 'L')) {
        // An "l" wins wherever it stands among the modifiers; otherwise the first one is kept.
        // Only "l" changes a stored size, and only for integers and %n.
        if (format_[pos_] == 'l' || d.length == 0) d.length = format_[pos_];
        ++pos_;
    }
    if (pos_ >= format_.size()) return false;
    d.conversion = format_[pos_++];
    return true;
}

Scanner::Outcome Scanner::Convert(const Directive& d) {
    switch (d.conversion) {
        case '%': {
            // Unlike an ordinary literal, "%%" skips white space in the input first.
            if (!in_.SkipSpace()) return Outcome::InputFailure;
            const int c = in_.Get();
            if (c == '%') return Outcome::Ok;
            in_.Unget(c);
            return Outcome::Stop;
        }
        case 'n':
            // Neither reads input nor counts as an assignment, so "%d%n" on "42" answers 1 and
            // stores 2 through the second pointer.
            if (!d.suppress) StoreInteger(memory_, args_.ReadPointer(), in_.Count(), d.length == 'l' ? 4 : 2);
            return Outcome::Ok;
        case 'c': return ConvertChars(d);
        case 's': return ConvertText(d, nullptr);
        case '[': {
            std::array<bool, 256> set{};
            if (!ParseScanSet(format_, pos_, set)) return Outcome::Stop;
            return ConvertText(d, &set);
        }
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X': return ConvertInteger(d);
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G': return ConvertFloat(d);
        default: return Outcome::Stop;
    }
}

Scanner::Outcome Scanner::ConvertInteger(const Directive& d) {
    if (!in_.SkipSpace()) return Outcome::InputFailure;
    // Base 0 lets %i choose by prefix; ScanIntegerText replaces it before the text is converted.
    int base = d.conversion == 'i'                            ? 0
               : d.conversion == 'o'                          ? 8
               : (d.conversion == 'x' || d.conversion == 'X') ? 16
                                                              : 10;
    NumberText text(in_, d.width);
    if (!ScanIntegerText(text, base)) return Outcome::Stop;
    if (d.suppress) return Outcome::Ok;
    // As the host library: signed conversions saturate at the 64-bit range, unsigned ones
    // wrap a minus sign; the stored value is the low bytes.
    std::uint64_t value;
    if (d.conversion == 'd' || d.conversion == 'i')
        value = static_cast<std::uint64_t>(std::strtoll(text.Text().c_str(), nullptr, base));
    else
        value = std::strtoull(text.Text().c_str(), nullptr, base);
    // The pointer is read only after a number was found, so a failed match uses up no argument.
    StoreInteger(memory_, args_.ReadPointer(), value, d.length == 'l' ? 4 : 2);
    Assigned();
    return Outcome::Ok;
}

Scanner::Outcome Scanner::ConvertFloat(const Directive& d) {
    if (!in_.SkipSpace()) return Outcome::InputFailure;
    NumberText text(in_, d.width);
    if (!ScanFloatText(text)) return Outcome::Stop;
    if (d.suppress) return Outcome::Ok;
    const double value = strtod_l(text.Text().c_str(), nullptr, ClassicLocale());
    StoreDouble(memory_, args_.ReadPointer(), value);
    Assigned();
    return Outcome::Ok;
}

// Handles %s, with set null, and scan sets. Only %s skips leading white space; a set sees every
// character.
Scanner::Outcome Scanner::ConvertText(const Directive& d, const std::array<bool, 256>* set) {
    if (!set && !in_.SkipSpace()) return Outcome::InputFailure;
    std::size_t taken = 0;
    int c = EOF;
    std::optional<TextStore> store;
    while (taken < d.width) {
        c = in_.Get();
        // c is 0 to 255 once EOF is ruled out, so it can index the set directly.
        const bool fits = c != EOF && (set ? (*set)[static_cast<std::size_t>(c)] : !IsSpace(c));
        if (!fits) {
            in_.Unget(c);
            break;
        }
        // The destination is fetched at the first matching character; when nothing matches, the
        // frame and the program's memory stay untouched.
        if (!d.suppress && !store) store.emplace(memory_, args_.ReadPointer());
        if (store) store->Add(static_cast<char>(c));
        ++taken;
    }
    // c still holds the character that ended the loop, which tells an empty match at the end of
    // input from a plain mismatch.
    if (taken == 0) return c == EOF ? Outcome::InputFailure : Outcome::Stop;
    if (d.suppress) return Outcome::Ok;
    store->Finish(true);
    Assigned();
    return Outcome::Ok;
}

Scanner::Outcome Scanner::ConvertChars(const Directive& d) {
    // Without a width %c takes one character. White space is not skipped, and " " is stored like
    // any other character.
    const std::size_t width = d.width == kNoWidth ? 1 : d.width;
    std::size_t taken = 0;
    std::optional<TextStore> store;
    while (taken < width) {
        const int c = in_.Get();
        if (c == EOF) break;
        if (!d.suppress && !store) store.emplace(memory_, args_.ReadPointer());
        if (store) store->Add(static_cast<char>(c));
        ++taken;
    }
    // Input that ends after at least one character still succeeds: %5c on "abc" stores three
    // characters and counts as one assignment.
    if (taken == 0) return Outcome::InputFailure;
    if (d.suppress) return Outcome::Ok;
    store->Finish(false);
    Assigned();
    return Outcome::Ok;
}

}  // namespace

std::int16_t ScanFormatted(std::string_view format, CharSource& in, ArgumentReader& args, ProgramMemory& memory) {
    return Scanner(format, in, args, memory).Run();
}

}  // namespace veskor::interp
