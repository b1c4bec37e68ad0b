// Reading a source file whole and saving one without risk to the old copy: the text goes to
// a new file in the same directory, which is then renamed over the old one.
#pragma once

#include <string>
#include <string_view>

namespace veskor::workbench {

struct SourceRead {
    enum Status { Read, Missing, Failed, TooLarge } status = Failed;
    std::string bytes;  // the whole file when Read
    std::string error;  // why it failed
};
// The file's bytes as they are; a file longer than limit bytes is not read (TooLarge).
SourceRead ReadWholeFile(const std::string& path, std::size_t limit);

// Writes bytes to path through a new file renamed over it (an existing file keeps its
// permissions; a symbolic link keeps pointing at the file it named, which is replaced).
// Answers the empty string, or why it failed; the old file is then as it was.
std::string SaveFileReplacing(const std::string& path, std::string_view bytes);

// The name made absolute against the current directory (lexically, links kept).
std::string AbsoluteName(const std::string& name);

}  // namespace veskor::workbench
