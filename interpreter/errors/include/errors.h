// Numbered interpreter errors: the message table and the exception that carries an error
// from where it is found to the recovery point of the run (or of a debugger evaluation).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace veskor::interp {

inline constexpr std::int16_t kAssertionError = 98;
inline constexpr std::int16_t kInvalidMemoryAccess = 99;
inline constexpr std::int16_t kLastErrorNumber = 99;

// Message text of error n (1..99); empty for any other number. Error 98 answers its
// initial text, a row of 71 dashes; the text of a failed assertion travels in the error.
std::string_view ErrorMessage(std::int16_t n);

// Thrown by RaiseError and AssertFailed. Nothing is unwound by hand: whoever catches it
// owns the cleanup through RAII.
struct InterpreterError {
    std::int16_t number;
    std::string text;  // for 98: "Assert(cond) module, Line n"; otherwise the message
};

[[noreturn]] void RaiseError(std::int16_t n);

// Formats "Assert(%s) %s, Line %d" (cut to the 71 characters of the old buffer) and raises 98.
[[noreturn]] void AssertFailed(std::string_view condition, std::string_view module, int line);

}  // namespace veskor::interp
