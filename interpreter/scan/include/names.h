// Name tables of the dialect: keywords, two-character operators and preprocessor
// directives, and the run's identifier table that numbers every other name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The identifier table of one run: at most `capacity` names, kept sorted by name, numbered
// 1, 2, 3... in order of first appearance. A table that does not exist (outside a run)
// finds nothing and enters nothing.
class IdentifierTable {
public:
    void Open(std::size_t capacity);
    void Close();  // FreeSymbols and release
    bool IsOpen() const { return open_; }

    std::int16_t Find(std::string_view name) const;  // 0 when absent
    // The name's number, entering it when new; raises 75 when the table is full.
    std::int16_t Add(std::string_view name);
    // nullptr when no entry has that number.
    const std::string* Name(std::int16_t number) const;
    std::size_t Count() const { return entries_.size(); }
    std::size_t Capacity() const { return capacity_; }

private:
    struct Entry {
        std::string name;
        std::int16_t number;
    };
    std::vector<Entry> entries_;  // sorted by name
    std::size_t capacity_ = 0;
    bool open_ = false;
};

}  // namespace veskor::interp
