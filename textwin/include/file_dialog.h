// The Open File and Save As dialogs: a name field, the file, directory and drive lists and
// the current path. Typing a pattern or a directory, or choosing a directory, moves the
// program's current directory and refills the lists; the dialog ends on a plain file name.
#pragma once
#include <string>
#include <vector>

#include "dialog.h"
#include "types.h"
#include "window.h"

namespace textwin {

// TRUE on OK with the chosen name (without its directory: the file lies in the then current
// directory) in `result`.
s16 AskOpenFileName(const char* spec, std::string& result);
s16 AskSaveFileName(const char* name, const char* spec, std::string& result);

s16 FileDialogHandler(Window* w, u16 message, Param p1, Param p2);

s16 FillFileList(Window* dialog, const std::string& spec);
s16 FillDirectoryList(Window* dialog);
void FillDriveList(Window* dialog);
void ShowCurrentPath(Window* dialog);
// TRUE when `name` holds '?' or '*', is empty, or ends with ':', '/' or '\'.
s16 IsSearchSpec(const std::string& name);

// The names of the current directory for a list, sorted by byte order: files matching
// the DOS wildcard `pattern` (hidden ones left out), or sub-directories with ".." and without ".".
std::vector<std::string> DirectoryNames(const std::string& pattern, bool directories);

const DialogTemplate& FileOpenTemplate();
const DialogTemplate& SaveAsTemplate();

}  // namespace textwin
