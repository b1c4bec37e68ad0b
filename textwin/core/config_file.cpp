// Reading, checking and writing the configuration file.
#include "config_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "file_replacement.h"
#include "state.h"

namespace textwin {

namespace {

// Turns the library and workbench settings into a fixed byte image and back, and keeps that image
// in a file beside the program. One field list, EachField, drives both the writer and the reader,
// so the two directions cannot drift apart. Reading goes from the version text through decoding
// into the shared library state and then through CheckConfig, which replaces values out of range
// by defaults. A program directory set beforehand decides where the file is looked for and
// written.
constexpr char VERSION_TEXT[] = "Version 19";
// Ten characters, the NUL and one byte more.
constexpr std::size_t VERSION_BYTES = 12;  // compared as a NUL-terminated text

// Little-endian field access over an image, in field order.
class FieldWriter {
public:
    explicit FieldWriter(ConfigImage& image) : image_(image) {}
    // The position is not checked against the image, so the fields listed in EachField must fit
    // into it together.
    void Bytes(const void* data, std::size_t n) {
        std::memcpy(image_.data() + at_, data, n);
        at_ += n;
    }
    void U8(u8 v) { image_[at_++] = v; }
    void U16(u16 v) {
        // Low byte first, whatever the host's order: 0x1234 is stored as 34 12.
        image_[at_++] = static_cast<u8>(v & 0xFF);
        image_[at_++] = static_cast<u8>(v >> 8);
    }
    void S16(s16 v) { U16(static_cast<u16>(v)); }

private:
    ConfigImage& image_;
    std::size_t at_ = 0;
};

// Reads fields while the bytes reach them whole; a field the bytes end inside keeps its
// value for the bytes missing (the file fills only as far as it reaches).
class FieldReader {
public:
    FieldReader(const u8* bytes, std::size_t length) : bytes_(bytes), length_(length) {}
    // The position advances even past the end, so once the bytes run out every later field keeps
    // its value too.
    void Bytes(void* data, std::size_t n) {
        auto* out = static_cast<u8*>(data);
        for (std::size_t i = 0; i < n; ++i, ++at_)
            if (at_ < length_) out[i] = bytes_[at_];
    }
    void U8(u8& v) { Bytes(&v, 1); }
    void U16(u16& v) {
        // Starting from the present value lets half a field be read: if v is 0x0102 and only the
        // byte 0x05 is left, the result is 0x0105.
        u8 b[2] = {static_cast<u8>(v & 0xFF), static_cast<u8>(v >> 8)};
        Bytes(b, 2);
        v = static_cast<u16>(b[0] | (b[1] << 8));
    }
    void S16(s16& v) {
        u16 u = static_cast<u16>(v);
        U16(u);
        v = static_cast<s16>(u);
    }

private:
    const u8* bytes_;
    std::size_t length_;
    std::size_t at_ = 0;
};

// The order and width of these calls are the file's layout; moving, resizing or inserting a field
// makes existing files decode wrongly unless the version text changes as well. Config and Options
// are deduced, so the writer can pass const objects while the reader passes ones it may change.
template <typename Fields, typename Config, typename Options>
void EachField(Fields& f, Config& c, Options& o) {
    f.Bytes(c.version, sizeof c.version);
    f.U8(c.displayMode);
    f.S16(c.snowy);
    f.S16(c.reserved14);
    f.S16(c.tabWidth);
    f.S16(c.reserved18);
    f.S16(c.screenLines);
    f.Bytes(c.printerPort, sizeof c.printerPort);
    f.S16(c.reserved27);
    f.S16(c.reserved29);
    f.S16(c.leftMargin);
    f.S16(c.rightMargin);
    f.S16(c.topMargin);
    f.S16(c.bottomLine);
    f.Bytes(c.colorTable.data(), c.colorTable.size());
    f.U16(o.ProgramSize);
    f.U16(o.StackItems);
    f.U16(o.Variables);
    f.U16(o.Functions);
    f.U16(o.DataSpace);
    f.U16(o.SymbolTable);
    f.U16(o.PrototypeSize);
    f.U8(o.ScrollBars);
    f.Bytes(o.reserved.data(), o.reserved.size());
}

bool IsPrinterDevice(const char (&name)[5]) {
    static constexpr const char* DEVICES[] = {"Lpt1", "Lpt2", "Lpt3", "Com1", "Com2", "Com3", "Com4"};
    // The name comes from file bytes and may fill all five places; without a NUL inside them
    // strcmp would read past the array.
    if (std::memchr(name, '\0', sizeof name) == nullptr) return false;
    return std::any_of(std::begin(DEVICES), std::end(DEVICES),
                       [&](const char* d) { return std::strcmp(name, d) == 0; });
}

bool IsColorByte(u8 v) {
    return v <= 0x0F;
}

// The table is taken in groups of eight bytes, one group per class. A first byte of 0xFF excuses
// the whole group; otherwise all eight must lie in 0 to 0x0F, and one bad byte fails the entire
// table.
bool IsColorTable(const ColorTable& table) {
    for (std::size_t cls = 0; cls < table.size(); cls += 8) {
        if (table[cls] == 0xFF) continue;  // the class takes its parent's colours
        for (std::size_t i = 0; i < 8; ++i)
            if (!IsColorByte(table[cls + i])) return false;
    }
    return true;
}

std::string ExecutableDirectory() {
    std::vector<char> path(4096);
    // readlink adds no NUL, so the string is built from the returned length. The cut keeps the
    // slash: "/opt/app/tool" gives "/opt/app/".
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return "";
    std::string exe(path.data(), static_cast<std::size_t>(n));
    return exe.substr(0, exe.rfind('/') + 1);
}

}  // namespace

ConfigImage EncodeConfig(const LibraryConfig& config, const WorkbenchOptions& options) {
    // Zeroed first, so bytes that no field covers have a defined value.
    ConfigImage image{};
    FieldWriter writer(image);
    EachField(writer, config, options);
    return image;
}

// Both objects must hold usable values before the call, since a short input leaves the fields it
// does not reach as they were.
void DecodeConfig(const u8* bytes, std::size_t length, LibraryConfig& config, WorkbenchOptions& options) {
    FieldReader reader(bytes, length);
    EachField(reader, config, options);
}

// Repairs field by field, so one bad value does not cost the user the remaining settings.
void CheckConfig(LibraryConfig& config, WorkbenchOptions& options) {
    const LibraryConfig defaults;
    const WorkbenchOptions optionDefaults;
    if (config.displayMode > DISPLAY_REVERSE) config.displayMode = defaults.displayMode;
    if (config.snowy != 0 && config.snowy != 1) config.snowy = defaults.snowy;
    if (config.tabWidth != 2 && config.tabWidth != 4 && config.tabWidth != 6 && config.tabWidth != 8)
        config.tabWidth = defaults.tabWidth;
    if (config.screenLines != 25 && config.screenLines != 43 && config.screenLines != 50)
        config.screenLines = defaults.screenLines;
    if (!IsPrinterDevice(config.printerPort))
        std::memcpy(config.printerPort, defaults.printerPort, sizeof config.printerPort);
    // Margins are valid only in relation to each other, so they are reset as a set: a left margin
    // of 10 with a right margin of 8 also resets top and bottom.
    if (config.leftMargin < 0 || config.rightMargin <= config.leftMargin || config.topMargin < 0 ||
        config.bottomLine <= config.topMargin) {
        config.leftMargin = defaults.leftMargin;
        config.rightMargin = defaults.rightMargin;
        config.topMargin = defaults.topMargin;
        config.bottomLine = defaults.bottomLine;
    }
    if (!IsColorTable(config.colorTable)) config.colorTable = defaults.colorTable;
    // A limit of zero leaves a run nothing to work in.
    for (auto field : {&WorkbenchOptions::ProgramSize, &WorkbenchOptions::StackItems, &WorkbenchOptions::Variables,
                       &WorkbenchOptions::Functions, &WorkbenchOptions::DataSpace, &WorkbenchOptions::SymbolTable,
                       &WorkbenchOptions::PrototypeSize})
        if (options.*field == 0) options.*field = optionDefaults.*field;
    if (options.ScrollBars > 1) options.ScrollBars = optionDefaults.ScrollBars;
}

// A directory that was set wins over the executable's own. If neither is known the result is a
// bare file name, which is relative to the working directory.
std::string MakeProgramFilePath(const std::string& name, const std::string& extension) {
    std::string dir = Lib().ProgramDirectory.empty() ? ExecutableDirectory() : Lib().ProgramDirectory;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + name + extension;
}

void SetProgramDirectory(const std::string& directory) {
    Lib().ProgramDirectory = directory;
}

std::string ConfigFilePath() {
    return MakeProgramFilePath(ApplicationName, ".cfg");
}

// Returns FALSE only when the file cannot be opened. A file of another version is deleted and the
// settings in memory stay, yet it counts as found, so later calls return at once without reading
// again.
s16 ReadConfigFile() {
    LibraryState& s = Lib();
    if (s.ConfigFileFound) return TRUE;
    const std::string path = ConfigFilePath();
    std::ifstream in(path, std::ios::binary);
    if (!in) return FALSE;
    // More than a record's bytes are never needed: a longer file is read as far as the record.
    std::vector<u8> bytes(CONFIG_FILE_BYTES);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto length = static_cast<std::size_t>(in.gcount());
    in.close();
    char version[VERSION_BYTES] = {};
    // The buffer is zero-filled and the copy bounded, so even an empty file yields a terminated
    // text, which then fails the comparison.
    std::memcpy(version, bytes.data(), std::min(length, VERSION_BYTES));
    version[VERSION_BYTES - 1] = '\0';
    if (std::strcmp(version, VERSION_TEXT) != 0) {
        std::remove(path.c_str());
    } else {
        DecodeConfig(bytes.data(), length, s.Config, s.Options);
        CheckConfig(s.Config, s.Options);
    }
    s.ConfigFileFound = true;
    return TRUE;
}

// The image is complete before the file is touched; ReplaceFile reports success as 0, which
// becomes TRUE here.
s16 WriteConfigFile() {
    LibraryState& s = Lib();
    const ConfigImage image = EncodeConfig(s.Config, s.Options);
    const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
    return veskor::platform::ReplaceFile(ConfigFilePath(), bytes) == 0 ? TRUE : FALSE;
}

}  // namespace textwin
