// Keys read from a real terminal (a pseudo-terminal): extended codes, split escape sequences
// and waits that a key press ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <pty.h>
#include <thread>
#include <unistd.h>

#include "terminal_io.h"

namespace cardload {
namespace {

// Runs TerminalKeyboard on the slave side of a pseudo-terminal while the test types on the master
// side. SetUp opens the pair, Type puts raw bytes in as a terminal would send them, and WaitKey
// must turn them into characters or two-byte extended codes that begin with a zero byte. Closing
// the master stands for a terminal that has gone away.
class PtyKeys : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0); }
    void TearDown() override {
        ::close(master_);
        ::close(slave_);
    }
    void Type(std::string_view bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    int master_ = -1, slave_ = -1;
};

TEST_F(PtyKeys, CharactersAndExtendedKeys) {
    TerminalKeyboard keyboard(slave_);
    // Three keys arrive in one write of seven bytes, so WaitKey must keep what it has not used for
    // the next call.
    Type("a\x1b[B\x1bOP");
    EXPECT_EQ(keyboard.WaitKey(), "a");
    EXPECT_EQ(keyboard.WaitKey(), std::string("\0P", 2));  // Down
    EXPECT_EQ(keyboard.WaitKey(), std::string("\0;", 2));  // F1
}

TEST_F(PtyKeys, ASplitSequenceIsWaitedForWithinTheEscapeDelay) {
    ::setenv("ESCDELAY", "2000", 1);
    // The variable is set just while the constructor runs, so the delay has to be read there. Its
    // 2000 ms leave ample room for the 60 ms gap below.
    TerminalKeyboard keyboard(slave_);
    ::unsetenv("ESCDELAY");
    // A second thread has to type, because WaitKey blocks this one in the middle of the sequence.
    std::thread typist([this] {
        Type("\x1b");
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        Type("[B");
    });
    const auto key = keyboard.WaitKey();
    typist.join();
    EXPECT_EQ(key, std::string("\0P", 2));
}

TEST_F(PtyKeys, AKeyEndsAWaitAndStaysForTheNextRead) {
    TerminalKeyboard keyboard(slave_);
    Type("z");
    // The sleep counts about 18 ticks a second. The key is already waiting, and the next read must
    // still find it.
    keyboard.Sleep(18 * 3600);  // an hour, unless the key ends it
    EXPECT_EQ(keyboard.WaitKey(), "z");
}

TEST_F(PtyKeys, TheEndOfTheTerminalEndsTheKeys) {
    TerminalKeyboard keyboard(slave_);
    ::close(master_);
    // Keeps TearDown from closing the old number again, which might belong to another descriptor
    // by then.
    master_ = -1;
    EXPECT_EQ(keyboard.WaitKey(), std::nullopt);
}

}  // namespace
}  // namespace cardload
