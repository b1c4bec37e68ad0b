// Helpers for the core's tests: an interpreter with its areas allocated, and builders for
// expected token bytes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "errors.h"
#include "interpreter.h"
#include "library_state.h"
#include "memory.h"
#include "scanner.h"
#include "tokens.h"

namespace veskor::interp::testing {

using Bytes = std::vector<std::uint8_t>;

// An interpreter in the state of a run: areas allocated from the given limits, the library
// attached.
struct Engine {
    explicit Engine(MemoryLimits limits = {}, EngineHooks hooks = {}) : in(host, std::move(hooks), limits) {
        in.AllocateAreas();
        AttachLibrary(in);
    }
    HeadlessHost host;
    Interpreter in;

    // Tokenises text into the run's token area and returns the stream's bytes.
    Bytes Tokens(std::string_view text) {
        const auto area = in.memory.Bytes(in.areas.tokenSelector);
        in.areas.programBytes = Tokenize(in, text, area);
        in.ctx.Progptr = MakePointer(in.areas.tokenSelector, 0);
        return Bytes(area.begin(), area.begin() + in.areas.programBytes);
    }
};

// The error number that running f raises, 0 when it raises none.
template <class F>
std::int16_t ErrorOf(F&& f) {
    try {
        f();
    } catch (const InterpreterError& e) {
        return e.number;
    }
    return 0;
}

// Token byte builders.
inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
inline Bytes Code(std::uint8_t c) {
    return {c};
}
inline Bytes With16(std::uint8_t code, std::int32_t v) {
    return {code, static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}
inline Bytes Id(int n) {
    return With16(T_IDENTIFIER, n);
}
inline Bytes Int(int v) {
    return With16(T_INTCONST, v);
}
inline Bytes Func(int index) {
    return With16(T_FUNCTION, index);
}
inline Bytes FuncRef(int id) {
    return With16(T_FUNCTREF, id);
}
inline Bytes Unsigned(int v) {
    return With16(T_UINTCONST, v);
}
inline Bytes Long(std::uint32_t v, std::uint8_t code = T_LNGCONST) {
    Bytes b{code, 0, 0, 0, 0};
    PutU32(b.data() + 1, v);
    return b;
}
inline Bytes UnsignedLong(std::uint32_t v) {
    return Long(v, T_ULNGCONST);
}
inline Bytes Float(double v) {
    Bytes b(9, 0);
    b[0] = T_FLTCONST;
    PutDouble(b.data() + 1, v);
    return b;
}
inline Bytes Chr(std::uint8_t c) {
    return {T_CHRCONST, c};
}
inline Bytes Str(std::string_view text) {
    Bytes b(text.size() + 3, 0);
    b[0] = T_STRCONST;
    b[1] = static_cast<std::uint8_t>(text.size() + 2);
    for (std::size_t i = 0; i < text.size(); ++i) b[2 + i] = static_cast<std::uint8_t>(text[i]);
    return b;
}
inline Bytes Line(int file, int line) {
    return {T_LINENO, static_cast<std::uint8_t>(file), static_cast<std::uint8_t>(line),
            static_cast<std::uint8_t>(line >> 8)};
}
inline Bytes End() {
    return {T_EOF, 0};
}

inline bool Contains(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

}  // namespace veskor::interp::testing
