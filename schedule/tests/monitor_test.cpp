// The run-time services: fixed-width fields, typed lines, the unsigned counters.
#include "monitor.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kolvaris {
namespace {

TEST(TextField, CutsOrPadsToItsWidthInColumns) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"", "     "},
        {"ab", "ab   "},
        {"abcde", "abcde"},
        {"abcdefgh", "abcde"},
        {"a b  ", "a b  "},
        {"\xC3\xBC"
         "ber",
         "\xC3\xBC"
         "ber "},  // ü counts as one
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"abcd\xE2\x82\xAC"
         "x",
         "abcd\xE2\x82\xAC"},     // never cut inside a character
        {"\xE9t\xE9", "\\xe9t"},  // lone Latin-1 bytes shown escaped
        {"a\tb", "a\\x09"},       // a control byte too, never cut
        {"\x1B"
         "c",
         "\\x1bc"},
        {"\xC2\x9B"
         "1",
         "     "},                   // a C1 control: both bytes or none
        {"\xE0\x80\xAF", "\\xe0 "},  // an overlong form is not UTF-8
        {"\xED\xA0\x80", "\\xed "},  // nor is a surrogate
        {"\x7F", "\\x7f "},
        {"\xE6\x9D\xB1", "\xE6\x9D\xB1   "},                                    // a CJK character takes two columns
        {"\xE6\x9D\xB1\xE6\x9D\xB1\xE6\x9D\xB1", "\xE6\x9D\xB1\xE6\x9D\xB1 "},  // the third would cross column 5
        {"ab\xF0\x9F\x98\x80"
         "cd",
         "ab\xF0\x9F\x98\x80"
         "c"},  // so does an emoji
        {"e\xCC\x81"
         "tude",
         "e\xCC\x81"
         "tude"},  // a combining accent takes none
        {"abcde\xCC\x81"
         "f",
         "abcde\xCC\x81"},       // and stays with its letter
        {"\xE6\x9D", "\\xe6 "},  // a cut-off sequence: bytes singly
    };
    for (const Case& c : cases) {
        TextField field(5);
        field.Assign(c.text);
        EXPECT_EQ(field.Text(), c.expected) << c.text;
    }
    TextField wide(10);
    wide.Assign(
        "\xC2\x9B"
        "1");
    EXPECT_EQ(wide.Text(), "\\xc2\\x9b1 ");
    TextField field(5);
    field.Assign("*end");
    EXPECT_EQ(field.FirstCharacter(), '*');
}

TEST(Console, AcceptsLinesUntilTheEndOfInput) {
    std::istringstream in("one\r\n\ntwo\nlast without end");
    std::ostringstream out;
    Console console(in, out);
    TextField field(8);
    std::vector<std::string> lines;
    while (console.Accept(field)) lines.push_back(field.Text());
    EXPECT_EQ(lines, (std::vector<std::string>{"one     ", "        ", "two     ", "last wit"}));
    EXPECT_FALSE(console.Accept(field));

    console.Display("a", LineEnd::Continue);
    console.Display("b");
    console.Display("c");
    EXPECT_EQ(out.str(), "ab\nc\n");
}

TEST(Counters, StayWithinUnsignedThreeDigits) {
    EXPECT_EQ(AddOne(41), 42);
    EXPECT_EQ(AddOne(999), 999);
    EXPECT_EQ(SubtractOne(1), 0);
    EXPECT_EQ(SubtractOne(0), 0);
    EXPECT_EQ(IntegerPart(101, 2), 50);
    EXPECT_EQ(Compare(3, 4), -1);
    EXPECT_EQ(Compare(4, 4), 0);
    EXPECT_EQ(Compare(5, 4), 1);
}

}  // namespace
}  // namespace kolvaris
