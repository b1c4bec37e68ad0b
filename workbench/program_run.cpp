// Starting one run with its arguments and redirection files.
#include "program_run.h"

#include <string>

#include "errors.h"
#include "run.h"

namespace veskor::workbench {

using namespace veskor::interp;

// Closing first leaves a stream this command line doesn't name at null, so ProgramStandardStream
// falls through to the console instead of an earlier run's file.
std::int16_t RedirectionFiles::Open(const RunCommandLine& line) {
    Close();
    if (!line.inputName.empty()) {
        input_.reset(std::fopen(line.inputName.c_str(), "r"));
        if (input_ == nullptr) return kStdinRedirectionError;
    }
    if (!line.outputName.empty()) {
        // Mode "w" empties an existing file, so a missing input file has to return before this
        // point.
        output_.reset(std::fopen(line.outputName.c_str(), "w"));
        if (output_ == nullptr) {
            // The input file may already be open here; without this, Stream(0) would go on
            // answering it after the failure.
            Close();
            return kStdoutRedirectionError;
        }
    }
    return 0;
}

void RedirectionFiles::Close() {
    input_.reset();
    output_.reset();
}

std::int16_t ExecuteProgram(Interpreter& in, RedirectionFiles& files, std::string_view source,
                            std::string_view sourceName, std::string_view commandText) {
    const RunCommandLine line = SplitCommandLine(commandText, sourceName);
    in.errorText.clear();
    in.errorNumber = 0;
    in.editedFileName = std::string(sourceName);
    if (const std::int16_t error = files.Open(line)) {
        in.RecordError(error, std::string(ErrorMessage(error)));
        return -1;
    }
    // Declared after the early return, as a failed Open has already closed its files; the
    // destructor also runs when an exception leaves RunInterpreter.
    struct CloseAtEnd {
        Interpreter& in;
        RedirectionFiles& files;
        ~CloseAtEnd() {
            in.runActive = false;
            files.Close();
        }
    } closeAtEnd{in, files};
    in.runActive = true;
    return RunInterpreter(in, source, line.arguments);
}

}  // namespace veskor::workbench
