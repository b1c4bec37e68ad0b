// Terminal output by cursor addressing and raw key input for the card programs.
#include "terminal_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <variant>

#include "terminal_guard.h"

namespace cardload {

namespace {

// Drives a terminal in both directions. Output has its control bytes replaced, is copied into the
// stored screen in full-screen mode, and is held back while a size notice is up; a refresh later
// repaints from that copy. Input goes through poll and the decoder into a queue, which both
// waiting for a key and sleeping can fill. The resize signal just sets a flag shared by the file,
// and those two loops do the actual work.
std::string Position(int row, int column) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "\x1b[%d;%dH", row, column);
    return buffer;
}

// A raw mode for reading: no echo, no line editing; Ctrl+C still interrupts.
termios RawMode(const termios& from) {
    termios raw = from;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    // With ICRNL off, Enter arrives as a carriage return instead of a newline.
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

std::chrono::milliseconds EscDelayFromEnvironment() {
    const char* value = std::getenv("ESCDELAY");
    if (!value || !*value) return std::chrono::milliseconds(100);
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    // Trailing text or a value outside 0 to 10000 falls back to 100; 0 itself is accepted.
    if (*end != '\0' || ms < 0 || ms > 10000) return std::chrono::milliseconds(100);
    return std::chrono::milliseconds(ms);
}

// Characters as they are, keys with an extended code as NUL and the scan code; mouse reports
// are no keys.
void TakeKeys(const std::vector<veskor::platform::InputEvent>& events, std::deque<std::string>& keys) {
    for (const auto& event : events) {
        const auto* key = std::get_if<veskor::platform::KeyEvent>(&event);
        if (!key) continue;
        if (key->code < 0x100) {
            keys.emplace_back(1, static_cast<char>(key->code));
            continue;
        }
        // The library's code is 0x1080 | scan code; scan codes 80h to 8Ch stand as they are.
        const int low = key->code & 0xFF;
        // Example: scan code 3Bh arrives as 10BBh, so low is BBh and 80h is taken off. The OR
        // hides whether 80h was already set, so 80h to 8Ch are never read as 00h to 0Ch.
        const int scan = (low >= 0x80 && low <= 0x8C) ? low : low - 0x80;
        keys.push_back(std::string(1, '\0') + static_cast<char>(scan));
    }
}

volatile std::sig_atomic_t resized = 0;

void CatchResize(int) {
    resized = 1;
}

constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";
constexpr const char* kClearScreen = "\x1b[H\x1b[2J";

std::string Printable(std::string_view text) {
    std::string out;
    // One byte in gives one byte out, so lengths still match columns, and text cannot start an
    // escape sequence of its own.
    for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out;
}

}  // namespace

TerminalDevice::TerminalDevice(int inFd, int outFd, bool fullScreen)
    : inFd_(inFd), outFd_(outFd), fullScreen_(fullScreen) {
    winsize size{};
    if (::ioctl(outFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) rows_ = size.ws_row;
    // The bottom row stands in until AskCursor gets an answer, so this must come first.
    startRow_ = rows_;
    AskCursor();
    if (fullScreen_) {
        // Rows are raised to at least 25 so the stored screen is full size even when the terminal
        // is smaller.
        rows_ = std::max(rows_, kFullScreenRows);
        shown_.assign(static_cast<std::size_t>(rows_), std::string(kScreenColumns, ' '));
        Refresh();
    }
}

void TerminalDevice::Show(std::string_view bytes) {
    if (!noticeShown_) Send(bytes);
}

void TerminalDevice::Refresh() {
    if (!fullScreen_) return;
    winsize size{};
    if (::ioctl(outFd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return;
    const int columns = size.ws_col;
    const int rows = size.ws_row;
    if (columns < kScreenColumns || rows < kFullScreenRows) {
        if (noticeShown_ && noticeColumns_ == columns && noticeRows_ == rows) return;
        noticeShown_ = true;
        noticeColumns_ = columns;
        noticeRows_ = rows;
        const std::string notice[] = {
            "The terminal is " + std::to_string(columns) + " x " + std::to_string(rows) + ".",
            "Please make it at least " + std::to_string(kScreenColumns) + " x " + std::to_string(kFullScreenRows) + ".",
        };
        std::string out = std::string(kHideCursor) + kClearScreen;
        const int top = std::max(1, rows / 2);
        for (int i = 0; i < 2; ++i) {
            const std::string line = notice[i].substr(0, static_cast<std::size_t>(columns));
            // Centred: a 24-character line on 60 columns starts at (60 - 24) / 2 + 1 = 19.
            out += Position(top + i, std::max(1, (columns - static_cast<int>(line.size())) / 2 + 1)) + line;
        }
        Send(out);
        return;
    }
    if (!noticeShown_) return;
    noticeShown_ = false;
    std::string out = kClearScreen;
    for (int row = 1; row <= std::min(rows, static_cast<int>(shown_.size())); ++row) {
        std::string text = shown_[static_cast<std::size_t>(row - 1)];
        // For an all-blank row the search gives npos, and npos + 1 is 0, so the whole row is
        // erased and skipped.
        text.erase(text.find_last_not_of(' ') + 1);
        if (!text.empty()) out += Position(row, 1) + text;
    }
    out += Position(cursorRow_, cursorColumn_) + kShowCursor;
    Send(out);
}

// Asks the terminal where its cursor is ("ESC [ 6 n", answered "ESC [ row ; column R"). A
// terminal that does not answer within 1.5 seconds leaves the bottom line assumed.
void TerminalDevice::AskCursor() {
    termios saved{};
    if (::tcgetattr(inFd_, &saved) != 0) return;
    termios raw = RawMode(saved);
    // Ctrl+C comes in as a byte here, so it cannot end the run before the saved mode is put back.
    raw.c_lflag &= static_cast<tcflag_t>(~ISIG);
    ::tcsetattr(inFd_, TCSANOW, &raw);
    Send("\x1b[6n");
    std::string reply;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (reply.empty() || reply.back() != 'R') {
        // Worked out again on each pass, so bytes trickling in cannot stretch the total wait.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{inFd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char c;
        if (::read(inFd_, &c, 1) != 1) break;
        // Anything typed ahead of the reply is thrown away until the escape byte appears.
        if (reply.empty() && c != '\x1b') continue;
        reply += c;
        if (reply.size() > 32) break;
    }
    ::tcsetattr(inFd_, TCSANOW, &saved);
    int row = 0, column = 0;
    if (std::sscanf(reply.c_str(), "\x1b[%d;%dR", &row, &column) == 2 && row >= 1 && column >= 1) {
        startRow_ = std::min(row, rows_);
        startColumn_ = std::min(column, kScreenColumns);
    }
}

void TerminalDevice::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(outFd_, bytes.data(), bytes.size());
        // An interrupted write is retried and a partial one continues with the rest; other
        // failures end the sending.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void TerminalDevice::Put(int row, int column, std::string_view text) {
    const std::string printable = Printable(text);
    if (fullScreen_ && row >= 1 && row <= rows_ && column >= 1 && column <= kScreenColumns) {
        auto& line = shown_[static_cast<std::size_t>(row - 1)];
        const auto at = static_cast<std::size_t>(column - 1);
        // Clipped to the row: ten characters at column 75 store just the first six, and the row
        // stays 80 wide.
        line.replace(at, std::min(printable.size(), line.size() - at), printable.substr(0, line.size() - at));
    }
    Show(Position(row, column) + printable);
}

void TerminalDevice::ScrollUp() {
    if (fullScreen_) {
        shown_.erase(shown_.begin());
        shown_.emplace_back(kScreenColumns, ' ');
    }
    // A newline on the bottom row is what makes the terminal scroll.
    Show(Position(rows_, 1) + "\n");
}

void TerminalDevice::Clear() {
    for (auto& line : shown_) line.assign(kScreenColumns, ' ');
    Show(kClearScreen);
}

void TerminalDevice::MoveCursor(int row, int column) {
    // Remembered even while the notice is up, because Refresh puts the cursor back here.
    cursorRow_ = row;
    cursorColumn_ = column;
    Show(Position(row, column));
}

bool TerminalDevice::ReadLine(std::string& line) {
    line.clear();
    char c;
    for (;;) {
        const ssize_t n = ::read(inFd_, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        // A last line without a newline still counts; false means the input ended with nothing
        // read.
        if (n <= 0) return !line.empty();
        if (c == '\n') return true;
        if (c != '\r') line += c;
    }
}

void TerminalDevice::Finish(const std::vector<std::string>&, const std::vector<bool>&, int cursorRow,
                            int cursorColumn) {
    if (noticeShown_) {
        Send(std::string(kClearScreen) + kShowCursor);
        return;
    }
    // Leave the shell's prompt on a line of its own.
    std::string out = Position(cursorRow, cursorColumn);
    if (cursorColumn > 1) out += "\r\n";
    Send(out);
}

TerminalKeyboard::TerminalKeyboard(int fd) : fd_(fd), escDelay_(EscDelayFromEnvironment()) {
    if (::tcgetattr(fd_, &saved_) != 0) {
        // Not a terminal: WaitKey then reports the end of input at once.
        ended_ = true;
        return;
    }
    // Armed before the mode changes, so a signal in between still finds the saved mode to restore.
    veskor::platform::ArmTerminalGuard(fd_, saved_, kShowCursor);
    const termios raw = RawMode(saved_);
    ::tcsetattr(fd_, TCSANOW, &raw);
}

TerminalKeyboard::~TerminalKeyboard() {
    if (resizeHandlerInstalled_) ::sigaction(SIGWINCH, &previousWinch_, nullptr);
    veskor::platform::DisarmTerminalGuard();
    ::tcsetattr(fd_, TCSANOW, &saved_);
}

void TerminalKeyboard::FollowResizes(std::function<void()> onResize, std::function<bool()> holding) {
    onResize_ = std::move(onResize);
    holding_ = std::move(holding);
    // A second call swaps the callbacks only; installing again would overwrite previousWinch_ with
    // this handler.
    if (resizeHandlerInstalled_) return;
    resized = 0;
    struct sigaction mine {};
    mine.sa_handler = CatchResize;
    sigemptyset(&mine.sa_mask);
    resizeHandlerInstalled_ = ::sigaction(SIGWINCH, &mine, &previousWinch_) == 0;
}

void TerminalKeyboard::TakeResize() {
    if (!resized) return;
    // Cleared before the callback, so a resize arriving during it is seen on the next pass.
    resized = 0;
    if (onResize_) onResize_();
}

void TerminalKeyboard::DropHeldKeys() {
    if (!holding_ || !holding_()) return;
    std::erase_if(keys_, [](const std::string& key) { return key != "q" && key != "Q"; });
}

bool TerminalKeyboard::ReadSome(std::chrono::milliseconds timeout) {
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
    // A resize signal interrupts the poll; returning true lets the caller loop and handle it.
    if (ready < 0) return errno == EINTR;
    if (ready == 0) {
        // Nothing followed in time, so the unfinished sequence is flushed as it stands, such as a
        // lone Esc.
        if (decoder_.Pending()) {
            std::vector<veskor::platform::InputEvent> events;
            decoder_.Flush(events);
            TakeKeys(events, keys_);
        }
        return true;
    }
    // A hang-up with bytes still waiting is not the end yet; they are read first.
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL) && !(p.revents & POLLIN)) return false;
    char buffer[256];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) return false;
    std::vector<veskor::platform::InputEvent> events;
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), events);
    TakeKeys(events, keys_);
    return true;
}

std::optional<std::string> TerminalKeyboard::WaitKey() {
    for (;;) {
        // The order matters: the resize callback can change what holding_ answers, and held keys
        // must go before the queue is checked. Queued keys are delivered even after the input has
        // ended.
        TakeResize();
        DropHeldKeys();
        if (!keys_.empty()) break;
        if (ended_) return std::nullopt;
        // The one-second limit also bounds how long a resize flagged just before the poll goes
        // unnoticed.
        const auto timeout = decoder_.Pending() ? escDelay_ : std::chrono::milliseconds(1000);
        if (!ReadSome(timeout)) ended_ = true;
    }
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
}

void TerminalKeyboard::Sleep(int ticks) {
    // 18 ticks give 180000 / 182 = 989 milliseconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ticks * 10000 / 182);
    // Compared by count, so a key already queued does not end the wait, but a new one does.
    const std::size_t before = keys_.size();
    while (!ended_ && keys_.size() == before) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        // Waking after the escape delay lets ReadSome flush a lone Esc, which then ends the sleep
        // as a key.
        const auto wait = decoder_.Pending() ? std::min(left, escDelay_) : left;
        if (!ReadSome(wait)) ended_ = true;
        TakeResize();
    }
}

std::optional<std::string> StreamKeyboard::WaitKey() {
    char c;
    // Newlines are keys here too, and no extended codes are formed.
    if (!in_.get(c)) return std::nullopt;
    return std::string(1, c);
}

}  // namespace cardload
