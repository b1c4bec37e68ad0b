// String, heap block, conversion and math calls, driven through the dispatch.
#include <cmath>
#include <numbers>

#include "sys_test_support.h"

namespace veskor::interp::testing {
namespace {

// The bench pushes one of these numbers after the arguments, and the dispatch picks the function
// by it, so they must agree with the interpreter's own numbering.
enum : int { kStrcmp = 40, kStrcpy = 41, kStrncmp = 42, kStrncpy = 43, kStrlen = 44, kStrcat = 45, kStrncat = 46 };
enum : int { kMalloc = 47, kFree = 48, kAtof = 49, kAtoi = 50, kAtol = 51, kAbs = 59, kPow = 76, kAtan2 = 77 };

// The result must be the exact difference of the first unequal bytes, not just its sign: "abc"
// against "ab" gives 'c' - 0 = 99, and 0xe9 against 'a' gives 233 - 97 = 136, where signed bytes
// would give -120.
TEST(LibraryStrings, ComparisonsAndLengths) {
    struct Case {
        int code;
        const char* a;
        const char* b;
        int n;  // -1: no count argument
        std::int16_t expected;
    } cases[] = {
        {kStrcmp, "abc", "abc", -1, 0},   {kStrcmp, "abc", "abd", -1, 'c' - 'd'},
        {kStrcmp, "abc", "ab", -1, 'c'},  {kStrcmp, "\xe9", "a", -1, 0xe9 - 'a'},  // bytes compare unsigned
        {kStrncmp, "abcx", "abcy", 3, 0}, {kStrncmp, "abcx", "abcy", 4, 'x' - 'y'},
        {kStrncmp, "a", "b", 0, 0},
    };
    for (const Case& c : cases) {
        LibraryBench b;
        std::vector<Arg> args{P(b.String(c.a)), P(b.String(c.b))};
        // A count of 0 is a real argument and must be pushed, hence the sentinel of -1.
        if (c.n >= 0) args.push_back(I(c.n));
        EXPECT_EQ(b.Int(c.code, args), c.expected) << c.a << " vs " << c.b;
    }
    LibraryBench b;
    EXPECT_EQ(b.Int(kStrlen, {P(b.String("hello"))}), 5);
    // The empty string still gets a one-byte region for its NUL, so the pointer is valid and the
    // length is 0.
    EXPECT_EQ(b.Int(kStrlen, {P(b.String(""))}), 0);
}

TEST(LibraryStrings, CopiesAndJoins) {
    struct Case {
        int code;
        const char* dest;
        const char* src;
        int n;
        const char* expected;
    } cases[] = {
        {kStrcpy, "xxxxxxxx", "abc", -1, "abc"}, {kStrcat, "ab", "cd", -1, "abcd"},
        {kStrncat, "ab", "cdef", 2, "abcd"},     {kStrncat, "ab", "c", 5, "abc"},
        {kStrncpy, "xxxxxxxx", "ab", 4, "ab"},
    };
    for (const Case& c : cases) {
        LibraryBench b;
        // Room for 16 bytes lets the joins fit: "ab" alone would get a region of 3 bytes, while
        // "abcd" needs 5.
        const ProgramPointer d = b.String(c.dest, 16);
        std::vector<Arg> args{P(d), P(b.String(c.src))};
        if (c.n >= 0) args.push_back(I(c.n));
        EXPECT_EQ(b.Pointer(c.code, args), d);
        EXPECT_EQ(b.StringAt(d), c.expected) << c.code;
    }
}

TEST(LibraryStrings, StrncpyPadsAndDoesNotTerminateALongSource) {
    LibraryBench b;
    const ProgramPointer d = b.String("zzzzzzzz");
    b.Pointer(kStrncpy, {P(d), P(b.String("ab")), I(4)});
    // The raw bytes are viewed because StringAt stops at the first NUL and would show neither the
    // second pad byte nor the untouched 'z's after the count.
    const auto bytes = b.in.memory.View(d, 6);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
              (std::vector<std::uint8_t>{'a', 'b', 0, 0, 'z', 'z'}));
    b.Pointer(kStrncpy, {P(d), P(b.String("abcdef")), I(3)});
    EXPECT_EQ(b.StringAt(d), "abc");  // the old NUL at 2 is gone, the pad at 3 stays
}

TEST(LibraryStrings, OverrunsAndBadPointersRaise99) {
    LibraryBench b;
    const ProgramPointer small = b.Buffer(4);
    // Eight characters and the NUL need 9 bytes, and the region has 4. Error empties the
    // interpreter's stack after each raise, so the same bench can go on.
    EXPECT_EQ(b.Error(kStrcpy, {P(small), P(b.String("too long"))}), kInvalidMemoryAccess);
    // String without a room argument allocates exactly text and NUL, here 4 bytes, so the joined
    // string's fifth byte falls outside.
    EXPECT_EQ(b.Error(kStrcat, {P(b.String("abc")), P(b.String("d"))}), kInvalidMemoryAccess);
    EXPECT_EQ(b.Error(kStrlen, {P(0)}), kInvalidMemoryAccess);
    EXPECT_EQ(b.Error(kStrlen, {P(MakePointer(900, 0))}), kInvalidMemoryAccess);
    // A string without its NUL is not followed out of its region.
    const ProgramPointer unterminated = b.Buffer(3);
    b.in.memory.Write(unterminated, std::vector<std::uint8_t>{'a', 'b', 'c'});
    EXPECT_EQ(b.Error(kStrlen, {P(unterminated)}), kInvalidMemoryAccess);
    // Literals are read-only.
    const std::uint16_t literal = b.in.memory.Allocate(RegionKind::TokenStream, 8, RegionAccess::ReadOnly);
    EXPECT_EQ(b.Error(kStrcpy, {P(MakePointer(literal, 0)), P(b.String("x"))}), kInvalidMemoryAccess);
}

TEST(LibraryStrings, WritesStayInsideTheArrayTheArgumentNames) {
    // Both arrays share one region, as locals share the data space: only the array's own
    // size tells an overrun.
    LibraryBench b;
    const ProgramPointer frame = b.Buffer(64);
    // The first array takes bytes 0 to 7 and the second starts at 8, so a ninth byte written
    // through the first would land on the marker 'N'.
    const ProgramPointer name = frame, next = AddOffset(frame, 8);
    struct Case {
        const char* what;
        int code;
        std::vector<Arg> args;
        std::int16_t error;
    } cases[] = {
        {"strcpy that fits", kStrcpy, {Array(name, 8), P(b.String("1234567"))}, 0},
        {"strcpy one past", kStrcpy, {Array(name, 8), P(b.String("12345678"))}, kInvalidMemoryAccess},
        {"strcat past", kStrcat, {Array(name, 8), P(b.String("8"))}, kInvalidMemoryAccess},
        {"strncpy past", kStrncpy, {Array(name, 8), P(b.String("ab")), I(9)}, kInvalidMemoryAccess},
        {"plain pointer: region bound only", kStrcpy, {P(name), P(b.String("123456789012"))}, 0},
    };
    for (const Case& c : cases) {
        // The marker is written again for each case, so that damage from one case can't be blamed
        // on the next.
        b.in.memory.Write(next, std::vector<std::uint8_t>{'N', 0});
        // Seven characters and a NUL fill the array exactly, so appending one more must be refused
        // whatever the earlier cases left there.
        if (c.code == kStrcat) b.Pointer(kStrcpy, {P(name), P(b.String("1234567"))});
        EXPECT_EQ(b.Error(c.code, c.args), c.error) << c.what;
        // The marker is checked for refused calls only: the plain pointer case succeeds and
        // rightly writes 13 bytes, over the marker too.
        if (c.error != 0) {
            EXPECT_EQ(b.StringAt(next), "N") << c.what << ": nothing written past the array";
        }
    }
    const ProgramPointer out = b.Buffer(64);
    // "12345" takes 6 bytes with its NUL, so a length of 4 is refused and 6 just fits.
    EXPECT_EQ(b.Error(53, {Array(out, 4), P(b.String("%d")), I(12345)}), kInvalidMemoryAccess) << "sprintf";
    EXPECT_EQ(b.Error(53, {Array(out, 6), P(b.String("%d")), I(12345)}), 0);
    // sscanf stores and printf's %n count inside the arrays they are given.
    const ProgramPointer in = b.String("abcdefgh 12");
    // The first word has 8 characters, so %s needs 9 bytes with its NUL: 8 fail and 9 pass.
    EXPECT_EQ(b.Error(52, {P(in), P(b.String("%s")), Array(out, 8)}), kInvalidMemoryAccess);
    EXPECT_EQ(b.Error(52, {P(in), P(b.String("%s")), Array(out, 9)}), 0);
    // %3c stores three characters without a NUL, one more than the two bytes given.
    EXPECT_EQ(b.Error(52, {P(in), P(b.String("%3c")), Array(AddOffset(out, 6), 2)}), kInvalidMemoryAccess);
    // %*s reads the word without taking an argument, so the array belongs to %d, whose 16-bit
    // result doesn't fit in one byte.
    EXPECT_EQ(b.Error(52, {P(in), P(b.String("%*s %d")), Array(AddOffset(out, 7), 1)}), kInvalidMemoryAccess);
    // An inner array passed beside its outer one: the outer one's room counts.
    EXPECT_EQ(b.Error(52, {P(in), P(b.String("%s%n")), Array(AddOffset(out, 4), 4), Array(out, 20)}), 0);
}

TEST(LibraryConversions, AtoiAtolAtof) {
    struct Case {
        const char* text;
        std::int16_t asInt;
        std::int32_t asLong;
        double asDouble;
    } cases[] = {
        {"42", 42, 42, 42.0},
        {"  -17xyz", -17, -17, -17.0},
        {"+8", 8, 8, 8.0},
        {"70000", 4464, 70000, 70000.0},  // atoi keeps the low 16 bits of the long
        {"99999999999", -1, 2147483647, 99999999999.0},
        {"abc", 0, 0, 0.0},
        {"3.75e2", 3, 3, 375.0},
        {"\t\n 12", 12, 12, 12.0},
    };
    // The text "99999999999" is clamped to 2147483647 (0x7FFFFFFF) as a long, and its low 16 bits,
    // 0xFFFF, are the -1 expected of atoi. For "3.75e2" the integer calls stop at the point, while
    // atof takes the exponent too.
    for (const Case& c : cases) {
        LibraryBench b;
        EXPECT_EQ(b.Int(kAtoi, {P(b.String(c.text))}), c.asInt) << c.text;
        EXPECT_EQ(b.Long(kAtol, {P(b.String(c.text))}), c.asLong) << c.text;
        EXPECT_DOUBLE_EQ(b.Double(kAtof, {P(b.String(c.text))}), c.asDouble) << c.text;
    }
}

TEST(LibraryMath, OneArgumentTableInCodeOrder) {
    struct Case {
        int code;
        double x;
        double expected;
    } cases[] = {
        {60, 1.0, 0.0},
        {61, 1.0, std::numbers::pi / 2},
        {62, 1.0, std::numbers::pi / 4},
        {63, 1.2, 2.0},
        {64, 0.0, 1.0},
        {65, 0.0, 1.0},
        {66, 1.0, std::numbers::e},
        {67, -2.5, 2.5},
        {68, -1.2, -2.0},
        {69, std::numbers::pi / 2, 1.0},
        {70, 0.0, 0.0},
        {71, 16.0, 4.0},
        {72, std::numbers::pi / 4, 1.0},
        {73, 0.0, 0.0},
        {74, std::numbers::e, 1.0},
        {75, 1000.0, 3.0},
    };
    for (const Case& c : cases) {
        LibraryBench b;
        // A tolerance is needed because inputs such as pi / 4 are already rounded, so the tangent
        // need not come out as exactly 1.
        EXPECT_NEAR(b.Double(c.code, {D(c.x)}), c.expected, 1e-12) << c.code;
    }
    LibraryBench b;
    EXPECT_DOUBLE_EQ(b.Double(kPow, {D(2.0), D(10.0)}), 1024.0);
    EXPECT_DOUBLE_EQ(b.Double(kAtan2, {D(1.0), D(0.0)}), std::numbers::pi / 2);
    // Both signs count: the quotient of the two arguments is 1, which alone would give pi / 4
    // instead of the third quadrant.
    EXPECT_DOUBLE_EQ(b.Double(kAtan2, {D(-1.0), D(-1.0)}), -3 * std::numbers::pi / 4);
    // An int argument is taken as a number.
    EXPECT_DOUBLE_EQ(b.Double(71, {I(9)}), 3.0);
    // A negative root yields NaN as an ordinary result; an interpreter error would escape from
    // Double and fail the test.
    EXPECT_TRUE(std::isnan(b.Double(71, {D(-1.0)})));
}

TEST(LibraryMath, AbsInSixteenBits) {
    LibraryBench b;
    EXPECT_EQ(b.Int(kAbs, {I(-5)}), 5);
    EXPECT_EQ(b.Int(kAbs, {I(7)}), 7);
    // 32768 has no 16-bit signed form, so the result wraps back to -32768.
    EXPECT_EQ(b.Int(kAbs, {I(-32768)}), -32768);
}

TEST(LibraryHeap, BlocksAreUsableRegionsAndFreeReleasesThem) {
    LibraryBench b;
    const ProgramPointer p = b.Pointer(kMalloc, {I(10)});
    ASSERT_NE(p, 0u);
    EXPECT_EQ(b.in.memory.SizeOf(SelectorOf(p)), 10u);
    EXPECT_EQ(b.library().blocks.Count(), 1u);
    // Nine characters and the NUL fill the 10-byte block exactly; the ten characters tried below
    // need 11 and are refused.
    b.Pointer(kStrcpy, {P(p), P(b.String("123456789"))});
    EXPECT_EQ(b.StringAt(p), "123456789");
    EXPECT_EQ(b.Error(kStrcpy, {P(p), P(b.String("1234567890"))}), kInvalidMemoryAccess);
    EXPECT_EQ(b.Int(kFree, {P(p, kVoid)}), 0);
    EXPECT_EQ(b.library().blocks.Count(), 0u);
    EXPECT_EQ(b.Error(kStrlen, {P(p)}), kInvalidMemoryAccess) << "a freed block stays unreachable";
    EXPECT_EQ(b.Int(kFree, {P(0, kVoid)}), 0) << "free(NULL) does nothing";
    // A large request within 64 KB works.
    EXPECT_NE(b.Pointer(kMalloc, {I(static_cast<std::int16_t>(60000))}), 0u);
}

TEST(LibraryHeap, BadFreesRaise99) {
    LibraryBench b;
    const ProgramPointer p = b.Pointer(kMalloc, {I(8)});
    // The second block stays allocated throughout, so the count of 1 further down shows that
    // neither the refused frees nor the double free released it.
    const ProgramPointer q = b.Pointer(kMalloc, {I(8)});
    struct Case {
        const char* what;
        ProgramPointer pointer;
    } cases[] = {
        {"interior pointer", p + 2},
        {"not a heap block", b.String("data")},
        {"wild selector", MakePointer(5000, 0)},
        {"file-scope data", b.in.DataSpaceBase()},
    };
    for (const Case& c : cases) EXPECT_EQ(b.Error(kFree, {P(c.pointer, kVoid)}), kInvalidMemoryAccess) << c.what;
    EXPECT_EQ(b.Int(kFree, {P(p, kVoid)}), 0);
    EXPECT_EQ(b.Error(kFree, {P(p, kVoid)}), kInvalidMemoryAccess) << "double free";
    EXPECT_EQ(b.library().blocks.Count(), 1u);
    EXPECT_EQ(b.Int(kFree, {P(q, kVoid)}), 0);
}

TEST(LibraryHeap, TheHundredAndFirstBlockIsNullAndTheRunFreesAll) {
    LibraryBench b;
    // The interpreter's own areas are live already, so the counts are compared with this baseline
    // and not with zero.
    const std::size_t before = b.in.memory.LiveCount();
    for (int i = 0; i < 100; ++i) ASSERT_NE(b.Pointer(kMalloc, {I(4)}), 0u) << i;
    EXPECT_EQ(b.Pointer(kMalloc, {I(4)}), 0u);
    EXPECT_EQ(b.in.memory.LiveCount(), before + 100) << "the refused block is not left allocated";
    // The bench's destructor ends the run once more, so ending a run twice must do no harm.
    b.EndRun();
    EXPECT_EQ(b.library().blocks.Count(), 0u);
    EXPECT_EQ(b.in.memory.LiveCount(), before);
}

TEST(LibraryHeap, AllocationFailureGivesNull) {
    LibraryBench b;
    // Set after the constructor has allocated the areas, so that the failure meets malloc, which
    // must return null without raising and without counting a block.
    b.in.FailAllocationAfter(1);
    EXPECT_EQ(b.Pointer(kMalloc, {I(4)}), 0u);
    EXPECT_EQ(b.library().blocks.Count(), 0u);
}

}  // namespace
}  // namespace veskor::interp::testing
