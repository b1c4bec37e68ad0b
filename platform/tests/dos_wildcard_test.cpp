// The DOS wildcard matcher: the table every file search agrees on, and single names with
// the cases of dots, case, lengths and patterns that invite backtracking.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dos_wildcard.h"
#include "dos_wildcard_table.h"

namespace veskor::platform {
namespace {

// Runs the full product of patterns and names, so a name selected by mistake fails just as a
// missed one does. For "?.c" the expected answer is true for "a.c" and false for the other names,
// "ab.c" and "MAIN.C" included.
TEST(DosWildcard, TheSharedTableNameByName) {
    for (const auto& row : testing::kWildcardTable) {
        for (const std::string& name : testing::kWildcardDirectory) {
            const bool expected = std::find(row.matches.begin(), row.matches.end(), name) != row.matches.end();
            EXPECT_EQ(MatchDosWildcard(row.pattern, name), expected) << row.pattern << " vs " << name;
        }
    }
}

TEST(DosWildcard, SingleNames) {
    // 304 characters in all. To match "x*x.TXT" the star has to take 298 of the 300 x's, leaving
    // one for each literal x, and the extension has to match without regard to case.
    const std::string long_text = std::string(300, 'x') + ".txt";
    const struct {
        // The pattern comes first, as in the call below. A final "." in a pattern asks for a name
        // without an extension: "*." takes "Makefile", "." and "..", but neither "main.c" nor
        // ".hidden". A "?" stands for exactly one character, so it fails on both "" and "ab".
        const char* pattern;
        std::string name;
        bool match;
    } cases[] = {
        {"*.*", "a.exe", true},
        {"*.*", "README", true},
        {"*.*", ".hidden", true},
        {"*.*", "a.b.c", true},
        {"*.*", "..", true},
        {"*", "anything.at.all", true},
        {"*.exe", "A.EXE", true},
        {"*.EXE", "prog.exe", true},
        {"*.exe", "prog.exe.bak", false},
        {"*.exe", "exe", false},
        {"?.exe", "a.exe", true},
        {"?.exe", "ab.exe", false},
        {"?.C", "a.c", true},
        {"?", "", false},
        {"?", "ab", false},
        {"PROG.*", "prog", true},
        {"prog.*", "prog.c", true},
        {"prog.*", "program.c", false},
        {"*.", "Makefile", true},
        {"*.", "main.c", false},
        {"*.", ".hidden", false},
        {"*.", ".", true},
        {"*.", "..", true},
        {"notes.", "notes", true},
        {"notes.", "notes.txt", false},
        {"a*b", "axxb", true},
        {"a*b", "axxbc", false},
        {"*x*y", "axbxcy", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"t.exe", "t.exe", true},
        {"t.exe", "tt.exe", false},
        {"data??.txt", "data01.txt", true},
        {"data??.txt", "data1.txt", false},
        {"", "x", false},
        {"*.txt", long_text, true},
        {"x*x.TXT", long_text, true},
        {"*a*a*a*a*a*ab", std::string(60, 'a'), false},
        {"*a*a*a*a*a*a", std::string(60, 'a'), true},
        {"*a*a*a*a*a*a", std::string(59, 'a') + "b", false},
    };
    // The three long runs of a's end the table because a matcher that retries every split between
    // the stars takes very long on them. They have to finish as well as give the right answer.
    for (const auto& c : cases)
        EXPECT_EQ(MatchDosWildcard(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

}  // namespace
}  // namespace veskor::platform
