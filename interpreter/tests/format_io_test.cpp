// Tests of the argument frame reader and of pointer arithmetic for the formatting engines.
#include "format_io.h"

#include <gtest/gtest.h>

#include "errors.h"
#include "format_test_support.h"

namespace veskor::interp {
namespace {

// Gives 0 when the action returns normally. Only InterpreterError is caught, so other exceptions
// still fail the test.
std::int16_t ErrorOf(auto&& action) {
    try {
        action();
    } catch (const InterpreterError& e) {
        return e.number;
    }
    return 0;
}

// The frame carries no type marks, so the reads must follow the order in which the values were
// laid down: 2 + 4 + 8 + 4 = 18 bytes.
TEST(ArgumentReader, ReadsEachValueInItsPromotedSizeLittleEndian) {
    const std::vector<std::uint8_t> frame = {
        0xFE, 0xFF,                                      // int -2
        0x78, 0x56, 0x34, 0x12,                          // long 0x12345678
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,  // double 1.5
        0x10, 0x00, 0x03, 0x00,                          // pointer 0003:0010
    };
    ArgumentReader args(frame);
    EXPECT_EQ(args.ReadInt(), -2);
    EXPECT_EQ(args.ReadLong(), 0x12345678);
    EXPECT_EQ(args.ReadDouble(), 1.5);
    EXPECT_EQ(args.ReadPointer(), 0x00030010u);
    EXPECT_EQ(args.Consumed(), frame.size());
    // With everything consumed, a further read raises an error instead of running past the end.
    EXPECT_EQ(ErrorOf([&] { args.ReadInt(); }), kArgumentMismatch);
}

TEST(ArgumentReader, RefusesAValueThatOnlyPartlyRemains) {
    const std::vector<std::uint8_t> frame = {1, 2, 3};
    ArgumentReader args(frame);
    EXPECT_EQ(ErrorOf([&] { args.ReadLong(); }), kArgumentMismatch);
    EXPECT_EQ(args.ReadInt(), 0x0201);  // the refused read took nothing
    EXPECT_EQ(ErrorOf([&] { args.ReadInt(); }), kArgumentMismatch);
}

TEST(ArgumentReader, PassesOnOnlyTheFirst1000Bytes) {
    const std::vector<std::uint8_t> frame(1010, 0);
    ArgumentReader args(frame);
    // 125 doubles of 8 bytes reach exactly 1000. Ten bytes of the frame are left, yet the next
    // read is refused.
    for (int i = 0; i < 125; ++i) args.ReadDouble();
    EXPECT_EQ(args.Consumed(), 1000u);
    EXPECT_EQ(ErrorOf([&] { args.ReadInt(); }), kArgumentMismatch);
}

TEST(AdvancePointer, MovesTheOffsetOnlyAndRefusesToLeaveTheSelector) {
    EXPECT_EQ(AdvancePointer(0x0005FF00u, 0xFF), 0x0005FFFFu);
    // 0xFF00 + 0x100 is 0x10000, which would carry into the selector half.
    EXPECT_EQ(ErrorOf([] { AdvancePointer(0x0005FF00u, 0x100); }), kInvalidMemoryAccess);
}

}  // namespace
}  // namespace veskor::interp
