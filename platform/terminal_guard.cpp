// The terminal guard's exit and signal handlers. Their restore data is written while the
// guard is disarmed and only read by the handlers once it is armed: a signal finds it complete.
#include "terminal_guard.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace veskor::platform {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kMaxSignal = 65;

bool IsCrashSignal(int sig) {
    return sig == SIGSEGV || sig == SIGABRT || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
}

std::atomic<bool> armed{false};
int guardFd = -1;
termios savedMode{};
// Any length: the reset holds the terminal's own sequences. Only replaced while disarmed.
std::string resetBytes;

struct sigaction previous[kMaxSignal];
bool installed[kMaxSignal];
bool atexitRegistered = false;

void RestoreAsyncSafe() {
    if (!armed.exchange(false)) return;
    std::size_t done = 0;
    const char* bytes = resetBytes.data();
    const std::size_t length = resetBytes.size();
    while (done < length) {
        const ssize_t n = ::write(guardFd, bytes + done, length - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::tcsetattr(guardFd, TCSAFLUSH, &savedMode);
}

void OnSignal(int sig) {
    const int savedErrno = errno;
    RestoreAsyncSafe();
    // Hand the signal on as if we had never been here: the previous action (the default
    // terminates, a sanitizer reports the crash), delivered once this handler returns. A real
    // fault re-faults on return and reaches that action as well.
    ::sigaction(sig, &previous[sig], nullptr);
    installed[sig] = false;
    ::raise(sig);
    errno = savedErrno;
}

void OnExit() {
    RestoreAsyncSafe();
}

void InstallHandlers() {
    for (int sig : kSignals) {
        if (installed[sig]) continue;
        struct sigaction current {};
        ::sigaction(sig, nullptr, &current);
        const bool isDefault = !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL;
        if (!isDefault && !IsCrashSignal(sig)) continue;  // someone else's, or ignored
        if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
        struct sigaction mine {};
        mine.sa_handler = OnSignal;
        sigemptyset(&mine.sa_mask);
        mine.sa_flags = 0;
        previous[sig] = current;
        ::sigaction(sig, &mine, nullptr);
        installed[sig] = true;
    }
}

}  // namespace

void ArmTerminalGuard(int fd, const termios& saved, std::string_view reset) {
    armed = false;
    guardFd = fd;
    savedMode = saved;
    resetBytes.assign(reset.data(), reset.size());
    InstallHandlers();
    if (!atexitRegistered) {
        std::atexit(OnExit);
        atexitRegistered = true;
    }
    armed = true;
}

void RestoreTerminalNow() {
    RestoreAsyncSafe();
}

void DisarmTerminalGuard() {
    armed = false;
}

bool TerminalGuardArmed() {
    return armed;
}

}  // namespace veskor::platform
