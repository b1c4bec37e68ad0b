// The groups of library calls behind the dispatch; each handles the codes of its group and
// answers false for any other. Arguments are on the value stack, the code already popped.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "format_io.h"
#include "memory.h"
#include "records.h"

namespace veskor::interp {

class Interpreter;
class WorkbenchHost;

bool StringCall(Interpreter& in, int code);     // strings, heap blocks, conversions, abs, math
bool StreamCall(Interpreter& in, int code);     // files and the standard streams
bool FormattedCall(Interpreter& in, int code);  // printf and scanf families
bool ConsoleCall(Interpreter& in, int code);    // exit, system, console, time, find

// Items the formatted call at the top of the stack occupies, counted from its frame size.
int FormattedArgumentItems(Interpreter& in);

// Brackets console input or output for the workbench: begin now, end when it goes.
class ConsoleBracket {
public:
    ConsoleBracket(WorkbenchHost& host, bool on);
    ~ConsoleBracket();
    ConsoleBracket(const ConsoleBracket&) = delete;
    ConsoleBracket& operator=(const ConsoleBracket&) = delete;

private:
    WorkbenchHost& host_;
    bool on_;
};

// A pointer argument with the bytes that may be stored through it: the array's own size
// when the argument names an array, so that an overrun of a local or member array is
// caught, not only one that leaves the region.
struct Destination {
    ProgramPointer pointer = 0;
    std::size_t room = kMaxRegionSize;
};
Destination DestinationOf(const StackItem& item);
Destination PopDestination(Interpreter& in);
// Stores bytes through a destination; 99 beyond its room or its region.
void WriteBounded(Memory& memory, const Destination& d, std::span<const std::uint8_t> bytes);

// A string and its NUL stored at p (checked).
void WriteProgramString(Memory& memory, ProgramPointer p, std::string_view text);
void WriteProgramString(Memory& memory, const Destination& d, std::string_view text);

// A path the program names, with "\" taken as "/".
std::string HostPath(std::string_view programPath);

}  // namespace veskor::interp
