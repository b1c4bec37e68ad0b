// The command line, the Linux host and the failure exits, run through the real binary.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "fixture.h"

namespace {

using dorvik_test::RunDorvik;
using dorvik_test::SimulatedMachine;

// Compared with the whole of standard output, so a change to an option's help text must be made
// here too. The usage goes to standard output, not standard error.
const std::string kUsage =
    "Dorvik [-30] [-31] [-386max] [-r] [-d]\n\tdumps the EMM import structure\n\t-30:emulates win 3.0\n"
    "\t-31:emulates win 3.1(default)\n\t-386max:for 386max (PC only)\n\t-r:raw dump\n\t-d:detailed\n";

// Settings that lead to a full listing once an image lies at 00123400: the ioctl line holds the
// structure's address and version. There is no newline at the end because SimulatedMachine puts
// one before the lines it adds.
const std::string kClass1 = "class 1\ndevice EMMXXXX0\nioctl 00123400 0123\nentry C800:0100";

// Options must match whole and in the right case, so "-D", "--d", "-d " with a trailing blank and
// the empty word all fail. In {"-r", "-d", "extra"} one unknown word spoils two good ones.
TEST(DorvikCli, UsageErrorsExit2WithTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {"-x"}, {"-D"}, {"-R"}, {"-386MAX"}, {"-r", "-d", "extra"}, {"--d"}, {"-d "}, {""}, {"-?"}, {"-3"},
    };
    // On a machine that would otherwise list: the usage comes before any machine call.
    const SimulatedMachine pc(kClass1, dorvik_test::FullStructure(), 0x00123400);
    for (const auto& args : cases) {
        // back() needs a non-empty list, so a case without arguments cannot be added here.
        SCOPED_TRACE(args.back());
        const auto r = pc.Run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, kUsage);
        // ReadText gives an empty string for a missing log as well, so this holds whether or not
        // the log was created.
        EXPECT_EQ(pc.Log(), "");
        // Without a machine file a valid command line ends with status 1, so 2 shows that the
        // options are judged before the device is opened.
        EXPECT_EQ(RunDorvik(args, "").status, 2);
    }
}

// Linux has no expanded-memory manager: the device does not open.
TEST(DorvikCli, LinuxHostHasNoManager) {
    // Both lists are valid command lines, which is why they get as far as the device and end with
    // 1 instead of 2.
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"-386max", "-r", "-d", "-30"}}) {
        const auto r = RunDorvik(args, "");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "can't open emm\n");
        EXPECT_EQ(r.err, "");
    }
}

// Each row spoils one setting of a machine that would otherwise list. The expected text shows how
// far the run came: a refused IOCTL prints no address, address 0 still prints address and version,
// and a missing entry also prints the switch entry line.
TEST(DorvikCli, FailuresSayWhyAndExit1) {
    struct FailCase {
        const char* name;
        std::string settings;
        std::string out;
    };
    const FailCase cases[] = {
        {"no machine class", "class 0\ndevice EMMXXXX0\nioctl 00123400 0123\nentry C800:0100", "unknown machine\n"},
        {"no device", "class 1\ndevice EMMXXXX1\nioctl 00123400 0123\nentry C800:0100", "can't open emm\n"},
        {"IOCTL refused", "class 1\ndevice EMMXXXX0\nioctl fail\nentry C800:0100",
         "emm import struct address get failed\n"},
        {"address 0", "class 1\ndevice EMMXXXX0\nioctl 00000000 0400\nentry C800:0100",
         "emm import structure address:00000000\nemm import structure version:0400\n"},
        {"no switch entry", "class 1\ndevice EMMXXXX0\nioctl 00123400 0123\nentry none",
         "emm import structure address:00123400\nemm import structure version:0123\n"
         "v86/prot switch entry:00000000\nillegal entry\n"},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SimulatedMachine pc(c.settings, dorvik_test::FullStructure(), 0x00123400);
        const auto r = pc.Run({});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.out);
    }
    // The entry's refusal still sends the exit broadcast.
    const SimulatedMachine pc("class 1\ndevice EMMXXXX0\nioctl 00123400 0123", dorvik_test::FullStructure(),
                              0x00123400);
    // The settings above have no entry line at all, which is a different case from "entry none" in
    // the table: here the run goes far enough to need the closing broadcast.
    EXPECT_EQ(pc.Run({}).status, 1);
    const auto lines = pc.LogLines();
    // Must be an ASSERT: back() on an empty vector is undefined, so the test has to stop here.
    ASSERT_FALSE(lines.empty());
    // INT 2Fh with AX=1606h is the Windows exit broadcast, the partner of 1605h at start-up. It
    // has to be the last call logged.
    EXPECT_EQ(lines.back(), "if=1 v86=on  int 2Fh ax=1606h dx=0000");
    // A refused run must never have got as far as turning interrupts off.
    EXPECT_EQ(pc.Log().find("cli"), std::string::npos);
}

// The version handed to the start-up broadcast: 3.10 unless -30 comes last.
TEST(DorvikCli, WindowsVersionLastOptionWins) {
    // DI holds the major version in the high byte and the minor in the low one, so 3.10 is 030A
    // (10 is 0Ah) and 3.0 is 0300. The last row repeats -30 and mixes in other options, yet the
    // closing -31 decides.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "di=030A"},
        {{"-30"}, "di=0300"},
        {{"-31"}, "di=030A"},
        {{"-30", "-31"}, "di=030A"},
        {{"-31", "-30"}, "di=0300"},
        {{"-30", "-d", "-30", "-r", "-31"}, "di=030A"},
    };
    const SimulatedMachine pc(kClass1, dorvik_test::FullStructure(), 0x00123400);
    for (const auto& [args, di] : cases) {
        const auto r = pc.Run(args);
        EXPECT_EQ(r.status, 0);
        // The blank after the value ends the match, so a longer number starting with the same
        // digits would not pass.
        EXPECT_NE(pc.Log().find("int 2Fh ax=1605h " + std::string(di) + " "), std::string::npos) << di;
    }
}

// Either of the other device names, and a clock of the 20th century, also do.
TEST(DorvikCli, OtherDeviceNamesAndCenturies) {
    // The first two rows change just the device name. The third changes two things, a lower-case
    // name and the century.
    const std::string settings[] = {
        "class 1\ndevice $MMXXXX0\nioctl 00123400 0123\nentry C800:0100",
        "class 1\ndevice EMMQXXX0\nioctl 00123400 0123\nentry C800:0100",
        "class 1\ncentury 19\ndevice emmxxxx0\nioctl 00123400 0123\nentry C800:0100",
    };
    for (const std::string& s : settings) {
        SCOPED_TRACE(s);
        const SimulatedMachine pc(s, dorvik_test::FullStructure(), 0x00123400);
        const auto r = pc.Run({});
        EXPECT_EQ(r.status, 0);
        // The same golden file as for EMMXXXX0, so neither the device name nor the century may
        // show in the listing.
        EXPECT_EQ(r.out, dorvik_test::Golden("class1_decoded.txt"));
    }
    // A clock that answers another century is not a class 1 machine.
    const SimulatedMachine pc("class 1\ncentury 21\ndevice EMMXXXX0\nioctl 00123400 0123\nentry C800:0100",
                              dorvik_test::FullStructure(), 0x00123400);
    EXPECT_EQ(pc.Run({}).out, "unknown machine\n");
}

TEST(DorvikCli, BadMachineFilesAreRefused) {
    const dorvik_test::ScratchDir dir;
    const std::pair<std::string, std::string> cases[] = {
        {"class 3\n", "line 1: class is 0, 1 or 2"},
        {"class 1\nioctl 123\n", "line 2: \"ioctl\" takes 2 value(s)"},
        {"# comment\n\nentry C800\n", "line 3: entry is SEGMENT:OFFSET or none"},
        {"ioctl 1234567890 0100\n", "line 1: bad hexadecimal value \"1234567890\""},
        {"switch sometimes\n", "line 1: \"switch\" is toggles or ignored"},
        {"speed fast\n", "line 1: unknown setting \"speed\""},
        {"memory missing.bin 0\n",
         "memory image " + dir.path() + "/missing.bin cannot be read: No such file or directory"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        // Put truncates the file of the previous round, so each run reads just its own text.
        const std::string file = dir.Put("machine.txt", text);
        const auto r = RunDorvik({}, file);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "dorvik: machine file " + file + ": " + message + "\n");
    }
    // A machine file that cannot be opened gives a message without the colon that introduces
    // faults in its content.
    const auto r = RunDorvik({}, dir.path() + "/none.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "dorvik: machine file " + dir.path() + "/none.txt cannot be read: No such file or directory\n");
}

// The machine file and its images are regular files of bounded size: anything else is
// refused before a byte is read, naming the file and the reason.
TEST(DorvikCli, MachineFileAndImagesMustBeSmallRegularFiles) {
    const dorvik_test::ScratchDir dir;
    // A plain open for reading would block on a FIFO that has no writer. RunDorvik's time limit
    // then turns a hang into a wrong status.
    ASSERT_EQ(::mkfifo((dir.path() + "/fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((dir.path() + "/folder").c_str(), 0755), 0);
    // Extending the file with truncate leaves a hole, so the size is large while hardly any disk
    // space is used. EXPECT is needed because ASSERT cannot be used in a lambda that returns a
    // value.
    const auto sparse = [&](const std::string& name, off_t size) {
        const std::string path = dir.Put(name, std::string("class 1\n"));
        EXPECT_EQ(::truncate(path.c_str(), size), 0);
        return path;
    };
    const std::string big_text = sparse("big.txt", 300ll << 20);
    // 67108865 bytes, one more than 64 MB, so this case sits right at the limit.
    const std::string big_image = sparse("big.bin", (64ll << 20) + 1);
    struct Case {
        const char* name;
        std::string machine_file;  // the machine file, or the image named by a machine file
        bool as_image;
        std::string reason;
    };
    const Case cases[] = {
        {"device", "/dev/zero", false, "is not a regular file"},
        {"FIFO", dir.path() + "/fifo", false, "is not a regular file"},
        {"directory", dir.path() + "/folder", false, "is a directory"},
        {"300 MB", big_text, false, "is larger than 64 KB"},
        {"image device", "/dev/zero", true, "is not a regular file"},
        {"image FIFO", dir.path() + "/fifo", true, "is not a regular file"},
        {"image directory", dir.path() + "/folder", true, "is a directory"},
        {"image over 64 MB", big_image, true, "is larger than 64 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For an image case a small valid machine file is written that names the path under test,
        // so the refusal can come from the image alone.
        const std::string machine =
            c.as_image ? dir.Put("machine.txt", "class 1\nmemory " + c.machine_file + " 00100000\n") : c.machine_file;
        const auto r = RunDorvik({}, machine);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        // An image's message names both files, first the machine file and then the image.
        if (c.as_image)
            EXPECT_EQ(r.err,
                      "dorvik: machine file " + machine + ": memory image " + c.machine_file + " " + c.reason + "\n");
        else
            EXPECT_EQ(r.err, "dorvik: machine file " + machine + " " + c.reason + "\n");
    }
}

// Words of the machine file and file names are quoted escaped, never sent raw.
TEST(DorvikCli, MachineFileBytesInMessagesAreEscaped) {
    const dorvik_test::ScratchDir dir;
    // The expected texts hold a backslash, an x and two digits in place of each control byte,
    // while printable characters such as "[2J" stay as they are. When adding rows, note that a C++
    // \x escape swallows all hexadecimal digits that follow it.
    const std::pair<std::string, std::string> cases[] = {
        {"\x1b]0;pwned\x07 1\n", "line 1: unknown setting \"\\x1b]0;pwned\\x07\""},
        {"ioctl 12\x9b 0100\n", "line 1: bad hexadecimal value \"12\\x9b\""},
        {"memory \x1b[2J.bin 0\n",
         "memory image " + dir.path() + "/\\x1b[2J.bin cannot be read: No such file or directory"},
    };
    for (const auto& [text, message] : cases) {
        // Traces the escaped message instead of the text, which would send raw control bytes to
        // the terminal when a check fails.
        SCOPED_TRACE(message);
        const std::string file = dir.Put("machine.txt", text);
        const auto r = RunDorvik({}, file);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "dorvik: machine file " + file + ": " + message + "\n");
    }
}

// A call log that cannot be written fails the run, after the listing.
TEST(DorvikCli, UnwritableCallLogIsAFailure) {
    const dorvik_test::ScratchDir dir;
    dir.Put("memory.bin", dorvik_test::FullStructure());
    // Written by hand because SimulatedMachine sets its own log file. Every write to /dev/full
    // fails with "No space left on device".
    const std::string file = dir.Put("machine.txt", kClass1 + "\nmemory memory.bin 00123400\nlog /dev/full\n");
    const auto r = RunDorvik({}, file);
    EXPECT_EQ(r.out, dorvik_test::Golden("class1_decoded.txt"));
    EXPECT_EQ(r.err, "dorvik: call log /dev/full could not be written: No space left on device\n");
    EXPECT_EQ(r.status, 1);
}

TEST(DorvikCli, UnwritableOutputIsAFailure) {
    const SimulatedMachine pc(kClass1, dorvik_test::FullStructure(), 0x00123400);
    const std::string file = pc.MachineFile();
    // RunDorvik captures standard output in a file, so this test needs its own command line to
    // send it to /dev/full.
    const int raw = std::system(("DORVIK_MACHINE='" + file + "' " DORVIK_BIN " >/dev/full 2>/dev/null").c_str());
    // The exit status has a meaning only if the process ended normally.
    EXPECT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
}

}  // namespace
