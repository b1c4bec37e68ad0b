// Fixed name tables and the identifier table.
#include <gtest/gtest.h>

#include <string>

#include "core_test_support.h"
#include "library_functions.h"
#include "names.h"

namespace veskor::interp {
namespace {

using testing::ErrorOf;

// Checks the fixed name tables through their search functions, then the growing identifier table.
// A parameterised suite calls one search function per row and compares its code, where 0 means not
// found. A second test walks whole tables and looks up every row by its own name. The identifier
// table tests follow its life cycle: Open sets the capacity, Add and Find give 1-based numbers,
// and Close empties it.
struct Lookup {
    std::int16_t (*find)(std::string_view);
    const char* name;
    std::int16_t code;
};

void PrintTo(const Lookup& c, std::ostream* os) {
    *os << c.name;
}

class NameLookups : public ::testing::TestWithParam<Lookup> {};

TEST_P(NameLookups, FindTheirCode) {
    const Lookup& c = GetParam();
    EXPECT_EQ(c.find(c.name), c.code) << c.name;
}

// The rows returning 0 mark the limits of a match: "Int" differs in case and "in" is only the
// start of a keyword. Operators match on leading characters, so "->x" still yields T_ARROW.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameLookups,
    ::testing::Values(Lookup{FindKeyword, "auto", 53}, Lookup{FindKeyword, "while", 119},
                      Lookup{FindKeyword, "switch", 104}, Lookup{FindKeyword, "sizeof", 122},
                      Lookup{FindKeyword, "signed", 0}, Lookup{FindKeyword, "Int", 0}, Lookup{FindKeyword, "in", 0},
                      Lookup{FindOperator, "<<=", T_SHL}, Lookup{FindOperator, "->x", T_ARROW},
                      Lookup{FindOperator, "!=", T_NE}, Lookup{FindOperator, "||", T_LOR},
                      Lookup{FindOperator, "+=", 0}, Lookup{FindOperator, "<", 0}, Lookup{FindDirective, "define", 1},
                      Lookup{FindDirective, "undef", 10}, Lookup{FindDirective, "ifdef", 7},
                      Lookup{FindDirective, "pragma", 0}, Lookup{FindLibraryFunction, "atan2", 77},
                      Lookup{FindLibraryFunction, "atan", 62}, Lookup{FindLibraryFunction, "_Errno", 9},
                      Lookup{FindLibraryFunction, "ungetc", 31}, Lookup{FindLibraryFunction, "printf", 15},
                      Lookup{FindLibraryFunction, "sprintf", 53}, Lookup{FindLibraryFunction, "memcpy", 0}));

// Binary search only works on sorted tables; every row must be findable.
TEST(NameTables, SortedCompleteAndEveryRowFound) {
    const struct {
        std::span<const NameRow> table;
        std::size_t rows;
    } tables[] = {{KeywordTable(), 31}, {OperatorTable(), 11}, {DirectiveTable(), 10}};
    for (const auto& t : tables) {
        // Fatal on a wrong size, so a lost or added row stops the test before the walk.
        ASSERT_EQ(t.table.size(), t.rows);
        for (std::size_t i = 0; i < t.table.size(); ++i) {
            if (i > 0) {
                EXPECT_LT(t.table[i - 1].name, t.table[i].name);
            }
            EXPECT_EQ(SearchTable(t.table[i].name, t.table), t.table[i].code) << t.table[i].name;
        }
    }
}

TEST(IdentifierTable, NumbersInOrderOfFirstAppearanceWhileSorted) {
    IdentifierTable t;
    t.Open(10);
    // Numbers follow insertion: "b" stays 1 although "a", number 2, sorts before it.
    EXPECT_EQ(t.Add("b"), 1);
    EXPECT_EQ(t.Add("a"), 2);
    EXPECT_EQ(t.Add("c"), 3);
    EXPECT_EQ(t.Add("a"), 2);
    EXPECT_EQ(t.Count(), 3u);
    EXPECT_EQ(*t.Name(2), "a");
    EXPECT_EQ(*t.Name(1), "b");
    // Valid numbers run from 1 to Count, so both 4 and 0 give null.
    EXPECT_EQ(t.Name(4), nullptr);
    EXPECT_EQ(t.Name(0), nullptr);
    EXPECT_EQ(t.Find("c"), 3);
    EXPECT_EQ(t.Find("d"), 0);
}

TEST(IdentifierTable, FullTableRaises75AtTheFirstNameThatDoesNotFit) {
    IdentifierTable t;
    t.Open(2);
    t.Add("x");
    t.Add("y");
    EXPECT_EQ(t.Add("x"), 1);  // known names still resolve
    EXPECT_EQ(ErrorOf([&] { t.Add("z"); }), 75);
    // The refused name must leave no entry behind.
    EXPECT_EQ(t.Find("z"), 0);
}

TEST(IdentifierTable, OutsideARunNothingIsFoundOrEntered) {
    IdentifierTable t;
    // Before Open, Add returns 0 and does not raise 75.
    EXPECT_EQ(t.Add("x"), 0);
    EXPECT_EQ(t.Find("x"), 0);
    EXPECT_EQ(t.Name(1), nullptr);
    t.Open(4);
    t.Add("x");
    t.Close();
    EXPECT_EQ(t.Find("x"), 0);
    EXPECT_EQ(t.Name(1), nullptr);
}

}  // namespace
}  // namespace veskor::interp
