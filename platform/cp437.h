// Code page 437 as glyphs: the Unicode character shown for each of the 256 bytes (control
// codes as their PC glyphs), and the way back for typed characters.
#pragma once

#include <cstdint>
#include <optional>

namespace veskor::platform {

char32_t Cp437ToUnicode(std::uint8_t byte);
// The byte whose glyph is c; none for characters outside the code page.
std::optional<std::uint8_t> UnicodeToCp437(char32_t c);

}  // namespace veskor::platform
