// The configuration file: the image of the defaults written by hand, read back, damaged,
// foreign and short files, and writes that fail.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "config_file.h"
#include "state.h"

namespace textwin {
namespace {

// The file of the default settings with the colour scheme active, byte by byte.
std::vector<u8> DefaultImage() {
    std::vector<u8> b;
    // Fills a field of fixed width: the bytes past the text are zeros, so "Lpt1" in 5 bytes
    // carries its own end.
    auto text = [&](const char* t, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) b.push_back(i < std::strlen(t) ? static_cast<u8>(t[i]) : 0);
    };
    // Words are stored low byte first: 16384 (0x4000) becomes 0x00, 0x40.
    auto word = [&](unsigned v) {
        b.push_back(static_cast<u8>(v & 0xFF));
        b.push_back(static_cast<u8>(v >> 8));
    };
    text("Version 19", 11);
    b.push_back(0);  // displayMode: colour
    word(0);         // snowy
    word(1);         // reserved
    word(4);         // tab width
    word(1);         // reserved
    word(25);        // screen lines
    text("Lpt1", 5);
    word(66);
    word(80);
    word(6);  // margins: left, right, top, bottom line
    word(70);
    word(3);
    word(55);
    const u8 scheme[22][8] = {
        {0x07, 0x00, 0x07, 0x00, 0x07, 0x00, 0x07, 0x00}, {0x07, 0x01, 0x07, 0x01, 0x07, 0x01, 0x07, 0x01},
        {0x00, 0x07, 0x07, 0x00, 0x00, 0x07, 0x00, 0x07}, {0x00, 0x07, 0x07, 0x00, 0x00, 0x07, 0x00, 0x07},
        {0x00, 0x07, 0x07, 0x00, 0x07, 0x01, 0x00, 0x07}, {0x00, 0x07, 0x00, 0x03, 0x00, 0x07, 0x08, 0x04},
        {0x00, 0x03, 0x00, 0x07, 0x00, 0x03, 0x08, 0x04}, {0x07, 0x01, 0x07, 0x01, 0x07, 0x01, 0x07, 0x02},
        {0x07, 0x01, 0x07, 0x01, 0x07, 0x01, 0x07, 0x01}, {0x00, 0x03, 0x0F, 0x03, 0x00, 0x03, 0x08, 0x04},
        {0x00, 0x07, 0x07, 0x00, 0x07, 0x00, 0x00, 0x07}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {0x07, 0x01, 0x00, 0x07, 0x07, 0x01, 0x07, 0x01}, {0x07, 0x01, 0x00, 0x07, 0x07, 0x01, 0x07, 0x01},
        {0x00, 0x07, 0x00, 0x07, 0x07, 0x00, 0x00, 0x07}, {0x0E, 0x04, 0x0E, 0x04, 0x0E, 0x04, 0x0E, 0x04},
        {0x00, 0x07, 0x00, 0x07, 0x00, 0x07, 0x00, 0x07}, {0x00, 0x07, 0x07, 0x01, 0x00, 0x07, 0x0F, 0x07},
        {0x00, 0x03, 0x00, 0x03, 0x00, 0x03, 0x00, 0x03}, {0x07, 0x01, 0x00, 0x07, 0x07, 0x01, 0x0F, 0x01},
        {0x00, 0x03, 0x00, 0x03, 0x00, 0x03, 0x0F, 0x03}, {0x02, 0x07, 0x02, 0x07, 0x02, 0x07, 0x02, 0x07},
    };
    for (const auto& cls : scheme) b.insert(b.end(), cls, cls + 8);
    // 11 version + 1 mode + 5 words + 5 port + 6 words + 22 classes of 8 colours = 215, so the
    // colours start at offset 39 and the options at 215. The tests below patch the image by these
    // offsets.
    EXPECT_EQ(b.size(), 215u);
    for (unsigned v : {16384u, 256u, 1024u, 200u, 16384u, 1024u, 2000u}) word(v);
    b.push_back(1);    // scroll bars
    // Seven words and the scroll bar byte reach 230; the last 12 bytes are the reserved ones.
    b.resize(242, 0);  // reserved
    return b;
}

class ConfigFileTest : public ::testing::Test {
protected:
    // The process number keeps test processes running side by side out of each other's directory.
    // A directory left by an earlier process with the same number is emptied first.
    void SetUp() override {
        ResetLibrary();
        dir_ = std::filesystem::temp_directory_path() / ("textwin_cfg_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Lib().ProgramDirectory = dir_.string();
    }
    void TearDown() override {
        // A test below takes the write right from the directory, and without it the file inside
        // could not be removed.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dir_);
        ResetLibrary();
    }
    std::string Path() const { return (dir_ / "Veskor.cfg").string(); }
    void WriteFile(const std::vector<u8>& bytes) {
        std::ofstream out(Path(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<u8> ReadFile() {
        std::ifstream in(Path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A fresh library that reads the file.
    void ReadAgain() {
        // The name is copied before the reset and set again before the read, so the fresh library
        // looks in the test's directory.
        const std::string dir = Lib().ProgramDirectory;
        ResetLibrary();
        Lib().ProgramDirectory = dir;
        ReadConfigFile();
    }
    std::filesystem::path dir_;
};

TEST_F(ConfigFileTest, TheDefaultsWriteTheFileOfTheLayout) {
    // The expected image holds the colour scheme, so it has to be the active table before writing.
    Lib().Config.colorTable = ColorScheme;
    ASSERT_EQ(WriteConfigFile(), TRUE);
    EXPECT_EQ(ReadFile(), DefaultImage());
}

TEST_F(ConfigFileTest, AFileReadBackRestoresEverySetting) {
    LibraryConfig& c = Lib().Config;
    c.displayMode = DISPLAY_REVERSE;
    c.snowy = 1;
    c.tabWidth = 8;
    c.screenLines = 50;
    std::strcpy(c.printerPort, "Com3");
    c.leftMargin = 2, c.rightMargin = 90, c.topMargin = 1, c.bottomLine = 60;
    c.colorTable = MonoScheme;
    WorkbenchOptions& o = Lib().Options;
    o.ProgramSize = 30000, o.StackItems = 20, o.Variables = 7, o.Functions = 9, o.DataSpace = 4464, o.SymbolTable = 555,
    o.PrototypeSize = 3000, o.ScrollBars = 0, o.reserved[11] = 0x5A;
    // Comparing the encoded records covers all stored settings at once, down to the last reserved
    // byte. The image is taken before the library is reset.
    const ConfigImage written = EncodeConfig(c, o);
    ASSERT_EQ(WriteConfigFile(), TRUE);
    ReadAgain();
    EXPECT_EQ(EncodeConfig(Lib().Config, Lib().Options), written);
    // Checked directly as well: 20 differs from the default 256, so two images of mere defaults
    // could not pass.
    EXPECT_EQ(Lib().Options.StackItems, 20);
}

TEST_F(ConfigFileTest, AMissingFileLeavesTheDefaultsAndIsTriedAgain) {
    // The FALSE must not be remembered: the second call finds the file written in between.
    EXPECT_EQ(ReadConfigFile(), FALSE);
    WriteFile(DefaultImage());
    EXPECT_EQ(ReadConfigFile(), TRUE);
}

TEST_F(ConfigFileTest, AFileOfAnotherVersionIsDeletedAndTheDefaultsStay) {
    auto image = DefaultImage();
    // Ten bytes replace the text and leave the zero at offset 10 in place. The mode at offset 11
    // is changed too, so a setting taken from the foreign file would show.
    std::memcpy(image.data(), "Version 18", 10);
    image[11] = DISPLAY_MONO;
    WriteFile(image);
    // The answer is TRUE even though no setting is taken, unlike for a missing file.
    EXPECT_EQ(ReadConfigFile(), TRUE);
    EXPECT_FALSE(std::filesystem::exists(Path()));
    EXPECT_EQ(Lib().Config.displayMode, DISPLAY_COLOR);
}

TEST_F(ConfigFileTest, AShortFileFillsOnlyAsFarAsItReaches) {
    auto image = DefaultImage();
    image[16] = 8;   // tab width 8
    image[20] = 43;  // screen lines 43
    // 100 bytes less the 39 before the colours leave 61 of them, indexes 0 to 60. The options from
    // offset 215 on are not reached, so the 99 set below must stay.
    image.resize(100);
    for (std::size_t i = 39; i < 100; ++i) image[i] = 0x01;
    WriteFile(image);
    Lib().Options.StackItems = 99;
    ReadConfigFile();
    EXPECT_EQ(Lib().Config.tabWidth, 8);
    EXPECT_EQ(Lib().Config.screenLines, 43);
    EXPECT_EQ(Lib().Config.colorTable[60], 0x01);
    EXPECT_EQ(Lib().Config.colorTable[61], 0x00);  // past the end: as it was
    EXPECT_EQ(Lib().Options.StackItems, 99);
}

TEST_F(ConfigFileTest, ValuesOutOfRangeTakeTheirDefaults) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::vector<u8> bytes;
    };
    // Each case damages one field of an otherwise default image, so the settings read must equal
    // the defaults again. The words are low byte first: 0xFF, 0x7F asks for 32767 screen lines. In
    // the margins case left 80 lies past right 70, and in the second port case an "x" stands where
    // the closing zero belongs.
    const Case cases[] = {
        {"display mode", 11, {7}},
        {"tab width", 16, {5, 0}},
        {"screen lines", 20, {0xFF, 0x7F}},
        {"printer port", 22, {'L', 'p', 't', '9', 0}},
        {"printer port without its end", 22, {'L', 'p', 't', '1', 'x'}},
        {"margins", 31, {80, 0, 70, 0}},
        {"colour", 39, {0x10}},
        {"program size", 215, {0, 0}},
        {"stack items", 217, {0, 0}},
        {"scroll bars", 229, {2}},
    };
    const ConfigImage defaults = EncodeConfig(LibraryConfig{}, WorkbenchOptions{});
    for (const auto& c : cases) {
        auto image = std::vector<u8>(defaults.begin(), defaults.end());
        std::copy(c.bytes.begin(), c.bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(c.offset));
        WriteFile(image);
        // The reset keeps values from one case from reaching the next.
        ReadAgain();
        EXPECT_EQ(EncodeConfig(Lib().Config, Lib().Options), defaults) << c.what;
    }
}

TEST_F(ConfigFileTest, AFailedWriteLeavesTheOldFileAsItWas) {
    WriteFile(DefaultImage());
    // Differs from the 4 in the file, so a write that got through would change the bytes.
    Lib().Config.tabWidth = 2;
    ::chmod(dir_.c_str(), 0555);
    // A user such as root can write in spite of the mode, and then the failure cannot be produced.
    if (::access(dir_.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that ignore the mode";
    // Mode 0555 forbids new names in the directory but not writing to the existing file, so FALSE
    // is expected only of a write that goes through a new file beside the old one.
    EXPECT_EQ(WriteConfigFile(), FALSE);
    EXPECT_EQ(ReadFile(), DefaultImage());
}

TEST_F(ConfigFileTest, AWriteCutShortLeavesTheOldFileAsItWas) {
    // A file-size limit below the record's size: the write ends early, as on a full disk.
    WriteFile(DefaultImage());
    Lib().Config.tabWidth = 2;
    // The limit is set in a child process, since it would otherwise hold for the tests that
    // follow.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process; ignored, it lets the write fail with an error
        // that WriteConfigFile can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // 100 bytes is less than the record's 242. The child leaves by _exit, which skips the exit
        // handlers and buffers inherited from the test program, and its status 0 means that the
        // write answered FALSE.
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(WriteConfigFile() == FALSE ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(), DefaultImage());
    // One entry is the old file alone: the partial file must be gone as well.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1);
}

TEST_F(ConfigFileTest, TheFileStandsBesideTheProgram) {
    Lib().ProgramDirectory = "/opt/tools";
    EXPECT_EQ(ConfigFilePath(), "/opt/tools/Veskor.cfg");
    // With no directory set, the path falls back to that of the running executable, which
    // /proc/self/exe links to.
    Lib().ProgramDirectory.clear();
    const std::string path = ConfigFilePath();
    EXPECT_EQ(path.substr(path.rfind('/')), "/Veskor.cfg");
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::canonical("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace textwin
