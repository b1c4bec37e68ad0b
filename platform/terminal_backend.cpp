// The terminal backend: ncursesw draws the cells (one wide character per cell from the CP437
// glyph table, never the text bytes themselves); input is read from the terminal as bytes and
// decoded by KeyDecoder, so ncurses never interprets a key.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <csignal>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "cp437.h"
#include "key_decoder.h"
#include "terminal.h"
#include "terminal_colors.h"
#include "terminal_guard.h"

// Last: term.h defines capability names (buttons, lines, columns...) as macros.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace veskor::platform {

namespace {

// Button-event and any-motion tracking in the SGR encoding.
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";

std::atomic<bool> windowChanged{false};
std::atomic<bool> terminalOpen{false};

void OnWindowChange(int) { windowChanged = true; }

// A terminfo string without its padding marks, or empty.
std::string CapabilityString(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
    std::string out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            while (*p && *p != '>') ++p;
            if (!*p) break;
            continue;
        }
        out += *p;
    }
    return out;
}

void EnsureUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

class TerminalBackend : public Backend {
public:
    TerminalBackend();
    ~TerminalBackend() override;

    Size DisplaySize() override { return {COLS, LINES}; }
    bool TakeResize() override;
    void Present(const CellBuffer& cells, const CursorState& cursor) override;
    void Invalidate() override { shadow_.reset(); }
    void Beep() override;
    bool HasMouse() override { return hasMouse_; }
    void ReadInput(std::vector<InputEvent>& out) override;
    void WaitForInput(std::chrono::nanoseconds timeout) override;
    std::chrono::nanoseconds Now() override { return std::chrono::steady_clock::now() - start_; }
    void Suspend() override;
    void Resume() override;

private:
    void EnterProgramModes();
    void LeaveProgramModes();
    // Our own mode sequences go straight to the terminal, after what curses has flushed.
    void Emit(const std::string& bytes);
    // Shows, hides and places the cursor; answers its style (0 hidden, 1 underline, 2 block).
    int PlaceCursor(const CursorState& cursor, int width, int height);

    int fd_ = -1;
    termios saved_{};
    std::string reset_;
    std::string cursorBlock_, cursorUnderline_, resetStyle_;  // DECSCUSR, when the terminal has it
    FILE* out_ = nullptr;
    FILE* in_ = nullptr;
    SCREEN* screen_ = nullptr;
    ColorDepth depth_ = ColorDepth::None;
    bool hasMouse_ = false;
    bool hungUp_ = false;
    bool suspended_ = false;
    struct sigaction previousWinch_ {};

    std::optional<CellBuffer> shadow_;  // what the terminal shows; none = redraw everything
    int cursorVisibility_ = -1;
    int cursorStyle_ = -1;

    KeyDecoder decoder_;
    std::optional<std::chrono::nanoseconds> pendingSince_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

TerminalBackend::TerminalBackend() {
    if (terminalOpen.exchange(true)) throw std::runtime_error("a terminal backend is already open");
    fd_ = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0 || ::tcgetattr(fd_, &saved_) != 0) {
        if (fd_ >= 0) ::close(fd_);
        terminalOpen = false;
        throw std::runtime_error("no terminal: /dev/tty cannot be opened");
    }
    EnsureUtf8Locale();

    // Read what restoring needs before curses starts, and arm the guard first, so that curses
    // finds our signal handlers in place and installs none of its own for those signals.
    int error = 0;
    if (setupterm(nullptr, fd_, &error) != OK) {
        ::close(fd_);
        terminalOpen = false;
        throw std::runtime_error("unknown terminal type (TERM)");
    }
    const std::string ss = CapabilityString("Ss");
    if (!ss.empty()) {
        cursorBlock_ = tiparm(ss.c_str(), 2);
        cursorUnderline_ = tiparm(ss.c_str(), 4);
        resetStyle_ = CapabilityString("Se");
    }
    hasMouse_ = !CapabilityString("kmous").empty();
    reset_ = std::string(kMouseOff) + CapabilityString("Se") + CapabilityString("sgr0") +
             CapabilityString("cnorm") + CapabilityString("rmcup");
    del_curterm(cur_term);
    ArmTerminalGuard(fd_, saved_, reset_);

    out_ = ::fdopen(::dup(fd_), "w");
    in_ = ::fdopen(::dup(fd_), "r");
    if (out_) screen_ = newterm(nullptr, out_, in_);
    if (!screen_) {
        RestoreTerminalNow();
        if (out_) std::fclose(out_);
        if (in_) std::fclose(in_);
        ::close(fd_);
        terminalOpen = false;
        throw std::runtime_error("the terminal cannot be initialised");
    }
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    if (has_colors() && start_color() == OK) depth_ = ChooseColorDepth(COLORS, COLOR_PAIRS);
    if (depth_ != ColorDepth::None) {
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        const int colors = depth_ == ColorDepth::Sixteen ? 16 : 8;
        for (int bg = 0; bg < colors; ++bg) {
            for (int fg = 0; fg < colors; ++fg) {
                const int pair = PairOf(fg, bg, depth_);
                if (pair != 0) init_pair(static_cast<short>(pair), static_cast<short>(AnsiColorOf(fg)),
                                         static_cast<short>(AnsiColorOf(bg)));
            }
        }
    }
    struct sigaction winch {};
    winch.sa_handler = OnWindowChange;
    sigemptyset(&winch.sa_mask);
    ::sigaction(SIGWINCH, &winch, &previousWinch_);
    EnterProgramModes();
}

TerminalBackend::~TerminalBackend() {
    if (!suspended_) {
        LeaveProgramModes();
        endwin();
    }
    delscreen(screen_);
    std::fclose(out_);
    std::fclose(in_);
    ::tcsetattr(fd_, TCSAFLUSH, &saved_);
    DisarmTerminalGuard();
    ::sigaction(SIGWINCH, &previousWinch_, nullptr);
    ::close(fd_);
    terminalOpen = false;
}

void TerminalBackend::Emit(const std::string& bytes) {
    std::fflush(out_);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

void TerminalBackend::EnterProgramModes() {
    cursorVisibility_ = -1;
    cursorStyle_ = -1;
    shadow_.reset();
    clearok(curscr, TRUE);
    doupdate();
    if (hasMouse_) Emit(kMouseOn);
}

void TerminalBackend::LeaveProgramModes() {
    Emit(std::string(hasMouse_ ? kMouseOff : "") + (cursorBlock_.empty() ? "" : resetStyle_));
    curs_set(1);
    doupdate();
}

bool TerminalBackend::TakeResize() {
    if (!windowChanged.exchange(false)) return false;
    winsize ws{};
    if (::ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
    if (ws.ws_row == LINES && ws.ws_col == COLS) return false;
    resize_term(ws.ws_row, ws.ws_col);
    shadow_.reset();
    return true;
}

void TerminalBackend::Present(const CellBuffer& cells, const CursorState& cursor) {
    if (suspended_) return;
    const int width = std::min(cells.Width(), COLS);
    const int height = std::min(cells.Height(), LINES);
    const bool full = !shadow_ || shadow_->Width() != cells.Width() || shadow_->Height() != cells.Height();
    if (full) {
        wclear(stdscr);
        shadow_.emplace(cells.Width(), cells.Height());
    }
    bool changed = full;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const CellWord cell = cells.Read(x, y);
            if (!full && shadow_->Read(x, y) == cell) continue;
            shadow_->Write(x, y, cell);
            changed = true;
            const TerminalLook look = LookOf(CellAttribute(cell), depth_);
            attr_t attrs = A_NORMAL;
            if (look.bold) attrs |= A_BOLD;
            if (look.reverse) attrs |= A_REVERSE;
            const wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(CellCharacter(cell))), L'\0'};
            cchar_t cc;
            setcchar(&cc, glyph, attrs, static_cast<short>(look.pair), nullptr);
            mvwadd_wch(stdscr, y, x, &cc);
        }
    }
    const int style = PlaceCursor(cursor, width, height);
    if (changed) wnoutrefresh(stdscr);
    doupdate();
    if (style != 0 && style != cursorStyle_ && !cursorBlock_.empty()) {
        Emit(style == 2 ? cursorBlock_ : cursorUnderline_);
        cursorStyle_ = style;
    }
}

int TerminalBackend::PlaceCursor(const CursorState& cursor, int width, int height) {
    const bool visible = !cursor.Hidden() && cursor.column < width && cursor.row < height;
    if (!visible) {
        if (cursorVisibility_ != 0) curs_set(0);
        cursorVisibility_ = 0;
        return 0;
    }
    // A cursor that fills the upper half of the cell or more is shown as a block: through the
    // cursor-style sequence where the terminal has one, else as the "very visible" cursor.
    const int start = (cursor.shape >> 8) & 0x1F;
    const int style = start <= 3 ? 2 : 1;
    const int visibility = cursorBlock_.empty() ? style : 1;
    if (cursorVisibility_ != visibility) curs_set(visibility);
    cursorVisibility_ = visibility;
    wmove(stdscr, cursor.row, cursor.column);
    wnoutrefresh(stdscr);
    return style;
}

void TerminalBackend::Beep() {
    if (!suspended_) beep();
}

void TerminalBackend::ReadInput(std::vector<InputEvent>& out) {
    if (suspended_) return;
    char buffer[4096];
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) break;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            hungUp_ = true;
            break;
        }
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) {
            if (n == 0) hungUp_ = true;
            break;
        }
        decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), out);
    }
    if (!decoder_.Pending()) {
        pendingSince_.reset();
    } else if (!pendingSince_) {
        pendingSince_ = Now();
    } else if (Now() - *pendingSince_ >= kEscapeTimeout) {
        decoder_.Flush(out);
        pendingSince_.reset();
    }
}

void TerminalBackend::WaitForInput(std::chrono::nanoseconds timeout) {
    if (windowChanged) return;
    if (pendingSince_) timeout = std::min(timeout, *pendingSince_ + kEscapeTimeout - Now());
    if (timeout.count() < 0) timeout = std::chrono::nanoseconds(0);
    timespec ts{static_cast<time_t>(timeout.count() / 1'000'000'000),
                static_cast<long>(timeout.count() % 1'000'000'000)};
    if (hungUp_ || suspended_) {
        ::nanosleep(&ts, nullptr);
        return;
    }
    pollfd p{fd_, POLLIN, 0};
    ::ppoll(&p, 1, &ts, nullptr);
}

void TerminalBackend::Suspend() {
    if (suspended_) return;
    LeaveProgramModes();
    endwin();
    DisarmTerminalGuard();
    suspended_ = true;
}

void TerminalBackend::Resume() {
    if (!suspended_) return;
    suspended_ = false;
    ArmTerminalGuard(fd_, saved_, reset_);
    reset_prog_mode();
    windowChanged = true;  // the size may have changed while the child ran
    EnterProgramModes();
}

}  // namespace

std::unique_ptr<Backend> OpenTerminalBackend() { return std::make_unique<TerminalBackend>(); }

}  // namespace veskor::platform
