// Runs a piece of test code in a child process whose controlling terminal is a fresh
// pseudo-terminal, and collects what it wrote to the terminal and what it reported back.
#pragma once

#include <functional>
#include <string>

namespace veskor::platform::testing {

struct PtyRun {
    std::string terminalOutput;  // every byte the child sent to the terminal
    std::string report;          // what the child's function returned
    int status = -1;             // as from waitpid
};

// body runs in the child with TERM set to term on an 80 x 25 terminal; its result travels back
// through a pipe. Exceptions become "error: ..." reports.
PtyRun RunInPty(const char* term, const std::function<std::string()>& body);

}  // namespace veskor::platform::testing
