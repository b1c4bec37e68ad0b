// Library calls that leave the program's own data: exit, system, the console, the clock
// and calendar, and the DOS directory search.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

#include "command_interpreter.h"
#include "dos_find.h"
#include "errors.h"
#include "interpreter.h"
#include "library_state.h"
#include "program_time.h"
#include "stack.h"
#include "sys.h"
#include "sys_calls.h"

namespace veskor::interp {
namespace {

constexpr std::uint16_t kFindMagic = 0x4656;  // marks a find block that findfirst filled
// Room for the longest text: with all fields 16-bit, FormatAscTime yields at most 42 characters
// and a NUL.
constexpr std::size_t kAscTimeSize = 64;

void WriteFindEntry(Memory& memory, ProgramPointer block, std::uint16_t id, const FindEntry& e) {
    // The fixed part is 30 bytes, followed by the name and its NUL: "README.TXT" makes 41 bytes.
    // The fill with zeros supplies the NUL and clears bytes 4 to 20, which hold nothing here.
    std::vector<std::uint8_t> bytes(30 + e.name.size() + 1, 0);
    PutU16(bytes.data(), kFindMagic);
    PutU16(bytes.data() + 2, id);
    bytes[21] = e.attributes;
    PutU16(bytes.data() + 22, e.time);
    PutU16(bytes.data() + 24, e.date);
    PutU32(bytes.data() + 26, e.size);
    std::copy(e.name.begin(), e.name.end(), bytes.begin() + 30);
    memory.Write(block, bytes);
}

// Moves search id on by one entry. When none is left the block keeps its old contents, and the
// program sees -1 with errno set.
std::int16_t FindNext(Interpreter& in, ProgramPointer block, std::uint16_t id) {
    const FindEntry* e = Library(in).finds.Next(id);
    if (e == nullptr) {
        errno = ENOENT;
        return -1;
    }
    // The id is written again with each entry, since Findnext takes it from the block.
    WriteFindEntry(in.memory, block, id, *e);
    return 0;
}

// selector is a reference to the library's own record, so a new region is remembered and later
// calls reuse it. A result therefore lasts only until the next call that shares the selector.
std::uint16_t StaticRegion(Interpreter& in, std::uint16_t& selector, std::size_t size) {
    // IsLive comes first, so kind and size are asked only of a region that still exists.
    const bool usable = selector != 0 && in.memory.IsLive(selector) &&
                        in.memory.KindOf(selector) == RegionKind::LibraryStatic && in.memory.SizeOf(selector) >= size;
    if (!usable) selector = in.GetMemory(RegionKind::LibraryStatic, size);
    return selector;
}

void BrokenDown(Interpreter& in, bool local) {
    const std::int32_t seconds = in.memory.LoadS32(PopPointer(in));
    const auto t = BreakDownTime(seconds, local);
    // Stays null when the host cannot convert the time; the static region is then left as it was.
    ProgramPointer result = 0;
    if (t) {
        result = MakePointer(StaticRegion(in, Library(in).tmSelector, kProgramTmSize), 0);
        WriteProgramTm(in.memory, result, *t);
    }
    PushPointer(in, result, kStruct);
    in.Top().Size = static_cast<std::int16_t>(kProgramTmSize);
    TagTmResult(in);
}

}  // namespace

namespace calls {

// The status stays on top as the run's exit value.
void Exit(Interpreter&) {
    throw ProgramExit{};
}

void System(Interpreter& in) {
    const ProgramPointer p = PopPointer(in);
    // Lasts to the end of the function, so the prompt for stepping is still inside the bracket.
    ConsoleBracket bracket(in.host, true);
    std::int16_t result;
    // A null command asks only whether a command interpreter can be run, answering 1 or 0 without
    // starting anything.
    if (p == 0) {
        result = ::access(platform::CommandInterpreter().c_str(), X_OK) == 0 ? 1 : 0;
    } else {
        const std::string command = in.memory.ReadString(p);
        std::fflush(nullptr);  // the program's buffered output goes before the child's
        result = static_cast<std::int16_t>(in.host.RunCommand(command));
    }
    PushInt(in, result);
    if (in.host.Stepping()) in.host.PromptReturn();
}

void Findfirst(Interpreter& in) {
    Memory& m = in.memory;
    // Arguments come off the stack last one first: attributes, block, path.
    const std::uint8_t attributes = static_cast<std::uint8_t>(PopInt(in));
    const ProgramPointer block = PopPointer(in);
    const std::string path = m.ReadString(PopPointer(in));
    m.View(block, 30);  // the block must be there even when nothing is found
    const std::uint16_t id = Library(in).finds.Start(FindEntries(path, attributes));
    if (id == 0) {
        errno = ENOENT;
        PushInt(in, -1);
    } else {
        // The first entry is delivered by the same step as later ones, so Findnext carries on with
        // the second.
        PushInt(in, FindNext(in, block, id));
    }
}

void Findnext(Interpreter& in) {
    const ProgramPointer block = PopPointer(in);
    // Only the mark and the id are needed. A block without the mark answers -1 and its id is never
    // used.
    const auto head = in.memory.View(block, 4);
    PushInt(in, GetU16(head.data()) == kFindMagic ? FindNext(in, block, GetU16(head.data() + 2)) : -1);
}

void Getch(Interpreter& in) {
    ConsoleBracket bracket(in.host, true);
    int key = in.host.ReadConsoleKey();
    // Code 3 is Ctrl-C. In a normal run the exception ends the call, and unwinding closes the
    // bracket; when stepping, 3 is returned like any other key.
    if (key == 3) {
        in.host.ProgramBreak();
        if (!in.host.Stepping()) throw LibraryBreak{};
    }
    // A 0 announces a second code for a special key. Setting bit 7 sets it apart from plain
    // characters: 0x48 comes back as 0xC8. A failed second read gives -1.
    if (key == 0) {
        const int scan = in.host.ReadConsoleKey();
        key = scan < 0 ? -1 : (scan | 0x80);
    }
    PushInt(in, static_cast<std::int16_t>(key));
}

void Putch(Interpreter& in) {
    const char c = static_cast<char>(PopInt(in));
    ConsoleBracket bracket(in.host, true);
    in.host.WriteConsole(std::string_view(&c, 1));
    PushInt(in, 0);
}

void Clrscr(Interpreter& in) {
    ConsoleBracket bracket(in.host, true);
    in.host.ClearScreen();
    PushInt(in, 0);
}

void Cursor(Interpreter& in) {
    // y is the last argument and so is popped first; the host takes x before y.
    const std::int16_t y = PopInt(in);
    const std::int16_t x = PopInt(in);
    ConsoleBracket bracket(in.host, true);
    in.host.SetCursorPosition(x, y);
    PushInt(in, 0);
}

void Asctime(Interpreter& in) {
    // The text is complete before the static region is fetched, so no program memory is written
    // until the fields have been read.
    const std::string text = FormatAscTime(ReadProgramTm(in.memory, PopPointer(in)));
    const ProgramPointer p = MakePointer(StaticRegion(in, Library(in).ascSelector, kAscTimeSize), 0);
    WriteProgramString(in.memory, p, text);
    PushPointer(in, p, kChar);
}

void Gmtime(Interpreter& in) {
    BrokenDown(in, false);
}
void Localtime(Interpreter& in) {
    BrokenDown(in, true);
}

void Mktime(Interpreter& in) {
    const ProgramPointer p = PopPointer(in);
    std::tm t = ReadProgramTm(in.memory, p);
    const std::int32_t value = MakeProgramTime(t);
    // On failure the program's struct keeps the values it was given.
    if (value != -1) WriteProgramTm(in.memory, p, t);
    PushLong(in, value);
}

void Time(Interpreter& in) {
    const ProgramPointer p = PopPointer(in);
    const auto now = static_cast<std::int32_t>(std::time(nullptr));
    // A null pointer is allowed and means that the time is only returned.
    if (p != 0) in.memory.Store32(p, static_cast<std::uint32_t>(now));
    PushLong(in, now);
}

}  // namespace calls
}  // namespace veskor::interp
