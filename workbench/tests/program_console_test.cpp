// The program's console device: teletype output into the cells, the keyboard read without
// echo, and cooked line input as the interpreted program's library calls meet them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "keys.h"

namespace veskor::workbench::testing {
namespace {

using Console = ConsoleTest;

// One write onto a blank screen. The rows listed are the ones compared, with trailing blanks left
// out of the expected text, so a row given as "" must be blank.
struct TeletypeCase {
    const char* name;
    int startX, startY;
    std::string bytes;
    std::vector<std::pair<int, std::string>> rows;  // row, its text
    int x, y;                                       // the cursor afterwards
};

TEST_F(Console, TeletypeMovesTheCursorAsTheControlCodesSay) {
    const std::string full(80, 'x');
    // In the first tab case A fills column 0, the tab goes to 8, B takes 8, the next tab goes from
    // 9 to 16, and C leaves the cursor at 17. The wrap happens as soon as column 79 is filled: 80
    // characters on row 5 already leave the cursor at column 0 of row 6, and on row 24 the same
    // wrap scrolls the screen before z is written.
    const TeletypeCase cases[] = {
        {"carriage return", 0, 0, "AB\rC", {{0, "CB"}}, 1, 0},
        {"line feed keeps the column", 0, 0, "A\nB", {{0, "A"}, {1, " B"}}, 2, 1},
        {"backspace moves back without erasing", 0, 0, "ABC\b\bX", {{0, "AXC"}}, 2, 0},
        {"backspace at the left edge stays", 0, 3, "\bZ", {{3, "Z"}}, 1, 3},
        {"tab to the next multiple of eight", 0, 0, "A\tB\tC", {{0, "A       B       C"}}, 17, 0},
        {"tab on a stop moves a whole stop", 8, 0, "\tD", {{0, std::string(16, ' ') + "D"}}, 17, 0},
        {"the right edge wraps", 0, 0, full + "y", {{0, full}, {1, "y"}}, 1, 1},
        {"a tab at the last column wraps", 79, 0, "\tq", {{0, ""}, {1, "q"}}, 1, 1},
        {"a full line leaves the cursor on the next", 0, 5, full, {{5, full}, {6, ""}}, 0, 6},
        {"the bottom line scrolls up", 0, 23, "one\r\ntwo\r\nthree", {{22, "one"}, {23, "two"}, {24, "three"}}, 5, 24},
        {"wrap on the last line scrolls", 0, 24, full + "z", {{23, full}, {24, "z"}}, 1, 24},
    };
    for (const TeletypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one screen, so text left by the case before would show up in rows that
        // are expected to be blank or short.
        machine_.Video().Fill(veskor::platform::kBlankCell);
        Wb().console.SetCursorPosition(c.startX, c.startY);
        Wb().console.Write(c.bytes);
        for (const auto& [y, text] : c.rows) EXPECT_EQ(Line(y), text) << "row " << y;
        EXPECT_EQ(CursorAt(), std::make_pair(c.x, c.y));
    }
}

TEST_F(Console, BytesBecomeCellsInLightGreyAndTheBellOnlyBeeps) {
    // The screen starts in another colour, so the 0x07 found below must have been set by the write
    // and cannot be left over.
    machine_.Video().Fill(veskor::platform::MakeCell(' ', 0x1E));
    Wb().console.SetCursorPosition(0, 0);
    const int beeps = backend_.BeepCount();
    // The length 6 covers the bytes before the bell. The bell comes between 0xFF and the
    // exclamation mark, yet the mark is expected in column 6 right after 0xFF, so the bell takes
    // no cell and does not move the cursor.
    Wb().console.Write(std::string("\x01\x1B\x7F\xB0\xDB\xFF", 6) + "\a!");
    EXPECT_EQ(backend_.BeepCount(), beeps + 1);
    const unsigned char expected[] = {0x01, 0x1B, 0x7F, 0xB0, 0xDB, 0xFF, '!'};
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(Char(x, 0), expected[x]) << "column " << x;
        EXPECT_EQ(Attr(x, 0), 0x07) << "column " << x;
    }
    EXPECT_EQ(CursorAt(), std::make_pair(7, 0));
}

TEST_F(Console, TheScreenIsTheTerminalsSize) {
    backend_.Resize({120, 40});
    machine_.Poll();
    // The size is looked at after the poll; without the new width, the row arithmetic below would
    // mean nothing, so the test stops here if it did not take.
    ASSERT_EQ(machine_.Video().Width(), 120);
    Wb().console.SetCursorPosition(0, 39);
    // The 120 characters fill the bottom row and wrap, which scrolls them up to row 38, and v
    // starts the fresh row 39.
    Wb().console.Write(std::string(120, 'w') + "v");
    EXPECT_EQ(Line(38), std::string(120, 'w'));
    EXPECT_EQ(Line(39), "v");
    // A position off the screen is brought back to the last column and row, 119 and 39 here.
    Wb().console.SetCursorPosition(500, 500);
    EXPECT_EQ(CursorAt(), std::make_pair(119, 39));
}

TEST_F(Console, TextOutputEndsLinesWithCarriageReturnAndLineFeed) {
    Wb().console.SetCursorPosition(4, 2);
    // The text starts at column 4, so a bare line feed would have put cd at column 6. Here each
    // newline also returns to column 0.
    Wb().console.WriteText("ab\ncd\n");
    EXPECT_EQ(Line(2), "    ab");
    EXPECT_EQ(Line(3), "cd");
    EXPECT_EQ(CursorAt(), std::make_pair(0, 4));
}

TEST_F(Console, ClearScreenBlanksEverythingAndHomesTheCursor) {
    machine_.Video().Fill(veskor::platform::MakeCell('#', 0x4F));
    Wb().console.SetCursorPosition(10, 10);
    Wb().console.ClearScreen();
    for (int y = 0; y < 25; ++y) EXPECT_EQ(Line(y), "");
    // The row texts carry no colour, so the attribute is checked on its own, in the last cell of
    // the screen.
    EXPECT_EQ(Attr(79, 24), 0x07);
    EXPECT_EQ(CursorAt(), std::make_pair(0, 0));
}

// A key with a character gives one byte; an extended key gives 0 and then its code on the next
// call. Code 3 comes through as a plain byte here, with no break handling, and 0xE1 stays a
// positive value.
TEST_F(Console, ReadKeyAnswersTheBytesOfTheDosKeyboardCall) {
    struct KeyCase {
        textwin::u16 key;
        std::vector<int> bytes;
    };
    const KeyCase cases[] = {
        {'a', {'a'}},
        {textwin::KEY_ENTER, {13}},
        {3, {3}},
        {0xE1, {0xE1}},
        {textwin::KEY_F1, {0, 0x3B}},
        {textwin::KEY_UP, {0, 0x48}},
        {textwin::KEY_CTRL_F10, {0, 0x67}},
        {0x10FF, {0, 0x7F}},  // Alt+8
        {0x1080, {0, 0x80}},  // Alt+9
        {textwin::KEY_CTRL_PGUP, {0, 0x84}},
        {textwin::KEY_ALT_BS, {0, 0x0E}},
        {textwin::KEY_SHIFT_DEL, {0, 0x53}},
    };
    // All keys are queued before the first read. A second byte that was lost, or a key taken too
    // early, would shift the answers of the cases after it.
    for (const KeyCase& c : cases) backend_.PushKey(c.key);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        for (int byte : c.bytes) EXPECT_EQ(Wb().console.ReadKey(), byte);
    }
}

// An extended key comes back from one getch call as its code plus 0x80: F1 has code 0x3B and gives
// 0xBB. The row must hold nothing but the program's own output, which shows that the keys were not
// echoed.
TEST_F(Console, GetchGivesExtendedKeysWithBitSevenAndEchoesNothing) {
    backend_.PushKey(textwin::KEY_F1);
    backend_.PushKey('q');
    backend_.PushKey(textwin::KEY_ALT_F10);
    EXPECT_EQ(Run("int main() { int a = getch(); int b = getch(); int c = getch();\n"
                  "  printf(\"%x %c %x\", a, b, c); return 0; }\n"),
              0);
    EXPECT_EQ(Line(1), "bb q f1");
}

TEST_F(Console, ScanfReadsTypedNumbersWithEchoAndErase) {
    // The backspace takes out the x, so the line handed over is "12 34" and the sum is 46. The
    // Enter is echoed as a line end, which is why the sum starts on row 2.
    Type("12 3x\b4\r");
    EXPECT_EQ(Run("int main() { int a, b; printf(\"Numbers: \"); scanf(\"%d %d\", &a, &b);\n"
                  "  printf(\"Sum %d\\n\", a + b); return 0; }\n"),
              0);
    EXPECT_EQ(lastError, 0);
    EXPECT_EQ(Line(0), "");
    EXPECT_EQ(Line(1), "Numbers: 12 34");
    EXPECT_EQ(Line(2), "Sum 46");
    EXPECT_EQ(CursorAt(), std::make_pair(0, 3));
}

// What the program received from one line typed at gets, and what the screen shows of it.
struct LineCase {
    const char* name;
    std::vector<textwin::u16> extendedFirst;  // keys without a character, typed first
    std::string keys;
    std::string received;
    std::string echo;  // row 1 of the screen
};

// The program reports the line twice, as hex on row 2 and as its length in the exit value. The hex
// tells a tab (09) from the blanks it is echoed as, which the screen row alone cannot do.
TEST_F(Console, GetsTakesOneEditedLine) {
    // In the case that erases a tab, the first backspace removes b and the second takes the cursor
    // from column 8 back to column 1, so c lands right after a. A control character is echoed in
    // two cells, and one backspace clears both.
    const LineCase cases[] = {
        {"plain", {}, "hello\r", "hello", "hello"},
        {"backspace erases", {}, "helpx\b\blo\r", "hello", "hello"},
        {"backspace on nothing", {}, "\b\bok\r", "ok", "ok"},
        {"a tab is erased whole", {}, "a\tb\b\bc\r", "ac", "ac"},
        {"a tab is kept", {}, "a\tb\r", "a\tb", "a       b"},
        {"control characters echo with a caret", {}, "a\x01z\r", "a\x01z", "a^Az"},
        {"an erased control character takes its caret", {}, "a\x01\bz\r", "az", "az"},
        {"Ctrl+Backspace erases too", {}, "abc\x7f\r", "ab", "ab"},
        {"extended keys do nothing", {textwin::KEY_LEFT, textwin::KEY_F3, textwin::KEY_DEL}, "a\r", "a", "a"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs from a reset workbench and a blank screen with the cursor home, so the
        // echo is found on row 1 every time.
        ResetWorkbench();
        machine_.Video().Fill(veskor::platform::kBlankCell);
        machine_.SetCursorPosition(0, 0);
        for (const textwin::u16 key : c.extendedFirst) backend_.PushKey(key);
        Type(c.keys);
        // The exit value 9 stands for a null from gets. It cannot be mistaken for a length,
        // because no case receives more than five characters.
        EXPECT_EQ(Run("char line[200];\nint main() { int i;\n"
                      "  if (gets(line) == 0) return 9;\n"
                      "  for (i = 0; line[i]; i++) cprintf(\"%02x\", line[i] & 255);\n"
                      "  return strlen(line); }\n"),
                  static_cast<std::int16_t>(c.received.size()));
        std::string hex;
        // Reading the bytes as unsigned keeps a value above 0x7F from being sign-extended into
        // more than two hex digits.
        for (unsigned char ch : c.received) {
            char two[3];
            std::snprintf(two, sizeof two, "%02x", ch);
            hex += two;
        }
        EXPECT_EQ(Line(1), c.echo);
        EXPECT_EQ(Line(2), hex);
    }
}

// The 76 dots leave columns 76 to 79 for abcd, and efgh goes onto row 2. Six backspaces remove h
// back to c, crossing the edge to column 78 of row 1, where Z is then typed.
TEST_F(Console, ErasingGoesBackOverTheRightEdge) {
    Type("abcdefgh\b\b\b\b\b\bZ\r");
    EXPECT_EQ(Run("char s[80];\nint main() { int i; for (i = 0; i < 76; i++) putchar('.');\n"
                  "  gets(s); printf(\"[%s]\", s); return 0; }\n"),
              0);
    EXPECT_EQ(Line(1), std::string(76, '.') + "abZ");
    EXPECT_EQ(Line(2), "[abZ]");
}

TEST_F(Console, EscapeStartsTheLineAgainOnTheNextRow) {
    // The literal is split because d is a hex digit and would otherwise be read as part of the
    // escape before it.
    Type(
        "abc\x1b"
        "de\r");
    EXPECT_EQ(Run("char s[80];\nint main() { gets(s); printf(\"[%s]\", s); return 0; }\n"), 0);
    EXPECT_EQ(Line(1), "abc\\");
    EXPECT_EQ(Line(2), "de");
    EXPECT_EQ(Line(3), "[de]");
}

// Of 130 characters, 127 are kept and the other three beep once each. Enter must still be accepted
// when the line is full.
TEST_F(Console, ALineHoldsAtMost127CharactersAndBeepsBeyond) {
    Type(std::string(130, 'k') + "\r");
    const int beeps = backend_.BeepCount();
    EXPECT_EQ(Run("char s[200];\nint main() { gets(s); return strlen(s); }\n"), 127);
    EXPECT_EQ(backend_.BeepCount(), beeps + 3);
}

TEST_F(Console, CtrlZEndsTheInput) {
    const char* counter =
        "int main() { int c, n = 0, lines = 0;\n"
        "  while ((c = getchar()) != EOF) { n++; if (c == '\\n') lines++; }\n"
        "  printf(\"%d %d\", n, lines); return 0; }\n";
    // At the start of a line, then Enter: the end of input.
    Type("ab\r\x1a\r");
    EXPECT_EQ(Run(counter), 0);
    EXPECT_EQ(Line(1), "ab");
    EXPECT_EQ(Line(2), "^Z");
    EXPECT_EQ(Line(3), "3 1");

    // Inside a line it ends the line's text there, without a line end; the program reads on.
    machine_.Video().Fill(veskor::platform::kBlankCell);
    machine_.SetCursorPosition(0, 0);
    // The zz after Ctrl+Z is echoed but not delivered, so the count is 2 with no line end. The
    // second Ctrl+Z, at the start of a line, is what ends the loop.
    Type("xy\x1azz\r\x1a\r");
    EXPECT_EQ(Run(counter), 0);
    EXPECT_EQ(Line(1), "xy^Zzz");
    EXPECT_EQ(Line(3), "2 0");
}

TEST_F(Console, AfterTheEndOfInputTheNextCallReadsTheKeyboardAgain) {
    // The end of input is not sticky: getchar answers -1, and the following gets waits for a new
    // line and receives "more".
    Type("\x1a\rmore\r");
    EXPECT_EQ(Run("char s[80];\nint main() { int c = getchar(); gets(s);\n"
                  "  printf(\"%d [%s]\", c, s); return 0; }\n"),
              0);
    EXPECT_EQ(Line(3), "-1 [more]");
}

TEST_F(Console, ScanfDropsWhatTheLineHeldBeyondItsConversions) {
    // The conversion takes the 1. If " 2 3" were kept, gets would return it at once instead of
    // reading "next".
    Type("1 2 3\rnext\r");
    EXPECT_EQ(Run("char s[80];\nint main() { int a; scanf(\"%d\", &a); gets(s);\n"
                  "  printf(\"%d [%s]\", a, s); return 0; }\n"),
              0);
    EXPECT_EQ(Line(3), "1 [next]");
}

TEST_F(Console, FflushOfTheInputDropsTheRestOfTheLine) {
    // Without the flush the second getchar would answer e from the rest of "yes"; with it a new
    // line is read and the answer is n.
    Type("yes\rno\r");
    EXPECT_EQ(Run("int fflush(FILE *f);\n"
                  "int main() { int a = getchar(), r = fflush(stdin), b = getchar();\n"
                  "  printf(\"%c %d %c\", a, r, b); return 0; }\n"),
              0);
    EXPECT_EQ(Line(3), "y 0 n");
}

// The text typed before Ctrl+C is thrown away and getchar returns 0 instead of a character. The
// program is not ended, so its gets goes on to read the next line.
TEST_F(Console, CtrlCEndsTheReadingCallWithZero) {
    Type(
        "ab\x03"
        "cd\r");
    EXPECT_EQ(Run("char s[80];\nint main() { int c = getchar(); gets(s);\n"
                  "  printf(\"%d [%s]\", c, s); return 0; }\n"),
              0);
    EXPECT_EQ(Line(1), "ab^C");
    EXPECT_EQ(Line(2), "cd");
    EXPECT_EQ(Line(3), "0 [cd]");
}

TEST_F(Console, CtrlCWhileSteppingStartsTheLineAgain) {
    // Stepping is switched on before the run. The same key then does not end the call: gets keeps
    // reading on the next row and returns "cd" to the program.
    Wb().control.Step();
    Type(
        "ab\x03"
        "cd\r");
    EXPECT_EQ(Run("char s[80];\nint main() { gets(s); cprintf(\"[%s]\", s); return 0; }\n"), 0);
    EXPECT_EQ(lastError, 0);
    EXPECT_EQ(Line(1), "ab^C");
    EXPECT_EQ(Line(2), "cd");
    EXPECT_EQ(Line(3), "[cd]");
}

TEST_F(Console, ErrorOutputAndTheConsoleCallsShareTheScreen) {
    // The output functions treat a newline differently. After putch('A') the bare line feed keeps
    // column 1, so B appears one column in, while fputs and puts return to column 0. The cursor
    // call takes the column first, then the row.
    EXPECT_EQ(Run("int main() { fprintf(stderr, \"err\\n\"); fputs(\"out\\n\", stdout); puts(\"p\");\n"
                  "  putch('A'); putch('\\n'); cprintf(\"B\\r\\n\"); putchar('C');\n"
                  "  cursor(70, 20); printf(\"here\"); return 0; }\n"),
              0);
    EXPECT_EQ(Line(1), "err");
    EXPECT_EQ(Line(2), "out");
    EXPECT_EQ(Line(3), "p");
    EXPECT_EQ(Line(4), "A");
    EXPECT_EQ(Line(5), " B");
    EXPECT_EQ(Line(6), "C");
    EXPECT_EQ(Line(20), std::string(70, ' ') + "here");
    EXPECT_EQ(CursorAt(), std::make_pair(74, 20));
}

TEST_F(Console, ClrscrClearsTheOutputScreen) {
    machine_.Video().Fill(veskor::platform::MakeCell('#', 0x07));
    EXPECT_EQ(Run("int main() { clrscr(); printf(\"top\"); return 0; }\n"), 0);
    EXPECT_EQ(Line(0), "top");
    EXPECT_EQ(Line(1), "");
}

// The first run takes a and leaves the rest of its line unread. If that were kept, the second run
// would answer b without looking at the new keys.
TEST_F(Console, ARunStartsWithoutWhatTheLastOneLeftUnread) {
    Type("abc\r");
    EXPECT_EQ(Run("int main() { return getchar(); }\n"), 'a');
    Type("xyz\r");
    EXPECT_EQ(Run("int main() { return getchar(); }\n"), 'x');
}

// With "<" or ">" the file stands in for that stream; the other one stays on the console.
TEST_F(Console, RedirectedStreamsLeaveTheConsoleToTheOther) {
    // mkdtemp writes the name it made over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/h-wbconsole-redirect-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    const auto read = [&](const char* name) {
        std::ifstream f(dir / name, std::ios::binary);
        std::ostringstream text;
        text << f.rdbuf();
        return text.str();
    };
    const char* program =
        "char s[80];\nint main() { gets(s); printf(\"got %s\\n\", s); fprintf(stderr, \"to screen\"); return 0; }\n";

    RunCommandLine line;
    line.outputName = (dir / "out.txt").string();
    ASSERT_EQ(Wb().redirection.Open(line), 0);
    Type("typed\r");
    EXPECT_EQ(Run(program), 0);
    // The redirection is closed before the file is read back, so that everything the program wrote
    // is in it.
    Wb().redirection.Close();
    EXPECT_EQ(read("out.txt"), "got typed\n");  // nothing of the console's own line
    EXPECT_EQ(Line(1), "typed");
    EXPECT_EQ(Line(2), "to screen");

    machine_.Video().Fill(veskor::platform::kBlankCell);
    machine_.SetCursorPosition(0, 0);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened as input.
    std::ofstream(dir / "in.txt") << "from file\n";
    // A fresh command line drops the output name of the first part, so the program's output goes
    // to the console again.
    line = RunCommandLine{};
    line.inputName = (dir / "in.txt").string();
    ASSERT_EQ(Wb().redirection.Open(line), 0);
    EXPECT_EQ(Run(program), 0);
    Wb().redirection.Close();
    // No key was typed for this run, and text read from a file is not echoed, so the output
    // already stands on row 1.
    EXPECT_EQ(Line(1), "got from file");
    EXPECT_EQ(Line(2), "to screen");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace veskor::workbench::testing
