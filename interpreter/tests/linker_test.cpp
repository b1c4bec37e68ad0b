// The link pass: a program that declares and links correctly, the parameter-type strings
// of prototypes and definitions, frames and parameter offsets, identifiers bound in place,
// and each link error at its line for a small fixture.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "exprs_test_support.h"

namespace veskor::interp::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Links small C programs from source text and checks the records that the link pass leaves:
// parameter-type strings, result types, frame sizes, offsets and bound names. Failing programs are
// checked for their error number and for the line at which the interpreter stands when the error
// is raised. Most tests go through the Program helper, which turns an error into a return value;
// the last builds its own interpreter to count calls to the host. A function is looked up in two
// steps, from name to identifier number and from there to its record.
FunctionRecord* Function(Program& p, std::string_view name) {
    return FindFunction(p.in, p.in.identifiers.Find(name));
}

// Identifier tokens left unbound inside the function's body, member names and enum tags
// aside.
int UnboundNames(Program& p, const FunctionRecord& f) {
    Interpreter& in = p.in;
    in.ctx.Progptr = f.Body;
    // Reads the opening brace of the body, which is why depth starts at 1.
    NextToken(in);
    int depth = 1, unbound = 0;
    std::uint8_t previous = 0;
    // The end-of-file test stops the walk if the braces do not balance.
    while (depth > 0 && in.ctx.Token != T_EOF) {
        NextToken(in);
        if (in.ctx.Token == T_LBRACE) ++depth;
        if (in.ctx.Token == T_RBRACE) --depth;
        // Names after a dot, an arrow or enum are not variables, so they may stay plain
        // identifiers; the token before decides.
        if (in.ctx.Token == T_IDENTIFIER && previous != T_DOT && previous != T_ARROW && previous != T_ENUM) ++unbound;
        previous = in.ctx.Token;
    }
    return unbound;
}

// Mixes the forms that the checks below rely on: prototypes before definitions, an old-style head,
// a variable argument list, statics, nested blocks, a label and an extern that is defined later.
constexpr std::string_view kProgram =
    "typedef struct node { int val; struct node *next; } Node;\n"
    "enum mode { OFF, ON };\n"
    "int count = 3;\n"
    "static char title[] = \"linked\";\n"
    "int f(int a, char *b);\n"
    "int show(char *fmt, ...);\n"
    "long total(Node *n);\n"
    "int puts(const char *s);\n"
    "extern int shared;\n"
    "int shared = 4;\n"
    "int f(int a, char *b)\n"
    "{\n"
    "    int i, sum = 0;\n"
    "    static int calls;\n"
    "    double scale = 1.5;\n"
    "    for (i = 0; i < a; i++) {\n"
    "        int a2 = i * 2;\n"
    "        sum += a2 + b[i];\n"
    "    }\n"
    "    calls++;\n"
    "    return sum;\n"
    "}\n"
    "long total(Node *n)\n"
    "{\n"
    "    long t = 0;\n"
    "    while (n) { t += n->val; n = n->next; }\n"
    "    return t;\n"
    "}\n"
    "old(x, y, z) double x; char *z;\n"
    "{\n"
    "    return y;\n"
    "}\n"
    "int show(char *fmt, ...) { return 0; }\n"
    "int pair(char c, int i) { goto done; done: return c + i + count; }\n"
    "main()\n"
    "{\n"
    "    Node n1, n2;\n"
    "    enum mode m = ON;\n"
    "    n1.next = &n2;\n"
    "    puts(title);\n"
    "    return f(count, title) + (int)total(&n1) + old(1.0, 2, title) + pair('a', m) + shared;\n"
    "}\n";

TEST(LinkProgram, AWholeProgramLinks) {
    Program p;
    ASSERT_EQ(p.Link(kProgram), 0) << p.in.ctx.Curline;
    struct TypesCase {
        const char* name;
        Bytes types;
    };
    // A plain parameter takes two bytes, type and pointer level, and 0xFF ends the string: f(int
    // a, char *b) gives 2,0 then 1,1. The "..." of show adds 0x73,0, and the empty list of main
    // gives 0,0. In old, y has no declaration and counts as int, so its pair is 2,0. The const of
    // puts leaves no trace.
    const TypesCase strings[] = {
        {"f", {2, 0, 1, 1, 0xFF}},         {"show", {1, 1, 0x73, 0, 0xFF}}, {"main", {0, 0, 0xFF}},
        {"old", {4, 0, 2, 0, 1, 1, 0xFF}}, {"pair", {1, 0, 2, 0, 0xFF}},    {"puts", {1, 1, 0xFF}},
    };
    for (const TypesCase& c : strings) {
        const FunctionRecord* fn = Function(p, c.name);
        ASSERT_NE(fn, nullptr) << c.name;
        EXPECT_EQ(ParameterTypes(*fn), c.types) << c.name;
    }
    const FunctionRecord* total = Function(p, "total");
    const Bytes t = ParameterTypes(*total);
    // A struct parameter is longer: the type at 0, four more bytes, the pointer level at 5 and one
    // closing byte. The four bytes in between are not compared.
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[0], kStruct);
    EXPECT_EQ(t[5], 1);
    EXPECT_EQ(total->ReturnType, kLong);
    // Frames: locals of every block, statics outside them.
    const FunctionRecord* f = Function(p, "f");
    // i and sum take 2 bytes each, scale 8 and a2 from the inner block 2, together 14. The static
    // calls and the parameters a and b add nothing.
    EXPECT_EQ(f->FrameSize, 2 + 2 + 8 + 2);
    EXPECT_EQ(f->Line, 11);
    const Variable* b = Named(p.in, f->Locals, "b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Scope, kParameterScope);
    EXPECT_EQ(b->Offset, 2);
    const FunctionRecord* pair = Function(p, "pair");
    // The char before it takes two bytes in the argument frame, so i starts at 2 and not at 1.
    EXPECT_EQ(Named(p.in, pair->Locals, "i")->Offset, 2);
    const FunctionRecord* old = Function(p, "old");
    // Offsets follow the order of the names in the head, x, y, z, and not the declarations after
    // it: 8 bytes for the double, then 2 for y, which puts z at 10.
    EXPECT_EQ(Named(p.in, old->Locals, "x")->TotalSize, 8);
    EXPECT_EQ(Named(p.in, old->Locals, "y")->Offset, 8);
    EXPECT_EQ(Named(p.in, old->Locals, "z")->Offset, 10);
    EXPECT_EQ(Named(p.in, f->Locals, "calls")->Scope, kLocalScope);
    EXPECT_TRUE(Named(p.in, f->Locals, "calls")->Static);
    // Every name in every body is bound to its record.
    for (std::size_t k = 0; k < p.in.areas.nextFunction; ++k) {
        const FunctionRecord& fn = p.in.FunctionTable()[k];
        // A function that is only declared, such as puts, has no body to walk.
        if (fn.Body != 0) {
            EXPECT_EQ(UnboundNames(p, fn), 0) << *p.in.identifiers.Name(fn.Id);
        }
    }
    // Nothing has run yet, so the values come from the initialisers stored during linking. Eval
    // sets the token pointer itself, so the walks above do not disturb it.
    EXPECT_EQ(p.Eval("shared").value, 4);
    EXPECT_EQ(p.Eval("title[1]").value, 'i');
}

TEST(LinkProgram, PrototypesAndDefinitionsAgree) {
    struct Case {
        const char* text;
        std::int16_t error;
    };
    // An empty list such as f() agrees with a later definition that has parameters, parameter
    // names do not count, and typedefs compare by the type they stand for.
    const Case cases[] = {
        {"int f(int a, char *b);\nint f(int a, char *b) { return 0; }\n", 0},
        {"int f(int, char *);\nint f(int a, char *b) { return 0; }\n", 0},
        {"int f(int a);\nint f(int a, int b);\nint f(int a, int b) { return 0; }\n", 0},
        {"int f();\nint f(int a) { return a; }\n", 0},
        {"int f(void);\nint f() { return 0; }\n", 0},
        {"int f(int), g(char *);\nint f(int a) { return a; }\nint g(char *s) { return 0; }\n", 0},
        {"char *f(void);\nchar *f(void) { return 0; }\n", 0},
        {"typedef int T;\nT f(T x);\nint f(int x) { return x; }\n", 0},
        {"int f (int a) { return a; }\nint main() { return f (1); }\n", 0},
        {"unsigned char f(void);\nunsigned char f(void) { return 0; }\n", 0},
        {"typedef unsigned long U;\nU f(void);\nunsigned long f(void) { return 0; }\n", 0},
    };
    for (const Case& c : cases) {
        // Linking fills the interpreter's tables, so a shared Program would see the functions of
        // earlier rows.
        Program p;
        EXPECT_EQ(p.Link(c.text), c.error) << c.text;
    }
    Program p;
    // A later prototype may differ from an earlier one and replaces it; the definition has to
    // agree with the latest. The string is therefore long, char pointer: 3,0,1,1.
    ASSERT_EQ(p.Link("int f(int a);\nint f(long a, char *b);\nint f(long a, char *b) { return 0; }\n"), 0);
    EXPECT_EQ(ParameterTypes(*Function(p, "f")), (Bytes{3, 0, 1, 1, 0xFF}));
}

// A function's result type as its head declares it: sign and struct tag included.
TEST(LinkProgram, ResultTypesKeepSignAndTag) {
    Program p;
    ASSERT_EQ(p.Link("struct node { int v; };\ntypedef struct node *link;\ntypedef unsigned char byte;\n"
                     "unsigned char uc(void) { return 0; }\nunsigned long ul(void) { return 0; }\n"
                     "struct node *make(void) { return 0; }\nlink next(void) { return 0; }\n"
                     "byte b(void) { return 0; }\nchar c(void) { return 0; }\n"),
              0);
    const Variable* node = nullptr;
    for (const Variable* v = p.in.globals.first; v != nullptr; v = v->Next)
        if (v->Tag == v) node = v;
    // With a null node the tag comparisons for make and next could pass without proving anything.
    ASSERT_NE(node, nullptr);
    struct Case {
        const char* name;
        std::int16_t type;
        std::uint8_t ptrLevel;
        std::uint8_t isUnsigned;
        const Variable* tag;
    };
    // make and next expect the same row: the pointer level and the tag come through the typedef as
    // they do when written out.
    const Case cases[] = {
        {"uc", kChar, 0, 1, nullptr},  {"ul", kLong, 0, 1, nullptr}, {"make", kStruct, 1, 0, node},
        {"next", kStruct, 1, 0, node}, {"b", kChar, 0, 1, nullptr},  {"c", kChar, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        const FunctionRecord* f = Function(p, c.name);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->ReturnType, c.type) << c.name;
        EXPECT_EQ(f->ReturnPtrLevel, c.ptrLevel) << c.name;
        EXPECT_EQ(f->ReturnUnsigned, c.isUnsigned) << c.name;
        EXPECT_EQ(f->ReturnTag, c.tag) << c.name;
    }
}

struct LinkErrorCase {
    const char* text;
    std::int16_t error;
    std::int16_t line;
};

TEST(LinkErrors, RaisedAtTheirLine) {
    const LinkErrorCase cases[] = {
        {"int f(int a, char *b);\nint f(long a, char *b) { return 0; }\n", 46, 2},
        {"int f(void);\n\nlong f(void) { return 0; }\n", 46, 3},
        {"unsigned f(void);\nint f(void) { return 0; }\n", 46, 2},
        {"int f() { return 0; }\nint f() { return 1; }\n", 13, 2},
        {"int g(void);\nint main() {\n    g();\n}\n", 92, 1},
        {"int main() {\n    int x;\n    h();\n}\n", 48, 3},
        {"int main() {\n    int x;\n\n    return y;\n}\n", 7, 4},
        {"extern int n;\nint main() { return 0; }\n", 91, 1},
        {"int a;\nauto int x;\n", 85, 2},
        {"register int r;\n", 85, 1},
        {"int f(int a) {\n    int a;\n}\n", 13, 2},
        {"int main() {\n    { int x;\n      int x; }\n}\n", 13, 3},
        {"int main() {\n    int x;\n", 6, 3},
        {"int main() {\n    int x;\n    x = 1;\n", 6, 4},
        {"int f(x) int y; { return 0; }\n", 7, 1},
        {"int f(int a) int b;\n", 9, 1},
        {"int f(int a\n", 16, 2},
        {"int f(int a), 5;\n", 83, 1},
        {"int main() {\n    int x\n    return 0;\n}\n", 23, 3},
        {"int f(const extern int x);\nint y;\n", 85, 1},
    };
    for (const LinkErrorCase& c : cases) {
        Program p;
        EXPECT_EQ(p.Link(c.text), c.error) << c.text;
        // Link catches the error without touching Curline, so it still holds the line of the
        // raise.
        EXPECT_EQ(p.in.ctx.Curline, c.line) << c.text;
    }
}

TEST(LinkProgram, NestedBlocksHideAndLabelsStay) {
    Program p;
    ASSERT_EQ(p.Link("int f(void);\n"
                     "int f(void)\n{\n    int x = 1;\n    { int x = 2; { int y; x = y; } }\n"
                     "    goto out;\nout:\n    return x;\n}\n"),
              0);
    const FunctionRecord* f = Function(p, "f");
    int xs = 0, labels = 0;
    for (const Variable* v = f->Locals.first; v != nullptr; v = v->Next) {
        xs += v->Id == p.in.identifiers.Find("x");
        labels += (v->Flags & kLabelFlag) != 0;
    }
    // Variables of closed blocks stay in the function's list, so both x records are found there.
    EXPECT_EQ(xs, 2);
    EXPECT_EQ(labels, 1);
    // Two x and one y at 2 bytes each; the label takes no room in the frame.
    EXPECT_EQ(f->FrameSize, 6);
    // Includes the goto that names its label before the label appears.
    EXPECT_EQ(UnboundNames(p, *f), 0);
}

}  // namespace
}  // namespace veskor::interp::testing

namespace veskor::interp::testing {
namespace {

// The directory comes from the build through a macro; a file that cannot be opened reads as an
// empty text.
std::string ReadSeed(const char* name) {
    std::ifstream in(std::string(VESKOR_LINKER_SEEDS) + "/" + name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fuzz target starts from these: a correct program, one that stops at its division by
// zero, and one with every kind of prototype.
TEST(LinkProgram, FuzzSeedsLinkAsExpected) {
    Program good;
    EXPECT_EQ(good.Link(ReadSeed("program.c")), 0) << good.in.ctx.Curline;
    Program bad;
    EXPECT_EQ(bad.Link(ReadSeed("errors.c")), 27);
    EXPECT_EQ(bad.in.ctx.Curline, 4);
    // Everything links up to the final check, which finds sort declared but not defined.
    Program declared;
    EXPECT_EQ(declared.Link(ReadSeed("prototypes.c")), 92);
    EXPECT_EQ(declared.in.ctx.Curline, 4);
}

}  // namespace
}  // namespace veskor::interp::testing

namespace veskor::interp::testing {
namespace {

// Counts the calls that the interpreter makes to its host during long work; the count is public so
// that a test can reset it.
class CountingHost final : public HeadlessHost {
public:
    int dispatched = 0;
    void DispatchWhileBusy() override { ++dispatched; }
    bool Stepping() const override { return false; }
};

TEST(LinkProgram, DispatchesOncePerFileLevelDeclaration) {
    CountingHost host;
    // Program owns a plain HeadlessHost, so the setup is repeated here in the same order: areas,
    // library, tokens, token pointer, link.
    Interpreter in(host, ExpressionHooks());
    in.AllocateAreas();
    AttachLibrary(in);
    const std::string text = MarkLines("int a, b;\nint f(void);\nint f(void) { int x; return 0; }\nchar c;\n");
    Tokenize(in, text, in.memory.Bytes(in.areas.tokenSelector));
    in.ctx.Progptr = MakePointer(in.areas.tokenSelector, 0);
    // Leaves out calls made during setup and tokenising.
    host.dispatched = 0;
    LinkProgram(in);
    // "int a, b;" counts once for its two names, the prototype, the function and "char c;" once
    // each; the local x adds nothing.
    EXPECT_EQ(host.dispatched, 4);
}

}  // namespace
}  // namespace veskor::interp::testing
