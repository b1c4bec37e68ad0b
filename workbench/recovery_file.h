// The recovery file: the editor's unsaved text, kept ready so that it survives when veskor ends
// any other way than by Exit. The text is written beside its file as NAME.save (an untitled
// text as veskor.save in the start directory), never over the file nor over an existing
// recovery file (NAME.save.1 to NAME.save.9 are tried then). After a SIGTERM or a hang-up the
// program unwinds and writes it; a crash signal's handler writes it from bytes held in advance
// (open, write and close only), then passes the signal on.
#pragma once

#include <string>

namespace veskor::workbench {

// Where an untitled text goes: the directory veskor started in.
void SetRecoveryDirectory(const std::string& directory);

// Takes a copy of the editor's text when it has unsaved changes that differ from the copy
// held; drops the copy once the text is saved. Call it often (each pass of a message loop).
void KeepRecoveryCopy();

// Takes a last copy and writes it, at most once a run, with SIGHUP, SIGTERM, SIGINT and
// SIGQUIT held meanwhile: the line that tells where it went (or that it could not be written)
// goes to fd. False when there was nothing to write.
bool WriteRecoveryFile(int fd);

// Crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and SIGINT and SIGQUIT write the
// held copy, the line going to standard error, before the signal takes its course.
void InstallRecoveryHandlers();

// From here on SIGHUP, SIGTERM, SIGINT and SIGQUIT wait: veskor has begun to end other than by
// Exit, and a second hang-up must not end it while it unwinds (the terminal's own handlers go
// on the way) before the text is written.
void HoldEndingSignals();
// Ends the process by the signal, whose default action is put back and which no longer waits.
[[noreturn]] void EndBySignal(int sig);

// Forgets the copy and the directory (tests).
void ResetRecovery();

}  // namespace veskor::workbench
