// Name tables of the dialect: keywords, two-character operators and preprocessor
// directives. Every other name is numbered by the run's identifier table (identifiers.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace veskor::interp {

struct NameRow {
    std::string_view name;
    std::int16_t code;
};

// Binary search of a table sorted in strcmp order; with n > 0 only the first n characters
// of name and row are compared. Returns the row's code or 0.
std::int16_t SearchTable(std::string_view name, std::span<const NameRow> table, int n = 0);

std::int16_t FindKeyword(std::string_view name);
// Compares the first two characters of text only.
std::int16_t FindOperator(std::string_view text);
std::int16_t FindDirective(std::string_view name);

std::span<const NameRow> KeywordTable();
std::span<const NameRow> OperatorTable();
std::span<const NameRow> DirectiveTable();

}  // namespace veskor::interp
