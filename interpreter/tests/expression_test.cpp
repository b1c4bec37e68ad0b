// Expression evaluation: a table of expressions with their types and values, checked
// against gcc built for 16-bit int and 32-bit long; skipped operands, compound assignment,
// pointer arithmetic, lvalues, casts, sizeof and the errors of the evaluator.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "exprs_test_support.h"

namespace veskor::interp::testing {
namespace {

// Objects both sides declare: the interpreter's types and their gcc equivalents.
constexpr std::string_view kPrelude =
    "int i = 5; int neg = -7; unsigned u = 65535; unsigned v = 1; long l = 70000; "
    "unsigned long ul = 4000000000; char c = -1; unsigned char uc = 200; double d = 2.5;\n";
// Must declare the same names with the same values as kPrelude, because most gcc texts use these
// objects directly. Fixed-width types give a host whose int is 32 bits the 16-bit and 32-bit
// storage of the interpreted program, and signed char keeps c at -1 where plain char is unsigned.
constexpr std::string_view kGccPrelude =
    "#include <stdint.h>\n#include <stdio.h>\n"
    "int16_t i = 5; int16_t neg = -7; uint16_t u = 65535; uint16_t v = 1; int32_t l = 70000; "
    "uint32_t ul = 4000000000u; signed char c = -1; unsigned char uc = 200; double d = 2.5;\n";

// The gcc text differs from text where the host would compute in 32 bits and not wrap. For 300 *
// 300 the host gets 90000, and the int16_t cast brings it to 90000 - 65536 = 24464. A double holds
// every 32-bit integer exactly, so one value field serves all the types.
struct ExprCase {
    const char* text;  // as the interpreted program writes it
    const char* gcc;   // the same computation in gcc with 16/32-bit widths
    const char* type;
    double value;
};

// Rows may only read the prelude objects, since one Program evaluates them all in turn and a side
// effect would change later rows. Some show which conversion is applied: neg < ul turns -7 into
// 4294967289, which is above 4000000000, so the result is 0. l * l is 4900000000, less 4294967296
// gives 605032704.
const ExprCase kExpressions[] = {
    {"300 * 300", "(int16_t)(300 * 300)", "int", 24464},
    {"1 + 2.5", "1 + 2.5", "double", 3.5},
    {"2.5 + 1", "2.5 + 1", "double", 3.5},
    {"7 / 2", "7 / 2", "int", 3},
    {"-7 / 2", "-7 / 2", "int", -3},
    {"7.0 / 2", "7.0 / 2", "double", 3.5},
    {"7 / 2.0", "7 / 2.0", "double", 3.5},
    {"-7 % 3", "-7 % 3", "int", -1},
    {"7 % 65536L", "(int32_t)7 % (int32_t)65536", "long", 7},
    {"65535u > 1", "65535u > 1", "int", 1},
    {"0x8000 >> 15", "(uint16_t)0x8000 >> 15", "unsigned", 1},
    {"0xFFFF > 0", "(uint16_t)0xFFFF > 0", "int", 1},
    {"(long)0xFFFF", "(int32_t)(uint16_t)0xFFFF", "long", 65535},
    {"-1 < 0u", "(uint16_t)-1 < (uint16_t)0u", "int", 0},
    {"40000u / 3", "(uint16_t)(40000u / 3)", "unsigned", 13333},
    {"0xFFFFFFFF > 0", "(uint32_t)0xFFFFFFFF > 0", "int", 1},
    {"3000000000UL / 7", "(uint32_t)(3000000000u / 7)", "unsigned long", 428571428},
    {"(unsigned char)-1", "(unsigned char)-1", "unsigned char", 255},
    {"1 + 70000L", "(int32_t)(1 + 70000)", "long", 70001},
    {"1 << 16", "(int16_t)((uint16_t)1 << 16)", "int", 0},
    {"-8 >> 1", "(int16_t)-8 >> 1", "int", -4},
    {"32767 + 1", "(int16_t)(32767 + 1)", "int", -32768},
    {"i * 10000", "(int16_t)(i * 10000)", "int", -15536},
    {"l * l", "(int32_t)((uint32_t)l * (uint32_t)l)", "long", 605032704},
    {"u + 1", "(uint16_t)(u + 1)", "unsigned", 0},
    {"u < v", "u < v", "int", 0},
    {"-2000000000L / 7", "(int32_t)(-2000000000 / 7)", "long", -285714285},
    {"neg * 100000L", "(int32_t)(neg * 100000)", "long", -700000},
    {"l / neg + l % -9", "(int32_t)(l / neg + l % -9)", "long", -9993},
    {"c + l - i", "(int32_t)(c + l - i)", "long", 69994},
    {"-l >> 3", "(int32_t)(-l) >> 3", "long", -8750},
    {"i - l < 0", "i - l < 0", "int", 1},
    {"c * i + uc", "(int16_t)(c * i + uc)", "int", 195},
    {"neg < u", "(uint16_t)neg < u", "int", 1},
    {"neg < l", "neg < l", "int", 1},
    {"u + l", "(int32_t)(u + l)", "long", 135535},
    {"ul > 1", "ul > 1", "int", 1},
    {"ul + 1", "(uint32_t)(ul + 1)", "unsigned long", 4000000001.0},
    {"neg < ul", "(uint32_t)(int32_t)neg < ul", "int", 0},
    {"u >> 15", "(uint16_t)(u >> 15)", "unsigned", 1},
    {"neg >> 1", "(int16_t)(neg >> 1)", "int", -4},
    {"l >> 4", "l >> 4", "long", 4375},
    {"l & 0xFFFFL", "l & 0xFFFF", "long", 4464},
    {"l | 1", "l | 1", "long", 70001},
    {"~0", "(int16_t)~0", "int", -1},
    {"~u", "(uint16_t)~u", "unsigned", 0},
    {"~l", "~l", "long", -70001},
    {"-u", "(uint16_t)-u", "unsigned", 1},
    {"-l", "-l", "long", -70000},
    {"c", "c", "char", -1},
    {"c + 1", "c + 1", "int", 0},
    {"uc + uc", "uc + uc", "int", 400},
    {"'\\xff'", "(signed char)'\\xff'", "int", -1},
    {"(int)3.7", "(int16_t)3.7", "int", 3},
    {"(int)-3.7", "(int16_t)-3.7", "int", -3},
    {"(long)u", "(int32_t)u", "long", 65535},
    {"(unsigned)neg", "(uint16_t)neg", "unsigned", 65529},
    {"(unsigned long)neg", "(uint32_t)(int32_t)neg", "unsigned long", 4294967289.0},
    {"(char)300", "(signed char)300", "char", 44},
    {"(int)70000L", "(int16_t)70000", "int", 4464},
    {"(double)l / 3", "(double)l / 3", "double", 70000.0 / 3},
    {"d * 2 - 1", "d * 2 - 1", "double", 4},
    {"i == 5 && d > 2", "i == 5 && d > 2", "int", 1},
    {"0.5 && 1", "0.5 && 1", "int", 1},
    {"65536L || 0", "65536 || 0", "int", 1},
    {"!65536L", "!65536", "int", 0},
    {"i > 3 ? 10 : 20", "i > 3 ? 10 : 20", "int", 10},
    {"i < 3 ? 10 : 20", "i < 3 ? 10 : 20", "int", 20},
    {"1 ? 2 : 0 ? 3 : 4", "1 ? 2 : 0 ? 3 : 4", "int", 2},
    {"(1, 2, 3)", "(1, 2, 3)", "int", 3},
    {"i != 5 || i >= 5", "i != 5 || i >= 5", "int", 1},
    {"10 - 3 - 2", "10 - 3 - 2", "int", 5},
    {"100 / 10 / 5", "100 / 10 / 5", "int", 2},
    {"2 + 3 * 4 % 5", "2 + 3 * 4 % 5", "int", 4},
    {"1 | 2 ^ 3 & 4", "1 | 2 ^ 3 & 4", "int", 3},
    {"1 << 2 + 1", "1 << 2 + 1", "int", 8},
    {"i << 1 >> 2", "i << 1 >> 2", "int", 2},
    {"0x7fff + 0x7fff", "(int16_t)(0x7fff + 0x7fff)", "int", -2},
    {"0x10000", "(int32_t)0x10000", "long", 65536},
    {"7.5 % 2", "(double)((int32_t)7.5 % 2)", "double", 1},
    {"-2147483647L - 1", "(int32_t)(-2147483647 - 1)", "long", -2147483648.0},
};

// Makes the shell take a path literally, including spaces and dollar signs. The path itself must
// contain no single quote.
std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// Builds and runs the gcc side of the table once; its values in table order, or empty
// when no compiler is at hand.
std::vector<double> GccValues() {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time from writing into each other's
    // directory.
    const fs::path dir = fs::temp_directory_path() / ("exprs_gcc_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The stream lives in its own block so that its destructor flushes and closes t.c before
        // gcc reads it.
        std::ofstream src(dir / "t.c");
        src << kGccPrelude << "int main(void) {\n";
        // Casting to double lets one format serve every type, and 17 significant digits bring a
        // double back unchanged when it is read. Each row prints exactly one line, so the position
        // of a number in the output is the index of its row.
        for (const ExprCase& c : kExpressions) src << "  printf(\"%.17g\\n\", (double)(" << c.gcc << "));\n";
        src << "  return 0;\n}\n";
    }
    // The program runs only if compilation succeeded, and the status of the whole command is zero
    // only if both steps did. -w silences warnings about the deliberate overflows and narrowing in
    // the table.
    const std::string build = "gcc -w -o " + Quoted((dir / "t").string()) + " " + Quoted((dir / "t.c").string()) +
                              " 2>/dev/null && " + Quoted((dir / "t").string()) + " > " +
                              Quoted((dir / "out").string());
    std::vector<double> values;
    // Any failure, of the compiler or of the built program, leaves values empty, which the caller
    // takes as the signal to skip.
    if (std::system(build.c_str()) == 0) {
        std::ifstream out(dir / "out");
        double x;
        while (out >> x) values.push_back(x);
    }
    fs::remove_all(dir);
    return values;
}

// Linking is asserted because no row means anything without the prelude objects. The rows use
// EXPECT, so one run reports every row that differs, with its text.
TEST(ExpressionTable, TypesAndValues) {
    Program p;
    ASSERT_EQ(p.Link(kPrelude), 0);
    for (const ExprCase& c : kExpressions) {
        const Outcome r = p.Eval(c.text);
        EXPECT_EQ(r.error, 0) << c.text;
        EXPECT_EQ(r.type, c.type) << c.text;
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
    }
}

// Compares values only; the type column is checked by the table test alone. Here the expected
// value comes from gcc and not from the value column, so a mistaken constant in the table shows up
// as a disagreement between the two tests.
TEST(ExpressionTable, AgreesWithGcc) {
    const std::vector<double> gcc = GccValues();
    if (gcc.empty()) GTEST_SKIP() << "no C compiler";
    // Pairing is by index, so a short or overlong list would compare unrelated rows. The size is
    // asserted before the loop for that reason.
    ASSERT_EQ(gcc.size(), std::size(kExpressions));
    Program p;
    ASSERT_EQ(p.Link(kPrelude), 0);
    for (std::size_t k = 0; k < gcc.size(); ++k) {
        const Outcome r = p.Eval(kExpressions[k].text);
        EXPECT_DOUBLE_EQ(r.value, gcc[k]) << kExpressions[k].text << " / gcc: " << kExpressions[k].gcc;
    }
}

// The sizeof test reuses this pair, with error holding the expected size in bytes.
struct ErrorCase {
    const char* text;
    std::int16_t error;
};

// All cases share one Program, so the test also relies on an error leaving the evaluator usable
// for the next text.
TEST(ExpressionErrors, RaiseTheirNumbers) {
    Program p;
    ASSERT_EQ(p.Link("int x = 1; int *ip; void *vp; struct s { int a; } st;\n"
                     "int arr[3]; int big[2][2];\n"),
              0);
    // Cases that break the same rule share a number: 5++, x + 1 = 3 and &5 all need an object and
    // give 12. arr has three elements, so reading or writing arr[3] gives 99, and so does forming
    // &arr[4]. In &arr[arr[3]] the inner arr[3] is a read, so the outer & does not excuse it. ip
    // has no initializer and is therefore null, which makes *ip a 99 as well.
    const ErrorCase cases[] = {
        {"7 % 0", 27},
        {"7 / 0", 27},
        {"7.0 / 0.0", 27},
        {"x ? 1 2", 38},
        {"1e300 * 1e300", 89},
        {"1e-300 * 1e-300", 89},
        {"ip + ip", 21},
        {"3 - ip", 21},
        {"ip * 2", 21},
        {"vp + 1", 50},
        {"ip < 0", 87},
        {"2.5 & 1", 88},
        {"1 << 2.0", 88},
        {"st + 1", 51},
        {"5++", 12},
        {"x + 1 = 3", 12},
        {"&5", 12},
        {"*x", 2},
        {"x[1]", 4},
        {"st.b", 25},
        {"x.a", 24},
        {"x->a", 5},
        {"ip.a", 21},
        {"undefined_name", 7},
        {"(1 + 2", 16},
        {"arr[1", 16},
        {"big[0][0][0]", 4},
        {"x()", 22},
        {"1 +", 17},
        {", 1", 41},
        {"1 + + ", 17},
        {"*vp", 50},
        {"*ip", 99},
        {"ip[4]", 99},
        {"arr[-40]", 99},
        {"arr[20000]", 99},
        {"arr[3]", 99},
        {"arr[3] = 1", 99},
        {"arr[-1]", 99},
        {"big[2][0]", 99},
        {"&arr[4]", 99},
        {"&arr[arr[3]]", 99},
    };
    for (const ErrorCase& c : cases) EXPECT_EQ(p.Eval(c.text).error, c.error) << c.text;
}

// Nesting is bounded by the host stack it takes, so the texts are as deep as a token
// region holds.
TEST(ExpressionNesting, DeepTextGivesAnErrorNotACrash) {
    Program p;
    ASSERT_EQ(p.Link("int x;\n"), 0);
    // The parentheses balance, so the text is valid and depth is the only reason to refuse it. The
    // two runs of unary operators below reach the same limit without any brackets.
    EXPECT_EQ(p.Eval(std::string(30000, '(') + "1" + std::string(30000, ')')).error, 19);
    EXPECT_EQ(p.Eval(std::string(60000, '-') + "1").error, 19);
    EXPECT_EQ(p.Eval(std::string(60000, '!') + "1").error, 19);
    std::string chain;
    for (int k = 0; k < 15000; ++k) chain += "x=";
    EXPECT_EQ(p.Eval(chain + "1").error, 15);  // each open assignment holds an item
    // A larger item stack moves the first limit out of the way: 15000 pending assignments fit into
    // 60000 items, which leaves host stack depth as the only thing that can stop the chain.
    MemoryLimits roomy;
    roomy.StackItems = 60000;
    Program wide(roomy);
    ASSERT_EQ(wide.Link("int x;\n"), 0);
    // With room for the items the chain either fits the host stack or stops at 19.
    const Outcome w = wide.Eval(chain + "1");
    // Both outcomes are accepted because the host stack decides between them. On success the value
    // is 1, since each assignment yields what it stored.
    EXPECT_TRUE(w.error == 19 || (w.error == 0 && w.value == 1)) << w.error;
    // Addition groups to the left, so a long sum needs no nesting, unlike the assignment chain.
    // The 4001 ones add up to a value that still fits a 16-bit int.
    std::string sum = "1";
    for (int k = 0; k < 4000; ++k) sum += " + 1";
    const Outcome r = p.Eval(sum);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.value, 4001);
    // A depth that real programs reach is fine, and the depth is given back after an error.
    EXPECT_EQ(p.Eval(std::string(200, '(') + "2" + std::string(200, ')')).value, 2);
    // The depth must be back at zero after the errors above. Any remainder would add up over
    // evaluations until shallow texts were refused too.
    EXPECT_EQ(p.in.flags.NestingDepth, 0);
}

// x appears only in operands that must be skipped and y only in those that must run, so their
// final values tell the two apart. y++ yields 0 and then 1, leaving y at 2 while x stays 0.
TEST(SkippedOperands, AreParsedButNotEvaluated) {
    Program p;
    ASSERT_EQ(p.Link("int x = 0; int y = 0; int *np;\n"), 0);
    EXPECT_EQ(p.Eval("1 || x++").value, 1);
    EXPECT_EQ(p.Eval("0 && x++").value, 0);
    EXPECT_EQ(p.Eval("1 ? y++ : x++").value, 0);
    EXPECT_EQ(p.Eval("0 ? x++ : y++").value, 1);
    EXPECT_EQ(p.Eval("x").value, 0);
    EXPECT_EQ(p.Eval("y").value, 2);
    // Skipped operands neither read memory nor divide.
    EXPECT_EQ(p.Eval("0 && *np").error, 0);
    // Evaluated, 1 / 0 would raise 27. In the next line np is null, so carrying out the store
    // would raise an error as well.
    EXPECT_EQ(p.Eval("1 || 1 / 0").error, 0);
    EXPECT_EQ(p.Eval("0 ? np[3] = 1 : 3").value, 3);
    // A syntax error in a skipped operand is still an error.
    EXPECT_EQ(p.Eval("0 && (1 + 2").error, 16);
}

// The steps form one sequence: each starts from what the earlier ones stored, so inserting or
// moving a step changes the values expected after it.
TEST(Assignment, StoresConvertsAndYieldsTheObject) {
    Program p;
    ASSERT_EQ(p.Link("int x = 5; long l; char ch; double d; unsigned u; int a[4]; int *ip = a;\n"), 0);
    struct Step {
        const char* text;
        double value;
    };
    // x runs 5, 7, 9, -1, 3, 1, 0, 12, 48, 6, 15, 6, 5. The stored value is converted to the type
    // of the left side and is also the result: ch = 300 gives 300 - 256 = 44, and u = -1 gives
    // 65535, which turns back into -1 in x. d = 7 / 2 gives 3 because the division is done in int
    // before the conversion.
    const Step steps[] = {
        {"x += 2", 7},    {"x", 7},         {"(x += 2) + 1", 10}, {"x -= 10", -1},      {"x *= -3", 3},
        {"x /= 2", 1},    {"x %= 1", 0},    {"x = 12", 12},       {"x <<= 2", 48},      {"x >>= 3", 6},
        {"x |= 9", 15},   {"x &= 6", 6},    {"x ^= 3", 5},        {"l = 70000", 70000}, {"l += 70000", 140000},
        {"ch = 300", 44}, {"d = 7 / 2", 3}, {"d += 0.5", 3.5},    {"x = d", 3},         {"u = -1", 65535},
        {"x = u", -1},    {"a[1] = 9", 9},  {"ip += 1", 0},       {"*ip", 9},           {"x = a[1] = 4", 4},
        {"a[1]", 4},      {"*ip += 1", 5},  {"a[1]", 5},
    };
    for (const Step& s : steps) {
        const Outcome r = p.Eval(s.text);
        ASSERT_EQ(r.error, 0) << s.text;
        // The result of this step is an address, which depends on where a was placed. Only its
        // error is checked here; the distance from a is checked after the loop.
        if (std::string_view(s.text) != "ip += 1") {
            EXPECT_DOUBLE_EQ(r.value, s.value) << s.text;
        }
    }
    // p += 1 on an int pointer advances two bytes.
    const Outcome a = p.Eval("a");
    const Outcome q = p.Eval("ip");
    EXPECT_EQ(static_cast<std::uint32_t>(q.value) - static_cast<std::uint32_t>(a.value), 2u);
    // Subtracting pointers counts elements, so the two bytes between them give 1.
    EXPECT_EQ(p.Eval("ip - a").value, 1);
}

TEST(IncrementDecrement, PrefixPostfixAndWidths) {
    Program p;
    // s names both a struct tag and a char pointer, which works only because tags and objects have
    // separate name spaces.
    ASSERT_EQ(p.Link("int x = 5; char c = 127; long l = 65535; double d = 0.5; int a[3]; int *ip = a;\n"
                     "struct s { int m; } st; struct s *sp = &st; char *s = \"abc\";\n"),
              0);
    struct Step {
        const char* text;
        double value;
    };
    // The steps run in order on shared objects. c++ yields 127 and leaves -128, so the wrap
    // happens at the width of char, while ++l has to carry from 65535 into the upper half of the
    // long. In *ip++ the increment applies to the pointer: it reads a[0], which is 0, and the next
    // *ip reads a[1], which is 2 by then.
    const Step steps[] = {
        {"x++", 5},     {"x", 6},     {"++x", 7}, {"x--", 7},    {"--x", 5},  {"c++", 127},  {"c", -128},
        {"++l", 65536}, {"d++", 0.5}, {"d", 1.5}, {"a[1]++", 0}, {"a[1]", 1}, {"++a[1]", 2}, {"st.m++", 0},
        {"++sp->m", 2}, {"*ip++", 0}, {"*ip", 2}, {"*s++", 'a'}, {"*s", 'b'},
    };
    for (const Step& s : steps) {
        const Outcome r = p.Eval(s.text);
        ASSERT_EQ(r.error, 0) << s.text;
        EXPECT_DOUBLE_EQ(r.value, s.value) << s.text;
    }
    // Postfix yields the old value, which is no longer an object, while prefix yields x itself.
    // That is why a second ++ after x++ fails with the same 12 as 5++.
    EXPECT_FALSE(p.Eval("x++").item.IsAddress);
    EXPECT_TRUE(p.Eval("++x").item.IsAddress);
    EXPECT_EQ(p.Eval("x++ ++").error, 12);
}

TEST(Subscripts, ArraysPointersAndRows) {
    Program p;
    ASSERT_EQ(p.Link("int a[3][4]; int b[2][3][4]; char *names[] = {\"ab\", \"cd\"}; char **pp = names;\n"
                     "int *ptrs[3]; int k = 2;\n"),
              0);
    // Offsets are taken relative to the array, so the test does not depend on where it is placed.
    // A row of a takes 4 * 2 = 8 bytes, so &a[1][2] lies 8 + 2 * 2 = 12 bytes in.
    const double base = p.Eval("a").value;
    EXPECT_EQ(p.Eval("&a[1][2]").value - base, 12);
    EXPECT_EQ(p.Eval("a[1]").value - base, 8);
    // A single subscript selects a whole row, which turns into a pointer value; only the second
    // subscript reaches an int that can be assigned.
    EXPECT_FALSE(p.Eval("a[1]").item.IsAddress);
    EXPECT_TRUE(p.Eval("a[1][2]").item.IsAddress);
    EXPECT_EQ(p.Eval("a[2][3] = 7").value, 7);
    EXPECT_EQ(p.Eval("*(*(a + 2) + 3)").value, 7);
    // The element at [2][3] is number 2 * 4 + 3 = 11 when the array is counted flat.
    EXPECT_EQ(p.Eval("(&a[0][0])[11]").value, 7);
    const double b0 = p.Eval("b").value;
    EXPECT_EQ(p.Eval("&b[1][0][0]").value - b0, 24);
    EXPECT_EQ(p.Eval("&b[1][2][0]").value - b0, 40);
    // A plane of b takes 3 * 4 * 2 = 24 bytes and a row 8, so the offset is 24 + 2 * 8 + 3 * 2 =
    // 46.
    EXPECT_EQ(p.Eval("&b[1][2][3]").value - b0, 46);
    EXPECT_EQ(p.Eval("names[1][0]").value, 'c');
    EXPECT_EQ(p.Eval("pp[1][1]").value, 'd');
    EXPECT_EQ(p.Eval("*pp[0]").value, 'a');
    EXPECT_EQ(p.Eval("ptrs[k] = &a[1][1]").error, 0);
    EXPECT_EQ(p.Eval("*ptrs[2] = 33").value, 33);
    EXPECT_EQ(p.Eval("a[1][1]").value, 33);
    // One past the end gives an address; a row may be walked flat inside its array.
    EXPECT_EQ(p.Eval("&a[3] - a").value, 3);
    // sizeof needs only the type of its operand, so the row past the end is never read and no 99
    // is raised.
    EXPECT_EQ(p.Eval("sizeof a[3]").value, 8);
    EXPECT_EQ(p.Eval("a[0][11]").value, 7);
    // The comma inside the brackets is an operator: 1 is dropped and row 2 is selected, as the
    // next line confirms.
    EXPECT_EQ(p.Eval("a[1, 2][0] = 4").value, 4);
    EXPECT_EQ(p.Eval("a[2][0]").value, 4);
}

TEST(Members, DotArrowNestingAndSelfReference) {
    Program p;
    ASSERT_EQ(p.Link("struct in { char c; long v; };\n"
                     "struct node { int val; struct in inner; struct node *next; int arr[3]; };\n"
                     "struct node n1, n2; struct node *head = &n1; struct node list[2];\n"
                     "union u { char c; long l; } un;\n"),
              0);
    EXPECT_EQ(p.Eval("n1.next = &n2").error, 0);
    EXPECT_EQ(p.Eval("head->next->val = 42").value, 42);
    EXPECT_EQ(p.Eval("n2.val").value, 42);
    EXPECT_EQ(p.Eval("head->inner.v = 70000").value, 70000);
    EXPECT_EQ(p.Eval("(*head).inner.v").value, 70000);
    EXPECT_EQ(p.Eval("n1.arr[2] = 5").value, 5);
    EXPECT_EQ(p.Eval("head->arr[2]").value, 5);
    EXPECT_EQ(p.Eval("list[1].inner.c = 'q'").value, 'q');
    EXPECT_EQ(p.Eval("(&list[1])->inner.c").value, 'q');
    // Members are packed without padding: val takes bytes 0 and 1, inner.c byte 2, and inner.v
    // starts at the odd offset 3.
    EXPECT_EQ(p.Eval("&n1.inner.v").value - p.Eval("&n1").value, 3);
    EXPECT_EQ(p.Eval("un.l = 0x12345678L").error, 0);
    // The union members share their first byte, and a long is stored low byte first, so c sees
    // 0x78.
    EXPECT_EQ(p.Eval("un.c").value, 0x78);
    // n2 has no initializer, so its next is null. Reading that pointer is fine, but following it
    // in the next line gives 99.
    EXPECT_EQ(p.Eval("head->next->next").value, 0);
    EXPECT_EQ(p.Eval("head->next->next->val").error, 99);
}

TEST(Sizeof, TypesObjectsAndLiterals) {
    Program p;
    ASSERT_EQ(p.Link("char buf[10]; int *ip; int i; int m[2][3]; struct s { char c; long l; } st; double d;\n"
                     "char *names[] = {\"a\", \"b\", \"c\"}; typedef int row[4]; row rows[2];\n"),
              0);
    // Arrays keep their full size under sizeof and do not turn into pointers: m is 2 * 3 * 2 = 12
    // bytes, names three pointers of 4. st is 1 + 4 = 5 because nothing is padded. sizeof binds
    // tighter than +, so sizeof i + 1 is 2 + 1 = 3.
    const ErrorCase cases[] = {
        {"sizeof \"abc\"", 4},     {"sizeof(char *)", 4}, {"sizeof buf", 10},
        {"sizeof(buf)", 10},       {"sizeof ip", 4},      {"sizeof(int)", 2},
        {"sizeof(long)", 4},       {"sizeof(double)", 8}, {"sizeof(float)", 8},
        {"sizeof(char)", 1},       {"sizeof m", 12},      {"sizeof m[1]", 6},
        {"sizeof m[1][2]", 2},     {"sizeof st", 5},      {"sizeof(struct s)", 5},
        {"sizeof(struct s *)", 4}, {"sizeof names", 12},  {"sizeof names[0]", 4},
        {"sizeof d", 8},           {"sizeof i + 1", 3},   {"sizeof(unsigned long)", 4},
        {"sizeof rows", 16},       {"sizeof rows[1]", 8},
    };
    for (const ErrorCase& c : cases) {
        const Outcome r = p.Eval(c.text);
        EXPECT_EQ(r.error, 0) << c.text;
        EXPECT_EQ(r.value, c.error) << c.text;
    }
}

TEST(Casts, YieldTheirTypeAndLeaveNeighboursAlone) {
    Program p;
    // before and after are declared on either side of i. Widening i to four bytes in its own
    // storage would spill over its two bytes, and the checks on their values would show that.
    ASSERT_EQ(p.Link("int before = 1; int i = -2; int after = 3; char text[4] = \"xyz\"; void *vp = (void *)text;\n"
                     "struct s { int a; int b; } st; void *sp = &st;\n"),
              0);
    EXPECT_EQ(p.Eval("(long)i").type, "long");
    EXPECT_EQ(p.Eval("(long)i").value, -2);
    EXPECT_EQ(p.Eval("before").value, 1);
    EXPECT_EQ(p.Eval("after").value, 3);
    EXPECT_EQ(p.Eval("((char *)vp)[1]").value, 'y');
    EXPECT_EQ(p.Eval("((struct s *)sp)->b = 9").value, 9);
    EXPECT_EQ(p.Eval("st.b").value, 9);
    EXPECT_EQ(p.Eval("(void)i").type, "void");
    // As unsigned, -2 becomes 65534 and the comparison holds; a cast that kept the signed type
    // would give 0.
    EXPECT_EQ(p.Eval("(unsigned)i > 0").value, 1);
    EXPECT_EQ(p.Eval("(char *)0").value, 0);
}

}  // namespace
}  // namespace veskor::interp::testing

namespace veskor::interp::testing {
namespace {

// Calls go to the call mechanism through its hook; this one answers the called function's
// identifier number.
TEST(Calls, ReachTheHookWithTheDesignatedFunction) {
    Program p;
    // Takes the callee from Curfunction, steps over the parenthesised arguments and pushes one int
    // as the result of the call. Returning the Id makes the value of a call expression show which
    // function was reached, whether by name, pointer or table.
    p.in.hooks.callFunction = [](Interpreter& in) {
        const FunctionRecord* f = in.ctx.Curfunction;
        SkipPair(in, T_LPAREN, T_RPAREN);
        PushInt(in, f->Id);
    };
    ASSERT_EQ(p.Link("int f(int x) { return x; }\nint g(int y) { return y; }\nint (*fp)(int) = f; int i;\n"
                     "int (*table[2])(int) = {g, f};\n"),
              0);
    const double f = p.in.identifiers.Find("f"), g = p.in.identifiers.Find("g");
    EXPECT_EQ(p.Eval("f(1)").value, f);
    EXPECT_EQ(p.Eval("fp(2)").value, f);
    EXPECT_EQ(p.Eval("(*fp)(3)").value, f);
    EXPECT_EQ(p.Eval("table[0](1) + 0").value, g);
    EXPECT_EQ(p.Eval("fp == f").value, 1);
    EXPECT_EQ(p.Eval("fp = g").error, 0);
    EXPECT_EQ(p.Eval("fp(1)").value, g);
    EXPECT_EQ(p.Eval("fp != f").value, 1);
    EXPECT_EQ(p.Eval("0 && f(1)").value, 0);
    EXPECT_EQ(p.Eval("i(3)").error, 22);
    // The cast lets the address of an int into fp without an error. The mismatch is found only at
    // the call, which gives the same 22 as calling i directly.
    EXPECT_EQ(p.Eval("fp = (int (*)(int))&i").error, 0);
    EXPECT_EQ(p.Eval("fp(1)").error, 22);
    EXPECT_EQ(p.Eval("fp = 0").error, 0);
    EXPECT_EQ(p.Eval("fp(1)").error, kInvalidMemoryAccess);
}

// Builds a frame by hand in place of a real call, so that the addresses of parameters and locals
// can be predicted from FrameBase.
TEST(Locals, LiveInTheFrameAndRegistersHaveNoAddress) {
    Program p;
    ASSERT_EQ(p.Link("int f(char c, int n) { register int r; long l; int a[2]; return 0; }\n"), 0);
    FunctionRecord* f = FindFunction(p.in, p.in.identifiers.Find("f"));
    FunctionFrame frame;
    frame.Function = f;
    frame.FrameBase = MakePointer(p.in.areas.dataSelector, 200);
    // The char parameter takes a two-byte slot, so c and n together fill 4 bytes from offset 200
    // and n is at 202. Locals follow at 204: r takes two bytes even though it is a register
    // variable, which puts l at 206 and a at 210.
    frame.ParamSize = 4;
    frame.BlockDepth = 1;
    p.in.ctx.Curfunc = &frame;
    EXPECT_EQ(p.Eval("&r").error, 90);
    EXPECT_EQ(p.Eval("r = 3").value, 3);
    EXPECT_EQ(p.Eval("&n").value, MakePointer(p.in.areas.dataSelector, 202));
    EXPECT_EQ(p.Eval("&l").value, MakePointer(p.in.areas.dataSelector, 206));
    EXPECT_EQ(p.Eval("a").value, MakePointer(p.in.areas.dataSelector, 210));
    EXPECT_EQ(p.Eval("&a[1] > &a[0]").value, 1);
    EXPECT_EQ(p.Eval("&a[1] - &a[0]").value, 1);
    EXPECT_EQ(p.Eval("&a[0] == a").value, 1);
    // frame is declared after p and is destroyed first, so the pointer to it is cleared before p
    // is torn down.
    p.in.ctx.Curfunc = nullptr;
}

}  // namespace
}  // namespace veskor::interp::testing
