// Fuzz entries that run whole programs need the C headers beside their executable, as the
// interpreter finds them there; without them every input would stop at its first #include.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace veskor::interp::fuzz {

// Ends the run with a message when <stdio.h> is not beside the executable.
inline void RequireHeadersBeside() {
    static const bool found = [] {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return !ec && std::filesystem::is_regular_file(exe.parent_path() / "stdio.h", ec);
    }();
    if (!found) {
        std::fprintf(stderr, "fuzz entry: the C headers are not beside the executable\n");
        std::abort();
    }
}

}  // namespace veskor::interp::fuzz
