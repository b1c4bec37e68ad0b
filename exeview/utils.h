// Shared listing helpers: the bounded record list that holds every loaded table entry,
// and the hexadecimal dump used by the header and page listings.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "context.h"
#include "report.h"

namespace pelmont {

// A list that takes at most `capacity` records; a further insertion is refused with the
// list-full lines and leaves the list unchanged.
template <typename T>
class BoundedList {
public:
    explicit BoundedList(std::uint16_t capacity) : capacity_(capacity) {}

    // Stores a copy; false (after the messages) when the list is full.
    bool Add(const T& item, Context& ctx) {
        if (items_.size() >= capacity_) {
            ReportFailure(ctx, "loop = %u exceeded uMaxItems = %u\n", unsigned{capacity_}, unsigned{capacity_});
            ReportFailure(ctx, "AddStructToList  ERROR\n");
            return false;
        }
        items_.push_back(item);
        return true;
    }
    void Clear() { items_.clear(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const T& operator[](std::size_t i) const { return items_[i]; }
    T& operator[](std::size_t i) { return items_[i]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::uint16_t capacity() const { return capacity_; }

private:
    std::uint16_t capacity_;
    std::vector<T> items_;
};

enum class DumpStyle {
    kAddressed = 1,  // header line and line addresses from the bytes' own position
    kOffset = 2,     // line addresses from the given offset
};

// Hex dump in lines of 16 bytes with a character column, then an empty line.
// With kAddressed, `offset` is the file position of the bytes and a header line leads.
void Dump(std::FILE* out, const std::uint8_t* bytes, std::uint16_t size, std::uint32_t offset, DumpStyle style);
inline void FtDump(std::FILE* out, const std::uint8_t* bytes, std::uint16_t size, std::uint32_t position) {
    Dump(out, bytes, size, position, DumpStyle::kAddressed);
}

}  // namespace pelmont
