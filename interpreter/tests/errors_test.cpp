/*
 * Checks that error numbers, their names and their texts agree, and that the raising helpers throw
 * an InterpreterError carrying both. The table tests ask ErrorMessage directly, while the others
 * provoke a throw and inspect it in the catch block. Assertions stand apart: their text is built
 * when the error is raised.
 */
#include "errors.h"

#include <gtest/gtest.h>

namespace veskor::interp {
namespace {

TEST(ErrorMessages, NumbersMapToTheirTexts) {
    struct Case {
        std::int16_t number;
        std::string_view text;
    };
    // The last two rows lie just outside the numbered range and must give an empty text.
    const Case cases[] = {
        {1, "debug trap"},
        {15, "stack space exhausted"},
        {49, "missing identifer"},
        {74, "no main function"},
        {97, "#error directive"},
        {99, "invalid memory access"},
        {0, ""},
        {100, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorMessage(c.number), c.text) << c.number;
    // The table's own entry for 98 is a row of 71 dashes, as long as the longest assertion text.
    EXPECT_EQ(ErrorMessage(98), std::string(71, '-'));
}

// The names stand for the numbers whose texts they describe.
TEST(ErrorMessages, NamesStandForTheirNumbers) {
    struct Case {
        ErrorNumber name;
        std::int16_t number;
        std::string_view text;
    };
    const Case cases[] = {
        {kDebugTrap, 1, "debug trap"},
        {kMissingCloseBrace, 6, "missing '}'"},
        {kMissingOpenBrace, 9, "missing '{'"},
        {kMissingCloseParen, 16, "missing ')' or ']'"},
        {kMissingSemicolon, 23, "missing ';'"},
        {kOutOfMemory, 34, "out of memory"},
        {kMissingOpenParen, 36, "missing '('"},
        {kArgumentMismatch, 44, "argument mismatch error"},
        {kHashElseWithoutIf, 64, "#else without #if"},
        {kElseWithoutIf, 78, "else without if"},
        {kDeclarationError, 85, "declaration error"},
        {kIfsTooDeep, 96, "#ifs nested too deep"},
        {kErrorDirective, 97, "#error directive"},
        {kAssertionError, 98, ""},  // its text travels in the error
        {kInvalidMemoryAccess, 99, "invalid memory access"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.name, c.number) << c.text;
        if (c.number != kAssertionError) {
            EXPECT_EQ(ErrorMessage(c.name), c.text) << c.number;
        }
    }
    EXPECT_EQ(kLastErrorNumber, 99);
}

TEST(ErrorMessages, RaiseCarriesNumberAndText) {
    try {
        RaiseError(kDivideByZero);
        // Reached only when nothing was thrown.
        FAIL();
    } catch (const InterpreterError& e) {
        EXPECT_EQ(e.number, 27);
        EXPECT_EQ(e.text, "divide by 0");
    }
}

TEST(ErrorMessages, AssertionTextIsFormattedAndFitsTheBuffer) {
    try {
        AssertFailed("Ctx.Curfunc != NULL", "func", 212);
        FAIL();
    } catch (const InterpreterError& e) {
        EXPECT_EQ(e.number, 98);
        EXPECT_EQ(e.text, "Assert(Ctx.Curfunc != NULL) func, Line 212");
    }
    try {
        AssertFailed(std::string(100, 'x'), "stmt", 1);
    } catch (const InterpreterError& e) {
        // The 100 characters and the words around them exceed the limit, so the text is cut to 71.
        EXPECT_EQ(e.text.size(), 71u);
    }
}

TEST(ErrorMessages, FailedCheckNamesTheLineItStandsOn) {
    // The 2 is the distance from this line to the macro call, so lines added or removed between
    // them must change it.
    const int line = __LINE__ + 2;
    try {
        VESKOR_ASSERT_FAILED("slot != NULL", "test");
        FAIL();
    } catch (const InterpreterError& e) {
        EXPECT_EQ(e.number, kAssertionError);
        EXPECT_EQ(e.text, "Assert(slot != NULL) test, Line " + std::to_string(line));
    }
}

}  // namespace
}  // namespace veskor::interp
