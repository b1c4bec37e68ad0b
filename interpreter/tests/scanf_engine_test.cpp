// Tests of the scanf engine: a table of inputs and formats run against the host library
// (host short for the model's int, host int for its long, double for every floating
// value) comparing results and the stored bytes, then the model's own rules.
#include "scanf_engine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <random>

#include "errors.h"
#include "format_test_support.h"
#include "scan_format.h"

namespace veskor::interp {
namespace {

using testing::Frame;
using testing::RegionMemory;

// Every comparison scan gets this many pointers, used or not, so no format in the tables may store
// more than eight values.
constexpr std::size_t kSlots = 8;
// HostScan lets the library write straight into a slot, with no bound check, so the text a case
// reads has to fit in it together with its NUL.
constexpr std::size_t kSlotSize = 64;
// Slots start filled with this value, so a stray store or a missing one shows up in the
// comparison.
constexpr std::uint8_t kUntouched = 0xAA;

// The same format for the host library with its own type sizes.
std::string HostFormat(std::string_view f) {
    // Length modifiers are dropped and written anew from the conversion letter: %d becomes %hd,
    // %ld becomes %d, and both %f and %Lf become %lf.
    std::string out;
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i++];
        out += c;
        if (c != '%' || i >= f.size()) continue;
        if (f[i] == '%') {
            out += f[i++];
            continue;
        }
        while (i < f.size() && (f[i] == '*' || (f[i] >= '0' && f[i] <= '9'))) out += f[i++];
        bool isLong = false;
        while (i < f.size() && (f[i] == 'h' || f[i] == 'l' || f[i] == 'L')) isLong |= f[i++] == 'l';
        if (i >= f.size()) break;
        const char conversion = f[i];
        // n is in the list as well, since a count is also stored in the model's two-byte int.
        if (std::string_view("diuoxXn").find(conversion) != std::string_view::npos && !isLong) out += 'h';
        if (std::string_view("eEfgG").find(conversion) != std::string_view::npos) out += 'l';
        // The set is copied here as a whole, because a % inside it starts no conversion. A ] right
        // after [ or [^ is a member, not the end; the closing one is left to the outer loop.
        if (conversion == '[') {
            out += f[i++];
            if (i < f.size() && f[i] == '^') out += f[i++];
            if (i < f.size() && f[i] == ']') out += f[i++];
            while (i < f.size() && f[i] != ']') out += f[i++];
        }
    }
    return out;
}

struct Outcome {
    int result;
    std::array<std::array<std::uint8_t, kSlotSize>, kSlots> slots;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    os << "result " << o.result << ", slots:";
    for (const auto& slot : o.slots) {
        os << "\n ";
        for (std::size_t i = 0; i < 12; ++i) os << ' ' << std::hex << int{slot[i]} << std::dec;
    }
    return os;
}

Outcome HostScan(const std::string& input, const std::string& format) {
    Outcome o{};
    for (auto& slot : o.slots) slot.fill(kUntouched);
    auto& s = o.slots;
    o.result = std::sscanf(input.c_str(), HostFormat(format).c_str(), s[0].data(), s[1].data(), s[2].data(),
                           s[3].data(), s[4].data(), s[5].data(), s[6].data(), s[7].data());
    return o;
}

Outcome EngineScan(const std::string& input, const std::string& format) {
    RegionMemory memory;
    Frame frame;
    for (std::uint16_t i = 0; i < kSlots; ++i)
        frame.Pointer(memory.Add(static_cast<std::uint16_t>(i + 1), std::vector<std::uint8_t>(kSlotSize, kUntouched)));
    ArgumentReader args(frame.Bytes());
    StringSource source(input);
    Outcome o{};
    o.result = ScanFormatted(format, source, args, memory);
    for (std::uint16_t i = 0; i < kSlots; ++i) {
        const auto& region = memory.Region(static_cast<std::uint16_t>(i + 1));
        std::copy(region.begin(), region.end(), o.slots[i].begin());
    }
    return o;
}

struct ScanCase {
    std::string input;
    std::string format;
};

class ScanAgainstHost : public ::testing::TestWithParam<std::vector<ScanCase>> {};

TEST_P(ScanAgainstHost, StoresWhatTheHostLibraryStores) {
    for (const ScanCase& c : GetParam())
        EXPECT_EQ(EngineScan(c.input, c.format), HostScan(c.input, c.format))
            << "input \"" << c.input << "\" format \"" << c.format << "\"";
}

INSTANTIATE_TEST_SUITE_P(Integers, ScanAgainstHost,
                         ::testing::Values(std::vector<ScanCase>{
                             {"42", "%d"},
                             {"-32768 32767", "%d %d"},
                             {"99999", "%d"},
                             {"-99999999999999999999", "%d"},
                             {"99999999999999999999", "%ld"},
                             {"5000000000", "%ld"},
                             {"-70000", "%ld"},
                             {"-1", "%u"},
                             {"-1", "%lu"},
                             {"1 2", "%hd%ld"},
                             {"0x1F 1f 017 17", "%x %x %o %o"},
                             {"0X1F", "%X"},
                             {"0x1F -0x10 010 08 -12", "%i %i %i %i %i"},
                             {"0xg", "%x%s"},
                             {"0x", "%i%s"},
                             {"0x1g", "%lx%s"},
                             {"12345", "%2d%3d"},
                             {"-12", "%2d%s"},
                             {"0x1F", "%2x%s"},
                             {"+", "%d%s"},
                             {"-x", "%d%s"},
                             {"abc", "%d"},
                             {"", "%d"},
                             {"   ", "%d"},
                             {"5", "%*d%d"},
                             {"5 6", "%*d%d"},
                             {"789", "%o%s"},
                             {"1 2 3 4 5 6 7 8", "%d%d%d%d%d%d%d%d"},
                             {"5", "%0d"},
                         }));

INSTANTIATE_TEST_SUITE_P(Floats, ScanAgainstHost,
                         ::testing::Values(std::vector<ScanCase>{
                             {"1.5 -2.25e3 .5 5.", "%f %e %g %G"},
                             {"1e+x", "%f%s"},
                             {"1.e", "%f%s"},
                             {".e1", "%f"},
                             {"-.", "%f%s"},
                             {"1.5e3x", "%lf%s"},
                             {"3.25", "%Lf"},
                             {"12345.678", "%4f%f"},
                             {"1e400", "%f"},
                             {"-1e-400", "%f"},
                             {"0.1 +7E-2", "%E%f"},
                             {"4.5", "%*f%n"},
                         }));

INSTANTIATE_TEST_SUITE_P(Text, ScanAgainstHost,
                         ::testing::Values(std::vector<ScanCase>{
                             {"  hello world", "%s%s"},
                             {"hello", "%3s%s"},
                             {"ab", "%3c"},
                             {" ab", "%c%c%c"},
                             {"abc", "%2c%d"},
                             {"xyz", "%*c%c"},
                             {"ab]cd-e", "%[]ab]%[^-]%s"},
                             {"b-", "%[a-c]%n"},
                             {"b-", "%[c-a]%n"},
                             {"a-b", "%[a-]%s"},
                             {"abc", "%[abc"},
                             {"ab", "%[]"},
                             {"a", "%[^a]"},
                             {"\xC4\xE9x\xFF", "%[\xC4\xE9]%s"},
                             {"hello", "%[a-z]%n"},
                             {"", "%[a]"},
                             {"", "%s"},
                             {"", "%c"},
                             {"abcdef", "%*[a-c]%2[a-z]%s"},
                         }));

INSTANTIATE_TEST_SUITE_P(LiteralsAndCounts, ScanAgainstHost,
                         ::testing::Values(std::vector<ScanCase>{
                             {"x5", "x%d"},    {" x5", "x%d"},    {"x 5", "x %d"},     {"x5", "x %d"},
                             {"5,6", "%d,%d"}, {"5 ,6", "%d,%d"}, {"", "abc"},         {"ab", "abc"},
                             {"%5", "%%%d"},   {"  %5", "%%%d"},  {"\t\n5\n", " %d "}, {"5", "%d%"},
                             {"5x", "%d%y"},   {"5", "%5"},       {"abc", "%s%n"},     {" 5", " %n%d"},
                             {"", "%n"},       {"", "%n%d"},      {"a", "%*c%n"},      {"12 34", "%d%ln %d%hn"},
                             {"5", "%d%d"},
                         }));

TEST(ScanfEngine, RandomFormatsAndInputsStoreWhatTheHostLibraryStores) {
    // Pieces whose text conversions all have widths below the host's slot size.
    const std::vector<std::string> formatPieces = {
        "%d", "%3d", "%ld", "%hd", "%i", "%2i", "%u",     "%lu",    "%o", "%x", "%lX", "%*d", "%f", "%4f",
        "%e", "%lg", "%5s", "%2c", "%c", "%*c", "%[a-c]", "%3[^ ]", "%n", " ",  ",",   "x",   "%%", "%*s"};
    const std::vector<std::string> inputPieces = {"12", " ",  "-",     "+",   "0",   "7",  "8",  "a",
                                                  "b",  "c",  "x",     ",",   "1.5", "e",  "e+", ".",
                                                  "%",  "\t", "99999", "1e3", "abc", "\n", "0x", "ff"};
    std::mt19937 rng(7);
    const auto pick = [&](const std::vector<std::string>& v) { return v[rng() % v.size()]; };
    for (int round = 0; round < 20000; ++round) {
        std::string format, input;
        for (int i = 0, n = 1 + static_cast<int>(rng() % 5); i < n; ++i) format += pick(formatPieces);
        for (int i = 0, n = static_cast<int>(rng() % 8); i < n; ++i) input += pick(inputPieces);
        const bool floating = format.find_first_of("feg") != std::string::npos;
        if (floating && (input.find("0x") != std::string::npos || input.find("0X") != std::string::npos))
            continue;  // the host library also reads hexadecimal floating constants
        ASSERT_EQ(EngineScan(input, format), HostScan(input, format))
            << "input \"" << input << "\" format \"" << format << "\"";
    }
}

// Memory and frame outlast a scan, but each Scan makes a new reader, so a second call stores
// through the first pointer again.
struct EngineRun {
    RegionMemory memory;
    Frame frame;
    std::int16_t Scan(std::string_view input, std::string_view format) {
        ArgumentReader args(frame.Bytes());
        StringSource source(input);
        return ScanFormatted(format, source, args, memory);
    }
    std::int16_t ErrorOf(std::string_view input, std::string_view format) {
        try {
            Scan(input, format);
        } catch (const InterpreterError& e) {
            return e.number;
        }
        return 0;
    }
};

TEST(ScanfEngine, FloatConversionThroughConvertScanFormatStoresAWholeDouble) {
    // A program's float variable is a double: %f must fill all eight bytes.
    EngineRun run;
    run.frame.Pointer(run.memory.Add(1, std::vector<std::uint8_t>(8, kUntouched)));
    EXPECT_EQ(run.Scan(" 2.5", ConvertScanFormat("%f")), 1);
    // 2.5 is 0x4004000000000000 as a double, stored low byte first.
    EXPECT_EQ(run.memory.Region(1), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0x04, 0x40}));
}

TEST(ScanfEngine, LeavesHexFloatsAndInfinityUnread) {
    // The model's library reads decimal floating constants only.
    EngineRun run;
    run.frame.Pointer(run.memory.Add(1, std::vector<std::uint8_t>(8)))
        .Pointer(run.memory.Add(2, std::vector<std::uint8_t>(8)));
    // %f takes the 0 and stops at the x; %s then reads the rest, x1p3.
    EXPECT_EQ(run.Scan("0x1p3", "%f%s"), 2);
    EXPECT_EQ(run.memory.Region(2)[0], 'x');
    EXPECT_EQ(run.Scan("inf", "%f"), 0);
}

TEST(ScanfEngine, LongTextIsStoredWholeOrRefusedAtTheEndOfItsObject) {
    const std::string word(1000, 'w');
    EngineRun fits;
    fits.frame.Pointer(fits.memory.Add(1, std::vector<std::uint8_t>(1001, kUntouched)));
    EXPECT_EQ(fits.Scan(word + " tail", "%s"), 1);
    std::vector<std::uint8_t> expected(word.begin(), word.end());
    expected.push_back(0);
    EXPECT_EQ(fits.memory.Region(1), expected);

    // One byte short: the thousand letters fit, but the closing NUL does not.
    EngineRun tooSmall;
    tooSmall.frame.Pointer(tooSmall.memory.Add(1, std::vector<std::uint8_t>(1000, kUntouched)));
    EXPECT_EQ(tooSmall.ErrorOf(word, "%s"), kInvalidMemoryAccess);
    EXPECT_EQ(tooSmall.ErrorOf(word + "x", "%1000c%c"), kArgumentMismatch);  // fits; no second pointer
}

TEST(ScanfEngine, BadPointersAndAMissingPointerRaise) {
    struct Case {
        const char* input;
        const char* format;
        ProgramPointer p;
        std::int16_t error;
    };
    for (const Case& c : std::vector<Case>{{"5", "%d", 0, kInvalidMemoryAccess},
                                           {"5", "%ld", 0x00010002u, kInvalidMemoryAccess},
                                           {"ab", "%s", 0x00010002u, kInvalidMemoryAccess},
                                           {"", "%n", 0x00050000u, kInvalidMemoryAccess}}) {
        EngineRun run;
        run.memory.Add(1, std::vector<std::uint8_t>(4));
        run.frame.Pointer(c.p);
        EXPECT_EQ(run.ErrorOf(c.input, c.format), c.error) << c.format;
    }
    EngineRun none;
    EXPECT_EQ(none.ErrorOf("5", "%d"), kArgumentMismatch);
    EXPECT_EQ(none.ErrorOf("5", "%*d"), 0);  // suppressed: takes no pointer
    EXPECT_EQ(none.ErrorOf("x", "%d"), 0);   // fails before it would store
}

TEST(ScanfEngine, StreamSourceLeavesTheStreamAfterWhatWasRead) {
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::tmpfile(), &std::fclose);
    ASSERT_TRUE(file);
    std::fputs("  -17x rest", file.get());
    std::rewind(file.get());
    EngineRun run;
    run.frame.Pointer(run.memory.Add(1, std::vector<std::uint8_t>(2)))
        .Pointer(run.memory.Add(2, std::vector<std::uint8_t>(2)));
    ArgumentReader args(run.frame.Bytes());
    StreamSource source(file.get());
    EXPECT_EQ(ScanFormatted("%d%n", source, args, run.memory), 1);
    EXPECT_EQ(run.memory.Region(1), (std::vector<std::uint8_t>{0xEF, 0xFF}));
    // Two blanks, the sign and two digits make five. The x has to be read to find the end of the
    // number, but it is not counted and must go back to the stream.
    EXPECT_EQ(run.memory.Region(2), (std::vector<std::uint8_t>{5, 0}));
    EXPECT_EQ(std::getc(file.get()), 'x');
}

}  // namespace
}  // namespace veskor::interp
