// The dialect's library functions in one table: each row gives a function's name, the code
// its function record keeps, the value-stack items it takes and the handler that runs it.
// The scanner and the link pass find codes by name, the library dispatch rows by code.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace veskor::interp {

class Interpreter;

// Runs one call: the arguments are on the value stack (first deepest), the code already
// popped; leaves the typed result there.
using LibraryHandler = void (*)(Interpreter&);

// Codes whose calls the call mechanism runs itself: their rows have no handler.
enum BuiltinCode : std::int16_t {
    kSetjmpCode = 3,
    kLongjmpCode = 4,
    kLinenoCode = 7,
    kFilenameCode = 8,
    kErrnoCode = 9,
};

// The argument count of the formatted calls: as many items as the call's frame holds.
inline constexpr std::int8_t kFrameArguments = -1;

struct LibraryFunction {
    std::string_view name;
    std::int16_t code;
    std::int8_t arguments;
    LibraryHandler handler;
    // Console output cannot fail as the program sees it: the errno the host's terminal
    // leaves is not the program's.
    bool keepsErrno = false;

    // printf, scanf and their families: the arguments are also laid out in the call's frame.
    bool Formatted() const { return arguments == kFrameArguments; }
};

// Every row, sorted by name in strcmp order.
std::span<const LibraryFunction> LibraryFunctions();
// The code of a library function's name; 0 for any other name.
std::int16_t FindLibraryFunction(std::string_view name);
// The row of a code; nullptr when no function has it.
const LibraryFunction* LibraryFunctionOf(std::int16_t code);

}  // namespace veskor::interp
