// The wildcard table that every file search must agree on (findfirst, the file dialogs and
// the executable viewer): the names of one directory and, for each pattern, the names it
// selects there. Each search's tests build the directory and run every row.
#pragma once

#include <string>
#include <vector>

namespace veskor::platform::testing {

inline const std::string kLongName(60, 'a');

inline const std::vector<std::string> kWildcardDirectory = {
    "README", "readme.txt", "notexe",     "prog.exe",  "Prog.Exe.bak", "a.c",     "ab.c",
    "MAIN.C", "main.cpp",   "data01.txt", "data1.txt", "aXXbYYc",      kLongName,
};

struct WildcardRow {
    const char* pattern;
    std::vector<std::string> matches;  // in any order
};

inline const std::vector<WildcardRow> kWildcardTable = {
    {"*.*", kWildcardDirectory},
    {"*", kWildcardDirectory},
    {"*.", {"README", "notexe", "aXXbYYc", kLongName}},
    {"README.*", {"README", "readme.txt"}},
    {"readme.*", {"README", "readme.txt"}},
    {"readme", {"README"}},
    {"notexe.", {"notexe"}},
    {"*.exe", {"prog.exe"}},
    {"*.EXE", {"prog.exe"}},
    {"*.bak", {"Prog.Exe.bak"}},
    {"prog.*", {"prog.exe", "Prog.Exe.bak"}},
    {"*.c", {"a.c", "ab.c", "MAIN.C"}},
    {"*.c*", {"a.c", "ab.c", "MAIN.C", "main.cpp"}},
    {"?.c", {"a.c"}},
    {"??.c", {"ab.c"}},
    {"main.*", {"MAIN.C", "main.cpp"}},
    {"data??.txt", {"data01.txt"}},
    {"data?.txt", {"data1.txt"}},
    {"*.txt", {"readme.txt", "data01.txt", "data1.txt"}},
    {"a*b*c", {"aXXbYYc", "ab.c"}},
    {"*x*y*", {"aXXbYYc"}},
    {"*a*a*a*a*a*a", {kLongName}},
    {"*a*a*a*a*a*ab", {}},  // many ways to try, none that matches
    {"nothing.*", {}},
};

}  // namespace veskor::platform::testing
