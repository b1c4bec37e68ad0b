// Tests of ConvertScanFormat: float conversions turned into double ones, and its limit.
#include "scan_format.h"

#include <gtest/gtest.h>

#include "errors.h"

namespace veskor::interp {
namespace {

TEST(ConvertScanFormat, AsksEveryFloatingConversionForADouble) {
    struct Case {
        const char* format;
        const char* converted;
    };
    for (const Case& c : std::vector<Case>{{"%f", "%lf"},
                                           {"%5e", "%5le"},
                                           {"%Lg", "%lg"},
                                           {"%E %G", "%lE %lG"},
                                           {"%*f", "%*lf"},
                                           {"%*3Lf", "%*3lf"},
                                           {"%lf", "%lf"},
                                           {"%d %s %ld", "%d %s %ld"},
                                           {"%%f", "%%f"},
                                           {"100%% %f%%", "100%% %lf%%"},
                                           {"x=%f,y=%f", "x=%lf,y=%lf"},
                                           {"%[f]", "%[f]"},
                                           {"%", "%"},
                                           {"", ""},
                                           {"\xFF%g", "\xFF%lg"}}) {
        EXPECT_EQ(ConvertScanFormat(c.format), c.converted) << c.format;
    }
}

// The limit counts the converted text: 196 letters and %f are 198 characters but grow to 199,
// which fits with the NUL, while 197 letters and %f grow to 200 and need 201 bytes.
TEST(ConvertScanFormat, TheResultWithItsNulMustFit200Bytes) {
    EXPECT_EQ(ConvertScanFormat(std::string(199, 'a')).size(), 199u);
    EXPECT_EQ(ConvertScanFormat(std::string(196, 'a') + "%f").size(), 199u);
    for (const std::string& format : {std::string(200, 'a'), std::string(197, 'a') + "%f"}) {
        try {
            ConvertScanFormat(format);
            ADD_FAILURE() << format.size();
        } catch (const InterpreterError& e) {
            EXPECT_EQ(e.number, kSizeError);  // the program's own error
        }
    }
}

}  // namespace
}  // namespace veskor::interp
