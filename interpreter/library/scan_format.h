// Rewriting of scanf-family formats for the interpreter's one floating type.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veskor::interp {

// The rewritten format, with its NUL, must fit this many bytes.
inline constexpr std::size_t kConvertedFormatSize = 200;

// Makes every floating conversion ask for a double: %f becomes %lf, %5e %5le, %Lg %lg;
// %lf, %d, %s and "%%" stay. Raises 28 (size error) when the result with its NUL would
// not fit kConvertedFormatSize bytes.
std::string ConvertScanFormat(std::string_view format);

}  // namespace veskor::interp
