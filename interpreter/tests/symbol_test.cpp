// Variable and function tables: installation and redeclaration, scope lookup, frame slots,
// struct layout, the data space, object addresses and initialisers.
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "initializer.h"
#include "stack.h"
#include "symbol.h"

namespace veskor::interp {
namespace {

using namespace testing;

// Builds declaration records by hand, passes them to the symbol and initialiser routines, and
// compares the resulting records, offsets, bytes or error numbers with worked values. An install
// call takes a record, the list it should join, a parameter mark, a block level and a tag mark,
// and returns the installed record. An Engine holds the interpreter whose data space, scope floor
// and current frame the routines share, so a test that needs one builds its own. Before
// Initializer runs, the text must be loaded and its first token read.
Variable Var(std::int16_t id, std::int16_t type, std::int16_t size, std::uint8_t ptrLevel = 0,
             std::array<std::int16_t, kMaxDims> dims = {}) {
    Variable v;
    v.Id = id;
    v.Type = type;
    v.Size = size;
    v.PtrLevel = ptrLevel;
    v.Dims = dims;
    return v;
}

Variable Extern(Variable v) {
    v.StorageBits = kExternBit;
    return v;
}

TEST(InstallVariable, FileLevelRedeclarations) {
    struct Case {
        const char* what;
        Variable first, second;
        std::int16_t error;
        bool sameRecord;
    } cases[] = {
        {"extern then definition", Extern(Var(1, kInt, 2)), Var(1, kInt, 2), 0, true},
        {"definition then extern", Var(1, kInt, 2), Extern(Var(1, kInt, 2)), 0, true},
        {"int twice", Var(1, kInt, 2), Var(1, kInt, 2), 13, false},
        {"int then char", Var(1, kInt, 2), Var(1, kChar, 1), 13, false},
        {"extern int then char", Extern(Var(1, kInt, 2)), Var(1, kChar, 1), 13, false},
    };
    for (const Case& c : cases) {
        Engine e;
        Interpreter& in = e.in;
        Variable* a = InstallVariable(in, &c.first, &in.globals, true, false, 0, false);
        Variable* b = nullptr;
        // b is assigned inside the lambda and stays null when the second install raises, so the
        // pointers are compared just for rows that expect one shared record.
        EXPECT_EQ(ErrorOf([&] { b = InstallVariable(in, &c.second, &in.globals, true, false, 0, false); }), c.error)
            << c.what;
        if (c.sameRecord) {
            EXPECT_EQ(a, b) << c.what;
            // The order of the two declarations must not matter: a later definition clears the
            // extern bit, and a later extern must not set it again.
            EXPECT_EQ(a->StorageBits & kExternBit, 0) << c.what;
            EXPECT_EQ(in.globals.first, in.globals.last) << c.what;
        }
    }
}

TEST(InstallVariable, ExternInsideAFunctionLandsInGlobals) {
    Engine e;
    Interpreter& in = e.in;
    FunctionRecord f;
    const Variable x = Extern(Var(1, kInt, 2));
    // The caller offers the function's list and block level 2, yet the record must come out
    // detached from that block, at level 0 with file scope.
    Variable* v = InstallVariable(in, &x, &f.Locals, false, false, 2, false);
    EXPECT_EQ(in.globals.last, v);
    EXPECT_EQ(f.Locals.first, nullptr);
    EXPECT_EQ(v->BlockLevel, 0);
    EXPECT_EQ(v->Scope, kFileScope);
    EXPECT_EQ(OffsetOf(in.ctx.NextData), 2);  // given storage
}

// scopeFloor bounds the duplicate check. While it is null the check reaches the parameter and
// raises 13; with the floor at the parameter the nested install succeeds, and a second one then
// meets the nested record.
TEST(InstallVariable, BlockScopesFollowTheScopeFloor) {
    Engine e;
    Interpreter& in = e.in;
    FunctionRecord f;
    const Variable p = Var(1, kInt, 2);
    InstallVariable(in, &p, &f.Locals, false, true, 1, false);
    // A local with the parameter's name in the outermost block.
    EXPECT_EQ(ErrorOf([&] { InstallVariable(in, &p, &f.Locals, false, false, 1, false); }), 13);
    // A nested block may hide it, but not twice.
    in.scopeFloor = f.Locals.last;
    Variable* inner = InstallVariable(in, &p, &f.Locals, false, false, 2, false);
    EXPECT_EQ(ErrorOf([&] { InstallVariable(in, &p, &f.Locals, false, false, 2, false); }), 13);
    in.scopeFloor = nullptr;
    // Lookup takes the function from the context and honours its current depth: at 2 the nested
    // record hides the parameter, at 1 the same record must be passed over although nothing has
    // unlinked it.
    in.ctx.Linkfunction = &f;
    f.BlockDepth = 2;
    EXPECT_EQ(SearchVariable(in, 1, false), inner);
    f.BlockDepth = 1;
    EXPECT_NE(SearchVariable(in, 1, false), inner);
}

// The last argument of both install and search chooses between tags and ordinary names. Without
// that split, two file-level records with id 1 would collide with error 13.
TEST(InstallVariable, TagAndVariableOfOneNameLiveSideBySide) {
    Engine e;
    Interpreter& in = e.in;
    Variable tag = Var(1, kStruct, 0);
    Variable member = Var(2, kInt, 2);
    tag.Members.first = tag.Members.last = &member;
    Variable* t = InstallVariable(in, &tag, &in.globals, false, false, 0, true);
    Variable object = Var(1, kInt, 2);
    Variable* v = InstallVariable(in, &object, &in.globals, true, false, 0, false);
    EXPECT_NE(t, v);
    EXPECT_EQ(SearchVariable(in, 1, true), t);
    EXPECT_EQ(SearchVariable(in, 1, false), v);
}

// Parameters and automatic locals count their offsets separately, both from 0. Among the locals
// the long fills bytes 0 to 3, char[3] fills 4 to 6 and the int starts at 7, with no alignment
// padding.
TEST(InstallVariable, FrameSlotsOfParametersAndLocals) {
    Engine e;
    Interpreter& in = e.in;
    FunctionRecord f;
    const Variable c = Var(1, kChar, 1);
    const Variable i = Var(2, kInt, 2);
    InstallVariable(in, &c, &f.Locals, false, true, 1, false);
    EXPECT_EQ(InstallVariable(in, &i, &f.Locals, false, true, 1, false)->Offset, 2);  // chars travel as 2 bytes

    const Variable l1 = Var(3, kLong, 4);
    Variable st = Var(4, kDouble, 8);
    st.Static = 1;
    const Variable l2 = Var(5, kChar, 1, 0, {3, 0, 0, 0});
    const Variable l3 = Var(6, kInt, 2);
    EXPECT_EQ(InstallVariable(in, &l1, &f.Locals, false, false, 1, false)->Offset, 0);
    // Installed between two automatic locals to show that a static takes no frame bytes: the next
    // offset is 4, not 12. Its own offset counts from the data space base, so no current frame is
    // needed.
    Variable* s = InstallVariable(in, &st, &f.Locals, true, false, 1, false);
    EXPECT_EQ(InstallVariable(in, &l2, &f.Locals, false, false, 1, false)->Offset, 4);
    EXPECT_EQ(InstallVariable(in, &l3, &f.Locals, false, false, 1, false)->Offset, 7);
    EXPECT_EQ(VariableAddress(in, *s), AddOffset(in.DataSpaceBase(), s->Offset));

    // An old-style declaration turns the char parameter into a long.
    f.Locals.first->Type = kLong;
    // Editing the record does not move the parameters behind it; the recomputation does, from 2 to
    // 4 for the int.
    f.Locals.first->Size = 4;
    RecomputeParameterOffsets(in, f.Locals);
    EXPECT_EQ(f.Locals.first->Next->Offset, 4);
}

// PtrLevel counts array dimensions as well as pointers, and a level beyond the dimensions makes
// the element a 4-byte pointer. int[2][3] gives 2 * 3 * 2 = 12, while char *a[3] has one spare
// level and gives 3 * 4 = 12.
TEST(ObjectSize, ByKind) {
    EXPECT_EQ(ObjectSize(Var(1, kInt, 2)), 2);
    EXPECT_EQ(ObjectSize(Var(1, kInt, 2, 1)), 4);
    EXPECT_EQ(ObjectSize(Var(1, kInt, 2, 1, {5, 0, 0, 0})), 10);
    EXPECT_EQ(ObjectSize(Var(1, kInt, 2, 2, {2, 3, 0, 0})), 12);
    EXPECT_EQ(ObjectSize(Var(1, kChar, 1, 2, {3, 0, 0, 0})), 12);  // char *a[3]
    EXPECT_EQ(ObjectSize(Var(1, kVoid, 0)), 0);
    // 60000 and 40000 exceed a signed 16-bit integer, so the result has to be read as unsigned.
    // 20000 * 4 = 80000 does not fit 16 bits at all and raises 57 instead of wrapping to a small
    // size.
    EXPECT_EQ(static_cast<std::uint16_t>(ObjectSize(Var(1, kInt, 2, 1, {30000, 0, 0, 0}))), 60000);
    EXPECT_EQ(static_cast<std::uint16_t>(ObjectSize(Var(1, kChar, 1, 2, {200, 200, 0, 0}))), 40000);
    EXPECT_EQ(ErrorOf([] { ObjectSize(Var(1, kLong, 4, 1, {20000, 0, 0, 0})); }), 57);
    EXPECT_EQ(ErrorOf([] { ObjectSize(Var(1, kLong, 4, 2, {200, 200, 0, 0})); }), 57);
}

// Layout walks the hand-linked list and writes offsets, flags and the total size back. In the
// struct the long follows the char at 1, so 1 + 4 = 5; in the union the largest member sets the
// size.
TEST(Layout, StructsArePackedUnionsOverlap) {
    for (bool isUnion : {false, true}) {
        Variable tag = Var(1, isUnion ? kUnion : kStruct, 0);
        Variable c = Var(2, kChar, 1);
        Variable l = Var(3, kLong, 4);
        c.Next = &l;
        l.Prev = &c;
        tag.Members = {&c, &l};
        LayoutMembers(tag, isUnion);
        EXPECT_EQ(tag.Size, isUnion ? 4 : 5);
        EXPECT_EQ(c.Offset, 0);
        EXPECT_EQ(l.Offset, isUnion ? 0 : 1);
        EXPECT_TRUE(l.Flags & kMemberFlag);
    }
}

// A refused request must not move the fill mark: 6 + 5 exceeds 10, yet the next 4 bytes still
// start at 6. The space is then exactly full, and even 0 bytes are refused because no address
// inside it is left.
TEST(DataSpace, RefusesWhatDoesNotFitAndAnExactlyFullSpace) {
    MemoryLimits limits;
    limits.DataSpace = 10;
    Engine e(limits);
    EXPECT_EQ(AllocateData(e.in, 6, true), 0);
    EXPECT_EQ(ErrorOf([&] { AllocateData(e.in, 5, true); }), 57);
    EXPECT_EQ(AllocateData(e.in, 4, false), 6);
    EXPECT_EQ(ErrorOf([&] { AllocateData(e.in, 0, false); }), 57);
}

TEST(Tables, VariableAndFunctionTablesHoldTheirLimit) {
    MemoryLimits limits;
    limits.Variables = 2;
    limits.Functions = 1;
    Engine e(limits);
    AllocateVariable(e.in);
    AllocateVariable(e.in);
    EXPECT_EQ(ErrorOf([&] { AllocateVariable(e.in); }), 55);
    FunctionRecord r;
    r.Id = 7;
    FunctionRecord* f = InstallFunction(e.in, r);
    EXPECT_EQ(FindFunction(e.in, 7), f);
    EXPECT_EQ(FindFunction(e.in, 8), nullptr);
    EXPECT_EQ(ErrorOf([&] { InstallFunction(e.in, r); }), 56);
}

// Frame variables need a current function, so the first call raises. Locals lie behind the
// parameters: 100 + 2 = 102 for the parameter, but 100 + 6 + 4 = 110 for the local.
TEST(VariableAddress, FramesAndMembers) {
    Engine e;
    Interpreter& in = e.in;
    Variable param = Var(1, kInt, 2);
    param.Scope = kParameterScope;
    param.Offset = 2;
    Variable local = Var(2, kInt, 2);
    local.Scope = kLocalScope;
    local.Offset = 4;
    EXPECT_EQ(ErrorOf([&] { VariableAddress(in, local); }), kAssertionError);
    FunctionFrame frame;
    frame.FrameBase = AddOffset(in.DataSpaceBase(), 100);
    frame.ParamSize = 6;
    in.ctx.Curfunc = &frame;
    EXPECT_EQ(VariableAddress(in, param), AddOffset(in.DataSpaceBase(), 102));
    EXPECT_EQ(VariableAddress(in, local), AddOffset(in.DataSpaceBase(), 110));
    Variable member = Var(3, kInt, 2);
    member.Flags = kMemberFlag;
    member.Offset = 3;
    // A member's offset is relative to the struct pointer on the expression stack, so that pointer
    // must be pushed first: 20 + 3 = 23.
    PushPointer(in, MakePointer(9, 20), kStruct);
    EXPECT_EQ(VariableAddress(in, member), MakePointer(9, 23));
}

// A stand-in for the expression evaluator: one constant (or "-" constant) per initialiser.
void ConstantExpression(Interpreter& in) {
    // Entered with the value's first token current and left with the token after it current, so
    // that the initialiser can go on to the comma, brace or semicolon.
    bool negative = false;
    if (in.ctx.Token == T_MINUS) {
        negative = true;
        NextToken(in);
    }
    switch (in.ctx.Token) {
        case T_INTCONST:
            PushInt(in, static_cast<std::int16_t>(negative ? -in.ctx.TokenValue.Int16() : in.ctx.TokenValue.Int16()));
            break;
        case T_LNGCONST: PushLong(in, in.ctx.TokenValue.Int32()); break;
        case T_FLTCONST: PushDouble(in, in.ctx.TokenValue.Double()); break;
        case T_STRCONST: PushPointer(in, in.ctx.TokenValue.Pointer(), kChar); break;
        // The token is not consumed either; the initialiser has to notice the missing value, which
        // the row "nothing" expects as error 26.
        default: return;  // leaves nothing
    }
    NextToken(in);
}

// stored may be longer than the object; the extra 0 then covers the byte behind it, which must
// still be zero.
struct InitCase {
    const char* what;
    Variable record;
    const char* text;
    std::int16_t error;
    Bytes stored;  // the object's bytes afterwards (checked when no error)
};

// GoogleTest picks this overload by argument type to print a failing parameter, which would
// otherwise appear as raw bytes.
void PrintTo(const InitCase& c, std::ostream* os) {
    *os << c.what;
}

class Initialisers : public ::testing::TestWithParam<InitCase> {};

TEST_P(Initialisers, StoreOrRaise) {
    const InitCase& c = GetParam();
    EngineHooks hooks;
    hooks.conditionalExpr = ConstantExpression;
    Engine e({}, hooks);
    Interpreter& in = e.in;
    const ProgramPointer at = AddOffset(in.DataSpaceBase(), AllocateData(in, 16, true));
    e.Tokens(c.text);
    NextToken(in);
    EXPECT_EQ(ErrorOf([&] { Initializer(in, c.record, at); }), c.error) << c.what;
    if (c.error == 0) {
        const auto bytes = in.memory.View(at, c.stored.size());
        EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), c.stored) << c.what;
        EXPECT_EQ(in.ctx.Stackptr, 0) << c.what;
    }
}

const Variable charArray3 = Var(1, kChar, 1, 1, {3, 0, 0, 0});
const Variable intArray2 = Var(1, kInt, 2, 1, {2, 0, 0, 0});
const Variable intArray3 = Var(1, kInt, 2, 1, {3, 0, 0, 0});
const Variable matrix = Var(1, kInt, 2, 2, {2, 3, 0, 0});

// A char keeps the low byte, 300 - 256 = 44, and -5 is 0xFFFB, stored low byte first. Elements
// without a value read as zero. Error 93 means a value beyond the last element, and a trailing
// comma counts as one: in {1,2,3,{4},5} the first three fill row 0, {4} takes row 1 and no place
// is left for 5. 26 marks a missing or unsuitable value, 6 an unclosed list, 9 an array without a
// brace and 3 a non-zero integer given to a pointer.
INSTANTIATE_TEST_SUITE_P(
    Table, Initialisers,
    ::testing::Values(InitCase{"int", Var(1, kInt, 2), "-5;", 0, {0xFB, 0xFF, 0}},
                      InitCase{"char from int", Var(1, kChar, 1), "300;", 0, {44, 0}},
                      InitCase{"long from int", Var(1, kLong, 4), "-1;", 0, {0xFF, 0xFF, 0xFF, 0xFF, 0}},
                      InitCase{"double from int", Var(1, kDouble, 8), "2;", 0, {0, 0, 0, 0, 0, 0, 0, 0x40}},
                      InitCase{"nothing", Var(1, kInt, 2), ";", 26, {}},
                      InitCase{"string into int", Var(1, kInt, 2), "\"ab\";", 26, {}},
                      InitCase{"string of three into char[3]", charArray3, "\"abc\";", 0, {'a', 'b', 'c', 0}},
                      InitCase{"string into char[3] with room", charArray3, "\"ab\";", 0, {'a', 'b', 0}},
                      InitCase{"string of four into char[3]", charArray3, "\"abcd\";", 26, {}},
                      InitCase{"one too many", intArray2, "{1,2,3}", 93, {}},
                      InitCase{"trailing comma", intArray2, "{1,2,}", 93, {}},
                      InitCase{"short list", intArray3, "{1}", 0, {1, 0, 0, 0, 0, 0}},
                      InitCase{"rows", matrix, "{{1,2,3},{4,5,6}}", 0, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}},
                      InitCase{"flat", matrix, "{1,2,3,4,5,6}", 0, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}},
                      InitCase{"short row", matrix, "{{1},{4,5}}", 0, {1, 0, 0, 0, 0, 0, 4, 0, 5, 0, 0, 0}},
                      InitCase{"row not closed", matrix, "{{1,2,3;", 6, {}},
                      InitCase{"row strings of chars",
                               Var(1, kChar, 1, 2, {2, 3, 0, 0}),
                               "{\"ab\",\"cde\"}",
                               0,
                               {'a', 'b', 0, 'c', 'd', 'e', 0}},
                      InitCase{"braced string", charArray3, "{\"ab\"};", 0, {'a', 'b', 0, 0}},
                      InitCase{"braced scalar", Var(1, kInt, 2), "{-5};", 0, {0xFB, 0xFF, 0}},
                      InitCase{"array without brace", intArray3, "5;", 9, {}},
                      InitCase{"braced row after a flat row", matrix, "{1,2,3,{4},5}", 93, {}},
                      InitCase{"pointer from 0", Var(1, kInt, 2, 1), "0;", 0, {0, 0, 0, 0}},
                      InitCase{"pointer from 5", Var(1, kInt, 2, 1), "5;", 3, {}}));

TEST(Initialisers, StructListsFollowTheMembers) {
    EngineHooks hooks;
    hooks.conditionalExpr = ConstantExpression;
    Engine e({}, hooks);
    Interpreter& in = e.in;
    Variable tag = Var(1, kStruct, 0);
    Variable c = Var(2, kChar, 1);
    Variable l = Var(3, kLong, 4);
    c.Next = &l;
    l.Prev = &c;
    tag.Members = {&c, &l};
    // Must run before the object is built, which copies tag.Size, here 1 + 4 = 5, and shares the
    // member records whose offsets decide where values go.
    LayoutMembers(tag, false);
    Variable s = Var(4, kStruct, tag.Size);
    s.Tag = &tag;
    s.Members = tag.Members;
    const ProgramPointer at = AddOffset(in.DataSpaceBase(), AllocateData(in, 8, true));

    // 70000 needs more than 16 bits, so reading it back intact shows a full 4-byte store at the
    // unaligned offset 1.
    e.Tokens("{7,70000};");
    NextToken(in);
    Initializer(in, s, at);
    EXPECT_EQ(in.ctx.Token, ';');
    EXPECT_EQ(in.memory.LoadU8(at), 7);
    EXPECT_EQ(in.memory.LoadS32(AddOffset(at, 1)), 70000);

    e.Tokens("{1,2,3}");
    NextToken(in);
    EXPECT_EQ(ErrorOf([&] { Initializer(in, s, at); }), 93);
    e.Tokens("{1;");
    NextToken(in);
    EXPECT_EQ(ErrorOf([&] { Initializer(in, s, at); }), 6);
    e.Tokens("5;");  // a value of another tag
    NextToken(in);
    EXPECT_EQ(ErrorOf([&] { Initializer(in, s, at); }), 26);
}

// seen starts at -1 so that a hook that did not run fails the check. The automatic object at block
// level 2 may take a run-time value; the record left at level 0 needs a constant. The flag must be
// back at 0 afterwards, or later expressions would be held to constants too.
TEST(Initialisers, ConstantModeOnlyWhereTheObjectNeedsIt) {
    std::int16_t seen = -1;
    EngineHooks hooks;
    hooks.conditionalExpr = [&](Interpreter& in) {
        seen = in.flags.ConstExprMode;
        PushInt(in, 1);
    };
    Engine e({}, hooks);
    Variable autoScalar = Var(1, kInt, 2);
    autoScalar.BlockLevel = 2;
    InitialiserValue(e.in, autoScalar);
    EXPECT_EQ(seen, 0);
    Variable fileScalar = Var(1, kInt, 2);
    InitialiserValue(e.in, fileScalar);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(e.in.flags.ConstExprMode, 0);
}

}  // namespace
}  // namespace veskor::interp
