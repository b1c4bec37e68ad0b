// The command interpreter as a child process: COMSPEC when set, else SHELL, else /bin/sh,
// started alone or on one command and waited for.
#pragma once
#include <string>

namespace veskor::platform {

std::string CommandInterpreter();

struct ShellRun {
    bool started = false;
    std::string error;  // why it could not be started, or how it ended abnormally; empty: fine
    int status = -1;    // its exit status; -1 when it did not start or did not end by itself
};
// Runs the interpreter on the terminal as it is; the caller hands the terminal over first.
ShellRun RunCommandInterpreter();
// The same with one command for the interpreter ("-c command").
ShellRun RunShellCommand(const std::string& command);

}  // namespace veskor::platform
