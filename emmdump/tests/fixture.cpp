// Builders, scratch folders and the process runner for dorvik's tests.
#include "fixture.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace dorvik_test {

// Keeps the low 8 bits. Like the other appending methods it returns the writer, so that calls can
// be chained in field order.
ByteWriter& ByteWriter::U8(unsigned v) {
    bytes_.push_back(static_cast<std::uint8_t>(v));
    return *this;
}
// Low byte first: 0x0123 becomes 23 01. Bits above the sixteenth are dropped.
ByteWriter& ByteWriter::U16(unsigned v) {
    return U8(v & 0xFF).U8(v >> 8 & 0xFF);
}
ByteWriter& ByteWriter::U32(std::uint32_t v) {
    return U16(v & 0xFFFF).U16(v >> 16);
}
// Text longer than the field is cut. "SYSTEM" in 8 bytes gets two NULs.
ByteWriter& ByteWriter::Text(const std::string& text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) U8(i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
    return *this;
}
ByteWriter& ByteWriter::Fill(std::size_t count, std::uint8_t value) {
    bytes_.insert(bytes_.end(), count, value);
    return *this;
}
ByteWriter& ByteWriter::Append(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}
// Overwrites bytes that are already there and never grows the buffer: at() throws if the offset
// lies past the end.
void ByteWriter::Patch16(std::size_t offset, unsigned v) {
    bytes_.at(offset) = static_cast<std::uint8_t>(v);
    bytes_.at(offset + 1) = static_cast<std::uint8_t>(v >> 8);
}

// The size field at offset 2 is left 0 for the caller to patch. The header takes 10 bytes, the 64
// frames 6 each and resv2 one, so the caller's next byte lands at offset 395.
ByteWriter StructureHead(unsigned flag0, unsigned resv0, unsigned version, std::uint32_t resv1,
                         const std::vector<Frame>& frames, unsigned resv2) {
    ByteWriter w;
    w.U8(flag0).U8(resv0).U16(0).U16(version).U32(resv1);
    for (int i = 0; i < 64; ++i) {
        Frame f{i, 0, 0, 0, 0};
        // If an index is listed twice the later entry wins, and an index outside 0 to 63 is
        // ignored.
        for (const Frame& g : frames)
            if (g.index == i) f = g;
        w.U8(f.flags).U8(f.owner).U16(f.logical_page).U8(f.physical_page).U8(0);
    }
    w.U8(resv2);
    return w;
}

// The fields must be appended in exactly this order, because the format has no offsets: each list
// is a count byte followed by its records. A changed count needs the same number of records, or
// everything after it shifts.
Bytes FullStructure() {
    ByteWriter w = StructureHead(0x01, 0x02, 0x0001, 0x89ABCDEF,
                                 {{0x30, 0x3C, 0, 0, 0},
                                  {0x31, 0x14, 1, 0, 0},
                                  {0x32, 0x20, 1, 0, 0},
                                  {0x34, 0x03, 0x00, 9, 0},
                                  {0x35, 0x03, 1, 5, 1},
                                  {0x36, 0x03, 0xFF, 9, 2},
                                  {0x37, 0x03, 2, 40000, 3},
                                  {0x38, 0x01, 3, 7, 12},
                                  {0x39, 0x05, 0, 0, 13},
                                  {0x3A, 0x02, 4, 4, 4},
                                  {0x3F, 0x08, 2, 0, 0}},
                                 0x5A);
    w.U8(2).U32(0x000C0000).U32(0x00004000).U32(0x11111111).U32(0x22222222);
    w.U32(0x000C4000).U32(0x00000800).U32(0).U32(0xFFFFFFFF);
    w.U8(3);
    // A handle record takes 16 bytes. The third has an escape byte in its name and 40000 pages,
    // which a signed 16-bit read would turn negative.
    w.U8(0).U8(0x77).Text("SYSTEM", 8).U16(24).U32(0x00200000);
    w.U8(1).U8(0).Text("ABCDEFGH", 8).U16(4).U32(0x00201000);
    w.U8(2).U8(0).Text("x\x1b[2J", 8).U16(40000).U32(0xFEDC0000);
    // The extension starts here with the real-mode vector, offset before segment, so this one
    // reads c800:0123.
    w.U16(0x0123).U16(0xC800);
    w.U32(0x00110000);
    w.U8(2).U32(0x40).U32(16).U32(0x100).U32(0x80000000);
    w.U8(2).U16(0x0001).U8(0x01).U8(0).U32(1024).U32(0x00110000);
    w.U16(0xABCD).U8(0xFE).U8(0xFF).U32(64).U32(0x00210000);
    w.U8(1).U16(0xD000).U16(0x0400);
    w.Text("Vendor", 20).Text("Memory Manager 4.0", 20);
    // The size must be patched before the filler is added: it is then 572 (0x23C), whereas
    // afterwards it would be 636 and take in the EE bytes.
    w.Patch16(2, static_cast<unsigned>(w.size()));
    w.Fill(64, 0xEE);
    return w.bytes();
}

Bytes ShortStructure() {
    ByteWriter w = StructureHead(0, 0, 0x0002, 0,
                                 {{0x2C, 0x3C, 0, 0, 0},
                                  {0x34, 0x03, 1, 0, 0},
                                  {0x35, 0x03, 1, 1, 1},
                                  {0x36, 0x03, 1, 2, 2},
                                  {0x37, 0x03, 1, 3, 3}},
                                 0);
    w.U8(1).U32(0x000B0000).U32(0x00010000).U32(0).U32(0);
    w.U8(1).U8(1).U8(0).Text("WIN386", 8).U16(4).U32(0x01801000);
    // 395 bytes of head, 17 for the UMB list and 17 for the handle list give a size of 429, which
    // leaves no room for an extension.
    w.Patch16(2, static_cast<unsigned>(w.size()));
    w.Fill(200, 0xEE);
    return w.bytes();
}

ScratchDir::ScratchDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "dorvik-XXXXXX").string();
    // mkdtemp writes the final name into the buffer it is given, hence the writable string. If it
    // fails path_ stays empty and the destructor removes nothing.
    if (::mkdtemp(templ.data()) != nullptr) path_ = templ;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // With the error code a failed removal is ignored instead of throwing from a destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string ScratchDir::Put(const std::string& name, const Bytes& bytes) const {
    const std::string full = path_ + "/" + name;
    // The temporary stream is closed at the end of this statement, so the file is flushed before
    // its path is handed to a run.
    std::ofstream(full, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return full;
}

std::string ScratchDir::Put(const std::string& name, const std::string& text) const {
    return Put(name, Bytes(text.begin(), text.end()));
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Golden(const std::string& name) {
    return ReadText(std::string(DORVIK_GOLDEN_DIR) + "/" + name);
}

namespace {

// A quote inside the word closes the string, adds an escaped quote and opens it again: it's
// becomes 'it'\''s'. An empty word becomes '', so it still reaches the program as an argument.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

RunResult RunDorvik(const std::vector<std::string>& args, const std::string& machine_file) {
    const ScratchDir capture;
    const std::string out = capture.path() + "/out", err = capture.path() + "/err";
    // An inherited DORVIK_MACHINE is removed, so an empty machine_file really means the Linux
    // host.
    std::string cmd = machine_file.empty() ? "env -u DORVIK_MACHINE" : "env DORVIK_MACHINE=" + Quote(machine_file);
    // A run cut off after 20 seconds ends with status 124, which differs from the 0, 1 and 2 the
    // program's tests expect.
    cmd += " timeout 20 " + Quote(DORVIK_BIN);
    for (const std::string& a : args) cmd += " " + Quote(a);
    cmd += " >" + Quote(out) + " 2>" + Quote(err);
    const int raw = std::system(cmd.c_str());
    RunResult r;
    // system() returns a wait status, not an exit code. Without a normal exit the result is -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Both files must be read before the return, when capture deletes its folder.
    r.out = ReadText(out);
    r.err = ReadText(err);
    return r;
}

SimulatedMachine::SimulatedMachine(const std::string& settings, const Bytes& image, std::uint32_t address) {
    char at[16];
    std::snprintf(at, sizeof at, "%08X", static_cast<unsigned>(address));
    dir_.Put("memory.bin", image);
    // The first newline ends the last line of the settings. The names are relative to the machine
    // file's folder, which is where Log() looks for calls.log.
    machine_file_ = dir_.Put("machine.txt", settings + "\nmemory memory.bin " + at + "\nlog calls.log\n");
}

std::vector<std::string> SimulatedMachine::LogLines() const {
    std::vector<std::string> lines;
    std::istringstream in(Log());
    // getline drops the line ends and adds no empty entry after a final newline, so back() is the
    // last call logged.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace dorvik_test
