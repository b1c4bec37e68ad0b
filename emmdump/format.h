// printf-style formatting into a std::string, for the listing's C formats.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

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

}  // namespace dorvik
