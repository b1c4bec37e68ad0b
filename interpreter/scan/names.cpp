// Fixed name tables, sorted in strcmp order for binary search.
#include "names.h"

#include <algorithm>
#include <array>

#include "tokens.h"

namespace veskor::interp {
namespace {

// Maps fixed spellings to small codes through three constant tables and one shared binary search.
// Each Find function picks its table and hands it to SearchTable, which orders the name against a
// row with Compare until the two are equal or the range is empty. Rows must stay in strcmp order,
// or the search walks past names that are present. No row may carry code 0, since 0 is the answer
// for a name that is not found.
constexpr std::array<NameRow, 31> kKeywords = {{
    {"auto", T_AUTO},     {"break", T_BREAK},       {"case", T_CASE},         {"char", T_CHAR},
    {"const", T_CONST},   {"continue", T_CONTINUE}, {"default", T_DEFAULT},   {"do", T_DO},
    {"double", T_DOUBLE}, {"else", T_ELSE},         {"enum", T_ENUM},         {"extern", T_EXTERN},
    {"float", T_FLOAT},   {"for", T_FOR},           {"goto", T_GOTO},         {"if", T_IF},
    {"int", T_INT},       {"long", T_LONG},         {"register", T_REGISTER}, {"return", T_RETURN},
    {"short", T_SHORT},   {"sizeof", T_SIZEOF},     {"static", T_STATIC},     {"struct", T_STRUCT},
    {"switch", T_SWITCH}, {"typedef", T_TYPEDEF},   {"union", T_UNION},       {"unsigned", T_UNSIGNED},
    {"void", T_VOID},     {"volatile", T_VOLATILE}, {"while", T_WHILE},
}};

constexpr std::array<NameRow, 11> kOperators = {{
    {"!=", T_NE},
    {"&&", T_LAND},
    {"++", T_INCR},
    {"--", T_DECR},
    {"->", T_ARROW},
    {"<<", T_SHL},
    {"<=", T_LE},
    {"==", T_EQ},
    {">=", T_GE},
    {">>", T_SHR},
    {"||", T_LOR},
}};

// The codes do not follow the row order: "elif" is 3 and "else" is 2, yet "elif" sorts first. A
// new row goes where its spelling sorts, whatever its code.
constexpr std::array<NameRow, 10> kDirectives = {{
    {"define", 1},
    {"elif", 3},
    {"else", 2},
    {"endif", 4},
    {"error", 5},
    {"if", 6},
    {"ifdef", 7},
    {"ifndef", 8},
    {"include", 9},
    {"undef", 10},
}};

// strcmp order on unsigned bytes, optionally on the first n characters only.
int Compare(std::string_view a, std::string_view b, int n) {
    if (n > 0) {
        a = a.substr(0, static_cast<std::size_t>(n));
        b = b.substr(0, static_cast<std::size_t>(n));
    }
    const std::size_t len = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < len; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // With the common part equal the shorter string sorts first, so "if" comes before "ifdef".
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace

std::span<const NameRow> KeywordTable() {
    return kKeywords;
}
std::span<const NameRow> OperatorTable() {
    return kOperators;
}
std::span<const NameRow> DirectiveTable() {
    return kDirectives;
}

std::int16_t SearchTable(std::string_view name, std::span<const NameRow> table, int n) {
    int lo = 0;
    int hi = static_cast<int>(table.size()) - 1;
    // Looking up "if" among the ten directives tries row 4 ("error"), row 7 ("ifndef") and row 5
    // ("if"), then returns 6. An empty table starts with hi at -1 and yields 0.
    while (hi >= lo) {
        const int mid = (lo + hi) / 2;
        const int c = Compare(name, table[static_cast<std::size_t>(mid)].name, n);
        if (c < 0)
            hi = mid - 1;
        else if (c == 0)
            return table[static_cast<std::size_t>(mid)].code;
        else
            lo = mid + 1;
    }
    return 0;
}

std::int16_t FindKeyword(std::string_view name) {
    return SearchTable(name, kKeywords);
}
std::int16_t FindOperator(std::string_view text) {
    if (text.size() < 2) return 0;
    return SearchTable(text, kOperators, 2);
}
std::int16_t FindDirective(std::string_view name) {
    return SearchTable(name, kDirectives);
}

}  // namespace veskor::interp
