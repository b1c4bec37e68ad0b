// Library calls on strings, heap blocks, number conversion and the math functions. Every
// string is read and written through the checked program memory.
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "errors.h"
#include "interpreter.h"
#include "library_state.h"
#include "stack.h"
#include "sys_calls.h"

namespace veskor::interp {
namespace {

using MathFunction = double (*)(double);

// Codes 60 to 75 in code order.
constexpr std::array<MathFunction, 16> kMathTable = {
    [](double x) { return std::acos(x); },  [](double x) { return std::asin(x); },
    [](double x) { return std::atan(x); },  [](double x) { return std::ceil(x); },
    [](double x) { return std::cos(x); },   [](double x) { return std::cosh(x); },
    [](double x) { return std::exp(x); },   [](double x) { return std::fabs(x); },
    [](double x) { return std::floor(x); }, [](double x) { return std::sin(x); },
    [](double x) { return std::sinh(x); },  [](double x) { return std::sqrt(x); },
    [](double x) { return std::tan(x); },   [](double x) { return std::tanh(x); },
    [](double x) { return std::log(x); },   [](double x) { return std::log10(x); },
};

std::uint16_t PopUnsigned(Interpreter& in) { return static_cast<std::uint16_t>(PopInt(in)); }

// Difference of the first bytes that differ, as unsigned chars; 0 when equal.
std::int16_t Compare(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size()) + 1;
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const int cb = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        if (ca != cb) return static_cast<std::int16_t>(ca - cb);
    }
    return 0;
}

// atol in the 32-bit long: leading white space, a sign, decimal digits; out-of-range
// values are held at the limits, as strtol does.
std::int32_t ParseLong(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::int64_t v = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > 0x80000000LL) v = 0x80000000LL;
    }
    if (negative) v = -v;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

double ParseDouble(const std::string& s) { return ::strtod_l(s.c_str(), nullptr, ClassicLocale()); }

void Malloc(Interpreter& in) {
    const std::uint16_t size = PopUnsigned(in);
    ProgramLibrary& lib = LibraryOf(in);
    ProgramPointer block = 0;
    if (!lib.blocks.Full()) {
        try {
            const std::uint16_t selector = in.GetMemory(RegionKind::HeapBlock, size);
            lib.blocks.Register(selector);
            block = MakePointer(selector, 0);
        } catch (const InterpreterError& e) {
            if (e.number != 34) throw;
        }
    }
    PushPointer(in, block, kVoid);
}

}  // namespace

bool StringCall(Interpreter& in, int code) {
    Memory& m = in.memory;
    switch (code) {
        case 40: {  // strcmp
            const std::string b = m.ReadString(PopPointer(in));
            const std::string a = m.ReadString(PopPointer(in));
            PushInt(in, Compare(a, b));
            return true;
        }
        case 42: {  // strncmp
            const std::uint16_t n = PopUnsigned(in);
            const std::string b = m.ReadString(PopPointer(in), n);
            const std::string a = m.ReadString(PopPointer(in), n);
            PushInt(in, Compare(a, b));
            return true;
        }
        case 41: {  // strcpy
            const std::string s = m.ReadString(PopPointer(in));
            const Destination d = PopDestination(in);
            WriteProgramString(m, d, s);
            PushPointer(in, d.pointer, kChar);
            return true;
        }
        case 43: {  // strncpy: exactly n bytes, NUL-padded, no NUL when s is as long as n
            const std::uint16_t n = PopUnsigned(in);
            const std::string s = m.ReadString(PopPointer(in), n);
            const Destination d = PopDestination(in);
            std::vector<std::uint8_t> bytes(n, 0);
            std::copy(s.begin(), s.end(), bytes.begin());
            WriteBounded(m, d, bytes);
            PushPointer(in, d.pointer, kChar);
            return true;
        }
        case 44:  // strlen
            PushInt(in, static_cast<std::int16_t>(m.ReadString(PopPointer(in)).size()));
            return true;
        case 45:    // strcat
        case 46: {  // strncat
            const std::size_t n = code == 46 ? PopUnsigned(in) : kMaxRegionSize;
            const std::string s = m.ReadString(PopPointer(in), n);
            const Destination d = PopDestination(in);
            const std::size_t length = m.ReadString(d.pointer, d.room).size();
            if (length == d.room) RaiseError(kInvalidMemoryAccess);  // no NUL inside the array
            WriteProgramString(m, Destination{AdvancePointer(d.pointer, length), d.room - length}, s);
            PushPointer(in, d.pointer, kChar);
            return true;
        }
        case 47: Malloc(in); return true;
        case 48:
            FreeBlock(in, PopPointer(in));
            PushInt(in, 0);
            return true;
        case 49: PushDouble(in, ParseDouble(m.ReadString(PopPointer(in)))); return true;
        case 50: PushInt(in, static_cast<std::int16_t>(ParseLong(m.ReadString(PopPointer(in))))); return true;
        case 51: PushLong(in, ParseLong(m.ReadString(PopPointer(in)))); return true;
        case 59: {  // abs, in 16 bits: abs(-32768) stays -32768
            const std::int16_t i = PopInt(in);
            PushInt(in, static_cast<std::int16_t>(i < 0 ? -i : i));
            return true;
        }
        case 76: {  // pow
            const double y = PopDouble(in);
            const double x = PopDouble(in);
            PushDouble(in, std::pow(x, y));
            return true;
        }
        case 77: {  // atan2
            const double x = PopDouble(in);
            const double y = PopDouble(in);
            PushDouble(in, std::atan2(y, x));
            return true;
        }
        default:
            if (code >= 60 && code <= 75) {
                PushDouble(in, kMathTable[static_cast<std::size_t>(code - 60)](PopDouble(in)));
                return true;
            }
            return false;
    }
}

}  // namespace veskor::interp
