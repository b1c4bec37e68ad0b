// DOS wildcards against names, and the bound on searches left open.
#include <gtest/gtest.h>

#include "dos_find.h"

namespace veskor::interp {
namespace {

TEST(DosWildcard, MatchesAsDosDid) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "README", true},     {"*.*", "a.b.c", true},       {"*.c", "main.c", true},
        {"*.c", "MAIN.C", true},     {"*.c", "main.cpp", false},   {"?.c", "a.c", true},
        {"?.c", "ab.c", false},      {"*", "anything", true},      {"a*b", "axxb", true},
        {"a*b", "axxbc", false},     {"*.", "Makefile", true},     {"*.", "main.c", false},
        {"data??.txt", "data01.txt", true}, {"data??.txt", "data1.txt", false}, {"", "x", false},
        {"*x*y", "axbxcy", true},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchDosWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// One search more than the limit is started, so the first is dropped and its id yields nullptr.
// The last still gives its single entry and then nullptr. A search with no entries gets id 0.
TEST(DosSearches, OldestAreDroppedBeyondTheLimit) {
    FindSearches searches;
    std::vector<std::uint16_t> ids;
    for (std::size_t i = 0; i < FindSearches::kMaxOpen + 1; ++i)
        ids.push_back(searches.Start({FindEntry{"x" + std::to_string(i)}}));
    EXPECT_EQ(searches.Next(ids.front()), nullptr);
    ASSERT_NE(searches.Next(ids.back()), nullptr);
    EXPECT_EQ(searches.Next(ids.back()), nullptr);
    EXPECT_EQ(searches.Start({}), 0);
}

}  // namespace
}  // namespace veskor::interp
