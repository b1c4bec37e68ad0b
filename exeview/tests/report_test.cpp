// Failure lines and their runs, and the escaping of bytes from the file.
#include <gtest/gtest.h>

#include <string>

#include "report.h"
#include "run_tool.h"

namespace {

// Checks the output helpers without running the tool: Printable on plain strings, and failure
// reporting through a Context whose stream is a temporary file read back afterwards. FailureRuns
// writes the count of its last run when it is destroyed, so its scope must close before the text
// is read.
TEST(Printable, OnlyPrintableAsciiPassesAsItIs) {
    const struct {
        std::string bytes, shown;
    } cases[] = {
        {"KERNEL", "KERNEL"},
        {"a b~\\", "a b~\\"},
        {std::string("\x1b[2J", 4), "\\x1b[2J"},
        {std::string("A\0B", 3), "A\\x00B"},
        {"\t\n\r\x07", "\\x09\\x0a\\x0d\\x07"},
        {"\x7f\x80\x9b\xff", "\\x7f\\x80\\x9b\\xff"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(pelmont::Printable(c.bytes), c.shown) << c.shown;
}

class Failures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(out_);
        ctx_.out = out_.get();
    }
    testing_support::ScratchStream out_;
    pelmont::Context ctx_;
};

// A line break is added when the message lacks one and not doubled when it has one. Without a file
// name there is no prefix.
TEST_F(Failures, LineNamesTheFileAndEndsTheLine) {
    pelmont::ReportFailure(ctx_, "before any file\n");
    ctx_.file = "/d/t.exe";
    pelmont::ReportFailure(ctx_, "Can't read %d at 0x%lxL\n", 4, 0x40ul);
    pelmont::ReportFailure(ctx_, "AddToImpTable ERROR");
    EXPECT_EQ(out_.Text(), "before any file\n/d/t.exe: Can't read 4 at 0x40L\n/d/t.exe: AddToImpTable ERROR\n");
    EXPECT_TRUE(ctx_.failed);
}

TEST_F(Failures, RunOfOneFailureIsShownOnceWithItsCount) {
    ctx_.file = "f";
    // The entry prints through ctx_.out, not out_, because FailureRuns has to catch the text to
    // drop it when the failure repeats.
    const auto entry = [&](pelmont::FailureRuns& runs, int n, const char* failure) {
        runs.Entry([&] {
            std::fprintf(ctx_.out, "reading %d\n", n);
            if (failure != nullptr) pelmont::ReportFailure(ctx_, "%s", failure);
        });
    };
    {
        pelmont::FailureRuns runs(ctx_, "segment");
        entry(runs, 1, "A");
        entry(runs, 2, "A");
        entry(runs, 3, "A");
        entry(runs, 4, nullptr);  // a good entry ends the run
        // The same failure as before, but the good entry came between, so it is shown in full
        // again.
        entry(runs, 5, "A");
        entry(runs, 6, "B");
        entry(runs, 7, "B");
    }  // the last run is counted when the table ends
    EXPECT_EQ(out_.Text(),
              "reading 1\nf: A\nf: the same failure for 2 more segments\n"
              "reading 4\n"
              "reading 5\nf: A\n"
              "reading 6\nf: B\nf: the same failure for 1 more segment\n");
    // The context must be handed back as it was, or later output would still go to the place where
    // entries are caught.
    EXPECT_EQ(ctx_.out, out_.get());
    EXPECT_EQ(ctx_.failure_record, nullptr);
}

}  // namespace
