// A command of the program run by the command interpreter on the process's own terminal:
// what system() does when the host leaves the child to the interpreter.
#include <cerrno>
#include <cstdlib>

#include <spawn.h>
#include <sys/wait.h>

#include "host.h"

extern char** environ;

namespace veskor::interp {

std::string CommandInterpreter() {
    for (const char* name : {"COMSPEC", "SHELL"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
    return "/bin/sh";
}

int RunChildCommand(const std::string& command) {
    const std::string shell = CommandInterpreter();
    std::string dashC = "-c";
    char* argv[] = {const_cast<char*>(shell.c_str()), dashC.data(), const_cast<char*>(command.c_str()), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, shell.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (!WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace veskor::interp
