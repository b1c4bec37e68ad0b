// Compiled expression lists against the token walk: the same expressions, run the same
// number of times from the same state, must leave the same item, error and memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expression_cache.h"
#include "exprs_test_support.h"

namespace veskor::interp::testing {
namespace {

constexpr std::string_view kPrelude =
    "int i = 5; int neg = -7; unsigned u = 65535; long l = 70000; char c = -1; unsigned char uc = 200;\n"
    "double d = 2.5; int a[4] = {1, 2, 3, 4}; int m[2][3]; char *str = \"hello\"; int *ip = &a[1];\n"
    "struct s { int x; long y; struct s *next; char tag; } st, *sp = &st;\n"
    "struct t { char tag; int x; } other, *tp = &other;\ntypedef unsigned char byte;\n"
    "const int k = 3; long big = 2147483647L; int top = 32767; const double cd = 1.5;\n"
    "const char *cs = \"x\"; char *const cp = 0; char buf[3]; const int ca[2] = {1, 2}; long la[2]; double da[2];\n"
    "struct pt { int x; int y; }; struct rec { int id; long w; struct pt at; struct rec *next; } recs[3];\n"
    "struct rec *rp = &recs[0], *np, *bp; union u { int i; long l; char c; } un, *up = &un; int zero;\n"
    "const struct pt cpt; struct pt pt2; struct pp { struct rec **pp; } pv;\n";

struct Runs {
    Outcome last;
    std::vector<std::uint8_t> data;  // the data space afterwards
    std::uint8_t endToken = 0;
    bool compiled = false;
    std::ptrdiff_t members = -1;  // where the item's member list lies in the variable table
    // The engine's flags the walk gives back however it ends.
    std::int16_t addressOperand = 0;
    std::int16_t nestingDepth = 0;
};

// Binds the names of a token region to their records, as the link pass binds the program's
// (member names after "." and "->" stay names, as they may).
void BindNames(Interpreter& in, std::uint16_t region) {
    in.ctx.Progptr = MakePointer(region, 0);
    std::uint8_t before = 0;
    for (NextToken(in); in.ctx.Token != T_EOF && in.ctx.Token != T_RBRACE; NextToken(in)) {
        if (in.ctx.Token == T_IDENTIFIER && in.ctx.Curvar != nullptr && before != T_DOT && before != T_ARROW) {
            auto bytes = in.memory.Bytes(region);
            const std::size_t o = OffsetOf(in.ctx.Progptr) - 3u;
            const auto index = static_cast<std::uint16_t>(in.ctx.Curvar - in.VariableTable());
            bytes[o] = T_VARIABLE;
            PutU16(bytes.data() + o + 1, index);
        }
        before = in.ctx.Token;
    }
}

// Runs "{ expression }" `times` times from its own token region, through the compiled form
// when `compiled` is set (the region is then the one the table covers). The runs after the
// first start with `free` items of room left on the value stack (all of it when negative).
Runs RunTimes(std::string_view expression, int times, bool compiled, int free = -1) {
    Program p;
    EXPECT_EQ(p.Link(kPrelude), 0);
    Interpreter& in = p.in;
    Runs run;
    const std::string text = "{" + std::string(expression) + "}";
    const std::size_t capacity = 4 * text.size() + 16;
    const std::uint16_t region = TokenizeToRegion(in, text, capacity);
    BindNames(in, region);
    if (compiled) in.areas.compiled.Enable(region, capacity);
    in.compiledForms = compiled;
    for (int k = 0; k < times; ++k) {
        Outcome& out = run.last;
        out = Outcome{};
        try {
            in.ctx.Progptr = MakePointer(region, 0);
            in.ctx.Stackptr = free < 0 || k == 0 ? 0 : in.StackEnd() - free;
            NextToken(in);
            NextToken(in);
            if (compiled && k == 0) {
                CompiledExpression e;
                run.compiled = CompileExpression(in, e);
            }
            const std::int16_t n = Expression(in);
            run.endToken = in.ctx.Token;
            if (n != 1) continue;
            out.item = in.Top();
            StackItem loaded = in.Top();
            LoadLvalue(in, loaded);
            out.type = TypeName(loaded);
            if (loaded.PtrLevel != 0)
                out.value = loaded.Value.Pointer();
            else if (IsNumeric(loaded)) {
                const Number v = NumberOf(in, loaded);
                out.value = v.kind == NumberKind::Double ? v.d : static_cast<double>(v.i);
                in.flags.FloatingUsed = false;  // read by the test, not by the program
            }
        } catch (const InterpreterError& e) {
            out.error = e.number;
            break;
        }
    }
    if (const VariableList* list = run.last.item.Members)
        run.members = reinterpret_cast<const char*>(list) - reinterpret_cast<const char*>(in.VariableTable());
    run.addressOperand = in.flags.AddressOperand;
    run.nestingDepth = in.flags.NestingDepth;
    const auto bytes = in.memory.Bytes(in.areas.dataSelector);
    run.data.assign(bytes.begin(), bytes.end());
    return run;
}

struct Case {
    const char* text;
    bool compiles;  // whether the list has a compiled form
};

const Case kCases[] = {
    // arithmetic of every width and sign, shifts, comparisons
    {"i * 7 - neg / 2 + (i << 3) - (neg >> 1)", true},
    {"neg % 3 + neg / 3 * 3", true},
    {"l * 3 + i - c", true},
    {"-2000000000L / 7 + l % 9", true},
    {"u + 1", true},
    {"uc + c + (u > i) + (neg < l) + (c == -1)", true},
    {"d * i - 0.5", true},
    {"~neg ^ i | 8 & l", true},
    {"!i + !neg + -l", true},
    // assignments, compound forms, increments
    {"i++ + ++i", true},
    {"a[i % 4] += 3", true},
    {"a[1] = c", true},
    {"l = i", true},
    {"c = 300", true},
    {"uc = neg", true},
    {"d = l", true},
    {"i /= 2", true},
    {"l %= 7", true},
    {"i <<= 2", true},
    {"c ^= 0x55", true},
    {"neg |= 8", true},
    {"u &= 0xF0", true},
    {"l -= 100000L", true},
    {"d *= 1.5", true},
    {"m[1][2] = 7", true},
    {"m[i % 2][i % 3]++", true},
    {"*ip++ = 9", true},
    {"--*ip", true},
    // && || ?: and comma lists skip what they must
    {"i > 3 && neg++ < 0", true},
    {"i < 3 || a[0]++", true},
    {"i < 3 && a[0]++", true},
    {"i > 3 ? l++ : c--", true},
    {"i < 3 ? l++ : c--", true},
    {"(i, l, c)", true},
    {"i++, l++, c++", true},
    // casts, members, pointers, literals
    {"(long) i * 70000", true},
    {"(char) 200 + (unsigned char) c", true},
    {"(struct s *) 0", true},
    {"sp->x = i", true},
    {"sp->y += l", true},
    {"st.next = sp", true},
    {"sp->next = sp, sp->next->tag = 'q'", true},
    {"tp->tag = 'z', tp->x = sp->x + 1", true},
    {"*str + str[1]", true},
    {"\"abc\"[i % 3]", true},
    {"&a[2]", true},
    {"&a[4]", true},
    {"ip = &a[4], ip - a", true},
    {"&m[1][2] - &m[0][0]", true},
    {"*&a[3]", true},
    {"ip - a", true},
    // errors raised inside the list
    {"a[5]", true},
    {"a[4]", true},
    {"a[i - 6]", true},
    {"a[i] = 1", true},
    {"i / (neg + 7)", true},
    {"l % 0L", true},
    {"st.z", true},
    {"*(int *) 0", true},
    // forms the walk keeps
    {"sizeof i + sizeof a + sizeof m[1] + sizeof st + sizeof(a[0]) + sizeof str", true},
    {"sizeof a[i++] + i", true},
    {"sizeof \"abc\" + sizeof a[4]", true},
    {"sizeof(struct s) * 2 + sizeof(char *) + sizeof(long)", true},
    // errors inside an address operand, and outside one
    {"ip = &a[i * 2]", true},
    {"ip = &m[i][1] + 1", true},
    {"a[i] + i", true},
    {"undefined + 1", false},
    {"i = ", false},
};

TEST(CompiledExpressions, AgreeWithTheTokenWalk) {
    for (const Case& c : kCases) {
        const Runs walked = RunTimes(c.text, 3, false);
        const Runs replayed = RunTimes(c.text, 3, true);
        EXPECT_EQ(replayed.compiled, c.compiles) << c.text;
        EXPECT_EQ(replayed.last.error, walked.last.error) << c.text;
        EXPECT_EQ(replayed.last.type, walked.last.type) << c.text;
        EXPECT_DOUBLE_EQ(replayed.last.value, walked.last.value) << c.text;
        EXPECT_EQ(replayed.last.item.IsAddress, walked.last.item.IsAddress) << c.text;
        EXPECT_EQ(replayed.last.item.Size, walked.last.item.Size) << c.text;
        EXPECT_EQ(replayed.members, walked.members) << c.text;
        EXPECT_EQ(replayed.endToken, walked.endToken) << c.text;
        EXPECT_EQ(replayed.data, walked.data) << c.text;
        EXPECT_EQ(replayed.addressOperand, walked.addressOperand) << c.text;
        EXPECT_EQ(replayed.nestingDepth, walked.nestingDepth) << c.text;
    }
}

// A list runs from its compiled form whenever the walk reaches it on the line it was first
// read on (from that first run on), and never from another line.
TEST(CompiledExpressions, ListsRunCompiledOnTheLineTheyWereReadOn) {
    Program p;
    ASSERT_EQ(p.Link(kPrelude), 0);
    Interpreter& in = p.in;
    const std::string text = "{i + 1}";
    const std::size_t capacity = 4 * text.size() + 16;
    const std::uint16_t region = TokenizeToRegion(in, text, capacity);
    BindNames(in, region);
    in.areas.compiled.Enable(region, capacity);
    in.compiledForms = true;
    const auto runFrom = [&](std::int16_t line) {
        in.ctx.Progptr = MakePointer(region, 0);
        in.ctx.Stackptr = 0;
        NextToken(in);
        NextToken(in);
        in.ctx.Curline = line;
        std::int16_t count = 0;
        return RunCompiledExpression(in, count) && count == 1 && in.Top().Value.Int16() == 6;
    };
    EXPECT_TRUE(runFrom(7));
    EXPECT_TRUE(runFrom(7));
    EXPECT_FALSE(runFrom(8));
    EXPECT_TRUE(runFrom(7));
}

// The steps that run together when their operands are plain signed integers: they must
// leave the very item the separate steps leave, wrap as they do, and hand every operand
// they do not take (unsigned, double, const, near the stack's end) to the separate steps.
const char* const kFusedCases[] = {
    // a named object and a constant
    "i < 6",
    "neg >= -7",
    "c == -1",
    "c < 0",
    "l > 69999",
    "l < 70000L",
    "big + 1",
    "top + 1",
    "neg * 5000",
    "l * 100000",
    "i << 14",
    "l >> 3",
    "c - 1",
    "i / 0",
    "l % 0L",
    "neg % 4",
    "u < 6",
    "uc > 100",
    "d < 3",
    "k < 4",
    "ip < 0",
    "i == 'a'",
    // L op= R with R a named object or a constant
    "i += neg",
    "neg -= 32767",
    "top += 1",
    "c += 200",
    "c += i",
    "l += i",
    "i += l",
    "big += l",
    "i *= 10000",
    "l *= l",
    "i /= 0",
    "neg %= 0",
    "i /= neg",
    "neg %= i",
    "i <<= 20",
    "i >>= 1",
    "i &= neg",
    "i |= 256",
    "i ^= i",
    "i += i",
    "uc += c",
    "u += 5",
    "i += u",
    "i += d",
    "d += i",
    "c += 'a'",
    "l -= 100000L",
    "i += 70000L",
    "k += 1",
    "st.x += i",
    "a[1] += i",
    // a constant stored into an object
    "a[2] = 7",
    "uc = -1",
    "l = 65535u",
    "i = 40000u",
    "u = 70000L",
    "i = 70000L",
    "l = -1",
    "c = 255",
    "i = 'x'",
    "k = 1",
    "st.x = 2",
    "*ip = 5",
    "d = 1",
    "str = 0",
    "sp->tag = 300",
    "m[1][1] = 4",
    // postfix ++ and -- of an object
    "i++",
    "c++",
    "top++",
    "big++",
    "uc++",
    "u--",
    "l--",
    "neg--",
    "k++",
    "i++ + i++",
    "a[1]++",
    "st.x++",
    "neg++ < 0",
    "c--, c",
    "++i",
    "d++",
    "ip++",
    // elements of arrays by a name or a constant
    "a[i - 4]",
    "a[3] + a[0]",
    "a[i % 4] = 9",
    "a[neg + 7]",
    "a[c + 1]",
    "a[uc - 197]",
    "a[4]",
    "a[neg]",
    "&a[4]",
    "sizeof a[4]",
    "m[1][2]",
    "m[1]",
    "str[1]",
    "ip[1]",
    "\"abc\"[1]",
    "a[l - 69999]",
    "!a[2]",
    "a[k] = 1",
    "a[i] = 1",
    // a constant stored into an element
    "a[3] = 70000L",
    "a[0] = -32768",
    "a[2] = 1U",
    "(a[1] = 5) + a[1]",
    "buf[1] = 300",
    "buf[k - 1] = -1",
    "buf[k] = 1",
    "la[1] = 3000000000",
    "la[0] = -1",
    "da[1] = 3",
    "ca[1] = 5",
    "str[1] = 65",
    // truth of values of every width
    "c ? 1 : 2",
    "(l - 70000) ? 1 : 2",
    "(c + 1) && i",
    "(l - 70000L) || (c + 1)",
    "(char) 256 ? 1 : 2",
    "(long) 65536L ? i : neg",
    "u && uc",
    // inside lists, conditions and jumps
    "i += 2, i < 9",
    "i > 3 ? neg < 0 : c < 0",
    "i < 3 ? neg : c + 1",
    "i && c < 0",
    "i < 3 || l >= 70000",
    "(i += neg) < 0",
    "i = neg < 0",
    "a[i - 4] + 1 < 3",
    // members of a struct met before, by "." and "->"
    "st.x",
    "st.y + sp->x",
    "sp->next",
    "sp->next = sp, sp->next->next->tag",
    "sp->next->x",
    "(*sp).y",
    "tp->x + other.tag",
    "(&st)->y",
    "st.x = sp->y = 3",
    "i ? st.x : tp->x",
    "ip->x",
    "i.x",
    "sp.x",
    "(other = other).x",
    "(i ? other : other).tag",
    "(i++ < 6 ? other : (other = other)).tag",
    "(&sp)->x",
    // chains of members read at once, nested, through pointers, of unions and array elements
    "rp->at.x + i",
    "rp->at.x = (rp->at.x + i) % 100",
    "rp->at.y = (rp->at.y + rp->at.x) % 100, rp->w = (rp->w + rp->at.x + rp->at.y) % 100000L",
    "rp->next = &recs[2], rp->next->at.y = neg, rp->next->at.y * 2",
    "rp->next = rp, rp->next->next->next->id",
    "rp->next = &recs[1], rp->next + 1",
    "recs[1].at.x = 5, recs[1].at.x",
    "rp = &recs[1], rp->at",
    "np->id",
    "np->at.x + 1",
    "bp = (struct rec *) 70000L, bp->at.x",
    "bp = (struct rec *) 70000L, bp->w = 1",
    "up->l = l, up->i + un.c",
    "un.c = 'a', up->c",
    "pt2.x = 3, pt2.y = pt2.x * pt2.x, pt2.y",
    "cpt.x = 5",
    "cpt.x + 1",
    "pv.pp->id",
    // "->" on an array and on a struct object: not the pointer the chain reads
    "recs[0].id = 7, recs->id",
    "recs[0].at.y = 9, recs->at.y + 1",
    "st->x",
    // operators between two objects or values
    "i + neg",
    "top + i",
    "big + l",
    "c * l",
    "uc + neg",
    "u - i",
    "i / zero",
    "l % zero",
    "neg >> i",
    "i < neg",
    "l == l",
    "d - i",
    // pointers against a cast null, and casts of constants
    "rp != (struct rec *) 0",
    "np == (struct rec *) 0",
    "(struct rec *) 0 != rp",
    "sp->next == (struct s *) 0",
    "rp->next = rp, rp->next == (struct rec *) 0",
    "i == (char *) 0",
    "d != (char *) 0",
    "str == (char *) 5 + 1",
    "ip < (int *) 0",
    "rp->next = rp, rp->next != (struct rec *) 0 && rp->next->next != (struct rec *) 0",
    "(long) 5 * i",
    "(char) 300 + c",
    "(unsigned) 65535 + i",
    "(struct s) 0",
    "(double) 3 / 2",
    "(struct rec *) 0",
    "(char *) 1 - (char *) 0",
    // casts of named integer objects to plain integer types
    "(long) i",
    "(long) neg",
    "(char) top",
    "(unsigned char) c",
    "(int) l",
    "(unsigned) l",
    "(long) u",
    "(int) big",
    "(char) uc",
    "(unsigned long) neg",
    "(unsigned) c",
    "(long) k",
    "(byte) i",
    "(long) i * 7000",
    "(long) neg + (long) l",
    "(long) i, (char) l",
    "(int) d",
    "(long) st.x",
    "(long) a[1]",
    "(char *) i",
    "(long) ip",
    "(double) i",
    "(long) i = 3",
    // L op= R with R any value
    "l += i * 2",
    "i += neg + 1",
    "top += i - 4",
    "c += i + 130",
    "u += i + 1",
    "k += i + 1",
    "i /= neg - neg",
    "la[1] += l + l",
    "rp->w += rp->id + rp->w",
    "i += d + 1",
    "d += i + 1",
    "i <<= i + 10",
    "*ip += i * i",
    // values stored into integer, pointer and struct objects
    "rp->at.x = i + neg",
    "rp->w = l * 3",
    "c = i + 250",
    "uc = neg - 1",
    "k = i + 1",
    "rp = rp->next",
    "rp->next = rp, rp = rp->next->next",
    "sp = tp",
    "st = other",
    "pt2 = cpt",
    "cpt = pt2",
    "rp->id = 4, recs[1] = *rp, recs[1].id",
    "un = un",
    // comparisons of pointers
    "sp == &st",
    "sp != 0",
    "0 == sp",
    "sp->next == 0",
    "sp->next != sp",
    "ip < &a[3]",
    "ip >= a",
    "ip <= ip",
    "a > ip",
    "ip > str",
    "ip == 70000L",
    "ip != u",
    "ip == c",
    "&ip < ip",
    "&ip == &ip",
    "ip == d",
    "ip != (int *) 0",
    "str == \"hello\"",
    "(str = 0) == 65536L",
    "(sp = 0) != -65536L",
    // pointers stored into pointer objects
    "ip = &a[2]",
    "ip = a",
    "sp = sp->next",
    "sp->next = sp, sp->next->next",
    "tp = &other",
    "str = \"abc\"",
    "ip = (int *) 0",
    "ip = ip + 1",
    "ip = 0",
    "ip = str",
    "str = cs",
    "cs = str",
    "cp = str",
    "cs = \"lit\"",
    "cs = cs",
    "*&ip = ip",
    "ip = i",
    "sp = &st, sp = sp->next",
    // doubles, and doubles with plain integers
    "d * d",
    "d + i",
    "i - d",
    "neg / d",
    "d / 0",
    "d / 0.0",
    "0.0 / d",
    "d - u",
    "d * l",
    "big * d",
    "uc * d",
    "c / d",
    "k * d",
    "d < 3.0",
    "d >= 2.5",
    "d <= 2.5",
    "d > 2.5",
    "d *= d * d * d * d * d * d * d * d * d",
    "d + 4294967295UL",
    "d = 4294967295UL",
    "cd * d",
    "cd = 2",
    "cd = d",
    "d == d",
    "d != l",
    "i > d",
    "u <= d",
    "d * 1e308 * 10.0",
    "d % 2",
    "d & 1",
    "d + ip",
    "ip - d",
    "d && i",
    "st.y * d",
    "a[1] / d",
    "d = i",
    "d = u",
    "d = neg",
    "d = l",
    "d = big",
    "d = c",
    "d = uc",
    "d = 0.5",
    "d = d * 2",
    "d = k",
    "d = ip",
    "i = d",
    "d = st",
    "(d = 1) + d",
};

bool SameItem(const StackItem& a, const StackItem& b) {
    return a.Flags == b.Flags && a.Unsigned == b.Unsigned && a.PtrLevel == b.PtrLevel && a.IsAddress == b.IsAddress &&
           a.ConstBits == b.ConstBits && a.StorageBits == b.StorageBits && a.Size == b.Size && a.Type == b.Type &&
           a.Dims == b.Dims && a.Value.bytes == b.Value.bytes;
}

TEST(CompiledExpressions, FusedStepsAgreeWithTheTokenWalk) {
    for (const char* text : kFusedCases) {
        for (const int free : {-1, 0, 1, 2, 3, 4}) {
            const Runs walked = RunTimes(text, 3, false, free);
            const Runs replayed = RunTimes(text, 3, true, free);
            const std::string what = std::string(text) + " with room for " + std::to_string(free);
            EXPECT_TRUE(replayed.compiled) << what;
            EXPECT_EQ(replayed.last.error, walked.last.error) << what;
            EXPECT_EQ(replayed.last.type, walked.last.type) << what;
            EXPECT_DOUBLE_EQ(replayed.last.value, walked.last.value) << what;
            EXPECT_TRUE(SameItem(replayed.last.item, walked.last.item)) << what;
            EXPECT_EQ(replayed.endToken, walked.endToken) << what;
            EXPECT_EQ(replayed.data, walked.data) << what;
        }
    }
}

// Every cast form, a cast of a cast among them, must give C's type and value both in the
// walk and in the replayed list (each operand cast keeps its own type).
struct CastCase {
    const char* text;
    const char* type;
    double value;
    bool checkValue = true;  // pointers into the data space are only compared between the runs
};

const CastCase kCastCases[] = {
    {"(long) i", "long", 5},
    {"(long) (int) l", "long", 4464},
    {"(long) (int) i * 7000", "long", 35000},
    {"(double) (int) i / 2", "double", 2.5},
    {"(long) (int) -1", "long", -1},
    {"(unsigned char) (char) 200", "unsigned char", 200},
    {"(char) (unsigned char) neg", "char", -7},
    {"(int) (char) (long) l", "int", 112},
    {"(unsigned) (char) c", "unsigned", 65535},
    {"(unsigned long) (unsigned) neg", "unsigned long", 65529},
    {"(long) (unsigned) neg", "long", 65529},
    {"(int) (long) (unsigned char) c", "int", 255},
    {"(int) (double) (long) d", "int", 2},
    {"(double) (unsigned long) (long) neg", "double", 4294967289.0},
    {"(long) (char *) 0", "long", 0},
    {"(char *) (void *) (long) 0", "pointer", 0},
    {"(struct s *) (char *) sp", "pointer", 0, false},
    {"*(char *) (long *) &l", "char", 0x70},
    {"(long) (int) l == 4464", "int", 1},
    {"(long) (int) l > 0 ? (long) (int) u : (long) (char) c", "long", -1},
    {"l = (long) (int) i * 7000", "long", 35000},
    {"d = 0, d += (double) (int) i / 2", "double", 2.5},
    {"i = 5, i *= (int) (char) 300", "int", 220},
    {"a[(int) (char) 257] + (int) (long) a[(long) (int) 2]", "int", 5},
    {"(long) sizeof(char) + (int) (long) sizeof a", "long", 9},
    {"(long) (int) (long) (int) (long) 70000", "long", 4464},
    {"(byte) (int) neg", "unsigned char", 249},
    {"(unsigned) (byte) -1", "unsigned", 255},
    {"(const char *) (void *) str", "pointer", 0, false},
    {"*(const char *) (void *) str", "char", 'h'},
    {"((struct t *) (void *) sp)->tag = 'w', st.x", "int", 0x77},
    {"(long) c + (long) uc", "long", 199},
    {"(unsigned char) u", "unsigned char", 255},
    {"(char) uc", "char", -56},
    {"(int) (unsigned long) neg", "int", -7},
    {"(unsigned) l", "unsigned", 4464},
    {"(char) l", "char", 112},
};

TEST(CompiledExpressions, CastsAgreeWithTheTokenWalk) {
    for (const CastCase& c : kCastCases) {
        for (const bool compiled : {false, true}) {
            const Runs run = RunTimes(c.text, compiled ? 3 : 1, compiled);
            const char* how = compiled ? " (replayed)" : " (walked)";
            EXPECT_EQ(run.compiled, compiled) << c.text << how;
            EXPECT_EQ(run.last.error, 0) << c.text << how;
            EXPECT_EQ(run.last.type, c.type) << c.text << how;
            if (c.checkValue) {
                EXPECT_DOUBLE_EQ(run.last.value, c.value) << c.text << how;
            }
        }
        const Runs walked = RunTimes(c.text, 3, false);
        const Runs replayed = RunTimes(c.text, 3, true);
        EXPECT_DOUBLE_EQ(replayed.last.value, walked.last.value) << c.text;
        EXPECT_EQ(replayed.data, walked.data) << c.text;
        EXPECT_EQ(replayed.addressOperand, walked.addressOperand) << c.text;
        EXPECT_EQ(replayed.nestingDepth, walked.nestingDepth) << c.text;
    }
}

}  // namespace
}  // namespace veskor::interp::testing
