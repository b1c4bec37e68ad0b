// State of one run of the viewer: the option flags, the output streams, the count of
// executables shown, the file being examined and whether any file could not be read.
// Passed to every module.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace pelmont {

struct Context {
    std::FILE* out = stdout;  // listings and the readers' progress and error lines
    std::FILE* err = stderr;  // usage, unknown arguments, open failures
    bool verbose = false;
    bool dump_segs = false;
    bool recurse = false;
    bool type_only = false;
    bool has_pattern = false;
    std::string pattern;
    std::uint16_t filecount = 0;
    // Set when a file could not be opened or its headers and tables could not be read.
    bool failed = false;
    // The file being examined, named in every failure line; empty outside a file.
    std::string file;
    // Where the failure lines of a table entry are collected while its output is held back.
    std::string* failure_record = nullptr;
};

}  // namespace pelmont
