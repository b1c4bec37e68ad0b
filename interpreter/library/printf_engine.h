// The printf engine of the interpreted program's formatted output calls: formats a
// format string with values taken from the call's argument frame, in the 16-bit model.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "format_io.h"

namespace veskor::interp {

// The longest text one call may produce: its length must fit the call's int result.
inline constexpr std::size_t kMaxFormattedLength = 32767;

struct PrintfResult {
    std::string text;     // on failure, the text formatted before the failing directive
    bool failed = false;  // the call answers -1: the format ends inside a conversion, or
                          // the text would pass kMaxFormattedLength
};

// Conversions d i u o x X c s e E f g G p n %, flags "-+ #0", width and precision as
// numbers or "*", length modifiers h l L. %d takes a 2-byte int, %ld a 4-byte long,
// floating conversions an 8-byte double, %s %p %n a 4-byte pointer. %p prints
// "SSSS:OOOO" in upper-case hex. %n stores the count so far as an int (long with l).
// An unknown conversion is copied to the text, as the host library does.
// Raises 44 when the frame runs out; errors of `memory` pass through.
PrintfResult FormatPrintf(std::string_view format, ArgumentReader& args, ProgramMemory& memory);

}  // namespace veskor::interp
