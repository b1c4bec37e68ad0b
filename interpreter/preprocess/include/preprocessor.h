// The interpreter's preprocessor: turns the program's source text and the files it includes
// into the marked, reduced text that the tokeniser reads, and keeps the file-number table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace veskor::interp {

class MacroTable;

struct PreprocessOptions {
    // Angle-bracket includes are looked up here; in production the directory of
    // /proc/self/exe.
    std::filesystem::path programDirectory;
    // Quoted includes are taken relative to this directory; empty means the process's
    // current directory.
    std::filesystem::path currentDirectory;
    // Name of file number 0 (the edited file), answered by SourceFileName for 0 and for
    // any number beyond the include list.
    std::string editedFileName;
    // Called once for every source line read, to keep clock, screen and mouse alive.
    std::function<void()> dispatchWhileBusy;
    // Size of the preprocessed-text area, its closing NUL included.
    std::size_t outputArea = 65000;
};

// Limits of one pass. Each overflow raises the error number noted beside it.
inline constexpr int kMaxIfLevel = 25;                        // 96
inline constexpr int kMaxIncludeDepth = 10;                   // 95
inline constexpr int kMaxFileNumber = 255;                    // 95: file numbers are one byte
inline constexpr std::size_t kMaxLineLength = 65533;          // 60 (newline not counted)
inline constexpr std::size_t kMaxIncludeName = 127;           // 61
inline constexpr std::size_t kMaxIncludeFileSize = 1u << 20;  // 34
inline constexpr std::size_t kErrorTextArea = 160;            // #error text is cut to fit, NUL included

// One preprocessor per run. PreProcess runs a pass; the include list (and so the names of
// file numbers) lives until CleanUp or destruction, so that errors and function lists shown
// after the run still find their files. Macros live only for one pass.
//
// Errors leave PreProcess as InterpreterError (errors.h). The run driver then copies
// Curfile() and Curline() into Ctx.Curfile and Ctx.Curline; for error 97 it puts
// DirectiveErrorText() into ErrorText in place of its contents; for Curfile() != 0 it
// appends " %s Line %d: " with SourceFileName(Curfile()) and Curline() as usual.
class Preprocessor {
public:
    explicit Preprocessor(PreprocessOptions options = {});
    ~Preprocessor();
    Preprocessor(const Preprocessor&) = delete;
    Preprocessor& operator=(const Preprocessor&) = delete;

    // Preprocesses a whole program. The result is the text of the preprocessed-text area
    // without its closing NUL (at most outputArea - 1 bytes). Starts a fresh pass: file 0,
    // line 0, no open groups, no macros, include list emptied.
    std::string PreProcess(std::string_view source);

    // Position of the line being read; after an error, the line the error was found on.
    std::int32_t Curfile() const { return curfile_; }
    std::int32_t Curline() const { return curline_; }

    // After error 97: the #error text without leading and trailing blanks, then one blank.
    const std::string& DirectiveErrorText() const { return directiveErrorText_; }

    // Name of file n: the n-th include (1-based) as written between quotes or brackets;
    // the edited file's name for 0 and for numbers beyond the list.
    std::string SourceFileName(std::int32_t n) const;
    std::int32_t FileCount() const { return static_cast<std::int32_t>(includes_.size()); }

    // Frees the macros, the include list and its texts; file numbers lose their names.
    void CleanUp();

private:
    struct Pass;
    friend struct Pass;

    PreprocessOptions options_;
    std::vector<std::string> includes_;  // names of files 1..n
    std::unique_ptr<MacroTable> macros_;
    std::int32_t curfile_ = 0;
    std::int32_t curline_ = 0;
    std::string directiveErrorText_;
};

}  // namespace veskor::interp
