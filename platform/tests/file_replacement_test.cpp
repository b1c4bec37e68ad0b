// The one writer that replaces a file: what is left on disk after a commit, a failure and a
// write given up, for new and existing files, links and devices.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "file_replacement.h"

namespace veskor::platform {
namespace {

namespace fs = std::filesystem;

// Each test works in its own empty directory, so Names() can be compared with an exact list and a
// forgotten temporary shows up as an extra name.
class FileReplacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests within one process
        // reuse the same path, which is why it is emptied before each test as well as after.
        dir_ = fs::temp_directory_path() / ("file_replacement_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Put(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary object, so it is flushed and closed at the end of this
        // statement and the bytes are in the file before the next step.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        // A file that cannot be opened reads as an empty string, the same as an empty file.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared. The listing does not go into subdirectories.
        std::sort(names.begin(), names.end());
        return names;
    }
    static mode_t Mode(const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        // Drops the file type and keeps the permission, set-id and sticky bits. If stat fails, the
        // zeroed structure gives 0.
        return st.st_mode & 07777;
    }

    fs::path dir_;
};

TEST_F(FileReplacementTest, ACommittedFileHasTheNewBytesAndTheOldPermissions) {
    Put("old.txt", "old contents");
    ::chmod(Path("old.txt").c_str(), 0640);
    ASSERT_EQ(ReplaceFile(Path("old.txt"), "new"), 0);
    ASSERT_EQ(ReplaceFile(Path("fresh.txt"), "fresh"), 0);
    EXPECT_EQ(Get("old.txt"), "new");
    EXPECT_EQ(Mode(Path("old.txt")), 0640u);
    // The umask can be read only by setting it, so it is set to 0 and put back at once. With a
    // mask of 022 the new file is expected to have mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(Mode(Path("fresh.txt")), 0666u & ~mask);
    EXPECT_EQ(Names(), (std::vector<std::string>{"fresh.txt", "old.txt"}));
}

TEST_F(FileReplacementTest, ALinkKeepsPointingAtItsReplacedTarget) {
    fs::create_directories(dir_ / "sub");
    Put("sub/target.txt", "old");
    // A relative link target is resolved from the link's own directory, so this points at the file
    // made above whatever the current directory is.
    fs::create_symlink("sub/target.txt", dir_ / "link.txt");
    fs::create_symlink("sub/none.txt", dir_ / "dangling.txt");
    ASSERT_EQ(ReplaceFile(Path("link.txt"), "via link"), 0);
    ASSERT_EQ(ReplaceFile(Path("dangling.txt"), "made"), 0);
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
    EXPECT_EQ(Get("sub/target.txt"), "via link");
    EXPECT_EQ(Get("sub/none.txt"), "made");
    EXPECT_EQ(Names(), (std::vector<std::string>{"dangling.txt", "link.txt", "sub"}));
}

TEST_F(FileReplacementTest, AWriteNotCommittedLeavesTheOldFileAndNoTemporary) {
    Put("kept.txt", "precious");
    {
        // The block ends without a Commit, so it is the destructor that has to remove the
        // half-written temporary.
        FileReplacement file;
        ASSERT_EQ(file.Open(Path("kept.txt")), 0);
        EXPECT_FALSE(file.WritesDirectly());
        ASSERT_EQ(file.Write("half"), 0);
        EXPECT_EQ(Names().size(), 2u);  // the temporary beside it
    }
    EXPECT_EQ(Get("kept.txt"), "precious");
    EXPECT_EQ(Names(), (std::vector<std::string>{"kept.txt"}));
    FileReplacement file;
    ASSERT_EQ(file.Open(Path("kept.txt")), 0);
    // Abandon has to clean up at once: the names are compared while the object is still alive.
    file.Abandon();
    EXPECT_EQ(Names(), (std::vector<std::string>{"kept.txt"}));
}

TEST_F(FileReplacementTest, FailuresNameTheirReasonAndLeaveNothingBehind) {
    struct Case {
        const char* what;
        std::string path;
        int error;
    } const cases[] = {
        {"a missing directory", Path("no/such/file"), ENOENT},
        {"a directory", dir_.string(), EISDIR},
        {"a full device", "/dev/full", ENOSPC},
    };
    for (const auto& c : cases) {
        // The first two cases fail because of the path itself. /dev/full can be opened but refuses
        // the bytes with ENOSPC, so it covers a failure that comes after a successful open.
        EXPECT_EQ(ReplaceFile(c.path, "bytes"), c.error) << c.what;
        EXPECT_TRUE(Names().empty()) << c.what;
    }
    // Cleaning up after the failed write must not have removed the device node or put a regular
    // file in its place.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(FileReplacementTest, DevicesAreWrittenInPlace) {
    FileReplacement file;
    ASSERT_EQ(file.Open("/dev/null"), 0);
    // Renaming a temporary over /dev/null would turn the device into a regular file, so a device
    // is opened for direct writing.
    EXPECT_TRUE(file.WritesDirectly());
    EXPECT_EQ(file.Write("gone"), 0);
    EXPECT_EQ(file.Commit(), 0);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

}  // namespace
}  // namespace veskor::platform
