// forkpty: the child gets a session and the pseudo-terminal as /dev/tty; the parent drains the
// terminal so the child never blocks on output, until the child closes it by ending.
#include "pty_child.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>

namespace veskor::platform::testing {

namespace {

// A file descriptor closed when it goes, unless closed before.
class Fd {
public:
    Fd() = default;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Close(); }
    int* Out() { return &fd_; }
    int get() const { return fd_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

}  // namespace

PtyRun RunInPty(const char* term, const std::function<std::string()>& body) {
    PtyRun run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return run;
    Fd reportIn, reportOut;
    *reportIn.Out() = pipeFds[0];
    *reportOut.Out() = pipeFds[1];
    winsize ws{25, 80, 0, 0};
    Fd master;
    const pid_t pid = ::forkpty(master.Out(), nullptr, nullptr, &ws);
    if (pid < 0) return run;
    if (pid == 0) {
        reportIn.Close();
        ::setenv("TERM", term, 1);
        std::string report;
        try {
            report = body();
        } catch (const std::exception& e) {
            report = std::string("error: ") + e.what();
        }
        (void)!::write(reportOut.get(), report.data(), report.size());
        ::_exit(0);
    }
    reportOut.Close();
    char buffer[4096];
    for (;;) {
        pollfd p{master.get(), POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) break;
        const ssize_t n = ::read(master.get(), buffer, sizeof buffer);
        if (n <= 0) break;
        run.terminalOutput.append(buffer, static_cast<std::size_t>(n));
    }
    ::waitpid(pid, &run.status, 0);
    master.Close();
    ssize_t n;
    while ((n = ::read(reportIn.get(), buffer, sizeof buffer)) > 0)
        run.report.append(buffer, static_cast<std::size_t>(n));
    return run;
}

}  // namespace veskor::platform::testing
