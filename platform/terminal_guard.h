// Puts the terminal back as it was: on normal exit, on SIGINT, SIGTERM and SIGHUP, and before
// a crash signal is passed on. The handlers do only async-signal-safe work (write, tcsetattr).
#pragma once

#include <string_view>
#include <termios.h>

namespace veskor::platform {

// Arms the guard for terminal fd: saved is the mode to restore, reset the bytes that leave the
// program's modes (mouse reports, alternate screen, hidden cursor, colours). Signal handlers are
// installed for signals whose disposition is the default (crash signals: whatever it is, which
// then gets the signal after the restore).
void ArmTerminalGuard(int fd, const termios& saved, std::string_view reset);
// Restores now (when armed) and disarms; the handlers stay, harmless while disarmed.
void RestoreTerminalNow();
void DisarmTerminalGuard();
bool TerminalGuardArmed();

}  // namespace veskor::platform
