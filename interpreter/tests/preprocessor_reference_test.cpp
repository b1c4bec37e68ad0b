// Differential tests against the host's C preprocessor (gcc -E): random #if expressions
// must choose the same branches, and macro programs must yield the same tokens.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "errors.h"
#include "preprocessor.h"

namespace veskor::interp {
namespace {

namespace fs = std::filesystem;

// Feeds the same C text to the Preprocessor and to gcc, reduces both results to their non-blank
// characters and compares the strings. Random #if expressions come from ExpressionMaker, which
// also works out each value so that unsuitable ones can be dropped; macro programs come from a
// fixed list. Scratch holds the files gcc reads and writes. Both tests first probe for gcc through
// the shell and skip when the probe's exit status is not 0.
bool HaveGcc() {
    return std::system("gcc --version >/dev/null 2>&1") == 0;
}

class Scratch {
public:
    Scratch() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string, not a literal.
        std::string pattern = (fs::temp_directory_path() / "ppref.XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~Scratch() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The text as gcc -E -P preprocesses it.
    std::string Reference(const std::string& source) const {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // in.c before gcc opens it.
        std::ofstream(dir_ / "in.c", std::ios::binary) << source;
        const std::string command = "gcc -E -P -x c " + (dir_ / "in.c").string() + " > " + (dir_ / "out.txt").string() +
                                    " 2>" + (dir_ / "err.txt").string();
        // A failed run returns gcc's messages as the result, so the comparison fails with the
        // reason in its output.
        if (std::system(command.c_str()) != 0) return "<gcc failed> " + Read("err.txt");
        return Read("out.txt");
    }

private:
    std::string Read(const char* name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir_;
};

// Drops line markers and all white space, leaving the token characters in order.
std::string TokenCharacters(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A marker is a newline followed directly by a comment. A comment opener inside a string
        // literal follows a quote, so it is kept.
        if (text.compare(i, 3, "\n/*") == 0) {
            const std::size_t end = text.find("*/", i);
            i = end + 1;
            continue;
        }
        // The cast matters because isspace is undefined for negative char values. Blanks inside
        // literals go too, on both sides alike.
        if (!std::isspace(static_cast<unsigned char>(text[i]))) out += text[i];
    }
    return out;
}

// Each call uses a new Preprocessor, so no macro carries over from one source to the next. An
// error becomes text, which shows its number in the failed comparison.
std::string Ours(const std::string& source) {
    Preprocessor pp;
    try {
        return pp.PreProcess(source);
    } catch (const InterpreterError& e) {
        return "<error " + std::to_string(e.number) + ">";
    }
}

// A random expression with its exact value; nullopt when some part of it would leave the
// 16-bit range or divide by zero, where the two preprocessors are not meant to agree.
struct Expression {
    std::string text;
    std::optional<std::int64_t> value;
};

class ExpressionMaker {
public:
    explicit ExpressionMaker(unsigned seed) : rng_(seed) {}

    // Depth 0 forces a leaf, which bounds the recursion. Above that, one draw in four gives a
    // leaf, then one in five a unary operator, and the rest are binary.
    Expression Make(int depth) {
        if (depth == 0 || Pick(4) == 0) return Leaf();
        if (Pick(5) == 0) {
            static const char* const kUnary[] = {"-", "!", "~", "+"};
            const char* op = kUnary[Pick(4)];
            Expression e = Make(depth - 1);
            // Stays empty when the operand has no value, so one bad part empties every expression
            // built around it.
            std::optional<std::int64_t> v;
            if (e.value) {
                const std::int64_t x = *e.value;
                v = op[0] == '-' ? -x : op[0] == '!' ? (x == 0) : op[0] == '~' ? ~x : x;
            }
            // The inner parentheses keep two minus signs apart: negating (-(5)) gives (-((-(5))))
            // and never a "--" token.
            return Checked({"(" + std::string(op) + "(" + e.text + "))", v});
        }
        static const char* const kBinary[] = {
            "+", "-", "*", "/", "%", "<", ">", "<=", ">=", "==", "!=", "&", "|", "^", "&&", "||"};
        const std::string op = kBinary[Pick(16)];
        Expression a = Make(depth - 1);
        Expression b = Make(depth - 1);
        std::optional<std::int64_t> v;
        // Both operands need a value even for && and ||, so an expression like 0 && 1/0 is dropped
        // although C would not evaluate the right side.
        if (a.value && b.value) v = Apply(op, *a.value, *b.value);
        const char* gap = Pick(2) ? " " : "";
        return Checked({"(" + a.text + gap + op + gap + b.text + ")", v});
    }

private:
    unsigned Pick(unsigned n) { return static_cast<unsigned>(rng_() % n); }

    Expression Leaf() {
        // The values are written by hand: 010 is octal 8, 'a' is 97, and the undefined name NOPE
        // counts as 0.
        static const std::pair<const char*, int> kLeaves[] = {
            {"0", 0},     {"1", 1},   {"2", 2},    {"3", 3},      {"7", 7},     {"12", 12}, {"100", 100},
            {"0x1F", 31}, {"010", 8}, {"'a'", 97}, {"'\\n'", 10}, {"255", 255}, {"5L", 5},  {"NOPE", 0},
        };
        const auto& [text, value] = kLeaves[Pick(std::size(kLeaves))];
        return {text, value};
    }

    static std::optional<std::int64_t> Apply(const std::string& op, std::int64_t a, std::int64_t b) {
        // Must come before the division itself. C++ then truncates toward zero as C does: -7 / 2
        // is -3 and -7 % 2 is -1.
        if ((op == "/" || op == "%") && b == 0) return std::nullopt;
        if (op == "+") return a + b;
        if (op == "-") return a - b;
        if (op == "*") return a * b;
        if (op == "/") return a / b;
        if (op == "%") return a % b;
        if (op == "<") return a < b;
        if (op == ">") return a > b;
        if (op == "<=") return a <= b;
        if (op == ">=") return a >= b;
        if (op == "==") return a == b;
        if (op == "!=") return a != b;
        if (op == "&") return a & b;
        if (op == "|") return a | b;
        if (op == "^") return a ^ b;
        if (op == "&&") return a && b;
        return a || b;
    }

    static Expression Checked(Expression e) {
        // Operands are already within 16 bits, so the 64-bit result is exact when tested here. 255
        // * 255 gives 65025 and loses its value, even if a later division would bring it back into
        // range.
        if (e.value && (*e.value < -32768 || *e.value > 32767)) e.value.reset();
        return e;
    }

    std::mt19937 rng_;
};

TEST(PreprocessorReferenceTest, IfExpressionsChooseTheSameBranches) {
    if (!HaveGcc()) GTEST_SKIP() << "gcc not available";
    // The seed is fixed, so each run builds the same expressions.
    ExpressionMaker maker(20261221);
    std::string source;
    int kept = 0;
    while (kept < 400) {
        const Expression e = maker.Make(4);
        if (!e.value) continue;
        // The number in T or F ties a mismatch to its expression. All 400 groups form one source,
        // so gcc runs once for them.
        source += "#if " + e.text + "\nT" + std::to_string(kept) + "\n#else\nF" + std::to_string(kept) + "\n#endif\n";
        ++kept;
    }
    Scratch scratch;
    EXPECT_EQ(TokenCharacters(Ours(source)), TokenCharacters(scratch.Reference(source)));
}

TEST(PreprocessorReferenceTest, MacroProgramsYieldTheSameTokens) {
    if (!HaveGcc()) GTEST_SKIP() << "gcc not available";
    // Includes self-reference and mutual reference, stringizing, pasting, and a body that is not
    // parenthesised: C becomes 5+1*5+1.
    const std::vector<std::string> sources = {
        "#define SQ(x) ((x)*(x))\n#define CUBE(x) (SQ(x)*(x))\nint a = CUBE(1+2), b = SQ(SQ(2));\n",
        "#define A B+1\n#define B 5\n#define C A*A\nint x = C;\n",
        "#define X X+1\n#define Y Z\n#define Z Y\nint v = X + Y + Z;\n",
        "#define STR(x) #x\n#define XSTR(x) STR(x)\nchar *s = STR(  a  ), *t = STR(\"q\\n\" 'c');\n",
        "#define CAT(a,b) a##b\n#define CAT3(a,b,c) a ## b ## c\nint CAT(x,1) = CAT3(1,2,3);\n",
        "#define CALL(f,a) f(a)\n#define NEG(x) -x\nint n = CALL(NEG, 4) - CALL(NEG, -4);\n",
        "#define MAX(a,b) ((a)>(b)?(a):(b))\nint m = MAX(MAX(1,2),MAX(3,\"a,b\"[0]));\n",
        "#define EMPTY\n#define P +\nint z = 1 EMPTY + P 2 - -EMPTY- 3;\n",
        "#define F(x) x\n#define G F\nint g = G(7) F(a)F(b);\n",
        "#define LONG 1 + \\\n  2 + \\\n  3\n#if LONG == 6 && defined(LONG) && !defined NONE\nint ok = LONG;\n#endif\n",
        "#define V 3\n#if V > 2\n# if V > 5\nint big;\n# elif V == 3\nint three;\n# else\nint other;\n# "
        "endif\n#endif\n",
        "#define T(a, b) a = b;\nT(x, \"(,)\") T(y, (1, 2))\n",
        "int a /* one */ = /* two\n three */ 4; char c = '\\''; char *s = \"/* not */\";\n",
        "#define ONE 1\n#undef ONE\n#ifdef ONE\nint bad;\n#else\nint good;\n#endif\n#define ONE 2\nint one = ONE;\n",
    };
    // One directory serves all sources, as each call to Reference overwrites the files of the
    // last.
    Scratch scratch;
    for (const std::string& source : sources)
        EXPECT_EQ(TokenCharacters(Ours(source)), TokenCharacters(scratch.Reference(source))) << source;
}

}  // namespace
}  // namespace veskor::interp
