// Runs the pelmont binary as a user would, in a scratch directory, and captures its
// standard output, standard error and exit status.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "fixtures.h"

namespace testing_support {

struct RunResult {
    std::string out, err;
    int status = -1;
};

// `s` quoted for the shell as one word, whatever it holds.
std::string Quote(const std::string& s);

// Runs pelmont with `args` in `dir`; a run that does not end within 20 s fails. Standard
// output goes to `stdout_path` instead of being captured when that is given.
RunResult RunPelmont(const std::string& dir, const std::vector<std::string>& args, const std::string& stdout_path = "");

// A fresh directory under the system's temporary directory, removed when it goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    std::string Put(const std::string& name, const fixtures::Bytes& bytes) const;

private:
    std::string path_;
};

// An anonymous temporary stream for code that writes to a FILE*, closed when it goes.
class ScratchStream {
public:
    ScratchStream() : fp_(std::tmpfile()) {}
    ~ScratchStream();
    ScratchStream(const ScratchStream&) = delete;
    ScratchStream& operator=(const ScratchStream&) = delete;
    std::FILE* get() const { return fp_; }
    explicit operator bool() const { return fp_ != nullptr; }
    // Everything written so far.
    std::string Text() const;

private:
    std::FILE* fp_;
};

// The text between the line `from` (included) and the next line starting with `to`
// (excluded), or to the end when `to` is empty or not found.
std::string Section(const std::string& text, const std::string& from, const std::string& to = "");

// A label right-aligned in 40 columns, as the header listings print them.
std::string Right40(const std::string& label);

}  // namespace testing_support
