// Whole passes of the preprocessor: source text (with include files written to a temporary
// directory) to the exact marked output, and failing texts to (error, file, line).
#include "preprocessor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "errors.h"

namespace veskor::interp {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// A temporary directory holding the quoted includes, with a "prog" subdirectory for the
// angle-bracket ones.
class TempTree {
public:
    // The directory name is unique per object, so tests running at the same time do not share
    // files. The template must be writable because mkdtemp fills in its X characters. The "prog"
    // directory exists even when a case writes nothing into it.
    TempTree() {
        std::string pattern = (fs::temp_directory_path() / "pptest.XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        fs::create_directory(root_ / "prog");
    }
    ~TempTree() {
        // With an error_code, remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void Write(const std::string& name, const std::string& text) const {
        const fs::path path = root_ / name;
        // Names may hold a subdirectory, such as "sub/in.h" or "prog/std.h", whose directory has
        // to exist before the stream can create the file. Directories already there are left as
        // they are.
        fs::create_directories(path.parent_path());
        // Binary mode writes carriage returns exactly as the case gives them. The temporary stream
        // closes at the end of the statement, so the text is on disk before a pass reads it.
        std::ofstream(path, std::ios::binary) << text;
    }
    // The options only hold paths into the tree, so the tree must outlive any pass that opens
    // includes through them.
    PreprocessOptions Options() const {
        PreprocessOptions o;
        o.currentDirectory = root_;
        o.programDirectory = root_ / "prog";
        o.editedFileName = "edited.c";
        return o;
    }

private:
    fs::path root_;
};

struct OutputCase {
    const char* name;
    const char* source;
    // Maps a path relative to the tree's root to the file's text; a "prog/" prefix puts the file
    // where angle-bracket includes are looked up.
    Files files;
    // Compared byte for byte, markers and final marker included.
    const char* expected;
};

// Found by GoogleTest through argument-dependent lookup, so a failure shows the case name instead
// of the object's raw bytes.
void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

class OutputTest : public testing::TestWithParam<OutputCase> {};

TEST_P(OutputTest, ProducesMarkedText) {
    const OutputCase& c = GetParam();
    // Each case gets its own tree, so an include written for one case cannot be found by another.
    TempTree tree;
    for (const auto& [name, text] : c.files) tree.Write(name, text);
    // Declared outside the try block because the handler still asks it for the file and line where
    // the pass stopped.
    Preprocessor pp(tree.Options());
    try {
        EXPECT_EQ(pp.PreProcess(c.source), c.expected);
    } catch (const InterpreterError& e) {
        FAIL() << "error " << e.number << " at " << pp.Curfile() << ":" << pp.Curline();
    }
}

// Markers read file:line, with 0 for the edited text and includes numbered from 1 as they are
// opened. In QuotedInclude, 1:1 precedes the header's only line, 1:2 marks the header's end, 0:2
// resumes after the directive, and 0:3 closes the output one line past the last. Including one
// file twice uses two numbers, as SameFileTwiceGetsTwoNumbers shows.
const OutputCase kOutputCases[] = {
    // Lines, blanks and comments.
    {"BlanksReduce", "int  x ;\n", {}, "\n/*0:1*/int x;\n/*0:2*/"},
    // An editor's text often lacks its final newline: it reads as if it were there.
    {"LastLineWithoutNewline", "int x;\nint y;", {}, "\n/*0:1*/int x;\n/*0:2*/int y;\n/*0:3*/"},
    {"IncludeWithoutFinalNewline",
     "#include \"h.h\"\nint y;\n",
     {{"h.h", "int z;"}},
     "\n/*1:1*/int z;\n/*1:2*/\n/*0:2*/int y;\n/*0:3*/"},
    {"BlankOnlyBetweenWords",
     "a - -b;\nx + +y;\n\t  a / *p;\n",
     {},
     "\n/*0:1*/a- -b;\n/*0:2*/x+ +y;\n/*0:3*/a/ *p;\n/*0:4*/"},
    {"ExpansionsNeverJoinTokens",
     "#define E\n#define N -1\n#define F(x) x\nz = -E-N; F(a)F(b);\n",
     {},
     "\n/*0:4*/z=- - -1;a b;\n/*0:5*/"},
    {"EditorTabBytesAreBlanks", "int\x8C\x89x;\n", {}, "\n/*0:1*/int x;\n/*0:2*/"},
    {"CommentBetweenBlanks", "int /*c*/ x;\n", {}, "\n/*0:1*/int x;\n/*0:2*/"},
    {"CommentSeparatesWords", "int/*c*/x;\n", {}, "\n/*0:1*/int x;\n/*0:2*/"},
    {"EmptyAndCommentOnlyLines", "\n/* only */\n   \nx\n", {}, "\n/*0:2*/\n/*0:4*/x\n/*0:5*/"},
    {"CommentOverLines", "a /* one\ntwo\nthree */ b;\nc\n", {}, "\n/*0:1*/a b;\n/*0:4*/c\n/*0:5*/"},
    {"CommentMarkersInsideLiteralsStay", "s = \"/* no */\";\n", {}, "\n/*0:1*/s=\"/* no */\";\n/*0:2*/"},
    {"LiteralsKeepBlanksAndEscapedQuotes",
     "s = \"a  b\\\"  c\" ; c = '\\'' ;\n",
     {},
     "\n/*0:1*/s=\"a  b\\\"  c\";c='\\'';\n/*0:2*/"},
    {"EmptyText", "", {}, "\n/*0:1*/"},
    {"LoneHashDoesNothing", "#\n#!x\nx\n", {}, "\n/*0:3*/x\n/*0:4*/"},

    // Conditional groups.
    {"NestedSkippedGroupKeepsElseOut", "#if 0\n#if 1\nA\n#else\nX\n#endif\n#endif\nB\n", {}, "\n/*0:8*/B\n/*0:9*/"},
    {"ElifAfterFalseIf", "#if 0\nN\n#elif 1\nY\n#else\nZ\n#endif\n", {}, "\n/*0:4*/Y\n/*0:8*/"},
    {"ElifAfterTakenBranchSkips", "#if 1\nA\n#elif 1\nB\n#else\nC\n#endif\n", {}, "\n/*0:2*/A\n/*0:8*/"},
    {"DefinedForms",
     "#define X\n"
     "#if defined X\na\n#endif\n"
     "#if !defined X\nb\n#endif\n"
     "#ifdef X\nc\n#endif\n"
     "#ifndef X\nd\n#endif\n"
     "#if defined(X) && !defined ( Y )\ne\n#endif\n"
     "#if defined X && defined Y\nf\n#endif\n",
     {},
     "\n/*0:3*/a\n/*0:9*/c\n/*0:15*/e\n/*0:20*/"},
    {"UndefinedNameIsZero", "#if UNDEFINED_NAME\nx\n#endif\ny\n", {}, "\n/*0:4*/y\n/*0:5*/"},
    {"SkippedGroupIgnoresItsDirectives",
     "#if 0\n#define A 1\n#include \"missing.h\"\n#error no\n#undef B\n#endif\nA\n",
     {},
     "\n/*0:7*/A\n/*0:8*/"},
    {"CommentsOnDirectiveLines",
     "#define N 3 /* three */\n#if N == 3 /* goes\non */\nz N\n#endif /* end\n of it */\n",
     {},
     "\n/*0:4*/z 3\n/*0:7*/"},

    // Macros.
    {"ObjectLikeChain", "#define A B\n#define B 5\nA;\n", {}, "\n/*0:3*/5;\n/*0:4*/"},
    {"ObjectLikeBodyRescanned", "#define A B+1\n#define B 5\nx = A;\n", {}, "\n/*0:3*/x=5+1;\n/*0:4*/"},
    {"SelfReferenceStays", "#define X X\n#define Y Y+1\nX Y;\n", {}, "\n/*0:3*/X Y+1;\n/*0:4*/"},
    {"MutualReferenceStops", "#define A B\n#define B A\nA;\n", {}, "\n/*0:3*/A;\n/*0:4*/"},
    {"FunctionLike", "#define SQ(x) x*x\ny = SQ(3);\n", {}, "\n/*0:2*/y=3*3;\n/*0:3*/"},
    {"FunctionLikeAfterBlanks", "#define SQ(x) x*x\ny = SQ\t (3);\n", {}, "\n/*0:2*/y=3*3;\n/*0:3*/"},
    {"FunctionLikeNameAloneStays",
     "#define g(y) ((y)+1)\nint g = 5; f(g, g(g), &g);\ng\n",
     {},
     "\n/*0:2*/int g=5;f(g,((g)+1),&g);\n/*0:3*/g\n/*0:4*/"},
    {"FunctionLikeNameEndingAnExpansion", "#define F(x) [x]\n#define G F\nG(1) G;\n", {}, "\n/*0:3*/[1] F;\n/*0:4*/"},
    {"FunctionLikeArgumentsRescanned",
     "#define F(x) (x)\n#define G(a,b) F(a)+F( b )\nG(1, F(2));\n",
     {},
     "\n/*0:3*/(1)+((2));\n/*0:4*/"},
    {"ObjectNamingFunctionTakesSourceArguments",
     "#define SQ(x) x*x\n#define H SQ\nH(4);\n",
     {},
     "\n/*0:3*/4*4;\n/*0:4*/"},
    {"Stringify", "#define STR(x) #x\nSTR(a b );\n", {}, "\n/*0:2*/\"a b\";\n/*0:3*/"},
    {"StringifyEscapesLiterals",
     "#define STR(x) #x\nSTR(\"a\\n\" 'q');\n",
     {},
     "\n/*0:2*/\"\\\"a\\\\n\\\" 'q'\";\n/*0:3*/"},
    {"Paste",
     "#define CAT(a,b) a##b\n#define CAT2(a, b) a ## b\nCAT(x,1) CAT2(y ,2);\n",
     {},
     "\n/*0:3*/x1 y2;\n/*0:4*/"},
    {"LiteralArgumentKeepsComma", "#define P(x) f(x)\nP(\"a,b\");\n", {}, "\n/*0:2*/f(\"a,b\");\n/*0:3*/"},
    {"CommentsInsideArguments", "#define F(a,b) a+b\nF(1 /* one, */, /* two */ 2);\n", {}, "\n/*0:2*/1+2;\n/*0:3*/"},
    {"EmptyParameterList", "#define Z() 42\nZ();\n", {}, "\n/*0:2*/42;\n/*0:3*/"},
    {"BodyBlanksBetweenWordsOnly", "#define D unsigned   long  *\nD p;\n", {}, "\n/*0:2*/unsigned long* p;\n/*0:3*/"},
    {"SpaceCharacterConstantKept", "#define SP ' '\nc = SP;\n", {}, "\n/*0:2*/c=' ';\n/*0:3*/"},
    {"ContinuationLines", "#define L 1 + \\\n     2 \\\n  + 3\nL;\nz\n", {}, "\n/*0:4*/1+2+3;\n/*0:5*/z\n/*0:6*/"},
    {"UndefThenRedefine", "#define X 1\n#undef X\n#undef NOTHING\n#define X 2\nX\n", {}, "\n/*0:5*/2\n/*0:6*/"},
    {"EmptyExpansion", "#define EMPTY\na EMPTY b\n", {}, "\n/*0:2*/a b\n/*0:3*/"},

    // Includes.
    {"QuotedInclude",
     "#include \"a.h\"\nmain\n",
     {{"a.h", "int a;\n"}},
     "\n/*1:1*/int a;\n/*1:2*/\n/*0:2*/main\n/*0:3*/"},
    {"SameFileTwiceGetsTwoNumbers",
     "#include \"a.h\"\n#include \"a.h\"\n",
     {{"a.h", "a\n"}},
     "\n/*1:1*/a\n/*1:2*/\n/*2:1*/a\n/*2:2*/\n/*0:3*/"},
    {"AngleIncludeFromProgramDirectory", "#include <std.h>\n", {{"prog/std.h", "s\n"}}, "\n/*1:1*/s\n/*1:2*/\n/*0:2*/"},
    {"NestedIncludesNumberInOrder",
     "#include \"a.h\"\n#include \"c.h\"\nm\n",
     {{"a.h", "x\n#include \"b.h\"\ny\n"}, {"b.h", "b\n"}, {"c.h", "c\n"}},
     "\n/*1:1*/x\n/*2:1*/b\n/*2:2*/\n/*1:3*/y\n/*1:4*/\n/*3:1*/c\n/*3:2*/\n/*0:3*/m\n/*0:4*/"},
    {"IncludeCarriageReturnsDropped",
     "#include \"w.h\"\n",
     {{"w.h", "a\r\nb\r\n"}},
     "\n/*1:1*/a\n/*1:2*/b\n/*1:3*/\n/*0:2*/"},
    {"BackslashInIncludeName", "#include \"sub\\in.h\"\n", {{"sub/in.h", "i\n"}}, "\n/*1:1*/i\n/*1:2*/\n/*0:2*/"},
    {"IncludeSeesAndSetsMacros",
     "#define A 1\n#include \"m.h\"\nB\n",
     {{"m.h", "A\n#define B 2\n"}},
     "\n/*1:1*/1\n/*1:3*/\n/*0:3*/2\n/*0:4*/"},
};

// The case name becomes part of the test name, so it must be unique within the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Preprocessor, OutputTest, testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return info.param.name; });

struct ErrorCase {
    const char* name;
    // A std::string here, since several sources are built by repetition at start-up, such as 70000
    // blanks for OverlongLine.
    std::string source;
    Files files;
    std::int16_t error;
    // 0 is the edited text; an error inside an include carries that include's number, and the line
    // below then counts within the include.
    std::int32_t file;
    std::int32_t line;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class ErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTest, RaisesAtFileAndLine) {
    const ErrorCase& c = GetParam();
    TempTree tree;
    for (const auto& [name, text] : c.files) tree.Write(name, text);
    PreprocessOptions options = tree.Options();
    options.outputArea = 4000;
    // Outlives the try block so that the position can be read after the throw.
    Preprocessor pp(options);
    try {
        const std::string out = pp.PreProcess(c.source);
        // Reached only if nothing was thrown. The output is cut to 200 characters to keep the
        // message readable.
        FAIL() << "no error; output " << out.substr(0, 200);
    } catch (const InterpreterError& e) {
        EXPECT_EQ(e.number, c.error);
        EXPECT_EQ(pp.Curfile(), c.file);
        EXPECT_EQ(pp.Curline(), c.line);
    }
}

// Writes all openers first and then all closers: n = 2 with "#if 1" and "#endif" lines gives two
// opens followed by two closes. An empty closer turns it into plain repetition, as used for 256
// includes in a row.
std::string Nested(const char* open, int n, const char* close) {
    std::string s;
    for (int i = 0; i < n; ++i) s += open;
    for (int i = 0; i < n; ++i) s += close;
    return s;
}

Files IncludeChain(int n) {
    Files files;
    for (int i = 1; i <= n; ++i)
        files["n" + std::to_string(i) + ".h"] = i < n ? "#include \"n" + std::to_string(i + 1) + ".h\"\n" : "last\n";
    return files;
}

const ErrorCase kErrorCases[] = {
    {"OverlongWord", "x\n" + std::string(3000, 'w') + "\n", {}, 60, 0, 2},
    {"OverlongLine", std::string(70000, ' ') + "\n", {}, 60, 0, 1},
    {"UnknownDirective", "#pragma once\n", {}, 61, 0, 1},
    {"UnknownDirectiveInSkippedGroup", "#if 0\n#pragma\n#endif\n", {}, 61, 0, 2},
    {"IncludeWithoutQuote", "#include a.h\n", {}, 61, 0, 1},
    {"IncludeNotClosed", "#include \"a.h\n", {{"a.h", "a\n"}}, 61, 0, 1},
    {"IncludeNameWithOtherCharacter", "#include <a-b.h>\n", {}, 61, 0, 1},
    {"IncludeNameTooLong", "#include \"" + std::string(200, 'n') + "\"\n", {}, 61, 0, 1},
    {"Redefinition", "#define A 1\n#define A 1\n", {}, 62, 0, 2},
    {"EndifWithoutIf", "x\n#endif\n", {}, 63, 0, 2},
    {"ElseWithoutIf", "#else\n", {}, 64, 0, 1},
    {"ElifWithoutIf", "#if 1\n#endif\n#elif 1\n", {}, 65, 0, 3},
    {"IncludeNotFoundAtDirective", "\n#include \"nope.h\"\n", {}, 66, 0, 2},
    {"IncludeOfDirectory", "#include \"sub\"\n", {{"sub/x", ""}}, 66, 0, 1},
    {"GroupStillOpen", "#if 1\nx\n", {}, 67, 0, 3},
    {"UnterminatedString", "s = \"abc\n", {}, 68, 0, 1},
    {"StringEndingInBackslash", "s = \"abc\\\n", {}, 68, 0, 1},
    {"UnterminatedChar", "\nc = 'a;\n", {}, 69, 0, 2},
    {"UnterminatedComment", "a /* open\nb\n", {}, 53, 0, 3},
    {"UnterminatedCommentOnDirective", "#define X 1 /* open\n", {}, 53, 0, 2},
    {"IfMissingParenthesis", "#if (1\n#endif\n", {}, 70, 0, 1},
    {"IfFloatingConstant", "#if 1.5\n#endif\n", {}, 70, 0, 1},
    {"ElifEmpty", "#if 0\n#elif\n#endif\n", {}, 70, 0, 2},
    {"IfDivideByZero", "#if 1/0\n#endif\n", {}, 27, 0, 1},
    {"TooManyArguments", "#define F(x) (x)\nF(1,2)\n", {}, 71, 0, 2},
    {"NoArguments", "#define F(x) (x)\nF()\n", {}, 71, 0, 2},
    {"MissingCloseParenthesis", "#define F(x) (x)\nF(1\n", {}, 18, 0, 2},
    {"CommentInArgumentsNotClosed", "#define F(x) x\nF(1 /* open\n*/)\n", {}, 18, 0, 2},
    {"ArgumentTooLong", "#define F(x) x\nF(" + std::string(80, 'a') + ")\n", {}, 18, 0, 2},
    {"ElevenParameters", "#define F(a,b,c,d,e,f,g,h,i,j,k) a\n", {}, 33, 0, 1},
    {"ParameterListNotClosed", "#define F(a b\n", {}, 33, 0, 1},
    {"BadParameter", "#define F(a,+) a\n", {}, 33, 0, 1},
    {"DefineWithoutName", "#define\n", {}, 33, 0, 1},
    {"UnclosedLiteralInBodyWithParameters", "#define F(a) \"a\n", {}, 33, 0, 1},
    {"MisplacedHash", "#define F(a) # b\n", {}, 86, 0, 1},
    {"SelfCallingFunctionMacro", "#define f(x) f(x)\nf(1)\n", {}, 32, 0, 2},
    {"ExpansionTooLong", "#define A " + std::string(1500, 'x') + "\n#define B A A\nB\n", {}, 34, 0, 3},
    {"OutputAreaFull", Nested("x\n", 1000, ""), {}, 34, 0, 374},
    {"ErrorInInclude", "a\n#include \"e.h\"\n", {{"e.h", "ok\n#pragma\n"}}, 61, 1, 2},
    {"ErrorDirectiveInInclude", "#include <e.h>\n", {{"prog/e.h", "\n#error stop\n"}}, 97, 1, 2},
    {"IfsNestedTooDeep", Nested("#if 1\n", 26, "#endif\n"), {}, 96, 0, 26},
    {"MoreThan255Includes", Nested("#include \"e.h\"\n", 256, ""), {{"e.h", ""}}, 95, 0, 256},
    {"ErrorLineCountsContinuation", "#define F(a) \\\n  \"x\n", {}, 33, 0, 2},
    {"ErrorLineAfterCommentOverLines", "/* a\nb */ x\n\"open\n", {}, 68, 0, 3},
    {"IncludesNestedTooDeep", "#include \"n1.h\"\n", IncludeChain(11), 95, 10, 1},
    {"RecursiveInclude", "#include \"self.h\"\n", {{"self.h", "#include \"self.h\"\n"}}, 95, 10, 1},
};

INSTANTIATE_TEST_SUITE_P(Preprocessor, ErrorTest, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return info.param.name; });

// The permitted side of the depth limit; a chain of 11 is the failing side in the error table.
TEST(PreprocessorTest, TenNestedIncludesAreAllowed) {
    TempTree tree;
    for (const auto& [name, text] : IncludeChain(10)) tree.Write(name, text);
    Preprocessor pp(tree.Options());
    const std::string out = pp.PreProcess("#include \"n1.h\"\n");
    // Only the innermost file holds text, so finding it under number 10 proves that all ten levels
    // were entered.
    EXPECT_NE(out.find("\n/*10:1*/last\n/*10:2*/"), std::string::npos) << out;
    // Counts includes only; the edited text, file 0, is not among them.
    EXPECT_EQ(pp.FileCount(), 10);
}

TEST(PreprocessorTest, ErrorDirectiveTextIsTrimmedWithOneBlank) {
    Preprocessor pp;
    try {
        pp.PreProcess("#error   stop  here \t \n");
        FAIL();
    } catch (const InterpreterError& e) {
        EXPECT_EQ(e.number, 97);
        // Leading blanks go, the two inner blanks stay, and the trailing blank, tab and blank
        // shrink to one.
        EXPECT_EQ(pp.DirectiveErrorText(), "stop  here ");
    }
    try {
        pp.PreProcess("#error " + std::string(300, 'e') + "\n");
        FAIL();
    } catch (const InterpreterError&) {
        // Long text is cut: of 300 letters 158 remain, and with the closing blank the result is
        // 159 characters. The same object is used again, so this also shows that the text of the
        // first error is replaced.
        EXPECT_EQ(pp.DirectiveErrorText(), std::string(158, 'e') + " ");
    }
}

TEST(PreprocessorTest, FileNamesLiveUntilCleanUp) {
    TempTree tree;
    tree.Write("a.h", "a\n");
    tree.Write("prog/b.h", "#error x\n");
    Preprocessor pp(tree.Options());
    // The second include fails by its own #error, after both files have received their numbers.
    EXPECT_THROW(pp.PreProcess("#include \"a.h\"\n#include <b.h>\n"), InterpreterError);
    EXPECT_EQ(pp.SourceFileName(0), "edited.c");
    EXPECT_EQ(pp.SourceFileName(1), "a.h");
    EXPECT_EQ(pp.SourceFileName(2), "b.h");
    // A number with no file behind it falls back to the edited text's name, here because only
    // files 1 and 2 were opened.
    EXPECT_EQ(pp.SourceFileName(3), "edited.c");
    pp.CleanUp();
    EXPECT_EQ(pp.FileCount(), 0);
    // The name that was "a.h" above now takes the same fallback, as the count is back to 0.
    EXPECT_EQ(pp.SourceFileName(1), "edited.c");
}

TEST(PreprocessorTest, NextPassStartsClean) {
    TempTree tree;
    for (const auto& [name, text] : IncludeChain(11)) tree.Write(name, text);
    Preprocessor pp(tree.Options());
    // At the throw, M is defined, the #if group is open and the includes are ten deep, so all
    // three kinds of state are there for the next pass to inherit.
    EXPECT_THROW(pp.PreProcess("#define M 1\n#if 1\n#include \"n1.h\"\n"), InterpreterError);
    pp.CleanUp();
    // No macro, no open group and no include depth survive the failed pass.
    EXPECT_EQ(pp.PreProcess("#ifdef M\nm\n#endif\n#include \"n2.h\"\n"),
              "\n/*10:1*/last\n/*10:2*/\n/*9:2*/\n/*8:2*/\n/*7:2*/\n/*6:2*/\n/*5:2*/\n/*4:2*/"
              "\n/*3:2*/\n/*2:2*/\n/*1:2*/\n/*0:5*/");
}

TEST(PreprocessorTest, DispatchesOncePerLine) {
    int calls = 0;
    PreprocessOptions options;
    // The callback holds a reference to the counter, which is declared first and so outlives the
    // preprocessor that calls it.
    options.dispatchWhileBusy = [&] { ++calls; };
    Preprocessor pp(options);
    pp.PreProcess("a\n#if 0\nb\n#endif\n/* c\nd */\n");
    // Six source lines give five calls: directive lines and the skipped "b" count like any other.
    EXPECT_EQ(calls, 5);  // the comment's second line is read inside the first
}

}  // namespace
}  // namespace veskor::interp
