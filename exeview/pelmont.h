// The viewer's driver: the file search with optional recursion, type detection by the
// new-header signature, and the dispatch of each file to its reader and listings.
#pragma once

#include <string>
#include <vector>

#include "context.h"
#include "exe_file.h"
#include "mz_exe.h"

namespace pelmont {

enum ExeType : int { kTypeMZ = 0, kTypeNE = 1, kTypeLE = 2, kTypeLX = 3, kTypePE = 4, kTypeOther = 5 };

// Classifies an open file whose MZ header was read; prints the notices of a foreign
// or unreachable new header.
int GetNewExeType(ExeFile& file, const MzHeader& mz, const std::string& name, Context& ctx);

// Classifies, reports and lists one open file; lets RunEnded through after reporting it.
void ShowOpenFile(ExeFile& file, const std::string& name, Context& ctx);

// Prints the type line of a file whose MZ header was read and, unless only the type is
// asked for, reads and lists its headers and tables.
void ShowByType(ExeFile& file, const MzHeader& mz, const std::string& name, Context& ctx);

// Opens, shows and closes one file.
void ShowIt(const std::string& name, Context& ctx);

// Shows the matching files of a directory and, with recursion, of every directory below it.
void FindAndShow(const std::string& path, Context& ctx);

// The whole program: returns the exit status (0 success, 1 a file could not be read or
// was damaged, 2 a usage error). A damaged file that ends the run (RunEnded) ends it
// there, without the count line.
int RunPelmont(const std::vector<std::string>& args, Context& ctx);

}  // namespace pelmont
