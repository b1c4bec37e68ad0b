// The run's command line: the text typed in the Command line dialog split into main's
// argument vector and the names of the files behind "<" and ">".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veskor::workbench {

inline constexpr std::size_t kCommandTextLimit = 60;  // characters the dialog takes
inline constexpr std::size_t kMaxArguments = 20;      // argv[0] and 19 words

struct RunCommandLine {
    std::vector<std::string> arguments;  // argv; [0] is the source file's name
    std::string inputName;               // behind "<"; empty: standard input stays
    std::string outputName;              // behind ">"; empty: standard output stays
};

// Words are separated by white space. A "<" or ">" where a word would start names a
// redirection file (blanks before the name are allowed; the last one of each kind wins);
// inside a word they are ordinary characters. Words beyond the 19th and everything after
// them are ignored. An untitled text gives argv[0] the empty string.
RunCommandLine SplitCommandLine(std::string_view commandText, std::string_view sourceName);

}  // namespace veskor::workbench
