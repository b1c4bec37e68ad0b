// The library table: every function found by its name and by its code, and a handler for
// every function the call mechanism does not run itself.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "library_functions.h"

namespace veskor::interp {
namespace {

// Checks the library table against its two lookups, by name and by code, and then which rows lack
// a handler and which are marked as formatted. The expected sets are written out in full, so
// adding, removing or reclassifying a function means changing them here as well.
TEST(LibraryTable, EveryRowFoundByNameAndByCode) {
    const auto rows = LibraryFunctions();
    ASSERT_EQ(rows.size(), 77u);
    std::set<std::int16_t> codes;
    for (const LibraryFunction& f : rows) {
        EXPECT_EQ(FindLibraryFunction(f.name), f.code) << f.name;
        ASSERT_NE(LibraryFunctionOf(f.code), nullptr) << f.name;
        EXPECT_EQ(LibraryFunctionOf(f.code)->name, f.name);
        codes.insert(f.code);
    }
    // 77 distinct codes with lowest 1 and highest 77 leave no gap and no duplicate.
    EXPECT_EQ(codes.size(), 77u);
    EXPECT_EQ(*codes.begin(), 1);
    EXPECT_EQ(*codes.rbegin(), 77);
    for (const std::int16_t none : {0, 78, -1}) EXPECT_EQ(LibraryFunctionOf(none), nullptr) << none;
    // Names match whole and by case; 0 is the answer for an unknown name, so no function may have
    // that code.
    for (const char* name : {"memcpy", "", "Printf", "printf ", "str", "zz"})
        EXPECT_EQ(FindLibraryFunction(name), 0) << name;
}

TEST(LibraryTable, OnlyTheCallMechanismsOwnCodesHaveNoHandler) {
    std::set<std::string> builtins;
    for (const LibraryFunction& f : LibraryFunctions())
        if (f.handler == nullptr) builtins.insert(std::string(f.name));
    // These five are the rows without a handler, so a null handler elsewhere fails here.
    EXPECT_EQ(builtins, (std::set<std::string>{"_Errno", "_filename", "_lineno", "longjmp", "setjmp"}));
    EXPECT_EQ(FindLibraryFunction("setjmp"), kSetjmpCode);
    EXPECT_EQ(FindLibraryFunction("longjmp"), kLongjmpCode);
}

TEST(LibraryTable, TheFormattedCallsTakeTheirArgumentsFromTheFrame) {
    std::set<std::string> formatted;
    for (const LibraryFunction& f : LibraryFunctions())
        if (f.Formatted()) formatted.insert(std::string(f.name));
    EXPECT_EQ(formatted,
              (std::set<std::string>{"cprintf", "fprintf", "fscanf", "printf", "scanf", "sprintf", "sscanf"}));
}

}  // namespace
}  // namespace veskor::interp
