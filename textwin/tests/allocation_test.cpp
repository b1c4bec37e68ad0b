// Allocation: blocks and their counting, sizes of zero, and running out of memory: the box over
// the screen, the key, the return to the recovery point, and the report shown only once.
#include <cstring>

#include "allocation.h"
#include "fixture.h"
#include "keys.h"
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

TEST_F(AllocationTest, RunningOutClosesTheApplicationShowsTheBoxAndReturnsToTheRecoveryPoint) {
    MakeMainWindow();
    Drain();
    Lib().allocation.failAt = Lib().allocation.count + 2;
    backend_.PushKey(KEY_ENTER);
    void* first = AllocateBlock(16);
    ASSERT_NE(first, nullptr);
    EXPECT_THROW(AllocateBlock(16), OutOfMemoryRecovery);
    EXPECT_EQ(Lib().MainWindow, nullptr);
    // What the screen showed while the key was awaited: the framed box, black on grey.
    const char* const rows[] = {"\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF",
                                "\xB3 Out of Memory! \xB3",
                                "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9"};
    std::vector<u16> box;
    for (const char* row : rows)
        for (int x = 0; x < 18; ++x) box.push_back(static_cast<u16>(0x7000 | static_cast<u8>(row[x])));
    EXPECT_EQ(BoxArea(backend_.Presented()), box);
    FreeBlock(first);
    // The report is shown once: a second shortage gives NULL.
    Lib().allocation.budget = 0;
    EXPECT_EQ(AllocateBlock(1), nullptr);
    EXPECT_EQ(Lib().allocation.blocks, 0);
}

TEST_F(AllocationTest, TheCellsUnderTheBoxComeBackAfterTheKey) {
    for (int x = 25; x < 55; ++x)
        for (int y = 10; y < 15; ++y) WriteScreenCell(static_cast<s16>(x), static_cast<s16>(y), static_cast<u16>(0x1E00 | ('a' + x % 26)));
    const auto before = BoxArea(machine_.Video());
    Lib().allocation.budget = 10;
    backend_.PushKey(KEY_ESC);
    EXPECT_THROW(AllocateZeroed(3, 4), OutOfMemoryRecovery);
    EXPECT_NE(BoxArea(backend_.Presented()), before);
    EXPECT_EQ(BoxArea(machine_.Video()), before);
}

}  // namespace
}  // namespace textwin::testing
