// The bound on searches left open.
#include <gtest/gtest.h>

#include "dos_find.h"

namespace veskor::interp {
namespace {

TEST(DosSearches, OldestAreDroppedBeyondTheLimit) {
    FindSearches searches;
    std::vector<std::uint16_t> ids;
    // One start more than kMaxOpen makes the first id yield null, while the newest still gives its
    // single entry once.
    for (std::size_t i = 0; i < FindSearches::kMaxOpen + 1; ++i)
        ids.push_back(searches.Start({FindEntry{"x" + std::to_string(i)}}));
    EXPECT_EQ(searches.Next(ids.front()), nullptr);
    ASSERT_NE(searches.Next(ids.back()), nullptr);
    EXPECT_EQ(searches.Next(ids.back()), nullptr);
    // A search with no entries gets id 0.
    EXPECT_EQ(searches.Start({}), 0);
}

}  // namespace
}  // namespace veskor::interp
