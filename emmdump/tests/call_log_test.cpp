// The machine calls in order, with the interrupt flag and the virtual-8086 state in force at
// each: the switch-off, copy and switch-on order, the descriptor tables byte for byte, and
// failed copies reported after the manager is back on.
#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using dorvik_test::SimulatedMachine;

// Runs the program on simulated machines and checks the log of its machine calls, along with its
// exit status and the end of its output. Each test builds a SimulatedMachine from settings text,
// the bytes of a structure and the address to put them at, then calls Run with the arguments and
// reads the log afterwards. The expected logs are pieced together from shared strings: the
// start-up lines of a class, the switch and copy lines of the case, a descriptor table and the
// exit broadcast. A change to the log's format or to the order of calls therefore shows up in
// several tests at once.
const std::string kClass1 = "class 1\ndevice EMMXXXX0\nioctl 00123400 0123\nentry C800:0100";
// Only the second device name exists here, so the start-up log has a failed open before the one
// that succeeds.
const std::string kClass2 = "class 2\ndevice $MMXXXX0\nioctl 01800000 0300\nentry 1234:0010";

// Five lines, up to and including the start-up broadcast. DI=030A is the default Windows version,
// so this text fits only runs without -30. The handle is 0005, the first that the simulated PC
// gives out.
const std::string kClass1Start =
    "if=1 v86=on  int 1Ah ah=04h cx=0000 cf=0 -> ch=20h cf=0\n"
    "if=1 v86=on  int 21h ah=3Dh al=00h name=\"EMMXXXX0\" -> cf=0 ax=0005\n"
    "if=1 v86=on  int 21h ax=4402h bx=0005 cx=0006 ds:dx=1000:0010 request=01 -> cf=0 ax=0006\n"
    "if=1 v86=on  int 21h ah=3Eh bx=0005 -> cf=0\n"
    "if=1 v86=on  int 2Fh ax=1605h di=030A es:bx=0000:0000 ds:si=0000:0000 cx=0000 dx=0000"
    " -> ds:si=C800:0100 cx=0000\n";

// DI=0300 makes this fit only runs with -30. The clock call AH=04h fails on this class, and AH=12h
// is tried next.
const std::string kClass2Start =
    "if=1 v86=on  int 1Ah ah=04h cx=0000 cf=0 -> ch=00h cf=1\n"
    "if=1 v86=on  int 1Ah ah=12h cx=0000 cf=0 -> ch=00h cf=0\n"
    "if=1 v86=on  int 21h ah=3Dh al=00h name=\"EMMXXXX0\" -> cf=1 ax=0002\n"
    "if=1 v86=on  int 21h ah=3Dh al=00h name=\"$MMXXXX0\" -> cf=0 ax=0005\n"
    "if=1 v86=on  int 21h ax=4402h bx=0005 cx=0006 ds:dx=1000:0010 request=01 -> cf=0 ax=0006\n"
    "if=1 v86=on  int 21h ah=3Eh bx=0005 -> cf=0\n"
    "if=1 v86=on  int 2Fh ax=1605h di=0300 es:bx=0000:0000 ds:si=0000:0000 cx=0000 dx=0000"
    " -> ds:si=1234:0010 cx=0000\n";

// Tables: source at 16, destination at 24 (the program's buffers at 1000:0100 and 1000:1100).
const std::string kInt15ToSecond =
    "table=0000000000000000.0000000000000000.0010003412930000.0010001101930000"
    ".0000000000000000.0000000000000000";
// Only the destination differs from the table above: 00 01 01 is base 0x010100, which is
// 1000:0100, where the other has 0x011100. The source bytes 00 34 12 are 0x123400.
const std::string kInt15ToFirst =
    "table=0000000000000000.0000000000000000.0010003412930000.0010000101930000"
    ".0000000000000000.0000000000000000";
// The source takes its top byte from the end of the descriptor: 00 00 80 and 01 make 0x01800000,
// an address that 24 bits cannot hold.
const std::string kInt1FToSecond =
    "table=0000000000000000.0000000000000000.FFFF000080930001.FFFF001101930000"
    ".0000000000000000.0000000000000000";
const std::string kInt1FToFirst =
    "table=0000000000000000.0000000000000000.FFFF000080930001.FFFF000101930000"
    ".0000000000000000.0000000000000000";

// The exit broadcast is expected with interrupts and v86 on again, whichever way the copy was
// made.
const std::string kExit = "if=1 v86=on  int 2Fh ax=1606h dx=0000\n";

// `address` is where the structure is placed; it has to equal the address in the ioctl line of
// `settings`, or the copy would not fetch the structure.
struct LogCase {
    const char* name;
    const std::string& settings;
    std::uint32_t address;
    std::vector<std::string> args;
    std::string log;
};

// Without -386max the manager is switched off and on first, and the copy follows the sti into the
// second buffer. With it the copy lies between the two switches and goes to the first buffer. Both
// classes move 4096 bytes: CX is 0800h words for INT 15h and 1000h bytes for INT 1Fh.
TEST(DorvikCallLog, SwitchCopyAndTablesInOrder) {
    const LogCase cases[] = {
        {"class 1: switched off and on, then copied through the manager",
         kClass1,
         0x00123400,
         {},
         kClass1Start +
             "if=1 v86=on  cli\n"
             "if=0 v86=on  call C800:0100 ax=0000 -> v86=off\n"
             "if=0 v86=off call C800:0100 ax=0001 -> v86=on\n"
             "if=0 v86=on  sti\n"
             "if=1 v86=on  int 15h ah=87h cx=0800 es:si=1000:0020 " +
             kInt15ToSecond + " -> cf=0 ah=00h\n" + kExit},
        {"class 1 -386max: copied by the ROM entry with v86 and interrupts off",
         kClass1,
         0x00123400,
         {"-386max"},
         kClass1Start +
             "if=1 v86=on  cli\n"
             "if=0 v86=on  call C800:0100 ax=0000 -> v86=off\n"
             "if=0 v86=off call F000:F859 pushf ah=87h cx=0800 es:si=1000:0020 " +
             kInt15ToFirst +
             " -> cf=0 ah=00h\n"
             "if=0 v86=off call C800:0100 ax=0001 -> v86=on\n"
             "if=0 v86=on  sti\n" +
             kExit},
        {"class 2: 32-bit bases, CX bytes",
         kClass2,
         0x01800000,
         {"-30"},
         kClass2Start +
             "if=1 v86=on  cli\n"
             "if=0 v86=on  call 1234:0010 ax=0000 -> v86=off\n"
             "if=0 v86=off call 1234:0010 ax=0001 -> v86=on\n"
             "if=0 v86=on  sti\n"
             "if=1 v86=on  int 1Fh ah=90h cx=1000 es:bx=1000:0020 si=0000 di=0000 cf=0 " +
             kInt1FToSecond + " -> cf=0\n" + kExit},
        {"class 2 -386max: INT 1Fh, with v86 and interrupts off",
         kClass2,
         0x01800000,
         {"-386max", "-30"},
         kClass2Start +
             "if=1 v86=on  cli\n"
             "if=0 v86=on  call 1234:0010 ax=0000 -> v86=off\n"
             "if=0 v86=off int 1Fh ah=90h cx=1000 es:bx=1000:0020 si=0000 di=0000 cf=0 " +
             kInt1FToFirst +
             " -> cf=0\n"
             "if=0 v86=off call 1234:0010 ax=0001 -> v86=on\n"
             "if=0 v86=on  sti\n" +
             kExit},
    };
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SimulatedMachine pc(c.settings, dorvik_test::ShortStructure(), c.address);
        const auto r = pc.Run(c.args);
        EXPECT_EQ(r.status, 0) << r.out;
        // The whole log is compared, so an extra, missing or reordered call fails as surely as a
        // wrong register.
        EXPECT_EQ(pc.Log(), c.log);
    }
}

// A copy that fails is reported once the manager is switched on again and interrupts are
// back; the exit broadcast still follows and nothing is listed.
TEST(DorvikCallLog, FailedCopyReportedAfterSwitchOn) {
    struct FailCase {
        const char* name;
        // Held by value, unlike in LogCase, because the cases build their settings by adding
        // lines.
        std::string settings;
        std::uint32_t address;
        std::vector<std::string> args;
        const char* message;
        const char* copy_call;  // empty when no block move may be made at all
    };
    // The last two cases fail before a move is tried. 0x00FFF800 is itself below 16 MB, but 4096
    // bytes from there end at 0x01000800, past 0x01000000.
    const FailCase cases[] = {
        {"class 1 move fails", kClass1 + "\nmove fail", 0x00123400, {}, "block move failed\n", "int 15h"},
        {"class 1 -386max move fails",
         kClass1 + "\nmove fail",
         0x00123400,
         {"-386max"},
         "block move failed\n",
         "call F000:F859"},
        {"class 2 move fails", kClass2 + "\nmove fail", 0x01800000, {}, "block move failed\n", "int 1Fh"},
        {"class 2 -386max move fails",
         kClass2 + "\nmove fail",
         0x01800000,
         {"-386max"},
         "block move failed\n",
         "int 1Fh"},
        {"class 1 structure above 16 MB",
         "class 1\ndevice EMMXXXX0\nioctl 01800000 0100\nentry C800:0100",
         0x01800000,
         {},
         "import structure above 16 MB: out of the block move's reach\n",
         ""},
        {"class 1 structure ending past 16 MB",
         "class 1\ndevice EMMXXXX0\nioctl 00FFF800 0100\nentry C800:0100",
         0x00FFF800,
         {"-386max"},
         "import structure above 16 MB: out of the block move's reach\n",
         ""},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SimulatedMachine pc(c.settings, dorvik_test::ShortStructure(), c.address);
        const auto r = pc.Run(c.args);
        EXPECT_EQ(r.status, 1);
        // Without this stop a shorter output would make the subtraction below wrap around, and
        // substr would throw.
        ASSERT_GE(r.out.size(), std::string(c.message).size());
        // The message has to be the very end of the output, so nothing may be printed after it.
        EXPECT_EQ(r.out.substr(r.out.size() - std::string(c.message).size()), c.message);
        EXPECT_EQ(r.out.find("sizeof"), std::string::npos);
        const auto lines = pc.LogLines();
        // Also keeps lines.back() from being called on an empty log.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.back(), "if=1 v86=on  int 2Fh ax=1606h dx=0000");
        std::size_t switch_on = 0, sti = 0, move = 0;
        bool moved = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.find("ax=0001 -> v86=on") != std::string::npos) switch_on = i;
            if (line.find(" sti") != std::string::npos) sti = i;
            if (line.find(" int 15h") != std::string::npos || line.find(" int 1Fh") != std::string::npos ||
                line.find("F000:F859") != std::string::npos) {
                moved = true;
                move = i;
                // With an empty copy_call this check passes for any line; a move that should not
                // have happened is caught by the last comparison of the loop instead.
                EXPECT_NE(line.find(c.copy_call), std::string::npos) << line;
                EXPECT_NE(line.find("-> cf=1"), std::string::npos) << line;
            }
        }
        EXPECT_GT(switch_on, 0u);
        // Interrupts come back in the very next call, with nothing between the switch-on and the
        // sti.
        EXPECT_EQ(sti, switch_on + 1);
        if (moved) {
            // The cases with arguments all pass -386max, so an empty list marks the ordinary path,
            // where the copy comes after the sti. Otherwise it has to come before the switch-on.
            if (c.args.empty())
                EXPECT_GT(move, sti);
            else
                EXPECT_LT(move, switch_on);
        }
        // A move must appear exactly when the case names one.
        EXPECT_EQ(moved, *c.copy_call != '\0');
    }
}

// The entry that does not switch leaves the manager on: the sequence is the same, and the
// log shows the state the copy really ran in.
TEST(DorvikCallLog, SwitchThatDoesNothingIsLoggedAsItIs) {
    // The run still succeeds, since the simulated ROM move does not depend on the v86 state.
    const SimulatedMachine pc(kClass1 + "\nswitch ignored", dorvik_test::ShortStructure(), 0x00123400);
    const auto r = pc.Run({"-386max"});
    EXPECT_EQ(r.status, 0);
    const auto lines = pc.LogLines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[6], "if=0 v86=on  call C800:0100 ax=0000 -> v86=on");
    // rfind with position 0 tests for a prefix, which leaves the registers and table out of the
    // comparison.
    EXPECT_EQ(lines[7].rfind("if=0 v86=on  call F000:F859 pushf", 0), 0u) << lines[7];
}

// Exits before the start-up broadcast send no broadcast at all.
TEST(DorvikCallLog, EarlyExitsSendNoBroadcast) {
    // Each text spoils one thing that the start-up needs: the machine class, the device, the IOCTL
    // call, or the address it returns, which is zero in the last.
    const std::string settings[] = {
        "class 0\ndevice EMMXXXX0\nioctl 00123400 0100\nentry C800:0100",
        "class 1\nioctl 00123400 0100\nentry C800:0100",
        "class 1\ndevice EMMXXXX0\nioctl fail\nentry C800:0100",
        "class 1\ndevice EMMXXXX0\nioctl 00000000 0100\nentry C800:0100",
    };
    for (const std::string& s : settings) {
        SCOPED_TRACE(s);
        const SimulatedMachine pc(s, dorvik_test::ShortStructure(), 0x00123400);
        EXPECT_EQ(pc.Run({}).status, 1);
        EXPECT_EQ(pc.Log().find("int 2Fh"), std::string::npos) << pc.Log();
        // Without a cli the switch sequence was not begun either, so there is nothing to undo on
        // these exits.
        EXPECT_EQ(pc.Log().find("cli"), std::string::npos);
    }
}

}  // namespace
