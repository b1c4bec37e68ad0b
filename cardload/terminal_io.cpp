// Terminal output by cursor addressing and raw key input for the card programs.
#include "terminal_io.h"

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

std::string Position(int row, int column) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "\x1b[%d;%dH", row, column);
    return buffer;
}

// A raw mode for reading: no echo, no line editing; Ctrl+C still interrupts.
termios RawMode(const termios& from) {
    termios raw = from;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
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
        const int scan = (low >= 0x80 && low <= 0x8C) ? low : low - 0x80;
        keys.push_back(std::string(1, '\0') + static_cast<char>(scan));
    }
}

}  // namespace

TerminalDevice::TerminalDevice(int inFd, int outFd) : inFd_(inFd), outFd_(outFd) {
    winsize size{};
    if (::ioctl(outFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) rows_ = size.ws_row;
    startRow_ = rows_;
    AskCursor();
}

// Asks the terminal where its cursor is ("ESC [ 6 n", answered "ESC [ row ; column R"). A
// terminal that does not answer within 1.5 seconds leaves the bottom line assumed.
void TerminalDevice::AskCursor() {
    termios saved{};
    if (::tcgetattr(inFd_, &saved) != 0) return;
    termios raw = RawMode(saved);
    raw.c_lflag &= static_cast<tcflag_t>(~ISIG);
    ::tcsetattr(inFd_, TCSANOW, &raw);
    Send("\x1b[6n");
    std::string reply;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (reply.empty() || reply.back() != 'R') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{inFd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char c;
        if (::read(inFd_, &c, 1) != 1) break;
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
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void TerminalDevice::Put(int row, int column, std::string_view text) {
    std::string out = Position(row, column);
    for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    Send(out);
}

void TerminalDevice::ScrollUp() { Send(Position(rows_, 1) + "\n"); }

void TerminalDevice::Clear() { Send("\x1b[H\x1b[2J"); }

void TerminalDevice::MoveCursor(int row, int column) { Send(Position(row, column)); }

bool TerminalDevice::ReadLine(std::string& line) {
    line.clear();
    char c;
    for (;;) {
        const ssize_t n = ::read(inFd_, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return !line.empty();
        if (c == '\n') return true;
        if (c != '\r') line += c;
    }
}

void TerminalDevice::Finish(const std::vector<std::string>&, const std::vector<bool>&, int cursorRow,
                            int cursorColumn) {
    // Leave the shell's prompt on a line of its own.
    std::string out = Position(cursorRow, cursorColumn);
    if (cursorColumn > 1) out += "\r\n";
    Send(out);
}

TerminalKeyboard::TerminalKeyboard(int fd) : fd_(fd), escDelay_(EscDelayFromEnvironment()) {
    if (::tcgetattr(fd_, &saved_) != 0) {
        ended_ = true;
        return;
    }
    veskor::platform::ArmTerminalGuard(fd_, saved_, "");
    const termios raw = RawMode(saved_);
    ::tcsetattr(fd_, TCSANOW, &raw);
}

TerminalKeyboard::~TerminalKeyboard() {
    veskor::platform::DisarmTerminalGuard();
    ::tcsetattr(fd_, TCSANOW, &saved_);
}

bool TerminalKeyboard::ReadSome(std::chrono::milliseconds timeout) {
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
    if (ready < 0) return errno == EINTR;
    if (ready == 0) {
        if (decoder_.Pending()) {
            std::vector<veskor::platform::InputEvent> events;
            decoder_.Flush(events);
            TakeKeys(events, keys_);
        }
        return true;
    }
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
    while (keys_.empty()) {
        if (ended_) return std::nullopt;
        const auto timeout = decoder_.Pending() ? escDelay_ : std::chrono::milliseconds(1000);
        if (!ReadSome(timeout)) ended_ = true;
    }
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
}

void TerminalKeyboard::Sleep(int ticks) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ticks * 10000 / 182);
    const std::size_t before = keys_.size();
    while (!ended_ && keys_.size() == before) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        const auto wait = decoder_.Pending() ? std::min(left, escDelay_) : left;
        if (!ReadSome(wait)) ended_ = true;
    }
}

std::optional<std::string> StreamKeyboard::WaitKey() {
    char c;
    if (!in_.get(c)) return std::nullopt;
    return std::string(1, c);
}

}  // namespace cardload
