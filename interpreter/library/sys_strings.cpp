// Library calls on strings, heap blocks, number conversion and the math functions. Every
// string is read and written through the checked program memory.
#include <algorithm>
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

// Takes a 16-bit argument as a size or count: -1 on the stack becomes 65535.
std::uint16_t PopUnsigned(Interpreter& in) {
    return static_cast<std::uint16_t>(PopInt(in));
}

// Difference of the first bytes that differ, as unsigned chars; 0 when equal.
std::int16_t Compare(const std::string& a, const std::string& b) {
    // One position past the shorter string is compared too, where its end reads as 0. "ab" against
    // "abc" differs at index 2 and gives 0 - 99 = -99.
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
    // At most one sign is taken, so "--5" stops at the second one and gives 0.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::int64_t v = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        v = v * 10 + (s[i] - '0');
        // Capping at each digit keeps v from overflowing 64 bits on long input. The cap is one
        // above INT32_MAX so that -2147483648 can still be formed; a positive value at the cap is
        // clamped to 2147483647 below.
        if (v > 0x80000000LL) v = 0x80000000LL;
    }
    if (negative) v = -v;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

double ParseDouble(const std::string& s) {
    // The locale is passed explicitly, so the decimal point does not depend on the one the process
    // has set. Text without a number gives 0.
    return ::strtod_l(s.c_str(), nullptr, ClassicLocale());
}

// strcat, and strncat with at most n characters of s.
void Concatenate(Interpreter& in, std::size_t n) {
    Memory& m = in.memory;
    // The source is copied out in full before anything is stored, so appending a string to itself
    // ends properly.
    const std::string s = m.ReadString(PopPointer(in), n);
    const Destination d = PopDestination(in);
    // The search for the old end stops at the room left in the destination, so it cannot find a
    // NUL that lies beyond the array.
    const std::size_t length = m.ReadString(d.pointer, d.room).size();
    if (length == d.room) RaiseError(kInvalidMemoryAccess);  // no NUL inside the array
    // Writing starts on the old NUL with the room that remains: "abc" in an array of 10 leaves 7
    // bytes, the new NUL included.
    WriteProgramString(m, Destination{AdvancePointer(d.pointer, length), d.room - length}, s);
    PushPointer(in, d.pointer, kChar);
}

// Replaces the double on top of the stack by f of it. The callers pass lambdas because the std
// functions are overloaded and the lambda's parameter picks the double version.
void PushMath(Interpreter& in, double (*f)(double)) {
    PushDouble(in, f(PopDouble(in)));
}

}  // namespace

namespace calls {

void Strcmp(Interpreter& in) {
    const std::string b = in.memory.ReadString(PopPointer(in));
    const std::string a = in.memory.ReadString(PopPointer(in));
    PushInt(in, Compare(a, b));
}

void Strncmp(Interpreter& in) {
    const std::uint16_t n = PopUnsigned(in);
    // Both strings are cut to n characters first, so Compare sees them as ending there: "abcd" and
    // "abce" with n = 3 are equal.
    const std::string b = in.memory.ReadString(PopPointer(in), n);
    const std::string a = in.memory.ReadString(PopPointer(in), n);
    PushInt(in, Compare(a, b));
}

void Strcpy(Interpreter& in) {
    const std::string s = in.memory.ReadString(PopPointer(in));
    const Destination d = PopDestination(in);
    WriteProgramString(in.memory, d, s);
    PushPointer(in, d.pointer, kChar);
}

// Exactly n bytes, NUL-padded, no NUL when s is as long as n.
void Strncpy(Interpreter& in) {
    const std::uint16_t n = PopUnsigned(in);
    const std::string s = in.memory.ReadString(PopPointer(in), n);
    const Destination d = PopDestination(in);
    std::vector<std::uint8_t> bytes(n, 0);
    // The read was limited to n, so s always fits. With n = 5 and "abc", the last two bytes stay
    // 0.
    std::copy(s.begin(), s.end(), bytes.begin());
    WriteBounded(in.memory, d, bytes);
    PushPointer(in, d.pointer, kChar);
}

void Strlen(Interpreter& in) {
    // Lengths above 32767 wrap in the 16-bit result: 40000 is pushed as -25536.
    PushInt(in, static_cast<std::int16_t>(in.memory.ReadString(PopPointer(in)).size()));
}

void Strcat(Interpreter& in) {
    // No string is longer than a region, so this limit cuts nothing off.
    Concatenate(in, kMaxRegionSize);
}
void Strncat(Interpreter& in) {
    // The count is the last argument and must come off the stack before Concatenate pops the two
    // pointers.
    Concatenate(in, PopUnsigned(in));
}

void Malloc(Interpreter& in) {
    const std::uint16_t size = PopUnsigned(in);
    ProgramLibrary& lib = Library(in);
    ProgramPointer block = 0;
    // A free slot in the block table is checked before allocating, so no region is taken that
    // could not be registered. A full table answers NULL.
    if (!lib.blocks.Full()) {
        try {
            const std::uint16_t selector = in.GetMemory(RegionKind::HeapBlock, size);
            lib.blocks.Register(selector);
            block = MakePointer(selector, 0);
        } catch (const InterpreterError& e) {
            // Running out of memory is an ordinary NULL for the program; other errors go on to the
            // caller.
            if (e.number != kOutOfMemory) throw;
        }
    }
    PushPointer(in, block, kVoid);
}

void Free(Interpreter& in) {
    FreeBlock(in, PopPointer(in));
    // A result of 0 is pushed so that the call leaves a value like the others.
    PushInt(in, 0);
}

void Atof(Interpreter& in) {
    PushDouble(in, ParseDouble(in.memory.ReadString(PopPointer(in))));
}
void Atoi(Interpreter& in) {
    // The 32-bit value is cut to its low 16 bits, not clamped: "40000" gives -25536 and "65536"
    // gives 0.
    PushInt(in, static_cast<std::int16_t>(ParseLong(in.memory.ReadString(PopPointer(in)))));
}
void Atol(Interpreter& in) {
    PushLong(in, ParseLong(in.memory.ReadString(PopPointer(in))));
}

// In 16 bits: abs(-32768) stays -32768.
void Abs(Interpreter& in) {
    const std::int16_t i = PopInt(in);
    // The negation is done in int, where 32768 fits; only the cast back to 16 bits wraps it.
    PushInt(in, static_cast<std::int16_t>(i < 0 ? -i : i));
}

void Acos(Interpreter& in) {
    PushMath(in, [](double x) { return std::acos(x); });
}
void Asin(Interpreter& in) {
    PushMath(in, [](double x) { return std::asin(x); });
}
void Atan(Interpreter& in) {
    PushMath(in, [](double x) { return std::atan(x); });
}
void Ceil(Interpreter& in) {
    PushMath(in, [](double x) { return std::ceil(x); });
}
void Cos(Interpreter& in) {
    PushMath(in, [](double x) { return std::cos(x); });
}
void Cosh(Interpreter& in) {
    PushMath(in, [](double x) { return std::cosh(x); });
}
void Exp(Interpreter& in) {
    PushMath(in, [](double x) { return std::exp(x); });
}
void Fabs(Interpreter& in) {
    PushMath(in, [](double x) { return std::fabs(x); });
}
void Floor(Interpreter& in) {
    PushMath(in, [](double x) { return std::floor(x); });
}
void Sin(Interpreter& in) {
    PushMath(in, [](double x) { return std::sin(x); });
}
void Sinh(Interpreter& in) {
    PushMath(in, [](double x) { return std::sinh(x); });
}
void Sqrt(Interpreter& in) {
    PushMath(in, [](double x) { return std::sqrt(x); });
}
void Tan(Interpreter& in) {
    PushMath(in, [](double x) { return std::tan(x); });
}
void Tanh(Interpreter& in) {
    PushMath(in, [](double x) { return std::tanh(x); });
}
void Log(Interpreter& in) {
    PushMath(in, [](double x) { return std::log(x); });
}
void Log10(Interpreter& in) {
    PushMath(in, [](double x) { return std::log10(x); });
}

void Pow(Interpreter& in) {
    // The exponent is the second argument, so it is popped first; swapping these two lines would
    // compute y to the power x.
    const double y = PopDouble(in);
    const double x = PopDouble(in);
    PushDouble(in, std::pow(x, y));
}

void Atan2(Interpreter& in) {
    // The program calls atan2(y, x), so x lies on top, and the order of the pops is the reverse of
    // the arguments below.
    const double x = PopDouble(in);
    const double y = PopDouble(in);
    PushDouble(in, std::atan2(y, x));
}

}  // namespace calls
}  // namespace veskor::interp
