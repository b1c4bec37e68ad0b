// The run's identifier table, kept sorted by name for lookup.
#include "identifiers.h"

#include <algorithm>

#include "errors.h"

namespace veskor::interp {

void IdentifierTable::Open(std::size_t capacity) {
    entries_.clear();
    entries_.reserve(capacity);
    capacity_ = capacity;
    open_ = true;
}

void IdentifierTable::Close() {
    std::vector<Entry>().swap(entries_);
    capacity_ = 0;
    open_ = false;
}

// string_view compares bytes as unsigned char, so the entries are in strcmp order.
std::int16_t IdentifierTable::Find(std::string_view name) const {
    if (!open_) return 0;
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                                     [](const Entry& e, std::string_view n) { return std::string_view(e.name) < n; });
    if (it != entries_.end() && it->name == name) return it->number;
    return 0;
}

std::int16_t IdentifierTable::Add(std::string_view name) {
    if (!open_) return 0;
    if (const std::int16_t found = Find(name)) return found;
    // Numbers are s16: a table never holds more than 32767 names.
    if (entries_.size() >= capacity_ || entries_.size() >= 32767) RaiseError(kSymbolTableFull);
    const auto it = std::upper_bound(entries_.begin(), entries_.end(), name,
                                     [](std::string_view n, const Entry& e) { return n < std::string_view(e.name); });
    const auto number = static_cast<std::int16_t>(entries_.size() + 1);
    entries_.insert(it, Entry{std::string(name), number});
    return number;
}

const std::string* IdentifierTable::Name(std::int16_t number) const {
    if (!open_) return nullptr;
    for (const Entry& e : entries_)
        if (e.number == number) return &e.name;
    return nullptr;
}

}  // namespace veskor::interp
