// The terminal backend: presents the cell buffer through ncursesw and decodes the terminal's
// input bytes; puts the terminal back as it was on exit, on SIGINT and SIGTERM (or, when asked
// to, turns SIGTERM into TerminationRequested from the machine's poll), and before a
// crash signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) is re-raised. SIGTSTP gives the
// terminal back before the program stops and SIGCONT takes it again; a hang-up (SIGHUP, or
// end of file on the terminal) makes the machine's poll throw TerminalHungUp. Terminals
// without cursor addressing are refused; below 80 x 25 a notice replaces the screen.
#pragma once

#include <chrono>
#include <memory>

#include "backend.h"

namespace veskor::platform {

// How long an Esc waits for the rest of a sequence before it counts as the Esc key: the
// milliseconds ESCDELAY gives (escdelay is its value, or nullptr when unset), else 100.
inline constexpr std::chrono::milliseconds kDefaultEscapeDelay{100};
std::chrono::milliseconds EscapeDelay(const char* escdelay);

// Opens /dev/tty (so redirected standard streams do not matter). Only one may be open at a
// time; throws std::runtime_error when there is no terminal, one is already open, the
// terminal cannot address the cursor, or it is smaller than 80 x 25 while standard input is
// not a terminal (nobody there to make it larger).
std::unique_ptr<Backend> OpenTerminalBackend(TerminalSettings settings = {});

}  // namespace veskor::platform
