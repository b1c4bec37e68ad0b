// The state of the interpreted program's library calls within one interpreter: registries,
// devices, directory searches and the library's static results. The interpreter's run
// state holds it behind the library handle; the end of each run closes and frees what the
// run left behind.
#pragma once

#include <cstdint>

#include "dos_find.h"
#include "files.h"
#include "run_state.h"
#include "stream_directions.h"

namespace veskor::interp {

class Interpreter;

struct ProgramLibrary final : LibraryState {
    FileRegistry files;
    BlockRegistry blocks;
    StandardDevices devices;
    FindSearches finds;
    StreamDirections directions;
    // Library statics of the run (struct tm, asctime's text, tmpnam's name), made on first use.
    std::uint16_t tmSelector = 0;
    std::uint16_t ascSelector = 0;
    std::uint16_t tmpnamSelector = 0;
    std::uint32_t tmpnamCounter = 0;

    // Everything a run leaves: files and devices closed, blocks and statics released.
    void EndRun(Memory& memory);
};

// Attaches the library to the interpreter: its state (made once, kept from run to run) and
// its function names.
void AttachLibrary(Interpreter& in);
// The library's state of the interpreter, attached first when it is not yet.
ProgramLibrary& Library(Interpreter& in);

// The end of a run for the library: its state ended, the host's streams flushed.
void EndLibraryRun(Interpreter& in);

// The registry operations on the interpreter's library state.
// Turns a FILE value into its host stream: the standard streams for 0 to 4 (with the console
// decision and BeginConsoleIo), a registered stream otherwise; 99 for a FILE value that is
// not open (closed before, or never opened).
StreamMapping StandardStream(Interpreter& in, ProgramPointer value);
// A new FILE value for the stream; NULL (the stream closed) when 15 are open.
ProgramPointer RegisterFile(Interpreter& in, FileHandle stream);
// The stream of a registered FILE value, out of the registry; empty when not registered.
FileHandle UnregisterFile(Interpreter& in, ProgramPointer value);
void CloseAllFiles(Interpreter& in);
// Readies a mapped stream for a read, a write or a pushback (see StreamDirections); false
// (the call fails as the C library's would) for a stream that is not available or a switch
// that cannot be made. A pushback onto a stream last written raises 99.
bool PrepareStream(Interpreter& in, std::FILE* stream, StreamUse use);
// The interpreted free: NULL does nothing; anything but a live registered block raises 99.
void FreeBlock(Interpreter& in, ProgramPointer block);
void FreeAllBlocks(Interpreter& in);

}  // namespace veskor::interp
