// The card programs' console and keyboard on a real terminal: output by cursor addressing at the
// cursor's own line (its position asked of the terminal at start), keys read raw and decoded
// into characters and extended codes, timed waits that a key ends.
#pragma once

#include <chrono>
#include <csignal>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <termios.h>
#include <vector>

#include "console.h"
#include "key_decoder.h"

namespace cardload {

// In full-screen mode (the line tester's screen) the device keeps a copy of what it shows: on
// a terminal smaller than 80 x 25 it shows a notice of the size it needs instead, and the
// screen again once the terminal has grown (Refresh, after a resize).
class TerminalDevice : public ConsoleDevice {
public:
    static constexpr int kFullScreenRows = 25;

    // fd: the terminal, open for reading and writing (the standard output's).
    explicit TerminalDevice(int inFd, int outFd, bool fullScreen = false);
    int Rows() const override { return rows_; }
    int StartRow() const override { return startRow_; }
    int StartColumn() const override { return startColumn_; }
    void Put(int row, int column, std::string_view text) override;
    void ScrollUp() override;
    void Clear() override;
    void MoveCursor(int row, int column) override;
    bool ReadLine(std::string& line) override;
    void Finish(const std::vector<std::string>& rows, const std::vector<bool>& wrapped, int cursorRow,
                int cursorColumn) override;

    // Full-screen mode: takes the terminal's size again and shows the notice or the screen.
    void Refresh();
    // True while the size notice stands in place of the screen.
    bool ShowsSizeNotice() const { return noticeShown_; }

private:
    void Send(std::string_view bytes);
    void AskCursor();
    void Show(std::string_view bytes);  // sent unless the notice stands in place of the screen

    int inFd_;
    int outFd_;
    int rows_ = 25;
    int startRow_ = 1;
    int startColumn_ = 1;
    bool fullScreen_;
    std::vector<std::string> shown_;  // full-screen mode: the screen's rows
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    bool noticeShown_ = false;
    int noticeColumns_ = 0;
    int noticeRows_ = 0;
};

// Keys as the run time's polling gives them: one character, or a NUL and the scan code for a
// key with an extended code.
class Keyboard {
public:
    virtual ~Keyboard() = default;
    // The next key; nothing when the input has ended.
    virtual std::optional<std::string> WaitKey() = 0;
    // Waits `ticks` timer ticks (18.2 a second) or until a key is pressed; the key stays for
    // the next WaitKey.
    virtual void Sleep(int ticks) = 0;
};

// Raw keys from a terminal, put back in its mode on destruction (and by the terminal guard
// on a signal). A split escape sequence is waited for ESCDELAY milliseconds (default 100).
class TerminalKeyboard : public Keyboard {
public:
    explicit TerminalKeyboard(int fd);
    ~TerminalKeyboard() override;
    TerminalKeyboard(const TerminalKeyboard&) = delete;
    TerminalKeyboard& operator=(const TerminalKeyboard&) = delete;
    std::optional<std::string> WaitKey() override;
    void Sleep(int ticks) override;

    // A resize of the terminal (SIGWINCH) calls onResize while a key is waited for; while
    // `holding` answers true, keys other than Q are dropped.
    void FollowResizes(std::function<void()> onResize, std::function<bool()> holding);

private:
    // Reads what arrives within `timeout` into keys_; false when the input has ended.
    bool ReadSome(std::chrono::milliseconds timeout);
    void TakeResize();
    void DropHeldKeys();

    std::function<void()> onResize_;
    std::function<bool()> holding_;
    bool resizeHandlerInstalled_ = false;
    struct sigaction previousWinch_ {};

    int fd_;
    termios saved_{};
    veskor::platform::KeyDecoder decoder_;
    std::deque<std::string> keys_;
    std::chrono::milliseconds escDelay_{100};
    bool ended_ = false;
};

// Keys from a stream that is not a terminal: each byte is a key; waits take no time.
class StreamKeyboard : public Keyboard {
public:
    explicit StreamKeyboard(std::istream& in) : in_(in) {}
    std::optional<std::string> WaitKey() override;
    void Sleep(int) override {}

private:
    std::istream& in_;
};

}  // namespace cardload
