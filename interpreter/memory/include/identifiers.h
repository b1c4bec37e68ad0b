// The run's identifier table: every name that is no keyword gets a number, in order of
// first appearance. The interpreter holds one; the tokeniser fills it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veskor::interp {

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
