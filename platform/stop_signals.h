// The signals that ask a program to stop (SIGINT, SIGTERM, SIGHUP, and SIGXFSZ when a write
// passes the file-size limit), caught as a flag while a StopSignals is in scope, so that a
// program can remove what it has half-written before it ends. The handler only sets the flag;
// the program polls it where it can stop.
#pragma once

namespace veskor::platform {

class StopSignals {
public:
    // Catches those of the signals whose disposition is the default (one ignored by the
    // parent, as under nohup, stays ignored). A blocked system call is interrupted (EINTR).
    StopSignals();
    // The dispositions as they were; the flag cleared.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal caught, or 0.
    int Pending() const;
    // Ends the process by `signal` as the default disposition would have, once the program
    // has cleaned up.
    [[noreturn]] void Resend(int signal);
};

}  // namespace veskor::platform
