// Value stack: conversions between the arithmetic types, pops, assignment and its errors.
#include <gtest/gtest.h>

#include <cmath>

#include "core_test_support.h"
#include "stack.h"
#include "symbol.h"

namespace veskor::interp {
namespace {

using namespace testing;

// Tests the value stack by pushing items, running one operation and comparing the value, the depth
// or the error number. Byte conversions run from a table whose operands come from Le, which lays
// out the low n bytes of an integer lowest first, and Dbl, which does the same job for a double.
// The other tests build an Engine and work on its interpreter, where ctx.Stackptr counts the items
// and flags.ConstExprMode restricts reads. Expected failures are wrapped in ErrorOf, which gives 0
// when nothing was raised. After such a failure several tests set Stackptr to 0, so that the next
// check starts from an empty stack.
Bytes Le(std::uint64_t v, std::size_t n) {
    Bytes b(n);
    // Le(300, 2) gives 0x2C, 0x01. n must not exceed 8, because shifting a 64-bit value by 64 or
    // more bits is undefined.
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
    return b;
}
// CopyConverted receives only bytes and a signedness, so the length of eight is what makes this
// operand a double.
Bytes Dbl(double v) {
    Bytes b(8);
    PutDouble(b.data(), v);
    return b;
}

// isUnsigned describes the source: the byte 200 widens to 0xFFC8 when it is false and to 200 when
// it is true.
struct ConversionCase {
    const char* what;
    Bytes src;
    bool isUnsigned;
    Bytes expected;  // its size is the destination size
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. A failing row then prints its description and not a dump of the object.
void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.what;
}

class Conversions : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversions, CopyConverted) {
    const ConversionCase& c = GetParam();
    // The fill makes untouched bytes visible: the row with a 3-byte source expects 0xAAAA, that
    // is, no store at all.
    Bytes dst(c.expected.size(), 0xAA);
    CopyConverted(dst, c.src, c.isUnsigned);
    EXPECT_EQ(dst, c.expected) << c.what;
}

// Narrowing keeps the low bytes: 300 is 0x012C, so a char gets 0x2C, 44. Doubles lose their
// fraction towards zero first, so -3.7 becomes -3, 0xFFFD, and 70000.0 leaves 70000 - 65536 = 4464
// in an int. 4294967295.0 still yields its low 32 bits in a long, while NaN and 1e30 both yield
// 0x80000000.
INSTANTIATE_TEST_SUITE_P(
    Table, Conversions,
    ::testing::Values(ConversionCase{"char from char", Le(0x85, 1), false, Le(0x85, 1)},
                      ConversionCase{"char from int 300", Le(300, 2), false, Le(44, 1)},
                      ConversionCase{"char from long", Le(0x12345678, 4), false, Le(0x78, 1)},
                      ConversionCase{"char from double", Dbl(65.9), false, Le(65, 1)},
                      ConversionCase{"int from signed char", Le(200, 1), false, Le(0xFFC8, 2)},
                      ConversionCase{"int from unsigned char", Le(200, 1), true, Le(200, 2)},
                      ConversionCase{"int from long", Le(0x12345678, 4), false, Le(0x5678, 2)},
                      ConversionCase{"int from 70000.0", Dbl(70000.0), false, Le(4464, 2)},
                      ConversionCase{"int from -3.7", Dbl(-3.7), false, Le(0xFFFD, 2)},
                      ConversionCase{"long from -1 int", Le(0xFFFF, 2), false, Le(0xFFFFFFFF, 4)},
                      ConversionCase{"long from unsigned int", Le(0xFFFF, 2), true, Le(0xFFFF, 4)},
                      ConversionCase{"long from signed char", Le(0x80, 1), false, Le(0xFFFFFF80, 4)},
                      ConversionCase{"long from 4294967295.0", Dbl(4294967295.0), false, Le(0xFFFFFFFF, 4)},
                      ConversionCase{"long from NaN", Dbl(NAN), false, Le(0x80000000, 4)},
                      ConversionCase{"long from 1e30", Dbl(1e30), false, Le(0x80000000, 4)},
                      ConversionCase{"double from char", Le(0xFF, 1), false, Dbl(-1.0)},
                      ConversionCase{"double from unsigned char", Le(0xFF, 1), true, Dbl(255.0)},
                      ConversionCase{"double from int", Le(0x8000, 2), false, Dbl(-32768.0)},
                      ConversionCase{"double from unsigned long", Le(0xFFFFFFFF, 4), true, Dbl(4294967295.0)},
                      ConversionCase{"double from long", Le(0xFFFFFFFF, 4), false, Dbl(-1.0)},
                      ConversionCase{"double copy", Dbl(0.5), false, Dbl(0.5)},
                      ConversionCase{"int from 3-byte struct stores nothing", Le(0x010203, 3), false, Le(0xAAAA, 2)},
                      ConversionCase{"struct copy", Le(0x0102030405, 5), false, Le(0x0102030405, 5)}));

// Neither 5 nor 6 is the size of an arithmetic type, so there is nothing to convert, and unequal
// lengths cannot be copied whole.
TEST(Conversions, StructsOfDifferentSizesRaise52) {
    Bytes dst(6);
    const Bytes src(5, 1);
    EXPECT_EQ(ErrorOf([&] { CopyConverted(dst, src, false); }), 52);
}

// An lvalue item of the given type over a fresh data-space object.
ProgramPointer PushObject(Interpreter& in, std::uint8_t type, std::int16_t size, bool isUnsigned = false,
                          std::uint8_t ptrLevel = 0, std::uint8_t constBits = 0) {
    // The object takes 8 bytes whatever size the item claims, which is room for a double. The
    // address is returned so that a test can still reach the object after the item has been
    // popped.
    const ProgramPointer at = AddOffset(in.DataSpaceBase(), AllocateData(in, 8, true));
    PushItem(in, 0, isUnsigned, ptrLevel, 1, size, type, nullptr, Value8::FromPointer(at), constBits);
    return at;
}

TEST(Assign, StoresConvertedAndLeavesTheValue) {
    Engine e;
    Interpreter& in = e.in;
    const ProgramPointer c = PushObject(in, kChar, 1);
    PushInt(in, 300);
    Assign(in);
    EXPECT_EQ(in.memory.LoadU8(c), 44);
    // Assign takes two items and leaves one, the converted value. It is no longer an lvalue, so
    // popping it gives 44 and not the 300 that was pushed.
    EXPECT_EQ(in.ctx.Stackptr, 1);
    EXPECT_EQ(in.Top().IsAddress, 0);
    EXPECT_EQ(PopInt(in), 44);

    const ProgramPointer i = PushObject(in, kInt, 2);
    PushDouble(in, 70000.0);
    Assign(in);
    EXPECT_EQ(PopInt(in), 4464);
    EXPECT_EQ(in.memory.LoadS16(i), 4464);

    // The result keeps the unsignedness of the left side: -1 is stored as 0xFFFFFFFF and reads
    // back as 4294967295.0, not as -1.0.
    PushObject(in, kLong, 4, true);
    PushInt(in, -1);
    Assign(in);
    EXPECT_EQ(PopDouble(in), 4294967295.0);
}

TEST(Assign, LvalueSeesLaterStoresUntilLoaded) {
    Engine e;
    Interpreter& in = e.in;
    const ProgramPointer x = PushObject(in, kInt, 2);
    // The item holds the address, and the object is read only when the item is popped, so the 9
    // wins over the 5.
    in.memory.Store16(x, 5);
    in.memory.Store16(x, 9);
    EXPECT_EQ(PopInt(in), 9);
    PushObject(in, kChar, 1);
    in.memory.Store8(in.Top().Value.Pointer(), 200);
    // The signed char reads as 200 - 256 = -56; the unsigned one below keeps 200.
    EXPECT_EQ(PopInt(in), -56);
    PushObject(in, kChar, 1, true);
    in.memory.Store8(in.Top().Value.Pointer(), 200);
    EXPECT_EQ(PopInt(in), 200);
}

struct AssignErrorCase {
    const char* what;
    std::uint8_t lvalueIsAddress, lvaluePtrLevel, lvalueConst, rightPtrLevel, rightConst;
    std::int16_t error;
};

void PrintTo(const AssignErrorCase& c, std::ostream* os) {
    *os << c.what;
}

class AssignErrors : public ::testing::TestWithParam<AssignErrorCase> {};

TEST_P(AssignErrors, Rules) {
    const AssignErrorCase& c = GetParam();
    Engine e;
    Interpreter& in = e.in;
    // The left item carries a real address in every row, so the rows that succeed have an object
    // to store into. Whether it counts as an lvalue depends on lvalueIsAddress alone.
    const ProgramPointer at = AddOffset(in.DataSpaceBase(), AllocateData(in, 8, true));
    PushItem(in, 0, 0, c.lvaluePtrLevel, c.lvalueIsAddress, 1, kChar, nullptr, Value8::FromPointer(at), c.lvalueConst);
    PushItem(in, 0, 0, c.rightPtrLevel, 0, 1, kChar, nullptr, Value8::FromInt16(0), c.rightConst);
    EXPECT_EQ(ErrorOf([&] { Assign(in); }), c.error) << c.what;
}

// With pointer level 1, const bit 1 stands for the pointer itself and bit 2 for what it points to.
// Bit 1 on the left therefore refuses the store with 12, while bit 2 on the right alone gives 47,
// since the store would drop the const. With pointer level 0 either bit on the left gives 12.
INSTANTIATE_TEST_SUITE_P(Table, AssignErrors,
                         ::testing::Values(AssignErrorCase{"value on the left", 0, 0, 0, 0, 0, 12},
                                           AssignErrorCase{"const char", 1, 0, 1, 0, 0, 12},
                                           AssignErrorCase{"char through a const pointer", 1, 0, 2, 0, 0, 12},
                                           AssignErrorCase{"const pointer", 1, 1, 1, 1, 0, 12},
                                           AssignErrorCase{"const char * into char *", 1, 1, 0, 1, 2, 47},
                                           AssignErrorCase{"const char * into const char *", 1, 1, 2, 1, 2, 0},
                                           AssignErrorCase{"char * into const char *", 1, 1, 2, 1, 0, 0},
                                           AssignErrorCase{"char * into char *", 1, 1, 0, 1, 0, 0},
                                           AssignErrorCase{"const value into char", 1, 0, 0, 0, 1, 0}));

// One item is as bad as none: the second call finds a right side but no left side.
TEST(Assign, NeedsTwoItems) {
    Engine e;
    EXPECT_EQ(ErrorOf([&] { Assign(e.in); }), 14);
    PushInt(e.in, 1);
    EXPECT_EQ(ErrorOf([&] { Assign(e.in); }), 14);
}

TEST(Assign, CopiesWholeStructsThroughAddresses) {
    Engine e;
    Interpreter& in = e.in;
    const ProgramPointer dst = AddOffset(in.DataSpaceBase(), AllocateData(in, 12, true));
    const ProgramPointer src = AddOffset(in.DataSpaceBase(), AllocateData(in, 12, true));
    for (int i = 0; i < 12; ++i) in.memory.Store8(AddOffset(src, i), static_cast<std::uint8_t>(i + 1));
    PushItem(in, 0, 0, 0, 1, 12, kStruct, nullptr, Value8::FromPointer(dst), 0);
    PushItem(in, 0, 0, 0, 1, 12, kStruct, nullptr, Value8::FromPointer(src), 0);
    Assign(in);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(in.memory.LoadU8(AddOffset(dst, i)), i + 1);
    // The item left by the first Assign serves as the left side here, so one push is enough. Ten
    // bytes against twelve raise 52.
    PushItem(in, 0, 0, 0, 1, 10, kStruct, nullptr, Value8::FromPointer(src), 0);
    EXPECT_EQ(ErrorOf([&] { Assign(in); }), 52);
}

TEST(Pops, PointersNumbersAndTheirErrors) {
    Engine e;
    Interpreter& in = e.in;
    PushInt(in, 0);
    EXPECT_EQ(PopPointer(in), 0u);
    PushInt(in, 5);
    EXPECT_EQ(ErrorOf([&] { PopPointer(in); }), 3);
    // How the failed pop leaves the stack is not checked here, so the depth is set by hand.
    in.ctx.Stackptr = 0;
    PushLong(in, 65536);  // zero low word, but not zero as a whole
    EXPECT_EQ(ErrorOf([&] { PopPointer(in); }), 3);
    in.ctx.Stackptr = 0;
    PushPointer(in, MakePointer(7, 3), kChar);
    EXPECT_EQ(in.Top().Size, 1);
    EXPECT_EQ(PopPointer(in), MakePointer(7, 3));
    PushPointer(in, MakePointer(7, 3), kStruct);
    EXPECT_EQ(in.Top().Size, 4);
    EXPECT_EQ(PopLong(in), static_cast<std::int32_t>(MakePointer(7, 3)));  // pointers are numeric

    // These types have no numeric value, so a pop as int is refused. The designator flag further
    // down has the same effect even on a kInt item.
    for (std::uint8_t type : {kVoid, kStruct, kUnion}) {
        PushItem(in, 0, 0, 0, 0, 2, type, nullptr, {}, 0);
        EXPECT_EQ(ErrorOf([&] { PopInt(in); }), 51);
        in.ctx.Stackptr = 0;
    }
    PushItem(in, kDesignatorFlag, 0, 0, 0, 2, kInt, nullptr, {}, 0);
    EXPECT_EQ(ErrorOf([&] { PopDouble(in); }), 51);
    in.ctx.Stackptr = 0;
    EXPECT_EQ(ErrorOf([&] { PopItem(in); }), 14);
    EXPECT_EQ(ErrorOf([&] { PopInt(in); }), 14);
}

TEST(Pops, ResultDropsTheCommaList) {
    Engine e;
    PushInt(e.in, 1);
    PushInt(e.in, 2);
    PushInt(e.in, 3);
    // The last expression gives the result, and the count of 3 drops the whole list.
    EXPECT_EQ(PopResult(e.in, 3), 3);
    EXPECT_EQ(e.in.ctx.Stackptr, 0);
}

TEST(Pops, ConditionsTestTheWholeValue) {
    Engine e;
    Interpreter& in = e.in;
    const struct {
        void (*push)(Interpreter&);
        bool truth;
    } cases[] = {
        {[](Interpreter& i) { PushLong(i, 65536); }, true},
        {[](Interpreter& i) { PushDouble(i, 0.5); }, true},
        {[](Interpreter& i) { PushDouble(i, -0.0); }, false},
        {[](Interpreter& i) { PushInt(i, 0); }, false},
        {[](Interpreter& i) { PushPointer(i, MakePointer(1, 0), kChar); }, true},
        {[](Interpreter& i) { PushPointer(i, 0, kChar); }, false},
    };
    for (const auto& c : cases) {
        // This item is true, so a condition that read it in place of the top would fail the false
        // rows.
        PushInt(in, 1);  // an earlier item of the comma list
        c.push(in);
        EXPECT_EQ(PopCondition(in, 2), c.truth);
        EXPECT_EQ(in.ctx.Stackptr, 0);
    }
}

TEST(Pops, ConditionsReadOnlyTheValuesBytes) {
    Engine e;
    Interpreter& in = e.in;
    // Bytes past an item's size are not part of its value.
    const struct {
        std::uint8_t type;
        std::int16_t size;
        Value8 value;
        bool truth;
    } cases[] = {
        {kChar, 1, Value8::FromInt16(0x0100), false}, {kChar, 1, Value8::FromInt16(0x0001), true},
        {kInt, 2, Value8::FromInt32(0x10000), false}, {kInt, 2, Value8::FromInt32(0x8000), true},
        {kLong, 4, Value8::FromDouble(1.0), false},   {kLong, 4, Value8::FromInt32(INT32_MIN), true},
    };
    // The long made from the double 1.0 is false because the low four bytes of that double are
    // zero; its set bits lie in the upper four. 0x8000 as an int is true through its second byte
    // alone.
    for (const auto& c : cases) {
        PushItem(in, 0, 0, 0, 0, c.size, c.type, nullptr, c.value, 0);
        EXPECT_EQ(PopCondition(in, 1), c.truth) << int(c.type);
        EXPECT_EQ(in.ctx.Stackptr, 0);
    }
}

TEST(Pops, ConditionsReadTheirObjects) {
    Engine e;
    Interpreter& in = e.in;
    const ProgramPointer at = in.DataSpaceBase();
    in.memory.Store32(at, 0x01000000u);  // only the fourth byte is set
    const struct {
        std::uint8_t type;
        std::int16_t size;
        bool truth;
    } cases[] = {{kChar, 1, false}, {kInt, 2, false}, {kLong, 4, true}};
    for (const auto& c : cases) {
        PushItem(in, 0, 0, 0, 1, c.size, c.type, nullptr, Value8::FromPointer(at), 0);
        EXPECT_EQ(PopCondition(in, 1), c.truth) << int(c.type);
        EXPECT_EQ(in.ctx.Stackptr, 0);
    }
    // A store past the data space's end, and a constant expression, read no object.
    PushItem(in, 0, 0, 0, 1, 2, kInt, nullptr, Value8::FromPointer(AddOffset(at, in.limits.DataSpace - 1)), 0);
    // The 2-byte int begins at the last byte of the data space, so its second byte lies outside.
    EXPECT_EQ(ErrorOf([&] { PopCondition(in, 1); }), 99);
    in.ctx.Stackptr = 0;
    in.flags.ConstExprMode = 1;
    PushItem(in, 0, 0, 0, 1, 2, kInt, nullptr, Value8::FromPointer(at), 0);
    EXPECT_EQ(ErrorOf([&] { PopCondition(in, 1); }), 76);
}

TEST(Pops, ConditionsOnTooFewItemsUnderflow) {
    Engine e;
    Interpreter& in = e.in;
    EXPECT_EQ(ErrorOf([&] { PopCondition(in, 0); }), 14);
    EXPECT_EQ(ErrorOf([&] { PopCondition(in, 1); }), 14);
    PushInt(in, 1);
    EXPECT_EQ(ErrorOf([&] { PopCondition(in, 2); }), 14);
    // The underflow is raised with the one item already gone, so a caller cannot expect the stack
    // as it was. A count of 0, below, tests the top and leaves it in place.
    EXPECT_EQ(in.ctx.Stackptr, 0);
    PushInt(in, 0);
    EXPECT_FALSE(PopCondition(in, 0));
    EXPECT_EQ(in.ctx.Stackptr, 1);
}

TEST(Stack, HoldsExactlyStackItems) {
    MemoryLimits limits;
    limits.StackItems = 1;
    Engine e(limits);
    PushInt(e.in, 1);
    EXPECT_EQ(ErrorOf([&] { PushInt(e.in, 2); }), 15);
    EXPECT_EQ(ErrorOf([&] { DuplicateTop(e.in); }), 15);
    // The refused push and duplicate left the first item intact.
    EXPECT_EQ(PopInt(e.in), 1);
}

TEST(Stack, ConstantModeRefusesReadsThroughAddresses) {
    Engine e;
    Interpreter& in = e.in;
    PushObject(in, kInt, 2);
    // The flag is set after the push: only loading the object through its address is refused.
    in.flags.ConstExprMode = 1;
    EXPECT_EQ(ErrorOf([&] { PopInt(in); }), 76);
}

TEST(Stack, ConvertTopTruncatesDoubles) {
    Engine e;
    PushDouble(e.in, -7.9);
    ConvertTop(e.in, kInt);
    EXPECT_EQ(e.in.Top().Type, kInt);
    // Truncation goes towards zero; rounding down would give -8.
    EXPECT_EQ(PopInt(e.in), -7);
    PushDouble(e.in, 100000.5);
    ConvertTop(e.in, kLong);
    EXPECT_EQ(PopLong(e.in), 100000);
    PushDouble(e.in, 2.5);
    ConvertTop(e.in, kDouble);
    EXPECT_EQ(PopDouble(e.in), 2.5);
}

TEST(Stack, SaveAndRestoreItemType) {
    Engine e;
    Interpreter& in = e.in;
    PushItem(in, 0, 1, 2, 1, 4, kLong, nullptr, Value8::FromPointer(0), 2);
    in.Top().Dims = {3, 4, 0, 0};
    const ItemType t = SaveItemType(in);
    PopItem(in);
    PushInt(in, 9);
    // Restoring changes the type of the top item but not its value: the int 9 becomes a two-level
    // pointer to long that still holds 9. IsAddress is 0 afterwards although the saved item had 1,
    // so the 9 is not taken for the address of an object.
    RestoreItemType(in, t);
    const StackItem& top = in.Top();
    EXPECT_EQ(top.PtrLevel, 2);
    EXPECT_EQ(top.Type, kLong);
    EXPECT_EQ(top.Unsigned, 1);
    EXPECT_EQ(top.ConstBits, 2);
    EXPECT_EQ(top.Dims[1], 4);
    EXPECT_EQ(top.IsAddress, 0);
    EXPECT_EQ(top.Value.Int16(), 9);
}

}  // namespace
}  // namespace veskor::interp
