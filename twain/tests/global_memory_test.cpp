// Global memory handles: lock counts, sizes, and the faults a double free or a use after free
// must be caught as.
#include <gtest/gtest.h>

#include "winapi/global_memory.h"

namespace win {
namespace {

class GlobalMemory : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalMemory(); }
    void TearDown() override { ResetGlobalMemory(); }
};

TEST_F(GlobalMemory, AllocLockUnlockFree) {
    const HGLOBAL h = GlobalAlloc(GHND, 10);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), 10u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(p[i], 0);
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_TRUE(GlobalUnlock(h));   // still locked once
    EXPECT_FALSE(GlobalUnlock(h));  // now unlocked
    EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(GetGlobalMemoryStats().liveBlocks, 0u);
    EXPECT_EQ(GetGlobalMemoryStats().faults, 0u);
}

TEST_F(GlobalMemory, DoubleFreeAndUseAfterFreeAreCaught) {
    const HGLOBAL h = GlobalAlloc(GHND, 4);
    ASSERT_EQ(GlobalFree(h), 0);
    // A new block never takes the freed number at once.
    const HGLOBAL other = GlobalAlloc(GHND, 4);
    EXPECT_NE(other, h);
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GetGlobalMemoryStats().faults, 3u);
    EXPECT_EQ(GetGlobalMemoryStats().liveBlocks, 1u);  // the other block is untouched
}

TEST_F(GlobalMemory, RefusedSizesAndHandleZero) {
    EXPECT_EQ(GlobalAlloc(GHND, 0), 0);
    EXPECT_EQ(GlobalAlloc(GHND, kLargestGlobalBlock + 1), 0);
    EXPECT_EQ(GlobalLock(0), nullptr);
    EXPECT_EQ(GlobalFree(0), 0);
    EXPECT_EQ(GetGlobalMemoryStats().faults, 0u);
}

}  // namespace
}  // namespace win
