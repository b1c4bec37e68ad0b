// The card programs' console and keyboard on a real terminal: output by cursor addressing at the
// cursor's own line (its position asked of the terminal at start), keys read raw and decoded
// into characters and extended codes, timed waits that a key ends.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <termios.h>

#include "console.h"
#include "key_decoder.h"

namespace cardload {

class TerminalDevice : public ConsoleDevice {
public:
    // fd: the terminal, open for reading and writing (the standard output's).
    explicit TerminalDevice(int inFd, int outFd);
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

private:
    void Send(std::string_view bytes);
    void AskCursor();

    int inFd_;
    int outFd_;
    int rows_ = 25;
    int startRow_ = 1;
    int startColumn_ = 1;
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

private:
    // Reads what arrives within `timeout` into keys_; false when the input has ended.
    bool ReadSome(std::chrono::milliseconds timeout);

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
