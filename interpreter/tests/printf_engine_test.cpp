// Tests of the printf engine: generated tables of conversions against the host library
// with host types of the same width, and the model's own rules (pointers, limits, errors).
#include "printf_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "errors.h"
#include "format_test_support.h"

namespace veskor::interp {
namespace {

using testing::Frame;
using testing::RegionMemory;

// Renders through snprintf, so each value must already have the type its conversion names; that is
// why callers cast before the call. The buffer exceeds the longest text requested here, and a
// negative result from snprintf becomes an empty string.
template <typename... T>
std::string Host(const std::string& format, T... values) {
    std::string out(70000, '\0');
    const int n = std::snprintf(out.data(), out.size(), format.c_str(), values...);
    // Cutting to the returned count drops the terminator but keeps zero bytes inside the text,
    // which a "%c" of 0 produces.
    out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return out;
}

// Builds a new reader on the frame's bytes, so one frame can be formatted repeatedly, always from
// its first argument.
PrintfResult Format(std::string_view format, const Frame& frame, RegionMemory& memory) {
    ArgumentReader args(frame.Bytes());
    return FormatPrintf(format, args, memory);
}

// The memory is empty here, so formats that follow a pointer to stored data need a test with its
// own RegionMemory. A failed result is recorded without stopping, and the partial text still comes
// back for the caller's comparison.
std::string Text(std::string_view format, const Frame& frame) {
    RegionMemory memory;
    PrintfResult r = Format(format, frame, memory);
    EXPECT_FALSE(r.failed) << format;
    return r.text;
}

// Returns 0 when nothing was thrown. A result that merely has its failed flag set also gives 0, so
// this tells raised errors apart from reported failures.
std::int16_t ErrorOf(std::string_view format, const Frame& frame, RegionMemory& memory) {
    try {
        Format(format, frame, memory);
    } catch (const InterpreterError& e) {
        return e.number;
    }
    return 0;
}

// Besides single flags the list holds pairs where one overrules the other: "-" beats "0", and "+"
// beats a blank.
const std::vector<std::string> kFlags = {"", "-", "+", " ", "#", "0", "-+", "+0", " 0", "#0", "-#0", "+ "};

TEST(PrintfEngine, IntConversionsMatchTheHostLibraryOnInt16Values) {
    const std::vector<std::string> widths = {"", "1", "7"};
    const std::vector<std::string> precisions = {"", ".", ".0", ".4"};
    const std::vector<std::int16_t> values = {0, 1, -1, 42, 255, 32767, -32768};
    for (const auto& flags : kFlags)
        for (const auto& width : widths)
            for (const auto& precision : precisions)
                for (const char* modifier : {"", "h"})
                    for (char conversion : std::string("diuoxX"))
                        for (std::int16_t v : values) {
                            // Flags "-#0", width "7", precision ".4" and modifier "h" with 'x'
                            // build "%-#07.4hx".
                            const std::string format = "%" + flags + width + precision + modifier + conversion;
                            // The unsigned branch narrows to 16 bits first. Widened directly, -1
                            // would reach a 32-bit host int as ffffffff, while the model's int
                            // prints ffff.
                            const bool isSigned = conversion == 'd' || conversion == 'i';
                            const std::string expected =
                                isSigned ? Host(format, int{v}) : Host(format, unsigned{static_cast<std::uint16_t>(v)});
                            // ASSERT ends the test at the first mismatch, which keeps a general
                            // fault from printing thousands of failures from the nested loops.
                            ASSERT_EQ(Text(format, Frame().Int(v)), expected) << format << " " << v;
                        }
}

TEST(PrintfEngine, LongConversionsMatchTheHostLibraryOnInt32Values) {
    const std::vector<std::string> widths = {"", "12"};
    // Eleven digits is one more than the ten of 2147483647, so ".11" forces leading zeros on the
    // decimal conversions even at the limits.
    const std::vector<std::string> precisions = {"", ".0", ".11"};
    // 70000 does not fit in 16 bits: a reader taking just the low half would print 4464.
    const std::vector<std::int32_t> values = {0, -1, 70000, std::numeric_limits<std::int32_t>::max(),
                                              std::numeric_limits<std::int32_t>::min()};
    for (const auto& flags : kFlags)
        for (const auto& width : widths)
            for (const auto& precision : precisions)
                for (char conversion : std::string("diuoxX"))
                    for (std::int32_t v : values) {
                        const std::string format = "%" + flags + width + precision + "l" + conversion;
                        // A host long may have 64 bits, so unsigned values pass through uint32_t:
                        // -1 must give 4294967295, not a sign-extended 64-bit number.
                        const bool isSigned = conversion == 'd' || conversion == 'i';
                        const std::string expected =
                            isSigned ? Host(format, long{v})
                                     : Host(format, static_cast<unsigned long>(static_cast<std::uint32_t>(v)));
                        ASSERT_EQ(Text(format, Frame().Long(v)), expected) << format << " " << v;
                    }
}

TEST(PrintfEngine, FloatingConversionsMatchTheHostLibrary) {
    const std::vector<std::string> widths = {"", "14"};
    const std::vector<std::string> precisions = {"", ".0", ".3", ".17"};
    // The values sit on edges of the algorithm. 0.5 and 2.5 are exact ties at precision 0, 0.0001
    // and 1e-5 lie on either side of the switch of %g to exponent form, and 999999.5 has a tie at
    // the six digits %g keeps by default. 5e-324 is the smallest subnormal double.
    const std::vector<double> values = {0.0,
                                        -0.0,
                                        0.5,
                                        2.5,
                                        -1.25,
                                        0.1,
                                        123456789.0,
                                        1e300,
                                        1e-300,
                                        5e-324,
                                        0.0001,
                                        1e-5,
                                        999999.5,
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::quiet_NaN()};
    for (const auto& flags : kFlags)
        for (const auto& width : widths)
            for (const auto& precision : precisions)
                for (char conversion : std::string("eEfgG"))
                    for (double v : values) {
                        const std::string format = "%" + flags + width + precision + conversion;
                        // Text is compared, not numbers, so the sign of -0.0 counts and NaN can be
                        // checked although it never equals itself.
                        ASSERT_EQ(Text(format, Frame().Double(v)), Host(format, v)) << format << " " << v;
                    }
    // l and L change nothing: every floating value is an 8-byte double.
    EXPECT_EQ(Text("%Lf %lg", Frame().Double(1.5).Double(2.5)), "1.500000 2.5");
}

TEST(PrintfEngine, StarTakesWidthAndPrecisionFromTheFrameAsInts) {
    struct Case {
        const char* format;
        int width;
        int precision;
    };
    // A negative width means left alignment: -6 and 3 turn -42 into "[-042  ]". A negative
    // precision counts as none given, so 4 and -1 give "[ -42]".
    for (const Case& c : std::vector<Case>{
             {"[%*.*d]", 6, 3}, {"[%*.*d]", -6, 3}, {"[%*.*d]", 4, -1}, {"[%0*.*f]", 12, 2}, {"[%*.*s]", -7, 2}}) {
        RegionMemory memory;
        // Width and precision go in before the value because the arguments are consumed in the
        // order the format uses them. The branches below append the value last.
        Frame frame = Frame().Int(static_cast<std::int16_t>(c.width)).Int(static_cast<std::int16_t>(c.precision));
        std::string expected;
        const std::string format = c.format;
        // Searching for a letter is enough to pick the argument type, since each format in the
        // table has a single conversion and no other letters.
        if (format.find('d') != std::string::npos) {
            frame.Int(-42);
            expected = Host(format, c.width, c.precision, -42);
        } else if (format.find('f') != std::string::npos) {
            frame.Double(-3.14159);
            expected = Host(format, c.width, c.precision, -3.14159);
        } else {
            frame.Pointer(memory.AddString(1, "hello"));
            expected = Host(format, c.width, c.precision, "hello");
        }
        ArgumentReader args(frame.Bytes());
        EXPECT_EQ(FormatPrintf(format, args, memory).text, expected) << format << " " << c.width;
    }
}

TEST(PrintfEngine, CharactersAndStrings) {
    RegionMemory memory;
    const ProgramPointer hello = memory.AddString(1, "hello");
    // Bytes above 0x7F must come out unchanged, even where char is signed.
    const ProgramPointer high = memory.AddString(2, "\xC4\xFF");
    struct Case {
        std::string format;
        Frame frame;
        std::string expected;
    };
    // The zero character needs an explicit length of 3, or the expected string would end at it. A
    // null string pointer prints "(null)" whole or not at all: precision 6 leaves room for its six
    // characters, precision 5 gives nothing, and "%3.0s" leaves just three blanks of padding.
    const std::vector<Case> cases = {
        {"[%c%c]", Frame().Int('A').Int(0x142), "[AB]"},  // the low byte of the int
        {"[%5c|%-3c|%05c]", Frame().Int('x').Int('y').Int('z'), Host("[%5c|%-3c|%05c]", 'x', 'y', 'z')},
        {"[%c]", Frame().Int(0), std::string("[\0]", 3)},
        {"[%s|%8s|%-8s|%.2s|%08s]", Frame().Pointer(hello).Pointer(hello).Pointer(hello).Pointer(hello).Pointer(hello),
         Host("[%s|%8s|%-8s|%.2s|%08s]", "hello", "hello", "hello", "hello", "hello")},
        {"%s", Frame().Pointer(high), "\xC4\xFF"},
        {"[%s|%8s|%-7.6s|%.5s|%3.0s]", Frame().Pointer(0).Pointer(0).Pointer(0).Pointer(0).Pointer(0),
         "[(null)|  (null)|(null) ||   ]"},
    };
    for (const Case& c : cases) {
        ArgumentReader args(c.frame.Bytes());
        EXPECT_EQ(FormatPrintf(c.format, args, memory).text, c.expected) << c.format;
    }
}

TEST(PrintfEngine, PrecisionBoundsTheBytesReadOfAString) {
    RegionMemory memory;
    // The region ends right after 'c' with no terminator. Precision 3 must stop without looking at
    // a fourth byte, while precision 4 and a plain "%s" run past the end and raise the error.
    const ProgramPointer unterminated = memory.Add(1, {'a', 'b', 'c'});
    EXPECT_EQ(Format("%.3s", Frame().Pointer(unterminated), memory).text, "abc");
    EXPECT_EQ(ErrorOf("%.4s", Frame().Pointer(unterminated), memory), kInvalidMemoryAccess);
    EXPECT_EQ(ErrorOf("%s", Frame().Pointer(unterminated), memory), kInvalidMemoryAccess);
}

TEST(PrintfEngine, PointersPrintAsSegmentAndOffsetInUpperCaseHex) {
    struct Case {
        const char* format;
        ProgramPointer p;
        const char* expected;
    };
    // The high 16 bits are the segment and the low 16 the offset, so 0x001A00FF prints as
    // 001A:00FF. The text has nine characters; width 12 therefore adds three blanks and -11 adds
    // two. Null gets no special text, unlike in %s.
    for (const Case& c : std::vector<Case>{{"%p", 0x001A00FFu, "001A:00FF"},
                                           {"%p", 0, "0000:0000"},
                                           {"[%12p]", 0xABCD1234u, "[   ABCD:1234]"},
                                           {"[%-11p]", 0xABCD1234u, "[ABCD:1234  ]"}})
        EXPECT_EQ(Text(c.format, Frame().Pointer(c.p)), c.expected) << c.format;
}

TEST(PrintfEngine, CountStoresAnIntOrALongAtThePointer) {
    RegionMemory memory;
    // The 0xAA filling makes any byte written beyond the two counts visible.
    const ProgramPointer cells = memory.Add(1, std::vector<std::uint8_t>(8, 0xAA));
    // "%n" stores 3 in two bytes, low byte first. "%ln" stores 7, the length of "abc, de", in the
    // four bytes from offset 2, so the last two stay 0xAA.
    const PrintfResult r = Format("abc%n, de%ln!", Frame().Pointer(cells).Pointer(cells + 2), memory);
    EXPECT_EQ(r.text, "abc, de!");
    EXPECT_EQ(memory.Region(1), (std::vector<std::uint8_t>{3, 0, 7, 0, 0, 0, 0xAA, 0xAA}));
    EXPECT_EQ(ErrorOf("%n", Frame().Pointer(0), memory), kInvalidMemoryAccess);
    // Offset 6 leaves two of the region's eight bytes, too few for a four-byte long.
    EXPECT_EQ(ErrorOf("%ln", Frame().Pointer(cells + 6), memory), kInvalidMemoryAccess);
}

TEST(PrintfEngine, PercentAndUnknownConversionsPrintAsTheHostLibraryDoes) {
    // The C standard leaves unknown conversions undefined, so the expected text is whatever the
    // host library prints. The frame is empty: a conversion that tried to take an argument could
    // not succeed.
    for (const char* format :
         {"[%%]", "[%5%]", "[%-05.3%]", "[%y]", "[%5.2y]", "[%-05.3hy]", "[%+ #y]", "[% 0y]", "[%.y]", "[%Ly]"})
        EXPECT_EQ(Text(format, Frame()), Host(format)) << format;
    // The star still uses up its int although the conversion after it is unknown.
    EXPECT_EQ(Text("[%*y]", Frame().Int(-12)), Host("[%*y]", -12));
    // The expected literal is split because a hex escape takes in all hex digits that follow, and
    // the 7 would become part of it.
    EXPECT_EQ(Text("\x80\xFF%d", Frame().Int(7)),
              "\x80\xFF"
              "7");
}

TEST(PrintfEngine, FailsWhenTheFormatEndsInsideAConversion) {
    // The formats break off after the percent sign, a width, a modifier, a flag and a point. The
    // failure is reported in the result, not thrown, and the text before the percent sign is kept.
    for (const char* format : {"abc%", "abc%5", "abc%l", "abc%-", "abc%5."}) {
        RegionMemory memory;
        const PrintfResult r = Format(format, Frame(), memory);
        EXPECT_TRUE(r.failed) << format;
        EXPECT_EQ(r.text, "abc") << format;
    }
}

TEST(PrintfEngine, TextLongerThanAnIntCanCountFails) {
    RegionMemory memory;
    const ProgramPointer s = memory.AddString(1, "abc");
    struct Case {
        std::string format;
        Frame frame;
        bool failed;
        // Length of the text that remains, also after a failure: whatever was finished before the
        // failing conversion stays.
        std::size_t length;
    };
    // The limit is 32767 characters, judged by the text produced and not by the numbers in the
    // format. Two fields of 20000 fail at the second, leaving 20000. "%.40000g" of 0.5 drops its
    // trailing zeros and passes, but "#" keeps them and fails.
    const std::vector<Case> cases = {
        {"ab%40000d", Frame().Int(1), true, 2},
        {"%.40000d", Frame().Int(1), true, 0},
        {"%#.40000g", Frame().Double(0.5), true, 0},
        {"%.40000f", Frame().Double(0.5), true, 0},
        {"%20000d%20000d", Frame().Int(1).Int(2), true, 20000},
        {"%32767d", Frame().Int(1), false, 32767},
        {"%.40000g", Frame().Double(0.5), false, 3},       // "0.5", as the host prints it
        {"%.40000f", Frame().Double(HUGE_VAL), false, 3},  // "inf"
        {"%.40000s", Frame().Pointer(s), false, 3},
        {"%99999999999999999999%", Frame(), false, 1},
    };
    for (const Case& c : cases) {
        ArgumentReader args(c.frame.Bytes());
        const PrintfResult r = FormatPrintf(c.format, args, memory);
        EXPECT_EQ(r.failed, c.failed) << c.format;
        EXPECT_EQ(r.text.size(), c.length) << c.format;
    }
    // The double nearest 0.1 has 55 decimals when written out exactly, so the engine must produce
    // them all and not stop at 17 digits.
    EXPECT_EQ(Text("%.40000g", Frame().Double(0.1)), Host("%.40000g", 0.1));
}

TEST(PrintfEngine, ARunOutFrameRaisesArgumentMismatch) {
    RegionMemory memory;
    struct Case {
        const char* format;
        Frame frame;
    };
    // "%ld" finds two of four bytes and "%f" four of eight. In "%*d" the width uses up the sole
    // int and leaves nothing for the value.
    for (const Case& c : std::vector<Case>{{"%d %d", Frame().Int(1)},
                                           {"%ld", Frame().Int(1)},
                                           {"%f", Frame().Long(1)},
                                           {"%*d", Frame().Int(1)},
                                           {"%s", Frame()}})
        EXPECT_EQ(ErrorOf(c.format, c.frame, memory), kArgumentMismatch) << c.format;
    // Here the argument is complete but points into region 9, which was never added, so the error
    // comes from memory and not from the frame.
    EXPECT_EQ(ErrorOf("%s", Frame().Pointer(0x00090000u), memory), kInvalidMemoryAccess);
}

}  // namespace
}  // namespace veskor::interp
