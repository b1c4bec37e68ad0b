// The file dialog's list of a directory of 1,000 names of 60 characters against a pattern
// that invites backtracking ("*a" six times, which none of the names matches). Prints the
// time of the fill; the exit status is 1 when it takes 0.1 s or more. Not a test.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "file_dialog.h"

int main() {
    namespace fs = std::filesystem;
    char name[] = "/tmp/file-list-bench-XXXXXX";
    if (::mkdtemp(name) == nullptr) {
        std::perror("file_list_bench");
        return 1;
    }
    const fs::path root(name), previous = fs::current_path();
    for (int i = 0; i < 1000; ++i) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04d", i);
        std::ofstream(root / (std::string(56, 'a') + digits)) << "x";
    }
    fs::current_path(root);
    const char* pattern = "*a*a*a*a*a*a";
    const auto start = std::chrono::steady_clock::now();
    const auto names = textwin::DirectoryNames(pattern, false);
    const auto took = std::chrono::steady_clock::now() - start;
    const double ms = std::chrono::duration<double, std::milli>(took).count();
    fs::current_path(previous);
    fs::remove_all(root);
    std::printf("1000 names of 60 characters against \"%s\": %zu listed in %.2f ms\n", pattern, names.size(), ms);
    return ms < 100.0 ? 0 : 1;
}
