// The command interpreter as a child process: COMSPEC when set, else SHELL, else /bin/sh,
// started without arguments and waited for.
#pragma once
#include <string>

namespace textwin {

std::string CommandInterpreter();

struct ShellRun {
    bool started = false;
    std::string error;  // why it could not be started, or how it ended abnormally; empty: fine
};
// Runs the interpreter on the terminal as it is; the caller hands the terminal over first.
ShellRun RunCommandInterpreter();

}  // namespace textwin
