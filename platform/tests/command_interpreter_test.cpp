// The command interpreter on one command: its exit status, a missing interpreter, a child
// killed by a signal, and the keyboard's signals left to the child.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "command_interpreter.h"

namespace veskor::platform {
namespace {

// Sets or clears an environment variable for the lifetime of the guard.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentValue() {
        if (saved_)
            ::setenv(name_, saved_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(ShellCommand, ExitStatusOfTheCommand) {
    EnvironmentValue comspec("COMSPEC", "/bin/sh");
    struct Case {
        const char* command;
        bool started;
        int status;
        bool error;
    } cases[] = {
        {"exit 0", true, 0, false},
        {"echo hello-from-child >/dev/null; exit 3", true, 3, false},
        {"exit 255", true, 255, false},
        {"no-such-command-here 2>/dev/null", true, 127, false},
        // The keyboard's interrupt reaches the child with its default action, not this program.
        {"kill -INT $PPID; exit 4", true, 4, false},
        {"kill -TERM $$", true, -1, true},
    };
    for (const Case& c : cases) {
        const ShellRun run = RunShellCommand(c.command);
        EXPECT_EQ(run.started, c.started) << c.command;
        EXPECT_EQ(run.status, c.status) << c.command;
        EXPECT_EQ(!run.error.empty(), c.error) << c.command << ": " << run.error;
    }
}

TEST(ShellCommand, MissingInterpreterIsReportedNotRun) {
    EnvironmentValue comspec("COMSPEC", "/nonexistent/veskor-shell");
    const ShellRun run = RunShellCommand("exit 0");
    EXPECT_FALSE(run.started);
    EXPECT_EQ(run.status, -1);
    EXPECT_NE(run.error.find("/nonexistent/veskor-shell"), std::string::npos) << run.error;
}

TEST(ShellCommand, InterpreterFromComspecThenShell) {
    EnvironmentValue comspec("COMSPEC", std::nullopt);
    {
        EnvironmentValue shell("SHELL", "/bin/sh");
        EXPECT_EQ(CommandInterpreter(), "/bin/sh");
        EXPECT_EQ(RunShellCommand("exit 7").status, 7);
    }
    {
        EnvironmentValue shell("SHELL", "");
        EXPECT_EQ(CommandInterpreter(), "/bin/sh") << "an empty SHELL counts as unset";
    }
    EnvironmentValue named("COMSPEC", "/bin/false");
    EXPECT_EQ(CommandInterpreter(), "/bin/false");
    EXPECT_EQ(RunShellCommand("exit 0").status, 1) << "the command goes to COMSPEC's program";
}

}  // namespace
}  // namespace veskor::platform
