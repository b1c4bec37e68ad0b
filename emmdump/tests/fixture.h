// Test support for dorvik: import structures built byte by byte, machine files, scratch
// folders and runs of the real binary.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dorvik_test {

using Bytes = std::vector<std::uint8_t>;

// Little-endian bytes appended field by field.
class ByteWriter {
public:
    ByteWriter& U8(unsigned v);
    ByteWriter& U16(unsigned v);
    ByteWriter& U32(std::uint32_t v);
    // `text` in exactly `size` bytes, NUL-padded (not terminated when it fills them).
    ByteWriter& Text(const std::string& text, std::size_t size);
    ByteWriter& Fill(std::size_t count, std::uint8_t value);
    ByteWriter& Append(const Bytes& bytes);
    std::size_t size() const { return bytes_.size(); }
    const Bytes& bytes() const { return bytes_; }
    // Writes a u16 at `offset` (for a size field known only at the end).
    void Patch16(std::size_t offset, unsigned v);

private:
    Bytes bytes_;
};

struct Frame {
    int index;
    unsigned flags, owner, logical_page, physical_page;
};

// Header and frame table of a structure; frames not named are zero.
ByteWriter StructureHead(unsigned flag0, unsigned resv0, unsigned version, std::uint32_t resv1,
                         const std::vector<Frame>& frames, unsigned resv2);

// A class 1 structure with frames of every kind, UMB information, named handles and a
// full extension (0x23C bytes).
Bytes FullStructure();
// A class 2 structure whose size ends right after its EMS handles, followed by filler.
Bytes ShortStructure();

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    std::string Put(const std::string& name, const Bytes& bytes) const;
    std::string Put(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};

std::string ReadText(const std::string& path);
std::string Golden(const std::string& name);

struct RunResult {
    std::string out, err;
    int status = -1;
};

// Runs dorvik with `args`; `machine_file` is put in DORVIK_MACHINE unless it is empty.
RunResult RunDorvik(const std::vector<std::string>& args, const std::string& machine_file);

// A simulated PC in a scratch folder: its machine file (settings as the file's lines), the
// structure's memory image and the call log.
class SimulatedMachine {
public:
    SimulatedMachine(const std::string& settings, const Bytes& image, std::uint32_t address);
    RunResult Run(const std::vector<std::string>& args) const { return RunDorvik(args, machine_file_); }
    std::string Log() const { return ReadText(dir_.path() + "/calls.log"); }
    std::vector<std::string> LogLines() const;
    const std::string& MachineFile() const { return machine_file_; }

private:
    ScratchDir dir_;
    std::string machine_file_;
};

}  // namespace dorvik_test
