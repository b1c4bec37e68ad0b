// Splitting the run's command line, and runs with redirection files that cannot be opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "command_line.h"
#include "engine.h"
#include "errors.h"
#include "program_run.h"

namespace veskor::workbench {
namespace {

using Words = std::vector<std::string>;

// One command line and what it should split into; an empty input or output name means no
// redirection.
struct SplitCase {
    std::string text;
    Words arguments;  // after argv[0]
    std::string input, output;
};

TEST(CommandLine, SplitsWordsAndRedirections) {
    // A redirection sign counts only at the start of a word, so x>y stays one argument. The name
    // may follow after blanks, the last of two outputs wins, and a sign with no name after it
    // redirects nothing.
    const std::vector<SplitCase> cases = {
        {"", {}, "", ""},
        {"a b  c", {"a", "b", "c"}, "", ""},
        {"a b \t ", {"a", "b"}, "", ""},
        {"x>y", {"x>y"}, "", ""},
        {"> out", {}, "", "out"},
        {"<in.txt >out.txt", {}, "in.txt", "out.txt"},
        {"a < in b", {"a", "b"}, "in", ""},
        {">one >two", {}, "", "two"},
        {"a<b", {"a<b"}, "", ""},
        {">", {}, "", ""},
    };
    for (const SplitCase& c : cases) {
        const RunCommandLine line = SplitCommandLine(c.text, "prog.c");
        // This has to stop the test, because begin() + 1 below is invalid on an empty list.
        ASSERT_FALSE(line.arguments.empty()) << c.text;
        EXPECT_EQ(line.arguments[0], "prog.c");
        EXPECT_EQ(Words(line.arguments.begin() + 1, line.arguments.end()), c.arguments) << c.text;
        EXPECT_EQ(line.inputName, c.input) << c.text;
        EXPECT_EQ(line.outputName, c.output) << c.text;
    }
}

TEST(CommandLine, TakesNineteenWordsAndIgnoresWhatFollows) {
    std::string text;
    // With argv[0] in front, w1 to w19 fill indexes 1 to 19, so w20 to w25 are left out.
    for (int i = 1; i <= 25; ++i) text += "w" + std::to_string(i) + " ";
    // The second output name stands after the limit. It would win in a short line, but here the
    // scan has ended and "early" must remain.
    text += ">late";
    const RunCommandLine line = SplitCommandLine(">early " + text, "");
    ASSERT_EQ(line.arguments.size(), kMaxArguments);
    EXPECT_EQ(line.arguments[0], "");  // untitled text
    EXPECT_EQ(line.arguments[19], "w19");
    EXPECT_EQ(line.outputName, "early");
}

class Redirections : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X's in place with the name of the
        // directory it made.
        char pattern[] = "/tmp/h-wb-redirect-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // A file that cannot be opened reads as an empty string, so a missing output also fails a
    // comparison with expected text.
    std::string Read(const std::string& name) {
        std::ifstream f(dir + "/" + name);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }

    // A host whose program streams 0 and 1 are the redirection files.
    class Host final : public interp::WorkbenchHost {
    public:
        // Keeps a reference, so the host sees the redirections that ExecuteProgram opens and
        // closes on the fixture's own object.
        explicit Host(RedirectionFiles& files) : files_(files) {}
        void DispatchWhileBusy() override {}
        void OpenBusyIndicator() override {}
        void CloseBusyIndicator() override {}
        void ShowOutputScreen() override {}
        void BeginConsoleIo() override {}
        void EndConsoleIo() override {}
        // With this answer and Stepping() false, the programs run straight through without the
        // debugger.
        int DebuggerHook(interp::Interpreter&) override { return 0; }
        bool PollBreak() override { return false; }
        bool Stepping() const override { return false; }
        bool InputRedirected() const override { return files_.InputRedirected(); }
        bool OutputRedirected() const override { return files_.OutputRedirected(); }
        std::FILE* ProgramStream(int n) override { return files_.Stream(n); }

    private:
        RedirectionFiles& files_;
    };

    std::string dir;
    // The order of these members matters: host binds to files and the interpreter is built on
    // host, so each must be constructed before the next and is destroyed after it.
    RedirectionFiles files;
    Host host{files};
    interp::Interpreter in{host, interp::StandardEngineHooks()};
};

// Shows its arguments first, then copies input to output up to the end of file. The return value 4
// tells a completed run from the -1 of a refused one.
constexpr const char* kCopy =
    "int getchar(void);\nint putchar(int c);\nint printf(char *f, ...);\n"
    "int main(int argc, char **argv) {\n"
    "    int c;\n"
    "    printf(\"%d %s|\", argc, argv[1]);\n"
    "    while ((c = getchar()) != -1) putchar(c);\n"
    "    return 4;\n"
    "}\n";

TEST_F(Redirections, InputAndOutputFilesStandForTheProgramsStreams) {
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the program reads it.
    std::ofstream(dir + "/in.txt") << "line one\nline two\n";
    // One name is joined to its sign and the other follows a blank, so both forms pass through a
    // real run. Only "arg" remains as an argument, which makes argc 2.
    const std::string command = "arg <" + dir + "/in.txt > " + dir + "/out.txt";
    EXPECT_EQ(ExecuteProgram(in, files, kCopy, "copy.c", command), 4) << in.errorNumber << in.errorMessage;
    EXPECT_EQ(Read("out.txt"), "2 arg|line one\nline two\n");
    EXPECT_FALSE(in.runActive);
    // The run must give the files back when it ends, or the next one would begin with its input
    // still redirected.
    EXPECT_FALSE(files.InputRedirected());
}

TEST_F(Redirections, AMissingInputIs72AndTheOutputFileIsNotTouched) {
    std::ofstream(dir + "/out.txt") << "kept";
    // Both redirections are given but only the input is bad. Had the output been opened before
    // that was found, its old text would be gone, which the check for "kept" would show.
    const std::string command = "<" + dir + "/missing.txt >" + dir + "/out.txt";
    EXPECT_EQ(ExecuteProgram(in, files, kCopy, "copy.c", command), -1);
    EXPECT_EQ(in.errorNumber, interp::kStdinRedirectionError);
    EXPECT_EQ(in.errorMessage, "stdin redirection file error");
    EXPECT_EQ(Read("out.txt"), "kept");
    EXPECT_FALSE(files.InputRedirected());
}

TEST_F(Redirections, AnOutputThatCannotBeCreatedIs73) {
    std::ofstream(dir + "/in.txt") << "x";
    // The input can be opened, while the output's directory does not exist, so the failure comes
    // from the output alone.
    const std::string command = "<" + dir + "/in.txt >" + dir + "/no/such/dir/out.txt";
    EXPECT_EQ(ExecuteProgram(in, files, kCopy, "copy.c", command), -1);
    EXPECT_EQ(in.errorNumber, interp::kStdoutRedirectionError);
    EXPECT_EQ(in.errorMessage, "stdout redirection file error");
    // The input file was good, yet it must be released as well when the output fails.
    EXPECT_FALSE(files.InputRedirected());
    EXPECT_FALSE(files.OutputRedirected());
}

}  // namespace
}  // namespace veskor::workbench
