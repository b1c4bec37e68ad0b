// The terminal backend: presents the cell buffer through ncursesw and decodes the terminal's
// input bytes; puts the terminal back as it was on exit, on SIGINT, SIGTERM and SIGHUP, and
// before a crash signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) is re-raised.
#pragma once

#include <chrono>
#include <memory>

#include "backend.h"

namespace veskor::platform {

// How long an Esc waits for the rest of a sequence before it counts as the Esc key.
inline constexpr std::chrono::milliseconds kEscapeTimeout{40};

// Opens /dev/tty (so redirected standard streams do not matter). Only one may be open at a
// time; throws std::runtime_error when there is no terminal or one is already open.
std::unique_ptr<Backend> OpenTerminalBackend();

}  // namespace veskor::platform
