// The printf engine: walks the format, takes each value from the argument frame in its
// 16-bit-model size and formats numbers through the host library with host-sized types.
#include "printf_engine.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace veskor::interp {
namespace {

// Numbers written in the format are kept below this; anything larger fails anyway.
constexpr int kNumberCeiling = 1'000'000;
// A %g precision beyond the exact decimal expansion of any double changes nothing.
constexpr int kGeneralPrecisionCeiling = 1200;

// ParseSpec fills a fresh one for each directive. The width is never negative, because a negative
// width from the frame becomes the left flag.
struct Spec {
    bool left = false, sign = false, space = false, alt = false, zero = false;
    int width = 0;
    int precision = -1;  // -1: none
    char length = 0;     // 'h', 'l', 'L' or 0; 'l' wins over 'h'
    char conversion = 0;
};

// Switches the calling thread to the C locale while the object lives. The destructor restores the
// earlier locale even when growing the output throws; a copy would restore it a second time.
class LocaleScope {
public:
    LocaleScope() : saved_(uselocale(ClassicLocale())) {}
    ~LocaleScope() { uselocale(saved_); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    locale_t saved_;
};

// "%" with the flags, width and precision of the conversion, then `tail` (modifier and conversion).
std::string HostSpec(const Spec& s, std::string_view tail, bool withPrecision) {
    // The program's own length modifier is replaced by the one in tail: %-5ld becomes %-5lld, to
    // match the long long that is passed.
    std::string spec = "%";
    if (s.left) spec += '-';
    if (s.sign) spec += '+';
    if (s.space) spec += ' ';
    if (s.alt) spec += '#';
    if (s.zero) spec += '0';
    // A width of 0 is left out, as its digit would be read as the zero flag.
    if (s.width > 0) spec += std::to_string(s.width);
    // Precision 0 must be written, since it differs from none: 3.7 prints as 4 with %.0f but as
    // 3.700000 with %f.
    if (withPrecision && s.precision >= 0) spec += '.' + std::to_string(s.precision);
    spec += tail;
    return spec;
}

// Formats twice: the first call only measures, the second writes straight into out. T must be
// exactly the type that spec names, because the value passes through a variadic call.
template <typename T>
void AppendHost(std::string& out, const std::string& spec, T value) {
    LocaleScope locale;
    const int n = std::snprintf(nullptr, 0, spec.c_str(), value);
    // An empty result is legitimate: 0 under %.0d prints nothing.
    if (n <= 0) return;
    const std::size_t at = out.size();
    // The extra byte is for the NUL that snprintf writes; the last resize drops it again.
    out.resize(at + static_cast<std::size_t>(n) + 1);
    std::snprintf(out.data() + at, static_cast<std::size_t>(n) + 1, spec.c_str(), value);
    out.resize(at + static_cast<std::size_t>(n));
}

// Pads with spaces only, whatever the zero flag says, and never cuts: "ab" in width 5 gets three
// spaces, in width 1 none.
void AppendPadded(std::string& out, const Spec& s, std::string_view text) {
    const std::size_t width = static_cast<std::size_t>(s.width);
    const std::size_t pad = width > text.size() ? width - text.size() : 0;
    if (!s.left) out.append(pad, ' ');
    out.append(text);
    if (s.left) out.append(pad, ' ');
}

// What the host library prints for a conversion it does not know.
void AppendUnknown(std::string& out, const Spec& s) {
    // Flags come out in a fixed order and the length modifier is dropped, so %-+5lk prints as
    // %+-5k.
    out += '%';
    if (s.alt) out += '#';
    if (s.sign)
        out += '+';
    else if (s.space)
        out += ' ';
    if (s.left)
        out += '-';
    else if (s.zero)
        out += '0';
    if (s.width != 0) out += std::to_string(s.width);
    if (s.precision >= 0) out += '.' + std::to_string(s.precision);
    out += s.conversion;
}

std::string HexPointer(ProgramPointer p) {
    // Four digits, a colon, four digits and the NUL fill the ten bytes: 0x12340005 gives
    // 1234:0005.
    char text[10];
    std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(p >> 16), static_cast<unsigned>(p & 0xFFFFu));
    return text;
}

// Leaves i on the first character that is not a digit. Without digits the result is 0, so "%.f"
// means precision 0.
int ReadNumber(std::string_view format, std::size_t& i) {
    int n = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        n = n * 10 + (format[i] - '0');
        // Clamping at each digit keeps the next multiplication within int, while the remaining
        // digits are still consumed.
        if (n > kNumberCeiling) n = kNumberCeiling;
        ++i;
    }
    return n;
}

// Parses the directive after a "%" at format[i]; false when the format ends inside it.
bool ParseSpec(std::string_view format, std::size_t& i, ArgumentReader& args, Spec& s) {
    // Flags may repeat and come in any order. A leading 0 is taken here, so %05d gives the zero
    // flag and width 5.
    for (; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '-')
            s.left = true;
        else if (c == '+')
            s.sign = true;
        else if (c == ' ')
            s.space = true;
        else if (c == '#')
            s.alt = true;
        else if (c == '0')
            s.zero = true;
        else
            break;
    }
    if (i < format.size() && format[i] == '*') {
        ++i;
        // Held as int, so that negating -32768 yields 32768 without overflow.
        int w = args.ReadInt();
        if (w < 0) {
            s.left = true;
            w = -w;
        }
        s.width = w;
    } else {
        s.width = ReadNumber(format, i);
    }
    if (i < format.size() && format[i] == '.') {
        ++i;
        if (i < format.size() && format[i] == '*') {
            ++i;
            const int p = args.ReadInt();
            // A negative precision from the frame counts as none given.
            s.precision = p < 0 ? -1 : p;
        } else {
            s.precision = ReadNumber(format, i);
        }
    }
    // Modifiers may repeat too: %lld is read like %ld and takes four bytes.
    for (; i < format.size(); ++i) {
        const char c = format[i];
        if (c == 'l')
            s.length = 'l';
        else if (c == 'h') {
            if (s.length != 'l') s.length = 'h';
        } else if (c == 'L') {
            if (s.length == 0) s.length = 'L';
        } else
            break;
    }
    if (i >= format.size()) return false;
    s.conversion = format[i++];
    return true;
}

// Formats one floating conversion; false when its text would be too long.
bool AppendFloating(std::string& out, Spec s, double value) {
    // Without the # flag %g drops trailing zeros, so only then can its precision be cut without
    // changing the text.
    const bool general = s.conversion == 'g' || s.conversion == 'G';
    // Infinities and NaNs print alike at any precision; dropping it keeps a large one from failing
    // the limit check below.
    if (!std::isfinite(value))
        s.precision = -1;
    else if (general && !s.alt && s.precision > kGeneralPrecisionCeiling)
        s.precision = kGeneralPrecisionCeiling;
    // Tested before formatting, so that no text of that length is ever built.
    if (s.precision > static_cast<int>(kMaxFormattedLength)) return false;
    AppendHost(out, HostSpec(s, std::string(1, s.conversion), true), value);
    return true;
}

void StoreCount(ProgramMemory& memory, ProgramPointer p, std::size_t count, bool isLong) {
    // Stored little-endian in the program's int or long: a count of 300 is written as 2C 01,
    // followed by two zero bytes for a long.
    const std::uint32_t v = static_cast<std::uint32_t>(count);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    memory.Write(p, std::span<const std::uint8_t>(bytes, isLong ? 4 : 2));
}

// Formats one directive into out; false when the call fails.
bool AppendConversion(std::string& out, const Spec& s, ArgumentReader& args, ProgramMemory& memory) {
    // Only l changes the size of an integer argument; with h or L the value is still a two-byte
    // int.
    const bool isLong = s.length == 'l';
    switch (s.conversion) {
        case 'd':
        case 'i': {
            const long long v = isLong ? args.ReadLong() : args.ReadInt();
            if (s.precision > static_cast<int>(kMaxFormattedLength)) return false;
            AppendHost(out, HostSpec(s, "lld", true), v);
            return true;
        }
        case 'u':
        case 'o':
        case 'x':
        case 'X': {
            // Goes through the unsigned type of the program's own size before widening, so an int
            // -1 prints as 65535 and a long -1 as 4294967295.
            const unsigned long long v =
                isLong ? static_cast<std::uint32_t>(args.ReadLong()) : static_cast<std::uint16_t>(args.ReadInt());
            if (s.precision > static_cast<int>(kMaxFormattedLength)) return false;
            AppendHost(out, HostSpec(s, std::string("ll") + s.conversion, true), v);
            return true;
        }
        case 'c': {
            // The argument fills a two-byte slot but only its low byte counts. A zero byte is
            // output like any other character.
            const int c = static_cast<std::uint8_t>(args.ReadInt());
            AppendPadded(out, s, std::string(1, static_cast<char>(c)));
            return true;
        }
        case 's': {
            const ProgramPointer p = args.ReadPointer();
            if (p == 0) {
                // The host library's choice: "(null)" unless the precision cuts it.
                const bool whole = s.precision < 0 || s.precision >= 6;
                AppendPadded(out, s, whole ? "(null)" : "");
                return true;
            }
            // The limit goes into the read itself, so %.3s works on three characters that no NUL
            // follows.
            const std::size_t limit = s.precision < 0 ? std::string::npos : static_cast<std::size_t>(s.precision);
            AppendPadded(out, s, memory.ReadString(p, limit));
            return true;
        }
        case 'p': AppendPadded(out, s, HexPointer(args.ReadPointer())); return true;
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G': return AppendFloating(out, s, args.ReadDouble());
        // Counts the characters this call has produced so far, and adds none.
        case 'n': StoreCount(memory, args.ReadPointer(), out.size(), isLong); return true;
        // Takes no value and ignores the width: %5% prints a single percent sign.
        case '%': out += '%'; return true;
        default: AppendUnknown(out, s); return true;
    }
}

// For the other conversions the width adds no padding, so a huge one must not fail the call.
bool PadsToWidth(char conversion) {
    return std::string_view("diuoxXcspeEfgG").find(conversion) != std::string_view::npos;
}

}  // namespace

// On failure the text still holds what came before the failing directive, and counts already
// stored by %n remain. Errors raised by the frame or the program's memory pass through as
// exceptions.
PrintfResult FormatPrintf(std::string_view format, ArgumentReader& args, ProgramMemory& memory) {
    PrintfResult result;
    std::string& out = result.text;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            out += format[i++];
            // One character too many is enough to stop; the check after the loop cuts it off and
            // reports the failure.
            if (out.size() > kMaxFormattedLength) break;
            continue;
        }
        ++i;
        Spec spec;
        if (!ParseSpec(format, i, args, spec)) {
            result.failed = true;
            return result;
        }
        const std::size_t before = out.size();
        // The width is tested first, so an oversized one fails before the directive's value is
        // read or any padding is built.
        if ((PadsToWidth(spec.conversion) && spec.width > static_cast<int>(kMaxFormattedLength)) ||
            !AppendConversion(out, spec, args, memory) || out.size() > kMaxFormattedLength) {
            // A directive that fails or overruns the limit is removed whole, whereas plain text is
            // cut at the limit.
            out.resize(before);
            result.failed = true;
            return result;
        }
    }
    if (out.size() > kMaxFormattedLength) {
        out.resize(kMaxFormattedLength);
        result.failed = true;
    }
    return result;
}

}  // namespace veskor::interp
