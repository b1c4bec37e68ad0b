// Declarations: a table of declarations with the size, levels and dimensions of the object
// they declare; struct and union layouts; initial values in the data space; and the errors
// of the declaration parser.
#include <gtest/gtest.h>

#include <array>

#include "declaration.h"
#include "exprs_test_support.h"

namespace veskor::interp::testing {
namespace {

// One row holds a source text, the name of the object in it to look up after linking, and the
// fields its record must have. The text may also declare tags or typedefs that the object needs.
struct ShapeCase {
    const char* text;
    const char* name;
    // Bytes of the whole object with its dimensions multiplied out: int m[2][3] is 2 * 3 * 2 = 12.
    std::int16_t totalSize;
    std::int16_t type;
    // Array dimensions and stars are counted together, so int *a[3] has level 2 and double
    // *dp[2][2] has level 3. A pointer to a function has level 1.
    std::uint8_t ptrLevel;
    // Outermost dimension first, unused places zero. Stars add to the level but leave no entry
    // here.
    std::array<std::int16_t, 4> dims;
    std::uint8_t isUnsigned;
};

// The sizes follow a 16-bit model: int and short take 2 bytes, long and pointers 4, and float is
// stored as an 8-byte double. An open first dimension is counted from the initialiser and a
// part-filled last element counts whole: flat[][2] with 3 values has 2 rows, so 2 * 2 * 2 = 8
// bytes, and ps with 7 values at 3 per struct has 3 elements of 6 bytes, 18 in all.
const ShapeCase kShapes[] = {
    {"char c;", "c", 1, kChar, 0, {}, 0},
    {"int i;", "i", 2, kInt, 0, {}, 0},
    {"short s;", "s", 2, kInt, 0, {}, 0},
    {"long l;", "l", 4, kLong, 0, {}, 0},
    {"float f;", "f", 8, kDouble, 0, {}, 0},
    {"double d;", "d", 8, kDouble, 0, {}, 0},
    {"unsigned x;", "x", 2, kInt, 0, {}, 1},
    {"unsigned char uc;", "uc", 1, kChar, 0, {}, 1},
    {"unsigned long ul;", "ul", 4, kLong, 0, {}, 1},
    {"char unsigned cu;", "cu", 1, kChar, 0, {}, 1},
    {"long unsigned int lu;", "lu", 4, kLong, 0, {}, 1},
    {"long int li;", "li", 4, kLong, 0, {}, 0},
    {"int long il;", "il", 4, kLong, 0, {}, 0},
    {"short int si;", "si", 2, kInt, 0, {}, 0},
    {"int *p;", "p", 4, kInt, 1, {}, 0},
    {"char **pp;", "pp", 4, kChar, 2, {}, 0},
    {"int *a[3];", "a", 12, kInt, 2, {3, 0, 0, 0}, 0},
    {"int m[2][3];", "m", 12, kInt, 2, {2, 3, 0, 0}, 0},
    {"double *dp[2][2];", "dp", 16, kDouble, 3, {2, 2, 0, 0}, 0},
    {"int (*fp)(int);", "fp", 4, kInt, 1, {}, 0},
    {"char buf[10];", "buf", 10, kChar, 1, {10, 0, 0, 0}, 0},
    {"int arr[] = {1, 2, 3};", "arr", 6, kInt, 1, {3, 0, 0, 0}, 0},
    {"char str[] = \"abc\";", "str", 4, kChar, 1, {4, 0, 0, 0}, 0},
    {"char *names[] = {\"a\", \"b\"};", "names", 8, kChar, 2, {2, 0, 0, 0}, 0},
    {"struct pt { int a, b; } q[] = {{1, 2}, {3, 4}};", "q", 8, kStruct, 1, {2, 0, 0, 0}, 0},
    {"int rows[][3] = {{1, 2, 3}, {4, 5, 6}};", "rows", 12, kInt, 2, {2, 3, 0, 0}, 0},
    {"int flat[][2] = {1, 2, 3};", "flat", 8, kInt, 2, {2, 2, 0, 0}, 0},
    {"struct s1 { char c; long l; } x1;", "x1", 5, kStruct, 0, {}, 0},
    {"union u1 { char c; long l; } y1;", "y1", 4, kUnion, 0, {}, 0},
    {"struct s2 { int a[3]; char *p; } z;", "z", 10, kStruct, 0, {}, 0},
    {"struct s3 { int a; } z3[4];", "z3", 8, kStruct, 1, {4, 0, 0, 0}, 0},
    {"typedef int *IP; IP v[3];", "v", 12, kInt, 2, {3, 0, 0, 0}, 0},
    {"typedef struct { int a; long b; } T; T t;", "t", 6, kStruct, 0, {}, 0},
    {"typedef unsigned long UL; UL w;", "w", 4, kLong, 0, {}, 1},
    {"typedef int T; typedef T U; U uu;", "uu", 2, kInt, 0, {}, 0},
    {"typedef char *S; S ss[2][3];", "ss", 24, kChar, 3, {2, 3, 0, 0}, 0},
    {"typedef char line[8]; line lines[2];", "lines", 16, kChar, 2, {2, 8, 0, 0}, 0},
    {"enum color { RED, GREEN = 5, BLUE, } e;", "e", 2, kInt, 0, {}, 0},
    {"enum shade s; ", "s", 2, kInt, 0, {}, 0},
    {"char u8[1000u];", "u8", 1000, kChar, 1, {1000, 0, 0, 0}, 0},
    {"int l8[10L][2u];", "l8", 40, kInt, 2, {10, 2, 0, 0}, 0},
    // Open first dimensions counted by C's brace rules.
    {"struct ps { int a; int b[2]; } ps[] = {1, 2, 3, 4, 5, 6, 7};", "ps", 18, kStruct, 1, {3, 0, 0, 0}, 0},
    {"struct pm { int a; int b[2]; } pm[] = {{1, {2, 3}}, 4, 5, 6};", "pm", 12, kStruct, 1, {2, 0, 0, 0}, 0},
    {"struct pn { char n[4]; int k; } pn[] = {\"ab\", 1, {\"cd\", 2}};", "pn", 12, kStruct, 1, {2, 0, 0, 0}, 0},
    {"union un { long l; char c; } un[] = {1, 2, 3};", "un", 12, kUnion, 1, {3, 0, 0, 0}, 0},
    {"int mixed[][3] = {{1, 2, 3}, 4, 5, 6, 7};", "mixed", 18, kInt, 2, {3, 3, 0, 0}, 0},
    {"char names[][6] = {\"ann\", \"bob\"};", "names", 12, kChar, 2, {2, 6, 0, 0}, 0},
    {"char braced[] = {\"eve\"};", "braced", 4, kChar, 1, {4, 0, 0, 0}, 0},
    {"char *words[] = {\"a\", \"b\", \"c\"};", "words", 12, kChar, 2, {3, 0, 0, 0}, 0},
    {"typedef char Word[4]; Word ws[] = {\"ab\", \"cd\"};", "ws", 8, kChar, 2, {2, 4, 0, 0}, 0},
};

TEST(DeclarationShapes, SizesLevelsAndDimensions) {
    for (const ShapeCase& c : kShapes) {
        // Each row gets its own program because the rows reuse names such as s, T and names, which
        // would clash in one global scope.
        Program p;
        // A link result of 0 means no error. ASSERT ends the whole test here, since without a
        // linked program the record checks below have nothing to look at.
        ASSERT_EQ(p.Link(c.text), 0) << c.text;
        const Variable* v = Global(p, c.name);
        ASSERT_NE(v, nullptr) << c.text;
        EXPECT_EQ(v->TotalSize, c.totalSize) << c.text;
        EXPECT_EQ(v->Type, c.type) << c.text;
        EXPECT_EQ(v->PtrLevel, c.ptrLevel) << c.text;
        // Compares all four entries, so a stray value behind the last real dimension fails too.
        EXPECT_EQ(v->Dims, c.dims) << c.text;
        EXPECT_EQ(v->Unsigned, c.isUnsigned) << c.text;
        // sizeof agrees with the record.
        EXPECT_EQ(p.Eval(std::string("sizeof ") + c.name).value, c.totalSize) << c.text;
    }
}

TEST(DeclarationShapes, MemberLayoutIsPacked) {
    Program p;
    // The members have mixed sizes on purpose: with any alignment, the long after the single char
    // would move away from offset 1.
    ASSERT_EQ(p.Link("struct s { char c; long l; int i; double d; char tail[3]; };\n"
                     "union u { char c; long l; double d; };\n"
                     "struct s a; union u b; struct s *sp; int (*fp)(int); const int ci = 1; const char *cp;\n"
                     "char *const pc = 0;\n"),
              0);
    // The tag has a record of its own among the globals, and the member list hangs from that
    // record.
    const Variable* tag = Named(p.in, p.in.globals, "s");
    ASSERT_NE(tag, nullptr);
    struct Offset {
        const char* name;
        std::int16_t offset;
    };
    // Each offset is the sum of the sizes before it: 0, then 1 for the char, 1 + 4 = 5, 5 + 2 = 7
    // and 7 + 8 = 15.
    const Offset offsets[] = {{"c", 0}, {"l", 1}, {"i", 5}, {"d", 7}, {"tail", 15}};
    for (const Offset& o : offsets) {
        const Variable* m = Named(p.in, tag->Members, o.name);
        ASSERT_NE(m, nullptr) << o.name;
        EXPECT_EQ(m->Offset, o.offset) << o.name;
        EXPECT_TRUE(m->Flags & kMemberFlag) << o.name;
    }
    // The last member starts at 15 and takes 3 bytes, which gives 18 with no padding at the end.
    EXPECT_EQ(Global(p, "a")->TotalSize, 18);
    // Compares addresses: the object must refer to the tag's own record, not to an equal one.
    EXPECT_EQ(Global(p, "a")->Tag, tag);
    const Variable* u = Global(p, "b");
    EXPECT_EQ(u->TotalSize, 8);
    // Union members all start at 0, which is why the size above is that of the largest member, the
    // 8-byte double.
    for (const Variable* m = u->Members.first; m != nullptr; m = m->Next) EXPECT_EQ(m->Offset, 0);
    EXPECT_EQ(Global(p, "sp")->TotalSize, 4);
    EXPECT_EQ(Global(p, "fp")->Flags & kFunctionPointerFlag, kFunctionPointerFlag);
    // Bit 1 marks the object itself as const and bit 2 marks what it points to. So const int and
    // char *const both give 1, while const char * gives 2.
    EXPECT_EQ(Global(p, "ci")->ConstBits, 1);
    EXPECT_EQ(Global(p, "cp")->ConstBits, 2);
    EXPECT_EQ(Global(p, "pc")->ConstBits, 1);
    // Objects lie one after another in the data space.
    EXPECT_EQ(Global(p, "b")->Offset - Global(p, "a")->Offset, 18);
    EXPECT_EQ(p.Eval("ci = 2").error, 12);
    // cp was declared without a target, yet the number expected is the one for writing to a const,
    // not 99 for a bad memory access.
    EXPECT_EQ(p.Eval("*cp = 'x'").error, 12);
}

// A tag or enumeration declared inside a body is listed with its members but takes no room.
TEST(DeclarationShapes, NestedTagsTakeNoRoom) {
    Program p;
    // Worked sizes: o is 6 for x plus 2 for y, e is 2 for the enum object plus 1 for the char, and
    // q is 2 + 4 + 2.
    ASSERT_EQ(p.Link("struct o { struct i { int a; long b; } x; int y; } o;\n"
                     "struct e { enum mode { OFF, ON } m; char c; } e;\n"
                     "struct q { int v; struct { int a; int b; } in; int w; } q;\n"),
              0);
    EXPECT_EQ(Global(p, "o")->TotalSize, 8);
    // Tag i is listed before x and y. If its record took room, y would lie beyond 6, the size of x
    // alone.
    EXPECT_EQ(Named(p.in, Named(p.in, p.in.globals, "o")->Members, "y")->Offset, 6);
    EXPECT_EQ(Global(p, "e")->TotalSize, 3);
    EXPECT_EQ(Global(p, "q")->TotalSize, 8);
    EXPECT_EQ(p.Eval("sizeof o.x").value, 6);
    EXPECT_EQ(p.Eval("q.w = 4").value, 4);
}

// A pointer to the struct being defined, in a nested member's body, knows the whole struct
// once its brace closes.
TEST(DeclarationShapes, PointersToTheOpenStructCompleteWithIt) {
    Program p;
    // In each text the inner body closes while the outer struct still has no final size, so a
    // pointer that kept the size known at that moment would step wrongly. The finished sizes are 4
    // + 4 + 2 = 10 for n, 2 + 4 = 6 for w, 4 + 2 = 6 for h and 2 + 8 = 10 for o.
    ASSERT_EQ(p.Link("struct n { struct { struct n *l, *r; } kids; int v; } t[3];\n"
                     "struct w { int kind; union { long i; struct w *next; } u; } a[3];\n"
                     "union h { struct { union h *ptr; unsigned size; } s; long x; } hs[2];\n"
                     "struct o { int v; struct { struct { struct o *pp[2]; } in; } x; } os[3];\n"),
              0);
    // The rows share one program and must stay in this order. The fifth indexes through
    // a[0].u.next, which the fourth has set to a; it writes 9 to a[1].kind while a[0].kind is
    // still 0, so the result is 0 * 10 + 9.
    const struct {
        const char* expression;
        std::int32_t value;
    } cases[] = {
        {"t[0].kids.l = t, t[0].kids.l[1].v = 6, t[1].v", 6},
        {"t[0].kids.r = t + 2, t[0].kids.r - t", 2},
        {"sizeof *t[0].kids.l", 10},
        {"a[0].u.next = a, (char *) (a[0].u.next + 1) - (char *) a", 6},
        {"a[0].u.next[1].kind = 9, a[0].kind * 10 + a[1].kind", 9},
        {"hs[0].s.ptr = hs, hs[0].s.ptr[1].s.size = 5, hs[1].s.size", 5},
        {"sizeof *hs[0].s.ptr", 6},
        {"os[0].x.in.pp[1] = os, os[0].x.in.pp[1][2].v = 4, os[2].v", 4},
    };
    for (const auto& c : cases) {
        const auto r = p.Eval(c.expression);
        EXPECT_EQ(r.error, 0) << c.expression;
        EXPECT_EQ(r.value, c.value) << c.expression;
    }
}

TEST(DeclarationShapes, EnumConstantsAndTags) {
    Program p;
    // BLUE continues from GREEN = 5 and becomes 6. The comma before the closing brace is accepted
    // in an enumeration, whereas an initialiser list with one raises 93.
    ASSERT_EQ(p.Link("enum color { RED, GREEN = 5, BLUE, };\nstruct s { int a; } x; struct s y; int s;\n"), 0);
    EXPECT_EQ(p.Eval("RED").value, 0);
    EXPECT_EQ(p.Eval("GREEN").value, 5);
    EXPECT_EQ(p.Eval("BLUE").value, 6);
    // Both declarations must lead to one tag record, the second by naming the tag without a body.
    EXPECT_EQ(Global(p, "x")->Tag, Global(p, "y")->Tag);
    // The tag s and the int s live side by side; in an expression the plain name means the object.
    EXPECT_EQ(p.Eval("s = 3").value, 3);
    EXPECT_EQ(p.Eval("y.a = 4").value, 4);
}

TEST(Initialisers, FillTheDataSpace) {
    Program p;
    // Besides plain values, this covers constant arithmetic (3 * 1000L, 'A' + 1), the address of
    // an element, and a value too wide for its object: 300 stored in a char leaves 300 - 256 = 44.
    ASSERT_EQ(p.Link("int m[2][3] = {{1, 2, 3}, {4, 5, 6}}; int f[2][3] = {1, 2, 3, 4, 5, 6};\n"
                     "int a[3] = {1}; char s3[3] = \"abc\"; char s5[5] = \"ab\"; char *msg = \"hi\";\n"
                     "struct pt { int x; long y; char *n; } pt = {1, 70000, \"pt\"};\n"
                     "struct pt pts[] = {{1, 2, \"a\"}, {3, 4, \"b\"}};\n"
                     "double d = 1.5; long big = 3 * 1000L; int e = 'A' + 1; int *ip = &a[2];\n"
                     "static int hidden = 7; extern int later; int later = 5; char c = 300;\n"),
              0);
    struct Check {
        const char* text;
        double value;
    };
    // The order matters: a[2] is first read as 0, the filler for a missing value, then written
    // through ip, and the later a[2] row expects that 9.
    const Check checks[] = {
        {"m[0][0]", 1},   {"m[1][2]", 6},  {"f[1][0]", 4},       {"f[1][2]", 6}, {"a[0]", 1},     {"a[1]", 0},
        {"a[2]", 0},      {"s3[2]", 'c'},  {"s5[1]", 'b'},       {"s5[2]", 0},   {"msg[1]", 'i'}, {"pt.y", 70000},
        {"pt.n[1]", 't'}, {"pts[1].x", 3}, {"pts[1].n[0]", 'b'}, {"d", 1.5},     {"big", 3000},   {"e", 'B'},
        {"*ip = 9", 9},   {"a[2]", 9},     {"hidden", 7},        {"later", 5},   {"c", 44},
    };
    for (const Check& c : checks) {
        const Outcome r = p.Eval(c.text);
        EXPECT_EQ(r.error, 0) << c.text;
        // Results of every type are compared as doubles, which hold the 16-bit and 32-bit integers
        // here exactly.
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
    }
    // The NUL of s3 is not stored: the byte after it belongs to s5.
    EXPECT_EQ(Global(p, "s5")->Offset - Global(p, "s3")->Offset, 3);
    // extern then definition: one record.
    int records = 0;
    // Records carry the identifier's id rather than its text, so the walk over the global list
    // counts those with the id of later.
    const std::int16_t id = p.in.identifiers.Find("later");
    for (const Variable* v = p.in.globals.first; v != nullptr; v = v->Next) records += v->Id == id;
    EXPECT_EQ(records, 1);
}

// The statement loop's quick tests agree with IsDeclarationStart for every token code,
// whether the token's record is a typedef name, another name or missing.
// C's brace rules: braced lists for array and struct members, the same lists written flat,
// char arrays from strings as rows and members, braced scalars and strings, and unions that
// take their first member.
TEST(Initialisers, BracesFollowC) {
    // Flat and braced parts mix within one list. In bs the first struct takes \"ant\", \"x\" and 1
    // from the outer list, and the second has braces of its own. In row, {1} closes the first row
    // early, so row[0][1] is 0 and the 3 starts the second row. In w, the two strings fill p
    // without inner braces and 70000 is left for l.
    Program p;
    ASSERT_EQ(p.Link("struct S { int v; int sub[2]; } s = {1, {2, 3}}, t[2] = {1, 2, 3, 4, 5, 6};\n"
                     "struct Q { int v; struct { int a; int b; } in; } q = {1, {2, 3}}, qf = {4, 5, 6};\n"
                     "struct B { char name[5]; char c[2]; int n; } b = {\"bugs\", {'c'}, 7};\n"
                     "struct B bs[2] = {\"ant\", \"x\", 1, {\"fly\", 'f', 'l', 2}};\n"
                     "char g[2][4] = {\"ab\", \"cd\"}, h[2][4] = {\"ab\", \"cde\"}, k[3][4] = {\"x\"};\n"
                     "char cube[2][2][3] = {{\"ab\", \"c\"}, \"de\", \"f\"};\n"
                     "int x = {5}; char bs2[4] = {\"ab\"}; int row[2][2] = {{1}, 3, 4};\n"
                     "union U { int i; char c[2]; } u[2] = {258, 3};\n"
                     "struct W { union U u; char *p[2]; long l; } w = {{9}, \"p\", \"q\", 70000};\n"),
              0);
    struct Check {
        const char* text;
        double value;
    };
    // These rows only read, so they can be reordered or extended freely. Many of them look at the
    // element after a short value, where a zero is expected, or at the first element after a
    // braced part, where a miscounted list would show up.
    const Check checks[] = {
        {"s.v", 1},
        {"s.sub[0]", 2},
        {"s.sub[1]", 3},
        {"t[0].sub[1]", 3},
        {"t[1].v", 4},
        {"t[1].sub[1]", 6},
        {"q.in.a", 2},
        {"q.in.b", 3},
        {"qf.v", 4},
        {"qf.in.b", 6},
        {"b.name[3]", 's'},
        {"b.name[4]", 0},
        {"b.c[0]", 'c'},
        {"b.c[1]", 0},
        {"b.n", 7},
        {"bs[0].c[0]", 'x'},
        {"bs[0].n", 1},
        {"bs[1].name[2]", 'y'},
        {"bs[1].c[1]", 'l'},
        {"bs[1].n", 2},
        {"g[0][1]", 'b'},
        {"g[0][2]", 0},
        {"g[1][0]", 'c'},
        {"h[1][2]", 'e'},
        {"h[1][3]", 0},
        {"k[0][0]", 'x'},
        {"k[1][0]", 0},
        {"cube[0][1][0]", 'c'},
        {"cube[1][0][1]", 'e'},
        {"cube[1][1][0]", 'f'},
        {"x", 5},
        {"bs2[1]", 'b'},
        {"row[0][1]", 0},
        {"row[1][0]", 3},
        {"row[1][1]", 4},
        {"u[0].i", 258},
        {"u[1].c[0]", 3},
        {"w.u.i", 9},
        {"w.p[1][0]", 'q'},
        {"w.l", 70000},
    };
    for (const Check& c : checks) {
        const Outcome r = p.Eval(c.text);
        EXPECT_EQ(r.error, 0) << c.text;
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
    }
}

TEST(DeclarationStart, QuickTestsAgreeWithTheFullOne) {
    Program p;
    ASSERT_EQ(p.Link("typedef int word; int count;"), 0);
    // The context's current record is a pointer to a changeable Variable, while the lookup returns
    // a const one. The test only passes the record on and does not alter it.
    Variable* typedefName = const_cast<Variable*>(Global(p, "word"));
    Variable* object = const_cast<Variable*>(Global(p, "count"));
    ASSERT_NE(typedefName, nullptr);
    ASSERT_NE(object, nullptr);
    int starters = 0;
    // The same token code can start a declaration or not depending on the record beside it, so
    // each code is tried with a typedef name, an ordinary object and no record.
    for (Variable* record : {typedefName, object, static_cast<Variable*>(nullptr)}) {
        for (int code = 0; code < 256; ++code) {
            // Token and record are set by hand in place of reading source, which lets the loop
            // reach all 256 codes, including ones that no token uses.
            p.in.ctx.Token = static_cast<std::uint8_t>(code);
            p.in.ctx.Curvar = record;
            const bool starts = IsDeclarationStart(p.in);
            // Counted for the typedef record alone, so that each code adds at most one and the
            // codes for names are included.
            if (starts && record == typedefName) ++starters;
            // This test sees only the code, not the record, so it may say yes too often. It must
            // not say no where the full test says yes, or a declaration would be taken for a
            // statement.
            EXPECT_TRUE(!starts || MayStartDeclaration(static_cast<std::uint8_t>(code))) << code;
            // This one also sees the context and must give the same answer in both directions.
            EXPECT_EQ(StartsDeclaration(p.in), starts) << code;
        }
    }
    EXPECT_EQ(starters, 19);  // storage, qualifier and type words, and the two kinds of name
}

// A source text and the number linking it must return; 0 marks a text that has to link, often
// placed beside a failing neighbour to show where the limit lies.
struct ErrorCase {
    const char* text;
    std::int16_t error;
};

TEST(DeclarationErrors, RaiseTheirNumbers) {
    // Some rows make sense as pairs. A storage word may be repeated, but two different ones clash.
    // A parameter a[40000u] is accepted since its first dimension is dropped, while in
    // a[2][40000u] the large one is the row size and counts. Three characters fit char s[3]
    // without their NUL, four do not. The address of k is a constant initialiser, the value of x
    // is not. A struct may hold pointers to itself, even arrays of them, but not itself.
    const ErrorCase cases[] = {
        {"const volatile int x;", 85},
        {"static static int x;", 0},
        {"extern static int x;", 85},
        {"static auto int x;", 85},
        {"enum { A };", 42},
        {"enum e { A = -1 };", 42},
        {"enum e { A } x;", 0},
        {"enum e { A B };", 42},
        {"struct s { int a; } x; struct s { int b; };", 13},
        {"struct t *p;", 24},
        {"struct s { int a; ;", 6},
        {"struct ;", 9},
        {"int a[1][1][1][1][1];", 20},
        {"int a[-1];", 35},
        {"int a[-1L];", 35},
        {"static char big[40000u];", 57},
        {"char big[0x8000];", 57},
        {"int a[70000L];", 57},
        {"char a[65536L];", 57},
        {"char m[2][40000u];", 57},
        {"int f(char a[40000u]) { return a[0]; }", 0},
        {"int f(char a[2][40000u]) { return a[0][0]; }", 57},
        {"int a[2;", 16},
        {"int a[2] = {1, 2, 3};", 93},
        {"int a[2] = {1, 2,};", 93},
        {"int m[2][2] = {{1, 2}, {3, 4}, {5}};", 93},
        {"struct s { int a; } y = {1, 2};", 93},
        {"char s[3] = \"abcd\";", 26},
        {"char s[3] = \"abc\";", 0},
        {"double d = \"x\";", 26},
        {"struct s { int a; } v; struct s w = 5;", 26},
        {"int x = ;", 26},
        {"int a[3] = 5;", 9},
        {"int m[2][2] = {{1, 2}, {3, 4};", 6},
        {"int x; int x;", 13},
        {"int x; char x;", 13},
        {"int x; extern int x;", 0},
        {"int x = 1; int y = x;", 76},
        {"int n = 2; int d[n];", 76},
        {"int x = 1; int y = x++;", 76},
        {"int k; int *q = &k;", 0},
        {"undeclared x;", 85},
        {"int (*fp;", 16},
        {"int trail[] = {1, 2, 3,};", 93},
        // Excess values: in a member's own braces, in a braced scalar, after a flat table.
        {"struct s { int a; int b[2]; } v = {1, {2, 3, 4}};", 93},
        {"struct s { int a; int b[2]; } v = {1, 2, 3, 4};", 93},
        {"struct s { int a; int b[2]; } v[1] = {1, 2, 3, 4};", 93},
        {"int x = {1, 2};", 93},
        {"union u { int a; char b; } v = {1, 2};", 93},
        {"struct s { char n[3]; } v = {\"abcd\"};", 26},
        {"char g[2][3] = {\"ab\", \"abcd\"};", 26},
        {"char g[2][3] = \"ab\";", 9},
        {"struct s { int a[2]; } v = {{1, 2};", 6},
        {"int a[] = 5;", 9},
        {"char *p[] = \"ab\";", 9},
        {"int f(typedef int x);", 84},
        {"int f(struct { int b; } x);", 18},
        {"unsigned int int z;", 0},
        // A struct may point to itself but not contain itself, at any depth of its body.
        {"struct s { struct s i; };", 85},
        {"struct s { int a; struct s i; };", 85},
        {"struct s { int a; struct s m[2]; };", 85},
        {"union u { int a; union u b; };", 85},
        {"struct s { int a; struct { int b; struct s in; } x; };", 85},
        {"struct s { struct s i; } v = {0};", 85},
        {"struct s { int a; struct s *p, *q[2]; struct s (*f)(); };", 0},
        {"struct s { int a; struct s const *p; };", 0},
    };
    for (const ErrorCase& c : cases) {
        // A new program for each row keeps the repeated names s, x and a from raising 13, and
        // keeps a failed link from affecting the next row.
        Program p;
        // EXPECT lets the remaining rows run after a mismatch, and the text names the row at
        // fault.
        EXPECT_EQ(p.Link(c.text), c.error) << c.text;
    }
}

TEST(DeclarationErrors, TooManyRecordsOrBytes) {
    MemoryLimits small;
    // Room for four variable records against five declarations, so the link must stop with 55. The
    // limits are filled in before the program is built from them.
    small.Variables = 4;
    Program tables(small);
    EXPECT_EQ(tables.Link("int a; int b; int c; int d; int e;"), 55);
    MemoryLimits tiny;
    // buf fits in the 64 bytes by itself; with more the total is 70. The number is the same 57
    // that a single object of too many bytes raises.
    tiny.DataSpace = 64;
    Program data(tiny);
    EXPECT_EQ(data.Link("char buf[60]; char more[10];"), 57);
}

}  // namespace
}  // namespace veskor::interp::testing
