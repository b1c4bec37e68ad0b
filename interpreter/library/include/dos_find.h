// DOS directory search over POSIX directories: the entries a findfirst pattern selects (by
// the platform's DOS wildcard matcher), and the searches a program has running.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace veskor::interp {

// File attributes as DOS reports them.
inline constexpr std::uint8_t kAttrReadOnly = 0x01;
inline constexpr std::uint8_t kAttrHidden = 0x02;
inline constexpr std::uint8_t kAttrSystem = 0x04;
inline constexpr std::uint8_t kAttrLabel = 0x08;
inline constexpr std::uint8_t kAttrDirectory = 0x10;
inline constexpr std::uint8_t kAttrArchive = 0x20;

struct FindEntry {
    std::string name;
    std::uint8_t attributes = 0;
    std::uint16_t time = 0;  // packed: hours << 11 | minutes << 5 | seconds / 2
    std::uint16_t date = 0;  // packed: (year - 1980) << 9 | month << 5 | day
    std::uint32_t size = 0;
};

// The entries that a findfirst path selects, sorted by name: path is a directory part (may
// be empty) and a pattern; "\" separates like "/". Ordinary files always; directories only
// with kAttrDirectory, names starting with "." (hidden here) only with kAttrHidden.
std::vector<FindEntry> FindEntries(std::string_view path, std::uint8_t attributes);

// The searches of one run; each has an id that the program's find block carries. The
// oldest searches are dropped when too many are left open, so a program that never
// finishes its searches cannot grow them without end.
class FindSearches {
public:
    static constexpr std::size_t kMaxOpen = 32;

    // Starts a search; 0 when it found nothing (nothing is kept then).
    std::uint16_t Start(std::vector<FindEntry> entries);
    // The next entry of search id, nullptr when it has ended or is unknown (then it is gone).
    const FindEntry* Next(std::uint16_t id);
    void Clear();

private:
    struct Search {
        std::uint16_t id;
        std::vector<FindEntry> entries;
        std::size_t next = 0;
        FindEntry current;
    };
    std::deque<Search> open_;
    std::uint16_t nextId_ = 1;
};

}  // namespace veskor::interp
