// The held copy of the unsaved text and its writing. Two copies take turns: a new one is made in
// the slot not in use and then published by its index, so that a signal handler always finds
// a whole copy, with its target names and report lines made in advance.
#include "recovery_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <new>
#include <string_view>

#include "editor.h"
#include "terminal_guard.h"
#include "textbox.h"
#include "workbench_state.h"

namespace veskor::workbench {

namespace {

constexpr std::size_t kTargets = 10;  // NAME.save, then NAME.save.1 to NAME.save.9

struct HeldCopy {
    std::string bytes;                        // the text as Save would write it
    std::array<std::string, kTargets> paths;  // where it may go, in this order
    std::array<std::string, kTargets> wrote;  // "...written to PATH" for each
    std::string failed;                       // the line when none could be written
};

struct RecoveryState {
    std::array<HeldCopy, 2> slots;
    std::atomic<int> published{-1};  // the slot a handler writes; -1: nothing unsaved
    std::atomic<bool> written{false};
    // What the published copy was taken from: the editor's own buffer and the file's name.
    std::string takenFrom;
    std::string takenName;
    std::string directory;
};

RecoveryState& State() {
    static RecoveryState state;
    return state;
}

constexpr int kHandledSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGINT, SIGQUIT};
constexpr int kMaxSignal = 65;
struct sigaction previousActions[kMaxSignal];
bool handlerInstalled[kMaxSignal];

void FillCopy(HeldCopy& copy, std::string bytes, const std::string& base) {
    copy.bytes = std::move(bytes);
    for (std::size_t i = 0; i < kTargets; ++i) {
        copy.paths[i] = base + ".save" + (i == 0 ? std::string() : "." + std::to_string(i));
        copy.wrote[i] = "veskor: the unsaved text is in " + copy.paths[i] + "\n";
    }
    copy.failed = "veskor: the unsaved text could not be written to " + copy.paths[0] + "\n";
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

sigset_t EndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) sigaddset(&set, sig);
    return set;
}

// While it lives, the signals that end the program wait: a second hang-up or SIGTERM does not
// end it with the recovery file half written.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        const sigset_t held = EndingSignals();
        ::sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t before_;
};

// Open, write and close only: safe in a signal handler.
bool WriteHeldCopy(int reportFd) {
    RecoveryState& s = State();
    const EndingSignalsHeld held;
    const int slot = s.published.load();
    if (slot < 0 || s.written.exchange(true)) return false;
    const HeldCopy& copy = s.slots[static_cast<std::size_t>(slot)];
    for (std::size_t i = 0; i < kTargets; ++i) {
        const int fd = ::open(copy.paths[i].c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;  // never over another recovery file
        if (fd < 0) break;
        const bool whole = WriteAll(fd, copy.bytes);
        const bool closed = ::close(fd) == 0;
        if (whole && closed) {
            WriteAll(reportFd, copy.wrote[i]);
            return true;
        }
        ::unlink(copy.paths[i].c_str());
        break;
    }
    WriteAll(reportFd, copy.failed);
    return true;
}

void OnFatalSignal(int sig) {
    const int savedErrno = errno;
    platform::RestoreTerminalNow();
    WriteHeldCopy(STDERR_FILENO);
    // Then as if this handler had not been here: the earlier action, once this one returns.
    ::sigaction(sig, &previousActions[sig], nullptr);
    handlerInstalled[sig] = false;
    ::raise(sig);
    errno = savedErrno;
}

}  // namespace

void SetRecoveryDirectory(const std::string& directory) {
    State().directory = directory;
}

void KeepRecoveryCopy() {
    RecoveryState& s = State();
    const Window* e = Wb().editWnd;
    if (e == nullptr || !e->hasText || !e->textChanged) {
        s.published = -1;
        s.takenFrom.clear();
        return;
    }
    const std::string_view text(textwin::TextOf(e), textwin::TextLength(e));
    const std::string_view name = Wb().fileName ? std::string_view(*Wb().fileName) : std::string_view();
    if (s.published >= 0 && text == s.takenFrom && name == s.takenName) return;
    try {
        const int spare = s.published == 0 ? 1 : 0;
        const std::string base = name.empty() ? s.directory + "/veskor" : std::string(name);
        FillCopy(s.slots[static_cast<std::size_t>(spare)], textwin::EditorFileText(e), base);
        s.takenFrom.assign(text);
        s.takenName = name;
        s.published = spare;
    } catch (const std::bad_alloc&) {
        // The copy held before stays; the next pass tries again.
        s.takenFrom.clear();
    }
}

bool WriteRecoveryFile(int fd) {
    const EndingSignalsHeld held;
    KeepRecoveryCopy();
    return WriteHeldCopy(fd);
}

void HoldEndingSignals() {
    const sigset_t held = EndingSignals();
    ::sigprocmask(SIG_BLOCK, &held, nullptr);
}

void EndBySignal(int sig) {
    std::signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    std::raise(sig);
    ::sigprocmask(SIG_UNBLOCK, &one, nullptr);
    std::_Exit(128 + sig);
}

void InstallRecoveryHandlers() {
    for (const int sig : kHandledSignals) {
        if (handlerInstalled[sig]) continue;
        struct sigaction current {};
        ::sigaction(sig, nullptr, &current);
        if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
        struct sigaction mine {};
        mine.sa_handler = OnFatalSignal;
        sigemptyset(&mine.sa_mask);
        previousActions[sig] = current;
        ::sigaction(sig, &mine, nullptr);
        handlerInstalled[sig] = true;
    }
}

void ResetRecovery() {
    RecoveryState& s = State();
    s.published = -1;
    s.written = false;
    s.takenFrom.clear();
    s.takenName.clear();
    s.directory.clear();
}

}  // namespace veskor::workbench
