// Allocation: blocks and their counting, sizes of zero, and running out of memory: the box over
// the screen, the key, the return to the recovery point, and the report shown only once.
#include <cstring>

#include "allocation.h"
#include "fixture.h"
#include "keys.h"
#include "state.h"
#include "video.h"

namespace textwin::testing {
namespace {

class AllocationTest : public LibraryTest {};

TEST_F(AllocationTest, BlocksAreZeroedGrownAndCountedBack) {
    auto* a = static_cast<u8*>(AllocateZeroed(10, 4));
    for (int i = 0; i < 40; ++i) EXPECT_EQ(a[i], 0);
    std::memset(a, 0x5A, 40);
    a = static_cast<u8*>(ReallocateBlock(a, 100));
    EXPECT_EQ(a[39], 0x5A);
    void* b = AllocateBlock(7);
    EXPECT_EQ(Lib().allocation.held, 107u);
    EXPECT_EQ(Lib().allocation.blocks, 2);
    FreeBlock(a);
    FreeBlock(b);
    EXPECT_EQ(Lib().allocation.held, 0u);
    EXPECT_EQ(Lib().allocation.blocks, 0);
}

TEST_F(AllocationTest, NothingAskedForIsNoShortage) {
    Lib().allocation.budget = 0;
    FreeBlock(AllocateZeroed(1, 0));
    FreeBlock(AllocateBlock(0));
    EXPECT_EQ(Lib().OutOfMemoryReported, FALSE);
}

std::vector<u16> BoxArea(const veskor::platform::CellBuffer& cells) {
    std::vector<u16> area;
    for (int y = 11; y <= 13; ++y)
        for (int x = 30; x < 48; ++x) area.push_back(cells.Read(x, y));
    return area;
}

TEST_F(AllocationTest, RunningOutShowsTheBoxAndReturnsToTheRecoveryPointKeepingTheWindows) {
    MakeMainWindow();
    Drain();
    Lib().allocation.failAt = Lib().allocation.count + 2;
    backend_.PushKey(KEY_ENTER);
    void* first = AllocateBlock(16);
    ASSERT_NE(first, nullptr);
    EXPECT_THROW(AllocateBlock(16), OutOfMemoryRecovery);
    EXPECT_NE(Lib().MainWindow, nullptr) << "the application goes on after the report";
    EXPECT_FALSE(Lib().OutOfMemoryReported);
    // What the screen showed while the key was awaited: the framed box, black on grey.
    const char* const rows[] = {"\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF",
                                "\xB3 Out of Memory! \xB3",
                                "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9"};
    std::vector<u16> box;
    for (const char* row : rows)
        for (int x = 0; x < 18; ++x) box.push_back(static_cast<u16>(0x7000 | static_cast<u8>(row[x])));
    EXPECT_EQ(BoxArea(backend_.Presented()), box);
    FreeBlock(first);
    // A later shortage is reported as well, and returns to the recovery point again.
    Lib().allocation.budget = 0;
    backend_.PushKey(KEY_ENTER);
    EXPECT_THROW(AllocateBlock(1), OutOfMemoryRecovery);
    EXPECT_EQ(Lib().allocation.blocks, 0);
}

// The message loop is the recovery point: a handler that runs out of memory, through the checked
// routines or the C++ library, is given up after the report and the next message is handled.
veskor::platform::HeadlessBackend* g_backend = nullptr;

TEST_F(AllocationTest, TheMessageLoopGivesUpTheHandlerThatRanShort) {
    g_backend = &backend_;
    static int handled, keys;
    handled = keys = 0;
    struct Case {
        const char* what;
        void (*shortage)();
    } const cases[] = {
        {"a checked allocation", [] { FreeBlock(AllocateBlock(1)); }},
        {"the C++ library", [] { throw std::bad_alloc(); }},
    };
    for (const Case& c : cases) {
        static void (*shortage)();
        shortage = c.shortage;
        Window* w = CreateWindow(
            NORMAL, nullptr, 0, 0, 5, 10, nullptr, nullptr,
            [](Window* w, u16 m, Param p1, Param p2) -> s16 {
                if (m == COMMAND && p1 == 1) {
                    Lib().allocation.budget = 0;
                    g_backend->PushKey(KEY_ENTER);  // the key that ends the report
                    shortage();
                    ++handled;  // never reached
                }
                if (m == COMMAND && p1 == 2) ++handled;
                if (m == KEY_PRESS) ++keys;
                return NormalHandler(w, m, p1, p2);
            },
            0);
        SendMessage(w, FOCUS, TRUE, 0);
        handled = keys = 0;
        PostMessage(w, COMMAND, 1, 0);
        PostMessage(w, COMMAND, 2, 0);
        EXPECT_NO_THROW(Drain()) << c.what;
        Lib().allocation.budget = SIZE_MAX;
        EXPECT_EQ(handled, 1) << c.what << ": the handler stopped at the shortage, the next message came";
        EXPECT_EQ(keys, 0) << c.what << ": the key went to the report, not to the window";
        EXPECT_FALSE(Lib().OutOfMemoryReported) << c.what;
        SendMessage(w, CLOSE, TRUE, 0);
    }
}

TEST_F(AllocationTest, TheCellsUnderTheBoxComeBackAfterTheKey) {
    for (int x = 25; x < 55; ++x)
        for (int y = 10; y < 15; ++y)
            WriteScreenCell(static_cast<s16>(x), static_cast<s16>(y), static_cast<u16>(0x1E00 | ('a' + x % 26)));
    const auto before = BoxArea(machine_.Video());
    Lib().allocation.budget = 10;
    backend_.PushKey(KEY_ESC);
    EXPECT_THROW(AllocateZeroed(3, 4), OutOfMemoryRecovery);
    EXPECT_NE(BoxArea(backend_.Presented()), before);
    EXPECT_EQ(BoxArea(machine_.Video()), before);
}

}  // namespace
}  // namespace textwin::testing
