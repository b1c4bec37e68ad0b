// The file search: DOS wildcards, a recursive walk over a tree with hidden directories,
// symbolic-link loops, a FIFO and a dangling link, and paths beyond the system's limit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dos_wildcard_table.h"
#include "fixtures.h"
#include "run_tool.h"

namespace {

using testing_support::RunPelmont;
using testing_support::ScratchDir;

// The files the search selects, row by row of the wildcard table that findfirst and the
// file dialogs agree on.
TEST(Wildcard, AgreesWithTheSharedTable) {
    ScratchDir dir;
    for (const std::string& name : veskor::platform::testing::kWildcardDirectory) dir.Put(name, fixtures::MakeMz(0));
    for (const auto& row : veskor::platform::testing::kWildcardTable) {
        SCOPED_TRACE(row.pattern);
        const auto r = RunPelmont(dir.path(), {"-type", "-f", row.pattern});
        std::vector<std::string> names;
        std::istringstream lines(r.out);
        const std::string head = dir.path() + "/", tail = " is type MZ!";
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with(head) && line.ends_with(tail))
                names.push_back(line.substr(head.size(), line.size() - head.size() - tail.size()));
        std::vector<std::string> expected = row.matches;
        std::sort(expected.begin(), expected.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected) << r.out;
        EXPECT_EQ(r.status, 0);
    }
}

class Tree : public ::testing::Test {
protected:
    void SetUp() override {
        const auto mz = fixtures::MakeMz(0);
        dir_.Put("a.exe", mz);
        dir_.Put("b.EXE", mz);
        dir_.Put("notes.txt", {'h', 'i', '\n'});
        dir_.Put(".hidden/h.exe", mz);
        dir_.Put("sub/s.exe", mz);
        dir_.Put("sub/deeper/d.exe", mz);
        const std::string root = dir_.path();
        // Followed as directories, this link and sub/back would lead round the tree without end,
        // as in loop/loop/a.exe or sub/back/sub/s.exe.
        ASSERT_EQ(::symlink(".", (root + "/loop").c_str()), 0);
        ASSERT_EQ(::symlink("..", (root + "/sub/back").c_str()), 0);
        ASSERT_EQ(::symlink("nowhere.exe", (root + "/dangling.exe").c_str()), 0);
        ASSERT_EQ(::symlink("a.exe", (root + "/link.exe").c_str()), 0);
        // Opening a FIFO for reading normally blocks until a writer appears, so a search that
        // opened pipe.exe could hang the test.
        ASSERT_EQ(::mkfifo((root + "/pipe.exe").c_str(), 0600), 0);
    }

    // Number of type lines per file, in the order of first appearance.
    static std::map<std::string, int> Named(const std::string& out, const std::string& root) {
        std::map<std::string, int> named;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            const std::string tail = " is type MZ!";
            // The length test keeps the subtraction from wrapping. With root /tmp/x, the line
            // "/tmp/x/a.exe is type MZ!" has 24 characters, and the substring starts at 7 and
            // takes 24 - 12 - 6 - 1 = 5, giving a.exe.
            if (line.size() > tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                ++named[line.substr(root.size() + 1, line.size() - tail.size() - root.size() - 1)];
        }
        return named;
    }

    ScratchDir dir_;
};

TEST_F(Tree, RecursiveWalkNamesEveryFileOnce) {
    const auto r = RunPelmont(dir_.path(), {"-r", "-type", "-f", "*.exe"});
    const std::map<std::string, int> expected = {
        {"a.exe", 1}, {"b.EXE", 1}, {"link.exe", 1}, {".hidden/h.exe", 1}, {"sub/s.exe", 1}, {"sub/deeper/d.exe", 1},
    };
    EXPECT_EQ(Named(r.out, dir_.path()), expected) << r.out;
    EXPECT_NE(r.out.find("6 files found.\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    // A directory's own files come before those of its subdirectories.
    EXPECT_LT(r.out.find("/sub/s.exe"), r.out.find("/sub/deeper/d.exe"));
    // A missing second name would give npos and pass, so these order checks rely on the map
    // comparison above.
    EXPECT_LT(r.out.find("/a.exe"), r.out.find("/sub/s.exe"));
}

TEST_F(Tree, WithoutRecursionOnlyTheCurrentDirectory) {
    const auto r = RunPelmont(dir_.path(), {"-type", "-f", "*.*"});
    const std::map<std::string, int> expected = {{"a.exe", 1}, {"b.EXE", 1}, {"link.exe", 1}};
    EXPECT_EQ(Named(r.out, dir_.path()), expected) << r.out;
    // notes.txt matches *.* too, but the total must leave it out because it is not an executable.
    EXPECT_NE(r.out.find("3 files found.\n"), std::string::npos);
}

TEST_F(Tree, UnreadableSubdirectoryIsPassedOver) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every directory";
    ASSERT_EQ(::chmod((dir_.path() + "/sub").c_str(), 0), 0);
    const auto r = RunPelmont(dir_.path(), {"-r", "-type", "-f", "*.exe"});
    ::chmod((dir_.path() + "/sub").c_str(), 0755);
    // Of the six files found in the full walk, sub/s.exe and sub/deeper/d.exe drop out.
    EXPECT_NE(r.out.find("4 files found.\n"), std::string::npos) << r.out;
}

// Directories nested deeper than the system's longest path, each holding one MZ file with a
// long name: built relative to open directories, since their full paths cannot be used.
class DeepTree : public ::testing::Test {
protected:
    static constexpr int kDepth = 30;

    void SetUp() override {
        const fixtures::Bytes mz = fixtures::MakeMz(0);
        std::string path = dir_.path();
        int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(fd, 0);
        for (int depth = 0; depth < kDepth; ++depth) {
            const std::string file = std::string(190, 'f') + std::to_string(depth) + ".exe";
            const int out = ::openat(fd, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE(out, 0);
            ASSERT_EQ(::write(out, mz.data(), mz.size()), static_cast<ssize_t>(mz.size()));
            ::close(out);
            files_.push_back(path + "/" + file);
            const std::string sub(200, static_cast<char>('a' + depth % 26));
            ASSERT_EQ(::mkdirat(fd, sub.c_str(), 0755), 0);
            const int next = ::openat(fd, sub.c_str(), O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = next;
            ASSERT_GE(fd, 0);
            path += "/" + sub;
        }
        ::close(fd);
    }
    void TearDown() override {
        // Removal over paths of any length.
        ASSERT_EQ(std::system(("rm -rf " + testing_support::Quote(dir_.path()) + "/*").c_str()), 0);
    }

    ScratchDir dir_;
    std::vector<std::string> files_;  // by depth
};

TEST_F(DeepTree, FilesBeyondTheLongestPathAreNamedWithTheReason) {
    const auto r = RunPelmont(dir_.path(), {"-r", "-type", "-f", "*.exe"});
    // Every file is either listed or named, itself or by the deepest directory reached,
    // on the error stream with the reason.
    int listed = 0, named = 0;
    for (const std::string& file : files_) {
        if (r.out.find(file + " is type MZ!\n") != std::string::npos) {
            ++listed;
            continue;
        }
        bool found = false;
        for (std::size_t cut = file.size(); cut != std::string::npos && cut > dir_.path().size();
             cut = file.rfind('/', cut - 1)) {
            const std::string line = "Couldn't open " + file.substr(0, cut) + " - : File name too long\n";
            if (r.err.find(line) != std::string::npos) {
                found = true;
                break;
            }
        }
        EXPECT_TRUE(found) << file.size() << "-character path left out";
        named += found;
    }
    EXPECT_GT(listed, 0);
    EXPECT_GT(named, 0);
    EXPECT_NE(r.out.find(std::to_string(listed) + " files found.\n"), std::string::npos);
    EXPECT_EQ(r.status, 1);
}

}  // namespace
