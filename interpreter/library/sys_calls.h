// The library's handlers and what they share: argument destinations, checked stores of
// strings, host paths and the console bracket. Arguments are on the value stack, the code
// already popped.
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

// The handlers of the library table, one for each function the library runs.
namespace calls {
// Strings, heap blocks, conversions, abs and the math functions.
void Strcmp(Interpreter& in);
void Strcpy(Interpreter& in);
void Strncmp(Interpreter& in);
void Strncpy(Interpreter& in);
void Strlen(Interpreter& in);
void Strcat(Interpreter& in);
void Strncat(Interpreter& in);
void Malloc(Interpreter& in);
void Free(Interpreter& in);
void Atof(Interpreter& in);
void Atoi(Interpreter& in);
void Atol(Interpreter& in);
void Abs(Interpreter& in);
void Acos(Interpreter& in);
void Asin(Interpreter& in);
void Atan(Interpreter& in);
void Ceil(Interpreter& in);
void Cos(Interpreter& in);
void Cosh(Interpreter& in);
void Exp(Interpreter& in);
void Fabs(Interpreter& in);
void Floor(Interpreter& in);
void Sin(Interpreter& in);
void Sinh(Interpreter& in);
void Sqrt(Interpreter& in);
void Tan(Interpreter& in);
void Tanh(Interpreter& in);
void Log(Interpreter& in);
void Log10(Interpreter& in);
void Pow(Interpreter& in);
void Atan2(Interpreter& in);
// Files and the standard streams.
void Getchar(Interpreter& in);
void Putchar(Interpreter& in);
void Gets(Interpreter& in);
void Puts(Interpreter& in);
void Fopen(Interpreter& in);
void Fclose(Interpreter& in);
void Fgetc(Interpreter& in);
void Fputc(Interpreter& in);
void Fgets(Interpreter& in);
void Fputs(Interpreter& in);
void Fread(Interpreter& in);
void Fwrite(Interpreter& in);
void Ftell(Interpreter& in);
void Fseek(Interpreter& in);
void Ungetc(Interpreter& in);
void Rename(Interpreter& in);
void Rewind(Interpreter& in);
void Fflush(Interpreter& in);
void Remove(Interpreter& in);
void Tmpfile(Interpreter& in);
void Tmpnam(Interpreter& in);
// The printf and scanf families.
void Printf(Interpreter& in);
void Fprintf(Interpreter& in);
void Sprintf(Interpreter& in);
void Cprintf(Interpreter& in);
void Scanf(Interpreter& in);
void Fscanf(Interpreter& in);
void Sscanf(Interpreter& in);
// Exit, system, the console, the clock and calendar, the directory search.
void Exit(Interpreter& in);
void System(Interpreter& in);
void Findfirst(Interpreter& in);
void Findnext(Interpreter& in);
void Getch(Interpreter& in);
void Putch(Interpreter& in);
void Clrscr(Interpreter& in);
void Cursor(Interpreter& in);
void Asctime(Interpreter& in);
void Gmtime(Interpreter& in);
void Localtime(Interpreter& in);
void Mktime(Interpreter& in);
void Time(Interpreter& in);
}  // namespace calls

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
