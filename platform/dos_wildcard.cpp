// DOS wildcards: a plain "*"/"?" match with one backtrack point, and the extension rules.
#include "dos_wildcard.h"

#include <cctype>

namespace veskor::platform {

namespace {

bool SameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// On a mismatch only the last "*" seen takes one more character: what an earlier star would
// take instead the last one can take as well, so no other choice needs to be tried.
bool Glob(std::string_view p, std::string_view n) {
    std::size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (pi < p.size() && (p[pi] == '?' || SameLetter(p[pi], n[ni]))) {
            ++pi;
            ++ni;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

}  // namespace

bool MatchDosWildcard(std::string_view pattern, std::string_view name) {
    if (Glob(pattern, name)) return true;
    if (name.find('.') != std::string_view::npos) return false;
    // A name without an extension stands for NAME. and NAME.* as well.
    if (pattern.ends_with(".*")) return Glob(pattern.substr(0, pattern.size() - 2), name);
    if (pattern.ends_with('.')) return Glob(pattern.substr(0, pattern.size() - 1), name);
    return false;
}

}  // namespace veskor::platform
