// A command of the program run by the command interpreter on the process's own terminal:
// what system() does when the host leaves the child to the interpreter.
#include "command_interpreter.h"
#include "host.h"

namespace veskor::interp {

int RunChildCommand(const std::string& command) {
    return platform::RunShellCommand(command).status;
}

}  // namespace veskor::interp
