// Printing: the page layout of single characters over a table of texts and margins, the
// percentages reported, tab expansion, the device names, printing to a file named by the
// environment with the progress box and the form-feed question, the error boxes, and the
// Printer Setup dialog's combo box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "classes.h"
#include "library.h"
#include "message_system.h"
#include "printing.h"
#include "progress_box.h"
#include "settings.h"
#include "tools_fixture.h"
#include "window.h"

namespace veskor::workbench {
namespace {

using textwin::LiveWindows;
using textwin::PrinterPort;
using textwin::SetPrinterPort;
using textwin::testing::Key;

// An in-memory stream and the bytes written to it.
class MemoryStream {
public:
    // The stream writes its buffer address and length through these two pointers. Members are
    // initialised in the order they are declared, so data_ and size_ must stay above stream_;
    // otherwise their initialisers would run after the stream was opened and overwrite what it had
    // stored.
    MemoryStream() : stream_(open_memstream(&data_, &size_)) {}
    ~MemoryStream() {
        // Closing comes first because it may still write to the buffer. The buffer itself belongs
        // to the caller and is freed afterwards.
        if (stream_ != nullptr) std::fclose(stream_);
        std::free(data_);
    }
    std::FILE* get() { return stream_; }
    std::string Bytes() {
        // The address and length are brought up to date by a flush or a close, so they must not be
        // read before this. The result is a copy, since later writes may move the buffer.
        std::fflush(stream_);
        return std::string(data_, size_);
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

const std::string kLineEnd = "\r\r\n";  // "\r\n" through a text-mode stream
// As wide as the default left margin in LayoutCase; the two must change together.
const std::string kMargin(6, ' ');

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct LayoutCase {
    const char* name;
    std::string text;
    std::string printed;
    // A case that names no margins gets these: 70 - 6 = 64 characters to a line, 55 lines on the
    // first page, and 55 - 3 = 52 on later ones, which start below the top margin.
    s16 left = 6, right = 70, top = 3, bottom = 55;
};

std::vector<LayoutCase> LayoutCases() {
    const std::string letters100 = Repeat("0123456789", 10);
    // A page break is a form feed and one line end for each line of the top margin. These are
    // plain two-byte ends, unlike kLineEnd with its three, so a default break takes 1 + 3 * 2 = 7
    // bytes.
    const std::string newPage = "\f" + Repeat("\r\n", 3);
    // The left margin comes out with the first character of a line, so an empty line is a bare
    // line end. In the last case the margins 2 and 5 leave three columns: "abcdefg" becomes "abc",
    // "def" and "g", which fill the three lines allowed, and "hi" opens a new page below one blank
    // line.
    return {
        {"three letters", "abc", kMargin + "abc"},
        {"a line of 100 wraps after 64", letters100,
         kMargin + letters100.substr(0, 64) + kLineEnd + kMargin + letters100.substr(64)},
        {"a line of exactly 64 does not wrap", letters100.substr(0, 64) + "\n",
         kMargin + letters100.substr(0, 64) + kLineEnd},
        {"lines and empty lines", "a\n\nb\n", kMargin + "a" + kLineEnd + kLineEnd + kMargin + "b" + kLineEnd},
        {"bytes from 0x80 print as blanks", "a\x89\x8C\xE9z\x7F", kMargin + "a   z\x7F"},
        {"55 line ends fill the first page", Repeat("\n", 55) + "x", Repeat(kLineEnd, 55) + newPage + kMargin + "x"},
        {"later pages hold 52 lines after the top margin", Repeat("\n", 55 + 52) + "x",
         Repeat(kLineEnd, 55) + newPage + Repeat(kLineEnd, 52) + newPage + kMargin + "x"},
        {"54 line ends stay on the first page", Repeat("\n", 54) + "x", Repeat(kLineEnd, 54) + kMargin + "x"},
        {"the configured margins", "abcdefg\nhi\nj",
         "  abc" + kLineEnd + "  def" + kLineEnd + "  g" + kLineEnd + "\f\r\n  hi" + kLineEnd + "  j", 2, 5, 1, 3},
    };
}

// GoogleTest finds this by the type of its argument and uses it to show a case by name in its
// messages instead of as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PrintLayoutTest, PrintsWithMarginsWrapAndPageBreaks) {
    const LayoutCase& c = GetParam();
    textwin::ResetLibrary();
    // The configuration is copied from the defaults just restored, so a case changes its four
    // margins and nothing else. The reset at the end keeps those margins from reaching later
    // tests.
    textwin::LibraryConfig config = textwin::CurrentConfig();
    config.leftMargin = c.left;
    config.rightMargin = c.right;
    config.topMargin = c.top;
    config.bottomLine = c.bottom;
    textwin::SetConfig(config);
    MemoryStream out;
    // Carries the position on the page from one PrintChar call to the next, so each text needs a
    // new one to start at the top of a page.
    PrintPage page;
    for (char ch : c.text) PrintChar(page, out.get(), ch);
    EXPECT_EQ(out.Bytes(), c.printed);
    textwin::ResetLibrary();
}

// Test names may hold letters, digits and underscores, so other characters are replaced: "three
// letters" becomes "three_letters". Two cases whose names come out the same would clash.
INSTANTIATE_TEST_SUITE_P(Texts, PrintLayoutTest, ::testing::ValuesIn(LayoutCases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(PrintProgressTest, ReportsEveryNewPercentageAndStopsWhenTold) {
    textwin::ResetLibrary();
    struct Case {
        std::string text;
        int stopAt;  // the report that answers false; -1 never
        std::vector<s16> reports;
        std::size_t printed;  // characters printed
    };
    // Begins at 0 because the first of 250 characters is 100 / 250, which rounds down to 0
    // percent. That makes 101 reports for 250 characters, as a figure that has not changed is not
    // reported again.
    std::vector<s16> all;
    for (s16 p = 0; p <= 100; ++p) all.push_back(p);
    // Percentages are rounded down: for "abc" they are 33, 66 and 100. In the last case the fifth
    // report, 50, answers false; its character is already out by then, so five characters are
    // printed.
    const std::vector<Case> cases = {
        {"abc", -1, {33, 66, 100}, 3},
        {"x", -1, {100}, 1},  // the one report closes the progress box
        {"ab", -1, {50, 100}, 2},
        {std::string(250, 'z'), -1, all, 250},
        {std::string(10, 'z'), 4, {10, 20, 30, 40, 50}, 5},
    };
    for (const Case& c : cases) {
        MemoryStream out;
        std::vector<s16> seen;
        PrintWithProgress(c.text, out.get(), [&](s16 percent) {
            seen.push_back(percent);
            // The index of the report just stored, counted from 0. A stopAt of -1 therefore never
            // matches.
            return static_cast<int>(seen.size()) - 1 != c.stopAt;
        });
        EXPECT_EQ(seen, c.reports) << c.text.size() << " characters";
        // Built with PrintChar itself, so this checks how many characters went out, while the
        // layout is left to PrintLayoutTest.
        MemoryStream expected;
        PrintPage page;
        for (char ch : c.text.substr(0, c.printed)) PrintChar(page, expected.get(), ch);
        EXPECT_EQ(out.Bytes(), expected.Bytes()) << c.text.size() << " characters";
    }
}

TEST(PrintTextTest, TabsBecomeBlanksUpToTheirStops) {
    struct Case {
        std::string text;
        s16 width;
        std::string shown;
    };
    // A tab takes at least one blank: after "ab" two reach column 4, but after "abcd", already on
    // a stop, it takes four more. A width of 0 gives a single blank.
    const std::vector<Case> cases = {
        {"\tx", 4, "    x"},           {"ab\tx", 4, "ab  x"},
        {"abcd\tx", 4, "abcd    x"},   {"a\tb\tc", 8, "a       b       c"},
        {"a\n\tb", 2, "a\n  b"},  // columns start again on every line
        {"no tabs\n", 4, "no tabs\n"}, {"\t", 0, " "},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpandTabs(c.text, c.width), c.shown) << c.text;
}

TEST(PrinterDeviceTest, TheSevenNamesMapToDevicesOrToTheirVariables) {
    ::unsetenv("VESKOR_LPT1");
    ::unsetenv("VESKOR_COM4");
    ::setenv("VESKOR_COM2", "/tmp/h-wbtools-com2", 1);
    ::setenv("VESKOR_LPT2", "", 1);  // empty: not an override
    struct Case {
        const char* port;
        const char* path;  // nullptr: refused
        bool overridden;
    };
    // Names match in any case, and their numbers count from 1 where the devices count from 0, so
    // Com4 is ttyS3. A variable with a value replaces the device, as for com2. Anything else is
    // refused, including a path or a known name with a blank after it.
    const std::vector<Case> cases = {
        {"Lpt1", "/dev/lp0", false},   {"LPT3", "/dev/lp2", false},   {"lpt2", "/dev/lp1", false},
        {"Com1", "/dev/ttyS0", false}, {"Com4", "/dev/ttyS3", false}, {"com2", "/tmp/h-wbtools-com2", true},
        {"Lpt4", nullptr, false},      {"Com5", nullptr, false},      {"Prn", nullptr, false},
        {"", nullptr, false},          {"../x", nullptr, false},      {"/etc/passwd", nullptr, false},
        {"Lpt1 ", nullptr, false},
    };
    for (const Case& c : cases) {
        const auto path = PrinterDevicePath(c.port);
        if (c.path == nullptr) {
            EXPECT_FALSE(path.has_value()) << c.port;
            // A refused name has no path to look at, so the checks below are skipped.
            continue;
        }
        ASSERT_TRUE(path.has_value()) << c.port;
        EXPECT_EQ(path->path, c.path) << c.port;
        EXPECT_EQ(path->overridden, c.overridden) << c.port;
    }
    ::unsetenv("VESKOR_COM2");
    ::unsetenv("VESKOR_LPT2");
}

// Printing through the library's boxes to a file named by VESKOR_LPT1.
class PrintToFileTest : public testing::ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("h-wbtools-print-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        file_ = dir_ / "printer.out";
        // Prints are added to an existing file, so one left behind would spoil the comparisons.
        std::filesystem::remove(file_);
        ::setenv("VESKOR_LPT1", file_.c_str(), 1);
        SetPrinterPort("Lpt1");
    }
    void TearDown() override {
        ::unsetenv("VESKOR_LPT1");
        std::filesystem::remove_all(dir_);
        ToolsTest::TearDown();
    }
    // Answers the whole file byte for byte, or an empty string when it does not exist.
    std::string Printed() {
        std::ifstream in(file_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Whether a window of the progress box is still among the library's windows.
    bool ProgressBoxOpen() {
        // Goes by the window's handler rather than by text on the screen, so a box that is covered
        // still counts.
        for (Window* w : LiveWindows())
            if (w->handler == textwin::ProgressBarHandler) return true;
        return false;
    }

    std::filesystem::path dir_, file_;
};

TEST_F(PrintToFileTest, TheTextGoesOutWithTheFormFeedTheUserAsksFor) {
    for (const bool formFeed : {true, false}) {
        std::filesystem::remove(file_);
        // The answer is set up before PrintText is called, because the question is asked and
        // answered inside that call.
        TypeWhenShown("Form Feed?", {Key{static_cast<u16>(formFeed ? 'y' : 'n')}});
        PrintText("abc\ndef");
        EXPECT_TRUE(AllShown());
        // The text does not end in a line end, so nothing follows "def" but the form feed, if one
        // was asked for.
        EXPECT_EQ(Printed(), kMargin + "abc" + kLineEnd + kMargin + "def" + (formFeed ? "\f" : ""));
        EXPECT_FALSE(ProgressBoxOpen());
        // The progress box must let go of the keyboard and the mouse when it closes, or later
        // input would still be sent to it.
        EXPECT_EQ(textwin::KeyboardCaptureHolder(), nullptr);
        EXPECT_EQ(textwin::MouseCaptureHolder(), nullptr);
    }
}

TEST_F(PrintToFileTest, EveryPrintIsAddedToTheFile) {
    // Like a printer, the file takes one print after the other.
    WhenShown({Type("Form Feed?", {Key{'y'}})});
    PrintText("one");
    WhenShown({Type("Form Feed?", {Key{'n'}})});
    PrintText("two");
    EXPECT_TRUE(AllShown());
    // The second text gets a left margin of its own, as each print starts with a new page
    // position.
    EXPECT_EQ(Printed(), kMargin + "one\f" + kMargin + "two");
}

TEST_F(PrintToFileTest, TheBarShowsTheShareAlreadyPrinted) {
    // Every look at the screen while printing finds the bar with a figure that never falls.
    backend_.feedOnRead = true;
    const std::string text = Repeat(std::string(99, 'q') + "\n", 30);
    std::vector<int> figures;
    std::vector<std::string> badBars;
    int looks = 0;
    // Each marker in the script runs this once. It reads the bar and puts another marker at the
    // front, so the looks go on until the form-feed question appears and is answered. The limit of
    // 5000 ends the chain if the question never comes.
    backend_.marker = [&] {
        for (Window* w : LiveWindows()) {
            if (w->handler != textwin::ProgressBarHandler) continue;
            const std::string bar = WindowRow(w, 0);
            const std::size_t percent = bar.find('%');
            const std::size_t digits = bar.find_first_of("0123456789");
            // A good bar is 20 cells wide with digits ahead of a percent sign. Others are
            // collected to be shown in the failure message.
            if (bar.size() != 20 || percent == std::string::npos || digits == std::string::npos)
                badBars.push_back(bar);
            else
                figures.push_back(std::stoi(bar.substr(digits, percent - digits)));
        }
        if (ScreenHas("Form Feed?")) {
            Script({Key{'n'}});
            return;
        }
        if (++looks < 5000)
            backend_.script.push_front(veskor::platform::KeyEvent{textwin::testing::ScriptedBackend::MARKER, 0});
    };
    backend_.script.push_front(veskor::platform::KeyEvent{textwin::testing::ScriptedBackend::MARKER, 0});
    PrintText(text);
    // The message is evaluated when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(badBars.empty()) << badBars.front();
    // Must stop the test on failure: with no figures the sorted check would prove nothing and
    // back() would have no element to read.
    ASSERT_GT(figures.size(), 10u);
    EXPECT_TRUE(std::is_sorted(figures.begin(), figures.end()));
    EXPECT_LE(figures.back(), 100);
    EXPECT_FALSE(ProgressBoxOpen());
    // 60 printed lines: one page break after 55 (a form feed and 3 line ends).
    EXPECT_EQ(Printed().size(), 30u * (6 + 64 + 3 + 6 + 35 + 3) + 1 + 3 * 2);
}

TEST_F(PrintToFileTest, ProgressReportsNeverWaitForInput) {
    // A report handles what is queued and goes on: no wait for a key or the clock while the
    // bar stands, however long the text; the first wait is the form-feed question's.
    for (const int lines : {10, 500}) {
        int waitsWhilePrinting = 0;
        bool asked = false;
        int looks = 0;
        // Unlike in the test before, feedOnRead is not switched on, so a marker is delivered when
        // the library waits for input. One that arrives with the progress box open is counted as a
        // wait while printing.
        backend_.marker = [&] {
            if (ScreenHas("Form Feed?")) {
                asked = true;
                Script({Key{'n'}});
                return;
            }
            if (ProgressBoxOpen()) ++waitsWhilePrinting;
            if (++looks < 5000)
                backend_.script.push_front(veskor::platform::KeyEvent{textwin::testing::ScriptedBackend::MARKER, 0});
        };
        backend_.script.push_front(veskor::platform::KeyEvent{textwin::testing::ScriptedBackend::MARKER, 0});
        std::filesystem::remove(file_);
        PrintText(Repeat("line\n", lines));
        EXPECT_TRUE(asked) << lines << " lines";
        EXPECT_EQ(waitsWhilePrinting, 0) << lines << " lines";
        EXPECT_EQ(Printed().size(), static_cast<std::size_t>(lines) * (6 + 4 + 3) + (lines / 55) * 7)
            << lines << " lines";
    }
}

TEST_F(PrintToFileTest, AnEmptyTextPrintsNothingAndAsksNothing) {
    // No key is scripted here, as neither a box nor a question is expected.
    PrintText("");
    EXPECT_EQ(Printed(), "");
    EXPECT_FALSE(ProgressBoxOpen());
    EXPECT_FALSE(ScreenHas("Form Feed?"));
}

TEST_F(PrintToFileTest, CancelStopsPrintingAndTheQuestionFollows) {
    // Long enough for both rounds of Esc and answer to arrive before the end. Printed whole it
    // would pass 3000 bytes, as margins and line ends are added, so a smaller file shows that
    // printing stopped.
    const std::string text(3000, 'c');
    backend_.feedOnRead = true;  // the keys come while it prints
    // Esc on the box asks "Terminate process?"; No goes on, Yes stops the printing.
    WhenShown({Type("Printing", {Key{textwin::KEY_ESC}}), Type("Terminate process?", {Key{'n'}}),
               Type("Printing", {Key{textwin::KEY_ESC}}), Type("Terminate process?", {Key{'y'}}),
               Type("Form Feed?", {Key{'y'}})});
    PrintText(text);
    EXPECT_TRUE(AllShown());
    const std::string printed = Printed();
    ASSERT_GT(printed.size(), 6u);
    // The question is asked after a cancelled print too, and its "y" still adds the form feed.
    EXPECT_EQ(printed.back(), '\f');
    EXPECT_LT(printed.size(), 3000u);  // stopped before the end
    EXPECT_FALSE(ProgressBoxOpen());
}

TEST_F(PrintToFileTest, ErrorBoxesNameWhatIsWrongAndNothingIsPrinted) {
    struct Case {
        const char* port;
        const char* variable;  // VESKOR_LPT1, nullptr: the test's file
        const char* message;
    };
    // The cases keep pointers into this string and the next, so both must outlive the table.
    const std::string missingDir = (dir_ / "no-such-dir" / "printer.out").string();
    // A pipe nobody reads: opening it must not wait for a reader.
    const std::string fifo = (dir_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<Case> cases = {
        {"", nullptr, "No printer selected"},
        {"Foo", nullptr, "Cannot open printer file"},
        {"Lpt9", nullptr, "Cannot open printer file"},
        {"Lpt1", missingDir.c_str(), "Cannot open printer file"},
        {"Lpt1", fifo.c_str(), "Cannot open printer file"},
    };
    for (const Case& c : cases) {
        SetPrinterPort(c.port);
        ::setenv("VESKOR_LPT1", c.variable ? c.variable : file_.c_str(), 1);
        bool shown = false, titled = false;
        // Enter closes the error box. Without it PrintText would keep waiting, as the box is
        // answered inside the call.
        WhenShown(c.message, [&] {
            shown = true;
            titled = ScreenHas("Error");
            Script({Key{textwin::KEY_ENTER}});
        });
        PrintText("abc");
        EXPECT_TRUE(shown) << c.message;
        EXPECT_TRUE(titled) << c.message;
        // Where the variable names the test's file, the port is refused before that file is
        // created.
        EXPECT_FALSE(std::filesystem::exists(file_)) << c.port;
        EXPECT_FALSE(ScreenHas("Printing"));
    }
}

// The Printer Setup dialog.
class PrinterSetupTest : public testing::ToolsTest {
protected:
    void SetPort(const char* port) { SetPrinterPort(port); }
    // The combo box is the second control of the dialog's template. Its window is there while the
    // dialog is up, so the tests reach through it from inside the callback.
    textwin::ControlSlot& Combo() { return PrintSetupTemplate().controls[1]; }
};

TEST_F(PrinterSetupTest, TheComboBoxShowsThePortAndListsTheSevenDevices) {
    SetPort("Com3");
    std::string title, field;
    std::vector<std::string> lines;
    // Runs while PrinterSetup is waiting for input. What it finds is copied into the locals,
    // because the dialog is gone when the checks are made.
    WhenShown("Printer Setup", [&] {
        Window* dialog = Combo().window->parent;
        title = dialog->title.value_or("");
        field = ControlText(Combo());
        // The combo box keeps its list window in extraData; the entries are asked for one by one
        // with a message.
        Window* list = static_cast<Window*>(Combo().window->extraData);
        for (s16 i = 0; i < list->lineCount; ++i) {
            char text[132] = {};
            textwin::SendMessage(list, textwin::COPY_ITEM_TEXT, textwin::ToParam(text), i);
            lines.push_back(text);
        }
        Script({Key{textwin::KEY_ESC}});
    });
    PrinterSetup();
    EXPECT_EQ(title, "Printer Setup");
    EXPECT_EQ(field.substr(0, 4), "Com3");
    EXPECT_EQ(lines, (std::vector<std::string>{"Lpt1", "Lpt2", "Lpt3", "Com1", "Com2", "Com3", "Com4"}));
    EXPECT_EQ(PrinterPort(), "Com3");
}

TEST_F(PrinterSetupTest, OkKeepsTheChosenOrTypedPortAndCancelTheOldOne) {
    const Key backspace{textwin::KEY_BACKSPACE}, end{textwin::KEY_END}, enter{textwin::KEY_ENTER},
        esc{textwin::KEY_ESC}, down{textwin::KEY_DOWN};
    // Six backspaces from the end of the field are more than the four letters of a device name
    // need.
    auto clearField = [&] {
        std::vector<Key> keys{end};
        for (int i = 0; i < 6; ++i) keys.push_back(backspace);
        return keys;
    };
    auto plus = [](std::vector<Key> a, const std::vector<Key>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* name;
        std::vector<Key> keys;
        const char* port;
    };
    // The first Enter takes the list entry and the second closes the dialog, which is why one
    // Enter and then Esc still cancels. Typed text is cut to four characters, and a known name
    // takes its listed spelling, so "lPT3" becomes "Lpt3". An unknown name such as "Prn" is kept
    // as typed; PrinterDevicePath refuses it later.
    const std::vector<Case> cases = {
        {"chosen from the list", {down, down, enter, enter}, "Lpt2"},
        {"typed", plus(clearField(), plus(testing::Typed("Com2"), {enter})), "Com2"},
        {"typed longer than four", plus(clearField(), plus(testing::Typed("Com3xyz"), {enter})), "Com3"},
        {"typed in another case", plus(clearField(), plus(testing::Typed("lPT3"), {enter})), "Lpt3"},
        {"typed unknown", plus(clearField(), plus(testing::Typed("Prn"), {enter})), "Prn"},
        {"typed and cancelled", plus(clearField(), plus(testing::Typed("Com4"), {esc})), "Lpt1"},
        {"chosen and cancelled", {down, down, down, enter, esc}, "Lpt1"},
    };
    for (const Case& c : cases) {
        // Each case starts from the same port, so "Lpt1" after a cancel means that the old choice
        // was kept.
        SetPort("Lpt1");
        TypeWhenShown("Printer Setup", c.keys);
        PrinterSetup();
        EXPECT_TRUE(AllShown()) << c.name;
        EXPECT_EQ(PrinterPort(), c.port) << c.name;
        EXPECT_FALSE(ScreenHas("Printer Setup")) << c.name;
    }
}

}  // namespace
}  // namespace veskor::workbench
