// Starting the command interpreter, alone or on one command, and waiting for it. The
// interpreter gets the default handling of every signal; meanwhile this program ignores the
// keyboard's interrupt and quit signals, which go to the interpreter.
#include "command_interpreter.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace veskor::platform {

namespace {

// Ignores a signal for the lifetime of the guard.
class IgnoredSignal {
public:
    explicit IgnoredSignal(int signal) : signal_(signal) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(signal_, &ignore, &saved_);
    }
    ~IgnoredSignal() { sigaction(signal_, &saved_, nullptr); }
    IgnoredSignal(const IgnoredSignal&) = delete;
    IgnoredSignal& operator=(const IgnoredSignal&) = delete;

private:
    int signal_;
    struct sigaction saved_ {};
};

class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&attributes_);
        sigset_t all, none;
        sigfillset(&all);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

const char* NonEmpty(const char* name) {
    const char* value = std::getenv(name);
    return (value != nullptr && *value != 0) ? value : nullptr;
}

// Starts the interpreter with the arguments after its name and waits for it.
ShellRun Spawn(const std::string& path, std::vector<std::string> arguments) {
    std::string name = path;
    std::vector<char*> argv{name.data()};
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    IgnoredSignal interrupt(SIGINT), quit(SIGQUIT);
    SpawnAttributes attributes;
    pid_t child = 0;
    const int error = posix_spawnp(&child, path.c_str(), nullptr, attributes.get(), argv.data(), environ);
    if (error != 0) return ShellRun{false, path + ": " + std::strerror(error), -1};
    int status = 0;
    pid_t waited = 0;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited != child) return ShellRun{true, {}, -1};
    if (WIFSIGNALED(status)) return ShellRun{true, path + " ended by signal " + std::to_string(WTERMSIG(status)), -1};
    return ShellRun{true, {}, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace

std::string CommandInterpreter() {
    if (const char* comspec = NonEmpty("COMSPEC")) return comspec;
    if (const char* shell = NonEmpty("SHELL")) return shell;
    return "/bin/sh";
}

ShellRun RunCommandInterpreter() {
    return Spawn(CommandInterpreter(), {});
}

ShellRun RunShellCommand(const std::string& command) {
    return Spawn(CommandInterpreter(), {"-c", command});
}

}  // namespace veskor::platform
