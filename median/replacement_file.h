// The output file written in full before it takes the place of the old one: a new file in
// the output's directory, renamed over the output only when every byte is written.
#pragma once

#include <string>

#include "byte_stream.h"

namespace median {

class ReplacementFile {
public:
    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    // A file not committed is removed; the output stays as it was.
    ~ReplacementFile();

    // Prepares writing `path`. A symbolic link is followed, so that its target gets the
    // new contents. An existing output that is not a regular file (a device, a pipe) is
    // written directly. False with errno set when nothing can be written.
    bool Open(const std::string& path);
    int Get() const { return file_.Get(); }

    // Makes the written bytes the output: 0, or the errno of the step that failed (the
    // output is then untouched, unless it is written directly).
    int Commit();

private:
    FileDescriptor file_;
    std::string target_;     // the file that the output names
    std::string temporary_;  // the new file beside it; empty when the target is written directly
};

}  // namespace median
