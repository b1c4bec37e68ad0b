// The stop signals turned into a flag.
#include "stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iterator>

namespace veskor::platform {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

volatile std::sig_atomic_t caught = 0;
struct sigaction previous[std::size(kStopSignals)];
bool installed[std::size(kStopSignals)];

void Catch(int signal) {
    caught = signal;
}

}  // namespace

StopSignals::StopSignals() {
    caught = 0;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        installed[i] = false;
        struct sigaction current {};
        if (::sigaction(kStopSignals[i], nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction mine {};
        mine.sa_handler = Catch;
        sigemptyset(&mine.sa_mask);
        mine.sa_flags = 0;  // no SA_RESTART: a blocked read or write returns so the flag is seen
        installed[i] = ::sigaction(kStopSignals[i], &mine, &previous[i]) == 0;
    }
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        if (installed[i]) ::sigaction(kStopSignals[i], &previous[i], nullptr);
    caught = 0;
}

int StopSignals::Pending() const {
    return caught;
}

void StopSignals::Resend(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal);  // a signal the process does not die of
}

}  // namespace veskor::platform
