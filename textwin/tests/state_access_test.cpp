// What applications read and change of the library's state through the public functions: the
// printer port kept to four characters, the allocation switch armed and disarmed, the
// clipboard filled, the windows listed, and a reset that puts the settings back.
#include <algorithm>
#include <string>
#include <vector>

#include "allocation.h"
#include "clipboard.h"
#include "fixture.h"
#include "keys.h"
#include "library.h"
#include "settings.h"
#include "window.h"

namespace textwin::testing {
namespace {

class StateAccessTest : public LibraryTest {};

TEST_F(StateAccessTest, ThePrinterPortKeepsFourCharacters) {
    const struct {
        const char* set;
        const char* read;
    } cases[] = {{"", ""}, {"Com3", "Com3"}, {"Lp", "Lp"}, {"Lpt12345", "Lpt1"}};
    for (const auto& c : cases) {
        SetPrinterPort("Prn9");
        SetPrinterPort(c.set);
        EXPECT_EQ(PrinterPort(), c.read) << c.set;
    }
}

TEST_F(StateAccessTest, AnArmedAllocationFailsAtItsTurnAndOnlyThen) {
    const long before = BlocksHeld();
    FailAllocationAfter(2);
    void* first = AllocateBlock(4);
    EXPECT_NE(first, nullptr);
    EXPECT_FALSE(DisarmAllocationFailure()) << "the second allocation has not come yet";
    void* second = AllocateBlock(4);
    EXPECT_NE(second, nullptr) << "disarmed, the allocation is had";
    EXPECT_EQ(BlocksHeld(), before + 2);
    FreeBlock(first);
    FreeBlock(second);

    FailAllocationAfter(1);
    backend_.PushKey(KEY_ENTER);  // for the report
    EXPECT_THROW(AllocateBlock(4), OutOfMemoryRecovery);
    EXPECT_TRUE(DisarmAllocationFailure());
    EXPECT_FALSE(DisarmAllocationFailure()) << "the switch is off";
    EXPECT_EQ(BlocksHeld(), before);
}

TEST_F(StateAccessTest, TheClipboardHoldsWhatWasPutOnIt) {
    EXPECT_EQ(ClipboardText(), nullptr);
    SetClipboardText(std::string("a\0b", 3));
    ASSERT_NE(ClipboardText(), nullptr);
    EXPECT_EQ(std::string(ClipboardText(), ClipboardSize()), std::string("a\0b", 3));
}

TEST_F(StateAccessTest, LiveWindowsListsTheWindowsNotYetFreed) {
    Window* main = MakeMainWindow();
    Window* a = MakeWindow(1, 1, 5, 20, main);
    Window* b = MakeWindow(3, 3, 5, 20, main);
    EXPECT_EQ(ApplicationWindow(), main);
    const std::vector<Window*> windows = LiveWindows();
    for (Window* w : {main, a, b}) EXPECT_NE(std::find(windows.begin(), windows.end(), w), windows.end());
    SendMessage(a, CLOSE, 0, 0);
    const std::vector<Window*> after = LiveWindows();
    EXPECT_EQ(std::find(after.begin(), after.end(), a), after.end());
    EXPECT_NE(std::find(after.begin(), after.end(), b), after.end());
}

TEST_F(StateAccessTest, AResetPutsTheSettingsBack) {
    SetTabStopWidth(8);
    WorkbenchOptions options = CurrentOptions();
    options.StackItems = 20;
    SetOptions(options);
    ResetLibrary();
    EXPECT_EQ(CurrentConfig().tabWidth, LibraryConfig{}.tabWidth);
    EXPECT_EQ(CurrentOptions().StackItems, WorkbenchOptions{}.StackItems);
    EXPECT_EQ(ApplicationWindow(), nullptr);
    EXPECT_TRUE(LiveWindows().empty());
}

}  // namespace
}  // namespace textwin::testing
