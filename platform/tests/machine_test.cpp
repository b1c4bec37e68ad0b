// The PC stand-in over the headless backend: what the window library sees of keys, shift state,
// key releases, the mouse driver, screen size and lines, the clock, presenting and the speaker.
#include <gtest/gtest.h>

#include "headless.h"
#include "key_decoder.h"
#include "machine.h"

namespace veskor::platform {
namespace {

using Kind = MouseEvent::Kind;

struct MachineTest : ::testing::Test {
    // Declared before the machine because members are built in order of declaration and destroyed
    // in reverse: the backend has to exist when the machine is made from it.
    HeadlessBackend backend;
    Machine machine{backend};
};

TEST_F(MachineTest, ShiftGoesDownWithTheKeyAndComesUpOnceItIsRead) {
    backend.PushBytes(
        "\x1b[1;2A"
        "\x1b[1;2A"
        "x");  // Shift+Up twice, then x
    machine.Poll();
    ASSERT_TRUE(machine.IsKeyReady());
    // The shift state belongs to the key at the head of the buffer, not to the newest one. It
    // stays set through both Shift+Up keys and drops to 0 once the second is read and x is next.
    EXPECT_EQ(machine.ReadShiftState(), SHIFT_LEFT);
    EXPECT_EQ(machine.ReadKey(), (KeyEvent{KEY_UP, SHIFT_LEFT}));
    EXPECT_EQ(machine.ReadShiftState(), SHIFT_LEFT);  // the next key is shifted too
    EXPECT_EQ(machine.ReadKey(), (KeyEvent{KEY_UP, SHIFT_LEFT}));
    EXPECT_EQ(machine.ReadShiftState(), 0);
    EXPECT_EQ(machine.ReadKey(), (KeyEvent{'x', 0}));
    EXPECT_EQ(machine.ReadShiftState(), 0);
    EXPECT_FALSE(machine.IsKeyReady());
}

TEST_F(MachineTest, KeyIsReleasedOnceTakenSoKeyUpWaitsEnd) {
    // Bit 0x80 marks a release, so before any key the port already reads as "nothing held".
    EXPECT_EQ(machine.LastScanCode(), 0x80);
    backend.PushBytes("\x1b\x7f");  // Alt+Backspace
    machine.Poll();
    EXPECT_EQ(machine.LastScanCode(), 0x0E);  // still down while it waits
    EXPECT_EQ(machine.ReadShiftState(), SHIFT_ALT);
    machine.FlushKeys();  // the library's wait empties the buffer until the release shows
    // 0x8E is the release of the key that was down: 0x0E | 0x80.
    EXPECT_EQ(machine.LastScanCode(), 0x8E);
    EXPECT_EQ(machine.ReadShiftState(), 0);

    backend.PushKey(KEY_CTRL_INS, SHIFT_CTRL);
    backend.PushKey('a');
    machine.Poll();
    EXPECT_EQ(machine.LastScanCode(), 0x52);  // the key at the head, not the newest
    machine.ReadKey();
    EXPECT_EQ(machine.LastScanCode(), 0x1E);
    machine.ReadKey();
    EXPECT_EQ(machine.LastScanCode(), 0x9E);
}

TEST_F(MachineTest, TakeKeyRemovesOneKeyFromInsideTheTypeAhead) {
    backend.PushBytes(
        "a\x03"
        "b\x03");  // a, Ctrl+C, b, Ctrl+C
    machine.Poll();
    // Takes the first match and leaves the order of the rest, so a, 3, b, 3 becomes a, b, 3.
    EXPECT_TRUE(machine.TakeKey(3));
    EXPECT_EQ(machine.LastScanCode(), 0x1E);  // 'a' is still at the head
    EXPECT_EQ(machine.ReadKey().code, 'a');
    EXPECT_EQ(machine.ReadKey().code, 'b');
    EXPECT_TRUE(machine.TakeKey(3));  // the second one, now the last key
    EXPECT_FALSE(machine.IsKeyReady());
    EXPECT_FALSE(machine.TakeKey(3));
    // Checks just the release bit: with the buffer empty no key may read as held, whichever key
    // the code names.
    EXPECT_EQ(machine.LastScanCode() & 0x80, 0x80);
}

// Each Poll lets one mouse report through. If both were applied at once, a caller that looks at
// the buttons between polls would never see a quick click as pressed.
TEST_F(MachineTest, ClickInOneBurstIsSeenPressedThenReleased) {
    backend.PushBytes("\x1b[<0;11;6M\x1b[<0;11;6m");
    machine.Poll();
    EXPECT_EQ(machine.ReadMouseButtons(), kButtonLeft);
    EXPECT_EQ(machine.MouseX(), 10);
    EXPECT_EQ(machine.MouseY(), 5);
    EXPECT_EQ(machine.TakeLeftReleases(), 0);
    machine.Poll();
    EXPECT_EQ(machine.ReadMouseButtons(), 0);
    EXPECT_EQ(machine.TakeLeftReleases(), 1);
    // Reading the count also clears it, so a second read gives 0.
    EXPECT_EQ(machine.TakeLeftReleases(), 0);
    // A right-button release is not counted.
    backend.PushMouse({Kind::Press, 1, 1, kButtonRight, 0});
    backend.PushMouse({Kind::Release, 1, 1, 0, 0});
    machine.Poll();
    machine.Poll();
    EXPECT_EQ(machine.TakeLeftReleases(), 0);
}

TEST_F(MachineTest, MouseShiftLastsForTheReportThatCarriedIt) {
    backend.PushMouse({Kind::Press, 3, 3, kButtonLeft, SHIFT_LEFT});
    machine.Poll();
    EXPECT_EQ(machine.ReadShiftState(), SHIFT_LEFT);
    // No new report arrives in this poll, so the shift flag of the last one ends here.
    machine.Poll();
    EXPECT_EQ(machine.ReadShiftState(), 0);
}

TEST_F(MachineTest, TravelLimitsHoldThePointer) {
    // The limits are first and last column, then first and last row. The move to 2,2 is therefore
    // held at 10,5 and the move to 70,20 at 20,8.
    machine.SetMouseTravel(10, 20, 5, 8);
    backend.PushMouse({Kind::Move, 2, 2, 0, 0});
    backend.PushMouse({Kind::Move, 70, 20, 0, 0});
    machine.Poll();
    EXPECT_EQ(machine.MouseX(), 10);
    EXPECT_EQ(machine.MouseY(), 5);
    machine.Poll();
    EXPECT_EQ(machine.MouseX(), 20);
    EXPECT_EQ(machine.MouseY(), 8);
    machine.SetMousePosition(15, 6);
    EXPECT_EQ(machine.MouseX(), 15);
    machine.ResetMouse();  // whole screen again, pointer in the middle, hidden
    // The middle of an 80 by 25 screen: 80 / 2 = 40, and 25 / 2 rounds down to 12.
    EXPECT_EQ(machine.MouseX(), 40);
    EXPECT_EQ(machine.MouseY(), 12);
    EXPECT_FALSE(machine.PointerShown());
    machine.ShowPointer();
    machine.ShowPointer();  // the driver's count stops at shown
    EXPECT_TRUE(machine.PointerShown());
    // One call is enough after two ShowPointer calls, because the second did not raise the count.
    machine.HidePointer();
    EXPECT_FALSE(machine.PointerShown());
}

TEST_F(MachineTest, NoMouseMeansNoMouseReports) {
    backend.SetMouse(false);
    EXPECT_FALSE(machine.IsMousePresent());
    backend.PushMouse({Kind::Press, 3, 3, kButtonLeft, 0});
    machine.Poll();
    EXPECT_EQ(machine.ReadMouseButtons(), 0);
}

struct LinesCase {
    Size terminal;
    int choice;
    Size video;
};

TEST(MachineLines, ChoiceIsHonouredWithinTheTerminal) {
    // A choice of 0 takes the whole terminal. 25, 43 and 50 are cut to the terminal's height, so
    // 43 on 30 rows gives 30. The result never falls below 80 by 25, so a 60 by 20 terminal still
    // gives that size, as does a choice of 50 on 20 rows.
    const LinesCase cases[] = {
        {{80, 25}, 0, {80, 25}},  {{100, 40}, 0, {100, 40}}, {{60, 20}, 0, {80, 25}},  {{80, 30}, 25, {80, 25}},
        {{80, 30}, 43, {80, 30}}, {{80, 30}, 50, {80, 30}},  {{80, 60}, 50, {80, 50}}, {{80, 60}, 43, {80, 43}},
        {{80, 20}, 50, {80, 25}}, {{80, 60}, 30, {80, 60}},  // not a PC line count: ignored
    };
    for (const auto& c : cases) {
        HeadlessBackend backend(c.terminal);
        Machine machine(backend);
        machine.Video().Write(1, 1, MakeCell('x', 0x1E));
        machine.SetCursorPosition(5, 5);
        machine.SetScreenLines(c.choice);
        EXPECT_EQ(machine.Video().Width(), c.video.width) << c.terminal.height << "/" << c.choice;
        EXPECT_EQ(machine.Video().Height(), c.video.height) << c.terminal.height << "/" << c.choice;
        EXPECT_EQ(machine.BiosColumns(), c.video.width);
        EXPECT_EQ(machine.BiosLastRow(), c.video.height - 1);
        if (c.choice == 25 || c.choice == 43 || c.choice == 50) {  // a mode set clears
            EXPECT_EQ(machine.Video().Read(1, 1), kBlankCell);
            EXPECT_EQ(machine.CursorColumn(), 0);
        }
        // A size set by the program itself must not be reported as a resize of the terminal.
        EXPECT_FALSE(machine.TakeResize());
    }
}

TEST_F(MachineTest, TerminalResizeIsReportedOnceAndKeepsTheCells) {
    machine.Video().Write(3, 2, MakeCell('A', 0x1E));
    // The choice is remembered although it does not fit yet, and it is applied again when the
    // terminal grows.
    machine.SetScreenLines(50);  // 25 within this terminal
    backend.Resize({100, 60});
    machine.Poll();
    EXPECT_TRUE(machine.TakeResize());
    EXPECT_FALSE(machine.TakeResize());
    EXPECT_EQ(machine.Video().Width(), 100);
    EXPECT_EQ(machine.Video().Height(), 50);  // the 50-line choice now fits
    EXPECT_EQ(machine.BiosColumns(), 100);
    EXPECT_EQ(machine.BiosLastRow(), 49);
    backend.Resize({70, 10});
    machine.Poll();
    EXPECT_TRUE(machine.TakeResize());
    EXPECT_EQ(machine.Video().Width(), 80);
    EXPECT_EQ(machine.Video().Height(), 25);
}

TEST_F(MachineTest, IdlePresentsAndWaitsForTheNextTick) {
    machine.Video().Write(0, 0, MakeCell(0xC9, 0x1F));
    machine.SetCursorPosition(4, 3);
    machine.SetCursorShape(0x2607);  // hidden
    const std::uint32_t before = machine.BiosTicks();
    machine.Idle();
    // Exactly one tick can be expected because the headless clock moves with the wait and not with
    // real time.
    EXPECT_EQ(machine.BiosTicks(), before + 1);
    EXPECT_EQ(backend.Presented().Read(0, 0), MakeCell(0xC9, 0x1F));
    EXPECT_EQ(backend.PresentedCursor(), (CursorState{4, 3, 0x2607}));
    EXPECT_TRUE(backend.PresentedCursor().Hidden());
    backend.PushKey('k');
    machine.Idle();  // input was there: no wait
    EXPECT_EQ(machine.BiosTicks(), before + 1);
    EXPECT_TRUE(machine.IsKeyReady());
    machine.Idle();  // a key waits in the buffer: no wait either
    EXPECT_EQ(machine.BiosTicks(), before + 1);
}

TEST_F(MachineTest, PollPresentsAtMostOncePerTick) {
    machine.Poll();
    // The baseline is taken after the first poll; the two polls that follow fall in the same tick
    // and must not present again.
    const int first = backend.PresentCount();
    machine.Poll();
    machine.Poll();
    EXPECT_EQ(backend.PresentCount(), first);
    backend.AdvanceTicks(1);
    machine.Poll();
    EXPECT_EQ(backend.PresentCount(), first + 1);
}

TEST_F(MachineTest, ReadKeyIdlesUntilAKeyComes) {
    EXPECT_THROW(machine.ReadKey(), HeadlessStarved);  // never comes: fails, does not hang
    backend.PushBytes("\x1bOP");
    EXPECT_EQ(machine.ReadKey(), (KeyEvent{KEY_F1, 0}));
}

TEST_F(MachineTest, BeepsAreCountedAndSuspendReachesTheBackend) {
    machine.Beep();
    machine.Beep();
    EXPECT_EQ(backend.BeepCount(), 2);
    machine.Suspend();
    EXPECT_TRUE(backend.Suspended());
    machine.Resume();
    EXPECT_FALSE(backend.Suspended());
}

TEST_F(MachineTest, AHungUpTerminalEndsEveryWaitForInput) {
    backend.PushKey('a');
    machine.Poll();
    backend.HangUp();
    EXPECT_THROW(machine.Poll(), TerminalHungUp);
    // Drops the "a" that is still buffered. Otherwise ReadKey would return it without waiting and
    // the hang-up would not be reached.
    machine.FlushKeys();
    EXPECT_THROW(machine.ReadKey(), TerminalHungUp) << "a wait for a key ends instead of idling forever";
}

TEST(MachineInstall, GuardInstallsAndPutsBackThePrevious) {
    EXPECT_FALSE(HasMachine());
    EXPECT_THROW(CurrentMachine(), std::logic_error);
    HeadlessBackend b1, b2;
    // Declared outside the blocks so that both machines outlive the guards that install them.
    Machine m1(b1), m2(b2);
    {
        MachineInstallation outer(m1);
        EXPECT_EQ(&CurrentMachine(), &m1);
        {
            MachineInstallation inner(m2);
            EXPECT_EQ(&CurrentMachine(), &m2);
        }
        EXPECT_EQ(&CurrentMachine(), &m1);
    }
    EXPECT_FALSE(HasMachine());
}

TEST(CellBuffer, ReadsAndWritesStayInsideAndResizeKeepsTheCorner) {
    CellBuffer cells(4, 3);
    cells.Write(3, 2, MakeCell('z', 0x4F));
    // The buffer is 4 wide, so the last valid column is 3 and x = 4 is already outside.
    cells.Write(4, 0, MakeCell('x', 0x07));  // outside: nothing
    cells.Write(-1, 0, MakeCell('x', 0x07));
    EXPECT_EQ(cells.Read(3, 2), MakeCell('z', 0x4F));
    EXPECT_EQ(cells.Read(9, 9), kBlankCell);
    EXPECT_TRUE(cells.Row(3).empty());
    EXPECT_EQ(cells.Row(2).size(), 4u);
    // Cells keep their column and row when the width changes, and the added ones are blank.
    cells.Resize(5, 5);
    EXPECT_EQ(cells.Read(3, 2), MakeCell('z', 0x4F));
    EXPECT_EQ(cells.Read(4, 4), kBlankCell);
    cells.Resize(2, 2);
    EXPECT_EQ(cells.Width(), 2);
    // The cell was cut off by the smaller size, and a read outside the buffer gives the blank
    // cell.
    EXPECT_EQ(cells.Read(3, 2), kBlankCell);
}

}  // namespace
}  // namespace veskor::platform
