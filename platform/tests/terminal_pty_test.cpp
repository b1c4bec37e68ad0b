// The terminal backend on a real pseudo-terminal: the idle wait blocks (a second of idling
// costs almost no CPU, from /proc/self/stat), a present sends only the cells that changed, the
// cursor's shape and visibility reach the terminal, and a terminal without colours still shows
// backgrounds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "machine.h"
#include "pty_child.h"
#include "terminal.h"

namespace veskor::platform {
namespace {

using testing::RunInPty;

// utime + stime of this process, in clock ticks.
long CpuTicks() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in field 2 stands in parentheses and may itself hold blanks or a ')', so
    // counting fields from the start could slip. The last ')' ends it for certain, and skipping ")
    // " leaves field 3 as the first one read.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

TEST(TerminalIdle, OneSecondIdleUsesAlmostNoCpu) {
    // The body runs in a forked child, where a failed gtest check would not reach the parent's
    // results. It therefore returns its measurements as text, and the checks are made on the
    // report.
    const auto run = RunInPty("xterm-256color", [] {
        auto backend = OpenTerminalBackend();
        Machine machine(*backend);
        machine.Video().Write(0, 0, MakeCell('x', 0x1E));
        // Taken after the backend is open and the first cell written, so start-up work does not
        // count as idle time.
        const long before = CpuTicks();
        const auto start = std::chrono::steady_clock::now();
        int idles = 0;
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
            machine.Idle();
            ++idles;
        }
        return std::to_string(CpuTicks() - before) + " " + std::to_string(idles);
    });
    long cpu = -1;
    int idles = -1;
    // A report such as "error: ..." converts no number, so the test stops here and prints it
    // instead of judging the -1 defaults.
    ASSERT_EQ(std::sscanf(run.report.c_str(), "%ld %d", &cpu, &idles), 2) << run.report;
    // A twentieth of a second of CPU time: with 100 ticks per second, at most 5 ticks.
    EXPECT_LE(cpu, ::sysconf(_SC_CLK_TCK) / 20) << "CPU ticks used while idle";
    // One return per timer tick (about 18 in a second), not thousands.
    EXPECT_GE(idles, 10);
    EXPECT_LE(idles, 40);
}

// The terminal's output between the bells that the child rings as markers.
std::vector<std::string> SplitAtBells(const std::string& output) {
    // The list starts with one empty part and each bell opens another, so n bells give n + 1
    // parts. "a\ab\a" becomes "a", "b" and "". The last part holds what came after the final bell.
    std::vector<std::string> parts(1);
    for (char c : output) {
        if (c == '\a')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// Every parameter of the SGR sequences (Esc [ ... m) in the output.
std::set<int> SgrParameters(const std::string& output) {
    std::set<int> params;
    for (std::size_t at = output.find("\x1b["); at != std::string::npos; at = output.find("\x1b[", at + 2)) {
        // The first byte that is neither digit nor ';' tells the kind of sequence. "\x1b[0;7m"
        // stops at 'm' and yields 0 and 7, while "\x1b[?25l" stops at '?' and is skipped.
        const std::size_t end = output.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || output[end] != 'm') continue;
        std::istringstream fields(output.substr(at + 2, end - at - 2));
        std::string field;
        while (std::getline(fields, field, ';')) params.insert(field.empty() ? 0 : std::stoi(field));
    }
    return params;
}

TEST(TerminalPresent, OnlyChangedCellsAreSent) {
    const auto run = RunInPty("xterm-256color", [] {
        auto backend = OpenTerminalBackend();
        Machine machine(*backend);
        machine.Video().Fill(MakeCell(0xC4, 0x07));  // a screen full of ─
        machine.Present();
        machine.Beep();
        machine.Video().Write(40, 12, MakeCell(0xDB, 0x1E));  // one █
        machine.Present();
        machine.Beep();
        machine.Present();  // nothing changed
        machine.Beep();
        return std::string("done");
    });
    ASSERT_EQ(run.report, "done");
    const auto parts = SplitAtBells(run.terminalOutput);
    // Three bells make four parts. Asserting the count first keeps the indexing below within the
    // vector.
    ASSERT_GE(parts.size(), 4u) << run.terminalOutput;
    EXPECT_NE(parts[0].find("─"), std::string::npos);
    EXPECT_EQ(parts[1].find("─"), std::string::npos) << "unchanged cells sent again";
    EXPECT_NE(parts[1].find("█"), std::string::npos);
    // Room for a cursor move, a colour change and one three-byte glyph, but far too little for the
    // 2000 cells of an 80 x 25 screen.
    EXPECT_LT(parts[1].size(), 60u) << parts[1];
    EXPECT_EQ(parts[2].find("█"), std::string::npos);
    EXPECT_LT(parts[2].size(), 16u) << parts[2];
}

TEST(TerminalCursor, ShapeAndVisibilityReachTheTerminal) {
    const auto run = RunInPty("xterm-256color", [] {
        auto backend = OpenTerminalBackend();
        Machine machine(*backend);
        machine.SetCursorPosition(5, 7);
        machine.SetCursorShape(0x0607);  // two lines at the bottom: underline
        machine.Present();
        machine.Beep();
        machine.SetCursorShape(0x0106);  // the insert shape: block
        machine.Present();
        machine.Beep();
        machine.SetCursorShape(0x2607);  // hidden
        machine.Present();
        machine.Beep();
        return std::string("done");
    });
    ASSERT_EQ(run.report, "done");
    const auto parts = SplitAtBells(run.terminalOutput);
    ASSERT_GE(parts.size(), 4u);
    // The terminal counts from 1 and takes the row first, so column 5, row 7 becomes "8;6".
    EXPECT_NE(parts[0].find("\x1b[8;6H"), std::string::npos) << "cursor not placed at 5, 7";
    // In the cursor style sequence "\x1b[n q", 4 is a steady underline and 2 a steady block.
    EXPECT_NE(parts[0].find("\x1b[4 q"), std::string::npos);
    EXPECT_NE(parts[1].find("\x1b[2 q"), std::string::npos);
    EXPECT_NE(parts[2].find("\x1b[?25l"), std::string::npos);
    // On the way out the cursor is shown again and reporting modes are off.
    EXPECT_NE(parts[3].find("\x1b[?25h"), std::string::npos);
    // The fourth part is written after the last bell, when the body's locals, the backend among
    // them, are destroyed before its result is reported.
    EXPECT_NE(parts[3].find("\x1b[?1000l"), std::string::npos);
}

TEST(TerminalColors, WithoutColoursBackgroundsShowReversed) {
    const auto run = RunInPty("vt100", [] {
        auto backend = OpenTerminalBackend();
        Machine machine(*backend);
        machine.Video().Write(0, 0, MakeCell('R', 0x70));  // black on light grey
        machine.Present();
        machine.Beep();
        return std::string("done");
    });
    ASSERT_EQ(run.report, "done");
    const auto parts = SplitAtBells(run.terminalOutput);
    ASSERT_GE(parts.size(), 2u);
    const auto params = SgrParameters(parts[0]);
    EXPECT_TRUE(params.count(7)) << "no reverse video";
    // The range takes in the eight foreground codes 30 to 37 and the eight background codes 40 to
    // 47, so a single colour sequence fails the test.
    for (int colour = 30; colour <= 47; ++colour) EXPECT_FALSE(params.count(colour)) << "colour " << colour;
    EXPECT_EQ(parts[0].find("\x1b[?1000h"), std::string::npos) << "mouse reports asked of a terminal without a mouse";
}

TEST(TerminalOpen, NoUsableTerminalIsAClearError) {
    const auto run = RunInPty("no-such-terminal-type", [] {
        try {
            OpenTerminalBackend();
        } catch (const std::runtime_error& e) {
            // Caught inside the body so that the bare message is reported; left to RunInPty, it
            // would arrive with "error: " in front.
            return std::string(e.what());
        }
        return std::string("opened");
    });
    EXPECT_EQ(run.report, "unknown terminal type (TERM)");
}

TEST(TerminalOpen, TerminalsThatCannotPlaceTheCursorAreRefused) {
    const auto run = RunInPty("dumb", [] {
        try {
            OpenTerminalBackend();
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("opened");
    });
    EXPECT_EQ(run.report,
              "the terminal (TERM=dumb) cannot place the cursor: a terminal with cursor addressing is needed");
    EXPECT_EQ(run.terminalOutput.find("\x1b["), std::string::npos) << "nothing is drawn";
}

TEST(TerminalWait, ASignalEndsTheWaitAtOnce) {
    const auto run = RunInPty("xterm-256color", [] {
        auto backend = OpenTerminalBackend();
        // The signal comes while the wait blocks, on another thread: only the wake-up pipe
        // can end the wait then.
        std::thread signaller([] {
            // The delay gives the main thread time to enter its wait. raise then delivers to this
            // thread, so the main thread's blocking call is not itself interrupted.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::raise(SIGWINCH);
        });
        const auto start = std::chrono::steady_clock::now();
        backend->WaitForInput(std::chrono::seconds(20));
        const auto waited = std::chrono::steady_clock::now() - start;
        // The time waited is already taken, so joining does not add to it. The thread must be
        // joined before its object is destroyed, or the child would terminate.
        signaller.join();
        return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count());
    });
    const long waited = std::stol(run.report);
    // Below the 200 ms of the sleep, because the signaller may already be sleeping when the clock
    // is first read.
    EXPECT_GE(waited, 150);
    EXPECT_LT(waited, 10'000) << "the wait ran to its timeout";
}

TEST(TerminalInput, EscapeDelayComesFromEscdelay) {
    const struct {
        const char* value;
        long ms;
    } cases[] = {
        {nullptr, 100}, {"", 100}, {"250", 250}, {"0", 0}, {"25ms", 100}, {"-5", 100}, {"99999999999", 60'000},
    };
    // Unset, empty, negative and partly numeric values give the default of 100 ms; "0" is accepted
    // as it stands, and an oversized number is held at 60 seconds.
    for (const auto& c : cases) {
        // A null pointer cannot be shown as text, so the unset case gets a name of its own.
        SCOPED_TRACE(c.value ? c.value : "unset");
        EXPECT_EQ(EscapeDelay(c.value).count(), c.ms);
    }
}

}  // namespace
}  // namespace veskor::platform
