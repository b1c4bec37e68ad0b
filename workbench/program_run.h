// One run of the edited program: the command line split, the redirection files opened
// (a file that cannot be opened ends the request with error 72 or 73 before the
// interpreter starts), the interpreter run with the arguments, the files closed again.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "command_line.h"
#include "files.h"
#include "interpreter.h"

namespace veskor::workbench {

// The files behind "<" and ">" of one run. A workbench host answers the program's standard
// streams 0 and 1 from them (Stream, InputRedirected, OutputRedirected).
class RedirectionFiles {
public:
    // Opens the input file for reading, then the output file for writing. Answers 0, or 72
    // (the output file is then not touched) or 73; after a failure nothing is left open.
    std::int16_t Open(const RunCommandLine& line);
    void Close();

    std::FILE* Stream(int n) const { return n == 0 ? input_.get() : n == 1 ? output_.get() : nullptr; }
    bool InputRedirected() const { return input_ != nullptr; }
    bool OutputRedirected() const { return output_ != nullptr; }

private:
    interp::FileHandle input_, output_;
};

// Runs the source as the program named sourceName (empty for untitled text) with the
// command text's arguments and redirections. Returns the interpreter's result, or -1 when
// it was not started (the error number is then in in.errorNumber). runActive is set
// while the interpreter runs.
std::int16_t ExecuteProgram(interp::Interpreter& in, RedirectionFiles& files, std::string_view source,
                            std::string_view sourceName, std::string_view commandText);

}  // namespace veskor::workbench
