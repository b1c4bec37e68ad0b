// The download program's screen, port writes and refusals, and the line tester's keys, run on
// test devices.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "download.h"
#include "line_test.h"
#include "recording.h"

namespace cardload {
namespace {

using testing::PortWrite;

// Runs the download program and the line tester from start to end against recording doubles. The
// DownloadTest fixture makes real files in a temporary directory, and Run wires console, speaker
// and port together, calls DownloadMain and finishes the console so that the final rows can be
// read. The LineTest cases need no files: they feed scripted keys to PortTestMain and compare the
// register writes and the screen. Port writes, tunes and the count of opened ports live in the
// fixture and add up over the Runs of one test.
class DownloadTest : public ::testing::Test {
protected:
    // The process id in the directory name keeps test processes running at the same time apart.
    void SetUp() override {
        // Short names, so that the screen lines hold them whole.
        dir_ = std::filesystem::temp_directory_path() / ("cl" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Byte i is i * 7 + 3 cut to eight bits, so a file of three holds 3, 10 and 17. A second call
    // with the same name replaces the file.
    std::string MakeFile(const std::string& name, std::size_t size) {
        const auto path = (dir_ / name).string();
        std::ofstream out(path, std::ios::binary);
        for (std::size_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 7 + 3));
        return path;
    }

    // The seed runs before DownloadMain, so the program finds that text already on the screen. It
    // is a plain function pointer, which a lambda with captures cannot become.
    int Run(testing::RecordingDevice& device, const std::string& tail, std::size_t capacity = 65536,
            void (*seed)(Console&) = nullptr) {
        Console console(device);
        if (seed) seed(console);
        // The port is passed as a function that opens it, so opens shows whether the program asked
        // for a port at all.
        DownloadSetup setup{console, speaker,
                            [this] {
                                ++opens;
                                return std::make_unique<testing::RecordingPort>(writes);
                            },
                            capacity};
        const int status = DownloadMain(setup, tail);
        console.Finish();
        return status;
    }

    // The numbers shown after "Address:", in order.
    static std::vector<std::string> Progress(const testing::RecordingDevice& device) {
        std::vector<std::string> shown;
        bool after = false;
        for (const auto& s : device.shown) {
            // The test comes before the flag is set, so the "Address: 0" text itself is left out
            // of the list.
            if (after && s.text != "-Done.-") shown.push_back(s.text);
            if (s.text == "Address: 0") after = true;
        }
        return shown;
    }

    static std::string Trimmed(std::string row) {
        // For a row of blanks the search gives npos, and npos + 1 wraps to 0, so the whole row is
        // erased.
        row.erase(row.find_last_not_of(' ') + 1);
        return row;
    }

    std::filesystem::path dir_;
    // Nothing clears this between Runs, so a test that compares it exactly must do a single Run.
    std::vector<PortWrite> writes;
    testing::KeptSpeaker speaker;
    int opens = 0;
};

TEST_F(DownloadTest, TheOutputContinuesTheCommandLineBehindTheTypedName) {
    const auto path = MakeFile("f.bin", 1234);
    testing::RecordingDevice device(11, 1);
    const std::string typed = "C:\\>tarnelo " + path;
    // Static, because the seeding lambda may not capture and still has to reach the text.
    static std::string seedText;
    seedText = typed;
    // The command stands on row 10 and the cursor starts on row 11, as after pressing Enter.
    const int status = Run(device, path, 65536, [](Console& c) { c.Seed(10, 1, seedText); });
    EXPECT_EQ(status, 0);
    const std::string expected = typed + " Downloading  1234  bytes. Address:  1234 -Done.-";
    // A row has 80 columns, so with a long temporary path just that much of the line is compared.
    EXPECT_EQ(Trimmed(device.finalRows[9]), expected.substr(0, 80));
    // The typed text begins at column 1 and one blank follows it, hence size + 2. That this is the
    // first text shown proves that the name is not printed again.
    EXPECT_EQ(device.shown.front(), (testing::Shown{10, static_cast<int>(typed.size()) + 2, "Downloading "}));
    ASSERT_EQ(speaker.tunes.size(), 1u);
    EXPECT_EQ(speaker.tunes[0], ParseTune(kSuccessTune));
}

TEST_F(DownloadTest, ThePortSeesTheLoadingProtocol) {
    const auto path = MakeFile("three.bin", 3);
    testing::RecordingDevice device(1, 1);
    ASSERT_EQ(Run(device, path), 0);
    // Plain numbers instead of the named constants, so a changed constant fails here. Three bytes
    // give 1 + 3 * 6 + 1 = 20 writes in all.
    std::vector<PortWrite> expected = {{'C', 13}};
    for (int i = 0; i < 3; ++i) {
        expected.push_back({'D', (i * 7 + 3) & 0xff});
        for (int c : {9, 11, 9, 8, 9}) expected.push_back({'C', c});
    }
    expected.push_back({'C', 1});
    EXPECT_EQ(writes, expected);
}

TEST_F(DownloadTest, ProgressIsShownEverySixtyFiveBytesAndAtTheEnd) {
    struct Case {
        std::size_t size;
        std::vector<std::string> progress;
    };
    // The count is shown before the 65th byte and then at steps of 65: 200 bytes give 64, 129 and
    // 194, and the end adds 200.
    const Case cases[] = {
        {64, {" 64 "}},  // nothing during the loop, the count at the end
        {65, {" 64 "}},  // shown before the last byte, nothing after it
        {66, {" 64 ", " 66 "}},
        {200, {" 64 ", " 129 ", " 194 ", " 200 "}},
    };
    for (const auto& c : cases) {
        // A new device for each size, since shown would otherwise still hold the progress of the
        // size before.
        testing::RecordingDevice device(1, 1);
        const auto path = MakeFile("p.bin", c.size);
        ASSERT_EQ(Run(device, path), 0);
        EXPECT_EQ(Progress(device), c.progress) << c.size;
    }
}

TEST_F(DownloadTest, WithoutTheCommandOnTheLineAboveTheOutputStaysOnTheCursorsLine) {
    const auto path = MakeFile("g.bin", 2);
    // Row 1 has no line above it and row 5 has a blank one; in both cases the program has to print
    // the name itself.
    for (int startRow : {1, 5}) {
        testing::RecordingDevice device(startRow, 1);
        ASSERT_EQ(Run(device, path), 0);
        EXPECT_EQ(Trimmed(device.finalRows[static_cast<std::size_t>(startRow - 1)]),
                  path + " Downloading  2  bytes. Address:  2 -Done.-");
        if (startRow > 1) {
            EXPECT_EQ(Trimmed(device.finalRows[static_cast<std::size_t>(startRow - 2)]), "");
        }
    }
}

TEST_F(DownloadTest, AnEmptyTailAsksForTheName) {
    const auto path = MakeFile("h.bin", 1);
    // The third argument is the line that the device returns when the program reads the name.
    testing::RecordingDevice device(3, 1, {path});
    ASSERT_EQ(Run(device, ""), 0);
    EXPECT_EQ(device.shown[0].text, "Enter filename to download ? ");
    // The name goes to column 1 of the prompt's own row, so the line reads as if the name had been
    // given in the tail.
    EXPECT_EQ(device.shown[1], (testing::Shown{3, 1, path + " "}));
    // The 13 is the length of " Downloading " with its two blanks.
    EXPECT_EQ(Trimmed(device.finalRows[2]).substr(0, path.size() + 13), path + " Downloading ");
}

TEST_F(DownloadTest, RefusedFilesLeaveThePortUntouched) {
    struct Case {
        const char* what;
        std::string tail;
        std::string text;
    };
    const auto empty = MakeFile("empty.bin", 0);
    // One byte more than the capacity of 100 passed to Run below.
    const auto big = MakeFile("big.bin", 101);
    const auto missing = (dir_ / "missing.bin").string();
    const Case cases[] = {
        {"missing", missing, "Could not open file \"" + missing + "\" - 0 bytes downloaded."},
        {"empty", empty, "Could not open file \"" + empty + "\" - 0 bytes downloaded."},
        {"too large", big,
         "File \"" + big + "\" is too large for the card (101 bytes, at most 100) - 0 bytes downloaded."},
    };
    for (const auto& c : cases) {
        testing::RecordingDevice device(1, 1);
        speaker.tunes.clear();
        EXPECT_EQ(Run(device, c.tail, 100), 1) << c.what;
        // The parts are joined before comparing, so the test does not depend on how the program
        // splits its output into pieces.
        std::string shown;
        for (const auto& part : device.shown) shown += part.text;
        EXPECT_EQ(shown, c.tail + " " + c.text) << c.what;
        // The count is not reset between cases, so zero here covers the earlier refusals too.
        EXPECT_EQ(opens, 0) << c.what;
        ASSERT_EQ(speaker.tunes.size(), 1u);
        EXPECT_EQ(speaker.tunes[0], ParseTune(kFailureTune));
    }
    EXPECT_FALSE(std::filesystem::exists(missing));  // opening does not create it
}

TEST_F(DownloadTest, AnEmptyNameTypedAtThePromptIsABadFileName) {
    // Two blanks, not an empty line: a name of blanks alone must count as empty.
    testing::RecordingDevice device(1, 1, {"  "});
    EXPECT_EQ(Run(device, ""), 1);
    EXPECT_EQ(device.shown.back().text, "Bad file name");
    EXPECT_EQ(opens, 0);
}

// One script for the line tester. The quitting key is left out of keys because the test appends
// it; writes lists what the port must see, in order, and status has no trailing blanks.
struct KeysCase {
    const char* what;
    std::deque<std::string> keys;
    std::vector<PortWrite> writes;
    std::string status;  // the status line at the end
};

TEST(LineTest, EachKeySetsItsOneLineAndRewritesBothRegisters) {
    const std::string control = "      Current control port value : ";
    // Each key gives two writes, control first. Digit n sets bit n of the data register, so 7
    // writes 128, which the status line shows in hexadecimal as 80. The register a key does not
    // concern keeps its value: after D, the digit 0 writes control 8 again. An unknown key repeats
    // both values. The extended key is built with a length because its first character is a zero
    // byte.
    const KeysCase cases[] = {
        {"R then A",
         {"r", "A"},
         {{'C', 4}, {'D', 0}, {'C', 1}, {'D', 0}},
         control + "1 .  Current data port value : 0"},
        {"digit 7", {"7"}, {{'C', 0}, {'D', 128}}, control + "0 .  Current data port value : 80"},
        {"W, D, 0",
         {"W", "d", "0"},
         {{'C', 2}, {'D', 0}, {'C', 8}, {'D', 0}, {'C', 8}, {'D', 1}},
         control + "8 .  Current data port value : 1"},
        {"extended and other keys",
         {"3", std::string("\0;", 2), "x"},
         {{'C', 0}, {'D', 8}, {'C', 0}, {'D', 8}, {'C', 0}, {'D', 8}},
         control + "0 .  Current data port value : 8"},
    };
    for (const auto& c : cases) {
        std::vector<PortWrite> writes;
        testing::RecordingPort port(writes);
        testing::RecordingDevice device(1, 1);
        Console console(device);
        auto keys = c.keys;
        // Ends the run; the exact comparison below also proves that quitting writes nothing.
        keys.push_back("q");
        testing::ScriptedKeyboard keyboard(keys);
        EXPECT_EQ(PortTestMain(console, keyboard, port), 0);
        EXPECT_EQ(writes, c.writes) << c.what;
        // Screen rows count from 1 and the vector from 0. The test does not call Finish, so
        // PortTestMain must have done so for this row to exist.
        std::string status = device.finalRows[kStatusRow - 1];
        status.erase(status.find_last_not_of(' ') + 1);
        EXPECT_EQ(status, c.status) << c.what;
    }
}

TEST(LineTest, FlashTurnsEveryLineOnAndOffFiveTimesThenRestores) {
    std::vector<PortWrite> writes;
    testing::RecordingPort port(writes);
    testing::RecordingDevice device(1, 1);
    Console console(device);
    testing::ScriptedKeyboard keyboard({"4", "f", "Q"});
    PortTestMain(console, keyboard, port);
    // The key 4 comes first so that there is a value other than zero to restore: bit 4 is 16.
    std::vector<PortWrite> expected = {{'C', 0}, {'D', 16}};
    for (int i = 0; i < 5; ++i) {
        for (int v : {255, 0}) {
            expected.push_back({'C', v});
            expected.push_back({'D', v});
        }
    }
    expected.push_back({'C', 0});
    expected.push_back({'D', 16});
    EXPECT_EQ(writes, expected);
    // One wait after each on and each off, five times two.
    EXPECT_EQ(keyboard.sleeps, std::vector<int>(10, kOneSecondTicks));
}

TEST(LineTest, TheMenuStandsWhereTheScreenSaysAndNothingIsWrittenBeforeAKey) {
    std::vector<PortWrite> writes;
    testing::RecordingPort port(writes);
    testing::RecordingDevice device(1, 1);
    Console console(device);
    // With no keys at all the first WaitKey reports the end of input, which must end the program
    // without a key to quit.
    testing::ScriptedKeyboard keyboard({});
    PortTestMain(console, keyboard, port);
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(device.clears, 1);
    // Indexes count from 0, so rows[1] is the second line of the screen. The lengths passed to
    // substr are the indent of 20 plus the text.
    const auto& rows = device.finalRows;
    const std::string indent(20, ' ');
    EXPECT_EQ(rows[1].substr(0, 50), indent + "** Printer port line tester **");
    EXPECT_EQ(rows[4].substr(0, 48), indent + "R   To raise addr reset line");
    EXPECT_EQ(rows[9].substr(0, 52), indent + "0   To raise line for data bit 0");
    EXPECT_EQ(rows[16].substr(0, 52), indent + "7   To raise line for data bit 7");
    EXPECT_EQ(rows[18].substr(0, 53), indent + "F   To flash all lines on and off");
    EXPECT_EQ(rows[20].substr(0, 33), indent + "Q   To quit  ");
    // Finding no character other than a blank means that the row is empty.
    EXPECT_EQ(rows[22].find_first_not_of(' '), std::string::npos);
}

}  // namespace
}  // namespace cardload
