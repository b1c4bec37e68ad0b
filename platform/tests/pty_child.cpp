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

PtyRun RunInPty(const char* term, const std::function<std::string()>& body) {
    PtyRun run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return run;
    winsize ws{25, 80, 0, 0};
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) return run;
    if (pid == 0) {
        ::close(pipeFds[0]);
        ::setenv("TERM", term, 1);
        std::string report;
        try {
            report = body();
        } catch (const std::exception& e) {
            report = std::string("error: ") + e.what();
        }
        (void)!::write(pipeFds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) break;
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        run.terminalOutput.append(buffer, static_cast<std::size_t>(n));
    }
    ::waitpid(pid, &run.status, 0);
    ::close(master);
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) run.report.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    return run;
}

}  // namespace veskor::platform::testing
