// The Source's TIFF writer on real files: a picture tiffinfo reads; a write that fails gives
// the system's reason, prints nothing of libtiff's on standard error (the terminal of a
// full-screen program) and leaves the file saved before as it was, with nothing beside it.
#include "sources/tiff_writer.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace keldrin {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, the same as an empty file; WriteInChild
// relies on this when the child leaves no result.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the child left behind, read back by the parent. `error` is the text WriteRgbTiff put into
// its last argument; `standardError` is whatever the process printed on descriptor 2 meanwhile.
struct Outcome {
    bool written = false;
    std::string error;
    std::string standardError;
};

// Writes a 300 x 200 picture in a child process whose standard error goes to a file, under a
// file-size limit (in bytes) when one is given.
Outcome WriteInChild(const fs::path& dir, const fs::path& target, rlim_t sizeLimit) {
    // Both files sit in the directory the test looks at, so they are removed again before the
    // function returns.
    const fs::path errors = dir / "stderr.txt", result = dir / "result.txt";
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        // Crossing RLIMIT_FSIZE raises SIGXFSZ, which kills a process by default. Ignored, it lets
        // the write fail with EFBIG instead, whose text is the "File too large" expected below.
        std::signal(SIGXFSZ, SIG_IGN);
        std::string error;
        const std::vector<std::uint8_t> rgb(300 * 200 * 3, 0x80);
        // Zero means no limit, as in the missing-directory case.
        if (sizeLimit) {
            const rlimit limit{sizeLimit, sizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        const bool ok = WriteRgbTiff(target, 300, 200, rgb, 150, &error);
        const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &none);
        // One digit, then the error text: a failure reads "0cannot write ...". The temporary
        // stream closes at the end of this statement, which matters because _exit flushes nothing.
        std::ofstream(result) << (ok ? "1" : "0") << error;
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    Outcome outcome;
    const std::string text = Slurp(result);
    // A child that died before reporting leaves no text, and that counts as not written with an
    // empty error.
    outcome.written = !text.empty() && text[0] == '1';
    outcome.error = text.empty() ? "" : text.substr(1);
    outcome.standardError = Slurp(errors);
    fs::remove(errors);
    fs::remove(result);
    return outcome;
}

class TiffWriter : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tiff_writer_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(TiffWriter, WritesAPictureTiffinfoReads) {
    const fs::path target = dir_ / "scan.tif";
    const Outcome got = WriteInChild(dir_, target, 0);
    EXPECT_TRUE(got.written) << got.error;
    EXPECT_EQ(got.standardError, "");
    std::string info;
    // The shell's own messages are caught too, so a machine without tiffinfo shows that in the
    // failure text. If the pipe cannot be opened, `info` stays empty and both searches below fail.
    if (std::FILE* p = ::popen(("tiffinfo '" + target.string() + "' 2>&1").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) info += buffer;
        ::pclose(p);
    }
    EXPECT_NE(info.find("Image Width: 300 Image Length: 200"), std::string::npos) << info;
    EXPECT_NE(info.find("Resolution: 150, 150 pixels/inch"), std::string::npos) << info;
}

TEST_F(TiffWriter, AFailedWriteSaysWhyOnlyInItsReport) {
    const std::string old = "the picture saved before\n";
    struct Case {
        const char* what;
        fs::path target;
        rlim_t limit;
        const char* reason;
    };
    const Case cases[] = {
        {"a file-size limit below the picture", dir_ / "scan.tif", 4096, "(File too large)"},
        {"a directory that does not exist", dir_ / "missing" / "scan.tif", 0, "(No such file or directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // True for the first case and false for the second, whose parent directory is absent;
        // there, no old file can be laid down or checked.
        const bool hadOld = fs::exists(c.target.parent_path());
        if (hadOld) std::ofstream(c.target, std::ios::binary) << old;
        const Outcome got = WriteInChild(dir_, c.target, c.limit);
        EXPECT_FALSE(got.written);
        EXPECT_EQ(got.error, "cannot write " + c.target.string() + " " + c.reason);
        EXPECT_EQ(got.standardError, "");
        if (hadOld) {
            EXPECT_EQ(Slurp(c.target), old);
            // Exactly one entry, the old picture: a partial or temporary file left by the writer
            // would make it two. WriteInChild has already removed its own two files.
            EXPECT_EQ(std::distance(fs::directory_iterator(c.target.parent_path()), fs::directory_iterator()), 1);
        }
    }
}

}  // namespace
}  // namespace keldrin
