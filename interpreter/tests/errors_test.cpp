#include "errors.h"

#include <gtest/gtest.h>

namespace veskor::interp {
namespace {

TEST(ErrorMessages, NumbersMapToTheirTexts) {
    struct Case { std::int16_t number; std::string_view text; };
    const Case cases[] = {
        {1, "debug trap"},          {15, "stack space exhausted"},
        {49, "missing identifer"},  {74, "no main function"},
        {97, "#error directive"},   {99, "invalid memory access"},
        {0, ""},                    {100, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorMessage(c.number), c.text) << c.number;
    EXPECT_EQ(ErrorMessage(98), std::string(71, '-'));
}

TEST(ErrorMessages, RaiseCarriesNumberAndText) {
    try {
        RaiseError(27);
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
        EXPECT_EQ(e.text.size(), 71u);
    }
}

}  // namespace
}  // namespace veskor::interp
