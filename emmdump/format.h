// printf-style formatting into a std::string, for the listing's C formats, and bytes made
// safe to show on a terminal.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

namespace dorvik {

[[gnu::format(printf, 1, 2)]] inline std::string Format(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

// Printable ASCII as it is; every other byte (controls, DEL, 0x80 to 0xFF) as \xHH, so that
// bytes from memory or from a file cannot drive the terminal.
inline std::string Escaped(std::string_view bytes) {
    std::string s;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        s += b >= 0x20 && b < 0x7F ? std::string(1, c) : Format("\\x%02x", b);
    }
    return s;
}

}  // namespace dorvik
