// The run driver: one interpreted program from source text to exit value or error number,
// with every area, region and file of the run released at its end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veskor::interp {

class Interpreter;

// Runs the program; argv[0] is the source file's name. Returns the error number when the
// run ended on an error (also left in errorNumber, errorMessage and errorText), else the
// program's exit value (0 after a stop).
std::int16_t RunInterpreter(Interpreter& in, std::string_view source, const std::vector<std::string>& argv);

// The body of a run, inside the run's recovery point; the areas must be allocated.
std::int16_t InterpretProgram(Interpreter& in, std::string_view source, const std::vector<std::string>& argv);

// Preprocesses and tokenises the whole program into the token area; sets programBytes and
// points Progptr at the start of the stream.
void PrepareProgram(Interpreter& in, std::string_view source);

// The marked text the tokeniser reads, for a source that needs no preprocessing: every line
// after a "\n/*0:n*/" marker, then one closing marker.
std::string MarkLines(std::string_view source);

// The program pointer of the run's argument vector: argc + 1 pointers (the last NULL)
// followed by the strings, in a region of its own. 34 when it exceeds 64 KB.
std::uint32_t BuildArgumentVector(Interpreter& in, const std::vector<std::string>& argv);

}  // namespace veskor::interp
