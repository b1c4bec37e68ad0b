// Libraries, their string resources and the Windows directory: LoadLibrary and GetProcAddress
// over dlopen and dlsym, with module handles above 32 as Windows gave them.
#pragma once

#include <string>

#include "win_types.h"

namespace win {

// A handle above 32, or an error code: 2 when no such file, 11 when it is no loadable library.
// A bare name is looked for in the Windows directory, then beside the executable; names
// match without regard to case, as DOS names did, and "\" is taken as "/".
HINSTANCE LoadLibrary(const char* name);
BOOL FreeLibrary(HINSTANCE module);
FARPROC GetProcAddress(HINSTANCE module, const char* name);

// The module that holds the given address (a library the dynamic linker loaded), registered
// on first use; for a library's own start-up code.
HINSTANCE ModuleOfAddress(const void* address);
std::string ModuleFileName(HINSTANCE module);

// A module's string resources: ids 0..count-1. The table must outlive the module.
void RegisterStringTable(HINSTANCE module, const char* const* strings, int count);
// Copies at most bufferMax - 1 characters and a NUL; returns the count copied (0: no string).
int LoadString(HINSTANCE module, UINT id, char* buffer, int bufferMax);

// A module's version resource: named strings of one translation ("040904E4": US English,
// Windows Latin 1). The table must outlive the module.
struct VersionString {
    const char* name;
    const char* value;
};
void RegisterVersionInfo(HINSTANCE module, const char* translation, const VersionString* strings, int count);
// "\\StringFileInfo\\<translation>\\<name>": the value, or empty when there is none.
std::string VerQueryValue(HINSTANCE module, const std::string& path);

// The Windows directory: $VESKOR_WINDIR, else the directory of the executable. Copies at
// most size - 1 characters and a NUL and returns the full length.
UINT GetWindowsDirectory(char* buffer, UINT size);
std::string ExecutableDirectory();

// OpenFile with OF_EXIST only: 1 when the file exists, -1 when it does not.
int OpenFile(const char* path, UINT style);

// An existing file for a DOS-style path: "\" as "/", the last part matched without regard
// to case. Empty when there is none.
std::string ResolveDosPath(const std::string& path);

// ---- for tests: unloads every library loaded with LoadLibrary.
void ResetModules();

}  // namespace win
