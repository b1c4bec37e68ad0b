// The file dialogs on a real directory: the lists (sorted, hidden files left out, ".." kept,
// "." never), choosing a file, walking into a sub-directory, a directory that cannot be
// entered and one that cannot be read, and the wildcards.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "dos_wildcard_table.h"
#include "classes.h"
#include "file_dialog.h"
#include "state.h"
#include "textbox.h"

namespace textwin::testing {
namespace {

namespace fs = std::filesystem;

// Builds a small directory tree of its own for each test and makes it the current directory, which
// is where the dialogs and DirectoryNames look. The current directory belongs to the whole
// process, so TearDown has to put it back.
class FileDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/h-dialog-files-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root_ = fs::path(name);
        for (const char* f : {"b.c", "a.c", "A.H", ".hidden.c", "notes.txt", "src/x.c", "src/y.h"}) {
            // Creates src for the last two files; for the others the parent is root_, which exists
            // already, and nothing happens.
            fs::create_directories((root_ / f).parent_path());
            std::ofstream(root_ / f) << "x";
        }
        fs::create_directory(root_ / "locked");
        // This one ends up with mode 0311: it can be entered but not listed. "locked" gets mode 0
        // and allows neither. The two cases fail at different points, so both are needed.
        fs::create_directory(root_ / "unreadable");
        std::ofstream(root_ / "unreadable" / "inside.c") << "x";
        fs::create_directory(root_ / ".git");
        ::chmod((root_ / "locked").c_str(), 0);
        ::chmod((root_ / "unreadable").c_str(), 0311);
        previous_ = fs::current_path();
        fs::current_path(root_);
    }
    void TearDown() override {
        // The directory is left before it is removed. The modes are restored before remove_all,
        // which has to list a directory to empty it and would throw on one it cannot read.
        fs::current_path(previous_);
        ::chmod((root_ / "locked").c_str(), 0755);
        ::chmod((root_ / "unreadable").c_str(), 0755);
        fs::remove_all(root_);
        DialogTest::TearDown();
    }
    // Permission bits do not stop root, so tests that count on a refusal must skip themselves when
    // this is true.
    static bool Privileged() { return ::geteuid() == 0; }

    fs::path root_, previous_;
};

TEST_F(FileDialogTest, TheListsShowWhatAUserExpects) {
    // The second argument picks the list: false gives files, true gives directories. Case is
    // ignored in matching, yet the order is by byte value, so A.H comes before a.c.
    EXPECT_EQ(DirectoryNames("*.c", false), (std::vector<std::string>{"a.c", "b.c"}));
    EXPECT_EQ(DirectoryNames("*.h", false), (std::vector<std::string>{"A.H"}));
    EXPECT_EQ(DirectoryNames("*.*", false), (std::vector<std::string>{"A.H", "a.c", "b.c", "notes.txt"}));
    // "locked" and "unreadable" are listed although they cannot be opened, since showing a name
    // needs only their parent.
    EXPECT_EQ(DirectoryNames("*.*", true), (std::vector<std::string>{"..", "locked", "src", "unreadable"}));
    EXPECT_EQ(DirectoryNames("?.C", false), (std::vector<std::string>{"a.c", "b.c"}));
    // A pattern ending in a dot asks for a name without extension, so notes.txt does not match.
    EXPECT_EQ(DirectoryNames("notes.", false), (std::vector<std::string>{}));
    EXPECT_EQ(DirectoryNames("notes.*", false), (std::vector<std::string>{"notes.txt"}));
    EXPECT_TRUE(IsSearchSpec(""));
    EXPECT_TRUE(IsSearchSpec("src/"));
    EXPECT_TRUE(IsSearchSpec("*.h"));
    EXPECT_FALSE(IsSearchSpec("prog.c"));
}

TEST_F(FileDialogTest, ChoosingAFileFromTheListReturnsIt) {
    Script({Alt('i'), Key{KEY_DOWN}, Key{KEY_ENTER}});
    std::string chosen;
    EXPECT_EQ(AskOpenFileName("*.c", chosen), TRUE);
    EXPECT_EQ(chosen, "b.c");
}

TEST_F(FileDialogTest, ChoosingADirectoryWalksIntoItAndKeepsTheDialogOpen) {
    Script({Alt('d'), Key{KEY_DOWN}, Key{KEY_DOWN}, Key{KEY_ENTER}, Alt('i'), Key{KEY_ENTER}});
    std::string chosen;
    EXPECT_EQ(AskOpenFileName("*.c", chosen), TRUE);
    EXPECT_EQ(chosen, "x.c");
    EXPECT_EQ(fs::current_path(), root_ / "src");
}

TEST_F(FileDialogTest, ADirectoryThatCannotBeEnteredIsReportedAndTheDialogStays) {
    if (Privileged()) GTEST_SKIP() << "permissions do not bind a privileged user";
    // The first Enter tries to open "locked" and brings up the error box, the second closes the
    // box, and Esc ends the dialog. An empty script at the end proves that no key was left over,
    // so the dialog did not end early.
    Script({Alt('d'), Key{KEY_DOWN}, Key{KEY_ENTER}, Key{KEY_ENTER}, Key{KEY_ESC}});
    std::string chosen;
    EXPECT_EQ(AskOpenFileName("*.c", chosen), FALSE);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(fs::current_path(), root_);
    EXPECT_TRUE(backend_.script.empty());
}

TEST_F(FileDialogTest, AnUnreadableDirectoryListsOnlyTheWayOut) {
    if (Privileged()) GTEST_SKIP() << "permissions do not bind a privileged user";
    fs::current_path(root_ / "unreadable");
    EXPECT_TRUE(DirectoryNames("*.*", false).empty());
    EXPECT_EQ(DirectoryNames("*.*", true), (std::vector<std::string>{".."}));
    // In the dialog: ".." leads back out, and a file is chosen there.
    Script({Alt('d'), Key{KEY_ENTER}, Alt('i'), Key{KEY_ENTER}});
    std::string chosen;
    EXPECT_EQ(AskOpenFileName("*.c", chosen), TRUE);
    EXPECT_EQ(chosen, "a.c");
    EXPECT_EQ(fs::current_path(), root_);
}

TEST_F(FileDialogTest, ADirectoryGoneBeforeItIsChosenIsReportedAndTheDialogStays) {
    fs::create_directory(root_ / "aaa");  // the first line after ".."
    // Runs when the script reaches MARKER, after Down has selected "aaa" and before Enter. The
    // list therefore still shows a directory that is already gone.
    backend_.marker = [this] { fs::remove(root_ / "aaa"); };
    Script({Alt('d'), Key{KEY_DOWN}, Key{ScriptedBackend::MARKER}, Key{KEY_ENTER}, Key{KEY_ENTER}, Key{KEY_ESC}});
    std::string chosen;
    EXPECT_EQ(AskOpenFileName("*.c", chosen), FALSE);
    EXPECT_EQ(Beeps(), 1);  // the error box
    EXPECT_EQ(fs::current_path(), root_);
    EXPECT_TRUE(backend_.script.empty());
}

TEST_F(FileDialogTest, ADirectoryRemovedUnderTheDialogNeitherHangsNorCrashesIt) {
    fs::current_path(root_ / "src");
    fs::remove_all(root_ / "src");
    EXPECT_TRUE(DirectoryNames("*.*", false).empty());
    // Whatever the list shows here, these keys must be enough to end the dialog. The current
    // directory is not checked afterwards, because asking for it fails once it has been removed;
    // TearDown gets out by the absolute path it saved.
    Script({Alt('d'), Key{KEY_ENTER}, Key{KEY_ENTER}, Key{KEY_ESC}});
    std::string chosen;
    EXPECT_EQ(AskOpenFileName("*.c", chosen), FALSE);
    EXPECT_TRUE(backend_.script.empty());
}

TEST_F(FileDialogTest, CancelReturnsFalseButTheDirectoryStaysWhereTheUserWent) {
    Script({Alt('d'), Key{KEY_DOWN}, Key{KEY_DOWN}, Key{KEY_ENTER}, Key{KEY_ESC}});
    // A value set beforehand shows that a cancelled dialog leaves the caller's string alone.
    std::string chosen = "unchanged";
    EXPECT_EQ(AskOpenFileName("*.c", chosen), FALSE);
    EXPECT_EQ(chosen, "unchanged");
    EXPECT_EQ(fs::current_path(), root_ / "src");
}

TEST_F(FileDialogTest, SaveAsEndsOnThePlainNameAfterADirectoryIsChosen) {
    // No key follows the Enter on src: the dialog ends by itself with the name it was given. The
    // same four keys leave the open dialog waiting for more.
    Script({Alt('d'), Key{KEY_DOWN}, Key{KEY_DOWN}, Key{KEY_ENTER}});
    std::string chosen;
    EXPECT_EQ(AskSaveFileName("prog.c", "*.c", chosen), TRUE);
    EXPECT_EQ(chosen, "prog.c");
    EXPECT_EQ(fs::current_path(), root_ / "src");
}

}  // namespace
}  // namespace textwin::testing

namespace textwin::testing {
namespace {

std::vector<Key> Typed(const char* text) {
    std::vector<Key> keys;
    // Goes through unsigned char because a plain char may be signed: byte 0xE9 would otherwise
    // become key 0xFFE9.
    for (const char* p = text; *p; ++p) keys.push_back(Key{static_cast<u16>(static_cast<unsigned char>(*p))});
    return keys;
}

TEST_F(FileDialogTest, ATypedPatternRefillsAndATypedPathWithANameEndsTheDialog) {
    std::vector<std::string> listed;
    backend_.marker = [&listed] {
        // The file list after the pattern.
        for (const auto& w : Lib().liveWindows)
            if (w->classId == LISTBOX && w->controlSlot != nullptr && w->controlSlot->commandId == ID_FILES)
                for (s16 n = 0; n < w->lineCount; ++n) listed.emplace_back(TextLine(w.get(), n));
    };
    std::vector<Key> keys = Typed("*.h");
    keys.push_back(Key{KEY_ENTER});
    keys.push_back(Key{ScriptedBackend::MARKER});
    for (const Key& k : Typed("src\\x.c")) keys.push_back(k);  // "\" is taken as "/"
    keys.push_back(Key{KEY_ENTER});
    Script(keys);
    std::string chosen;
    EXPECT_EQ(AskOpenFileName("*.c", chosen), TRUE);
    EXPECT_EQ(listed, (std::vector<std::string>{"A.H"}));
    EXPECT_EQ(chosen, "x.c");
    EXPECT_EQ(fs::current_path(), root_ / "src");
}

// The file list selects what findfirst and pelmont select, row by row of the shared table.
TEST(FileListWildcards, AgreeWithTheSharedTable) {
    char name[] = "/tmp/h-dialog-wildcards-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const fs::path root(name), previous = fs::current_path();
    for (const std::string& file : veskor::platform::testing::kWildcardDirectory) std::ofstream(root / file) << "x";
    fs::current_path(root);
    for (const auto& row : veskor::platform::testing::kWildcardTable) {
        // DirectoryNames returns its names sorted, so a sorted copy of the row is compared; the
        // table itself is const and may be in any order.
        std::vector<std::string> expected = row.matches;
        std::sort(expected.begin(), expected.end());
        // EXPECT and not ASSERT, so that a failing row neither hides the rows after it nor skips
        // the return to the previous directory and the removal below.
        EXPECT_EQ(DirectoryNames(row.pattern, false), expected) << row.pattern;
    }
    fs::current_path(previous);
    fs::remove_all(root);
}

}  // namespace
}  // namespace textwin::testing
