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
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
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
std::atomic<bool> stopRequested{false};
std::atomic<bool> continued{false};
std::atomic<bool> hangUpSignalled{false};
std::atomic<bool> terminateSignalled{false};

// The self-pipe: a handler writes a byte so that the idle wait wakes at once.
int wakeRead = -1, wakeWrite = -1;

void Wake() {
    const int savedErrno = errno;
    if (wakeWrite >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(wakeWrite, &byte, 1);
    }
    errno = savedErrno;
}

void OnWindowChange(int) {
    windowChanged = true;
    Wake();
}
void OnStop(int) {
    stopRequested = true;
    Wake();
}
void OnContinue(int) {
    continued = true;
    Wake();
}
void OnHangUp(int) {
    hangUpSignalled = true;
    Wake();
}
void OnTerminate(int) {
    terminateSignalled = true;
    Wake();
}

// The signals the backend turns into events of its own, with what was there before.
struct SignalSlot {
    int signal;
    void (*handler)(int);
    bool onlyOverDefault;   // leave it alone when someone else handles or ignores it
    bool onlyToEndInOrder;  // only with TerminalSettings::endOnTerminate
};
constexpr SignalSlot kSignalSlots[] = {
    {SIGWINCH, OnWindowChange, false, false}, {SIGTSTP, OnStop, true, false},     {SIGCONT, OnContinue, false, false},
    {SIGHUP, OnHangUp, true, false},          {SIGTERM, OnTerminate, true, true},
};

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

bool IsDefaultAction(const struct sigaction& action) {
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_DFL;
}

void EnsureUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

std::chrono::milliseconds EscapeDelay(const char* escdelay) {
    if (escdelay == nullptr || *escdelay == '\0') return kDefaultEscapeDelay;
    long ms = 0;
    for (const char* p = escdelay; *p; ++p) {
        if (*p < '0' || *p > '9') return kDefaultEscapeDelay;
        ms = ms * 10 + (*p - '0');
        if (ms > 60'000) return std::chrono::milliseconds(60'000);
    }
    return std::chrono::milliseconds(ms);
}

namespace {

class TerminalBackend : public Backend {
public:
    explicit TerminalBackend(TerminalSettings settings);
    ~TerminalBackend() override;

    Size DisplaySize() override { return {COLS, LINES}; }
    bool TakeResize() override;
    void Present(const CellBuffer& cells, const CursorState& cursor) override;
    void Invalidate() override { shadow_.reset(); }
    void Beep() override;
    bool HasMouse() override { return hasMouse_; }
    void ReadInput(std::vector<InputEvent>& out) override;
    void WaitForInput(std::chrono::nanoseconds timeout) override;
    bool HungUp() override { return hungUp_; }
    bool Terminated() override { return terminated_; }
    std::chrono::nanoseconds Now() override { return std::chrono::steady_clock::now() - start_; }
    void Suspend() override;
    void Resume() override;

private:
    void EnterProgramModes();
    void LeaveProgramModes();
    // Acts on what the signal handlers recorded: a stop, a continue, a hang-up.
    void ServiceSignals();
    // Gives the terminal back, stops the process, and takes the terminal again once continued.
    void StopForShell();
    void InstallSignalHandlers();
    void RestoreSignalHandlers();
    bool TooSmall() const { return COLS < kSmallestColumns || LINES < kSmallestRows; }
    void PresentSizeNotice();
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
    bool terminated_ = false;
    TerminalSettings settings_;
    bool suspended_ = false;
    bool clearOnExit_ = false;  // no alternate screen: the program's screen is cleared on exit
    std::string clear_;
    struct sigaction previous_[std::size(kSignalSlots)]{};
    bool installed_[std::size(kSignalSlots)]{};
    Size noticeShown_{};  // the size the notice was last drawn for; 0 x 0 = not shown
    std::chrono::milliseconds escapeDelay_ = EscapeDelay(std::getenv("ESCDELAY"));

    std::optional<CellBuffer> shadow_;  // what the terminal shows; none = redraw everything
    int cursorVisibility_ = -1;
    int cursorStyle_ = -1;

    KeyDecoder decoder_;
    std::optional<std::chrono::nanoseconds> pendingSince_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

TerminalBackend::TerminalBackend(TerminalSettings settings) : settings_(settings) {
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
    auto refuse = [&](const std::string& why) {
        del_curterm(cur_term);
        ::close(fd_);
        terminalOpen = false;
        throw std::runtime_error(why);
    };
    const char* term = std::getenv("TERM");
    if (CapabilityString("cup").empty())
        refuse(std::string("the terminal (TERM=") + (term ? term : "") +
               ") cannot place the cursor: a terminal with cursor addressing is needed");
    winsize ws{};
    if (::ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0 &&
        (ws.ws_col < kSmallestColumns || ws.ws_row < kSmallestRows) && !::isatty(STDIN_FILENO))
        refuse("the terminal is " + std::to_string(ws.ws_col) + " x " + std::to_string(ws.ws_row) + ": at least " +
               std::to_string(kSmallestColumns) + " x " + std::to_string(kSmallestRows) + " is needed");
    clearOnExit_ = CapabilityString("smcup").empty();
    if (clearOnExit_) clear_ = CapabilityString("clear");
    const std::string ss = CapabilityString("Ss");
    if (!ss.empty()) {
        cursorBlock_ = tiparm(ss.c_str(), 2);
        cursorUnderline_ = tiparm(ss.c_str(), 4);
        resetStyle_ = CapabilityString("Se");
    }
    hasMouse_ = !CapabilityString("kmous").empty();
    reset_ = std::string(kMouseOff) + CapabilityString("Se") + CapabilityString("sgr0") + CapabilityString("cnorm") +
             CapabilityString("rmcup") + clear_;
    del_curterm(cur_term);
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(fd_);
        terminalOpen = false;
        throw std::runtime_error("the terminal cannot be initialised (no pipe)");
    }
    wakeRead = pipeEnds[0];
    wakeWrite = pipeEnds[1];
    stopRequested = false;
    continued = false;
    hangUpSignalled = false;
    terminateSignalled = false;
    // Before curses starts, so that it finds these signals taken and installs no handler
    // of its own for them.
    InstallSignalHandlers();
    ArmTerminalGuard(fd_, saved_, reset_);

    out_ = ::fdopen(::dup(fd_), "w");
    in_ = ::fdopen(::dup(fd_), "r");
    if (out_) screen_ = newterm(nullptr, out_, in_);
    if (!screen_) {
        RestoreTerminalNow();
        RestoreSignalHandlers();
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
                if (pair != 0)
                    init_pair(static_cast<short>(pair), static_cast<short>(AnsiColorOf(fg)),
                              static_cast<short>(AnsiColorOf(bg)));
            }
        }
    }
    EnterProgramModes();
}

void TerminalBackend::InstallSignalHandlers() {
    for (std::size_t i = 0; i < std::size(kSignalSlots); ++i) {
        const SignalSlot& slot = kSignalSlots[i];
        if (slot.onlyToEndInOrder && !settings_.endOnTerminate) continue;
        struct sigaction current {};
        ::sigaction(slot.signal, nullptr, &current);
        if (slot.onlyOverDefault && !IsDefaultAction(current)) continue;
        struct sigaction mine {};
        mine.sa_handler = slot.handler;
        sigemptyset(&mine.sa_mask);
        mine.sa_flags = SA_RESTART;
        ::sigaction(slot.signal, &mine, &previous_[i]);
        installed_[i] = true;
    }
}

void TerminalBackend::RestoreSignalHandlers() {
    for (std::size_t i = 0; i < std::size(kSignalSlots); ++i) {
        if (installed_[i]) ::sigaction(kSignalSlots[i].signal, &previous_[i], nullptr);
        installed_[i] = false;
    }
    for (int* end : {&wakeRead, &wakeWrite}) {
        if (*end >= 0) ::close(*end);
        *end = -1;
    }
}

TerminalBackend::~TerminalBackend() {
    if (!suspended_) {
        LeaveProgramModes();
        endwin();
        if (clearOnExit_) Emit(clear_);
    }
    delscreen(screen_);
    std::fclose(out_);
    std::fclose(in_);
    ::tcsetattr(fd_, TCSAFLUSH, &saved_);
    DisarmTerminalGuard();
    RestoreSignalHandlers();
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

void TerminalBackend::ServiceSignals() {
    char drain[64];
    while (wakeRead >= 0 && ::read(wakeRead, drain, sizeof drain) > 0) {
    }
    if (hangUpSignalled) hungUp_ = true;
    if (terminateSignalled) terminated_ = true;
    if (hungUp_ || terminated_) return;
    if (stopRequested.exchange(false)) StopForShell();
    if (continued.exchange(false) && !suspended_) {
        // Stopped by someone else (SIGSTOP): the modes are ours still, but the screen may
        // have been drawn over meanwhile.
        EnterProgramModes();
        windowChanged = true;
    }
}

void TerminalBackend::StopForShell() {
    if (!suspended_) {
        LeaveProgramModes();
        endwin();
        if (clearOnExit_) Emit(clear_);
        ::tcsetattr(fd_, TCSADRAIN, &saved_);
        DisarmTerminalGuard();
    }
    // Stop as the default action would, then carry on here once continued.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    struct sigaction mine {};
    ::sigaction(SIGTSTP, &dfl, &mine);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigset_t before;
    ::sigprocmask(SIG_UNBLOCK, &tstp, &before);
    ::raise(SIGTSTP);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    ::sigaction(SIGTSTP, &mine, nullptr);
    continued = false;
    if (!suspended_) {
        ArmTerminalGuard(fd_, saved_, reset_);
        reset_prog_mode();
        EnterProgramModes();
    }
    windowChanged = true;  // the terminal may have changed size while we were stopped
}

bool TerminalBackend::TakeResize() {
    ServiceSignals();
    if (!windowChanged.exchange(false)) return false;
    winsize ws{};
    if (::ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
    if (ws.ws_row == LINES && ws.ws_col == COLS) return false;
    resize_term(ws.ws_row, ws.ws_col);
    shadow_.reset();
    return true;
}

void TerminalBackend::PresentSizeNotice() {
    const Size now{COLS, LINES};
    if (noticeShown_ == now) return;
    noticeShown_ = now;
    shadow_.reset();
    const std::string notice[] = {
        "The terminal is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".",
        "Please make it at least " + std::to_string(kSmallestColumns) + " x " + std::to_string(kSmallestRows) + ".",
    };
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    const int top = std::max(0, LINES / 2 - 1);
    for (int i = 0; i < 2; ++i) {
        const int length = static_cast<int>(notice[i].size());
        mvwaddnstr(stdscr, top + i, std::max(0, (COLS - length) / 2), notice[i].c_str(), COLS);
    }
    if (cursorVisibility_ != 0) curs_set(0);
    cursorVisibility_ = 0;
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalBackend::Present(const CellBuffer& cells, const CursorState& cursor) {
    if (suspended_ || hungUp_) return;
    if (TooSmall()) {
        PresentSizeNotice();
        return;
    }
    noticeShown_ = {};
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
    ServiceSignals();
    if (suspended_ || hungUp_) return;
    const std::size_t before = out.size();
    char buffer[4096];
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) break;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            hungUp_ = true;
            break;
        }
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
            hungUp_ = true;  // end of file, or the terminal is gone (EIO)
            break;
        }
        if (n < 0) break;
        decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), out);
    }
    if (!decoder_.Pending()) {
        pendingSince_.reset();
    } else if (!pendingSince_) {
        pendingSince_ = Now();
    } else if (Now() - *pendingSince_ >= escapeDelay_) {
        decoder_.Flush(out);
        pendingSince_.reset();
    }
    // Nothing typed or clicked while the notice hides the screen reaches the program.
    if (TooSmall()) out.resize(before);
}

void TerminalBackend::WaitForInput(std::chrono::nanoseconds timeout) {
    if (windowChanged || stopRequested || continued || hangUpSignalled || hungUp_ || terminateSignalled) return;
    if (pendingSince_) timeout = std::min<std::chrono::nanoseconds>(timeout, *pendingSince_ + escapeDelay_ - Now());
    if (timeout.count() < 0) timeout = std::chrono::nanoseconds(0);
    timespec ts{static_cast<time_t>(timeout.count() / 1'000'000'000),
                static_cast<long>(timeout.count() % 1'000'000'000)};
    // The terminal (not while a child has it) and the self-pipe, which a signal handler
    // writes to: a signal after the checks above still ends the wait at once.
    pollfd p[2] = {{wakeRead, POLLIN, 0}, {suspended_ ? -1 : fd_, POLLIN, 0}};
    ::ppoll(p, 2, &ts, nullptr);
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

std::unique_ptr<Backend> OpenTerminalBackend(TerminalSettings settings) {
    return std::make_unique<TerminalBackend>(settings);
}

}  // namespace veskor::platform
