// Builder of small synthetic executables for the tests and the fuzz seeds: MZ files,
// an NE file with every kind of table, and an LX file with every kind of table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

// A byte image written at explicit offsets, little-endian; grows as needed.
class Image {
public:
    Image& U8(std::size_t at, std::uint32_t v);
    Image& U16(std::size_t at, std::uint32_t v);
    Image& U32(std::size_t at, std::uint32_t v);
    Image& Text(std::size_t at, const std::string& s);
    // A length byte and the name; returns the offset behind it.
    std::size_t Name(std::size_t at, const std::string& s);
    void Resize(std::size_t n) { bytes_.resize(n, 0); }
    const Bytes& bytes() const { return bytes_; }

private:
    void Reach(std::size_t end) {
        if (bytes_.size() < end) bytes_.resize(end, 0);
    }
    Bytes bytes_;
};

// A 64-byte MZ header with the given new-header offset; `relocs` relocation entries at 0x40
// (when `relocs_present` of them are actually written), and the two signature bytes at
// `lfanew` when `signature` is not empty.
Bytes MakeMz(std::uint32_t lfanew, const std::string& signature = "", std::uint16_t relocs = 0,
             std::uint16_t relocs_present = 0);

// The NE sample: two segments (code with six relocations of every target and relocation
// type whose chains include a cycle, an overflow and a 2-byte location; read-only data),
// imported names, module references, resident and non-resident names, an entry table with
// empty, fixed and moveable bundles. `entry_table_size` 20 includes the end marker; 18 makes
// the moveable entry end exactly at the table's end.
Bytes MakeNe(std::uint16_t entry_table_size = 20);

// The LX sample: four objects (one without pages), four pages (plain, iterated, zero
// filled), two resources (one of a bad type), resident and non-resident names, two imported
// modules and two procedures, and eight fixups of every target form.
Bytes MakeLx();

bool WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace fixtures
