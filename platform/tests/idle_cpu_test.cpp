// The idle wait on a real terminal blocks: a child on its own pseudo-terminal idles for about a
// second through Machine::Idle and reports the CPU time it used, from /proc/self/stat.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "machine.h"
#include "terminal.h"

namespace veskor::platform {
namespace {

// utime + stime of this process, in clock ticks.
long CpuTicks() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

// Runs in the child: idles one second, writes "cpu idles" to fd.
[[noreturn]] void IdleOneSecond(int fd) {
    std::string report = "error";
    try {
        auto backend = OpenTerminalBackend();
        Machine machine(*backend);
        machine.Video().Write(0, 0, MakeCell('x', 0x1E));
        const long before = CpuTicks();
        const auto start = std::chrono::steady_clock::now();
        int idles = 0;
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
            machine.Idle();
            ++idles;
        }
        report = std::to_string(CpuTicks() - before) + " " + std::to_string(idles);
    } catch (const std::exception& e) {
        report = std::string("error ") + e.what();
    }
    (void)!::write(fd, report.data(), report.size());
    ::_exit(0);
}

TEST(TerminalIdle, OneSecondIdleUsesAlmostNoCpu) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    winsize ws{25, 80, 0, 0};
    int master = -1;
    ::setenv("TERM", "xterm-256color", 1);
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipeFds[0]);
        IdleOneSecond(pipeFds[1]);
    }
    ::close(pipeFds[1]);
    // Drain the terminal's output until the child is gone.
    char buffer[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) break;
        if (::read(master, buffer, sizeof buffer) <= 0) break;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    std::string report;
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) report.append(buffer, n);
    ::close(pipeFds[0]);

    long cpu = -1;
    int idles = -1;
    ASSERT_EQ(std::sscanf(report.c_str(), "%ld %d", &cpu, &idles), 2) << report;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    EXPECT_LE(cpu, ticksPerSecond / 20) << "CPU ticks used while idle";
    // One return per timer tick (about 18 in a second), not thousands.
    EXPECT_GE(idles, 10);
    EXPECT_LE(idles, 40);
}

}  // namespace
}  // namespace veskor::platform
