// The library state's end of a run, and the registry operations of a run.
#include "library_state.h"

#include <memory>

#include "errors.h"
#include "interpreter.h"
#include "library_functions.h"

namespace veskor::interp {
namespace {

constexpr std::size_t kFileValueSize = 2;  // a FILE is an int to the program

void ReleaseStatic(Memory& memory, std::uint16_t& selector) {
    if (selector != 0 && memory.IsLive(selector) && memory.KindOf(selector) == RegionKind::LibraryStatic)
        memory.Release(selector);
    selector = 0;
}

}  // namespace

void ProgramLibrary::EndRun(Memory& memory) {
    files.CloseAll();
    devices.CloseAll();
    directions.Clear();
    finds.Clear();
    blocks.FreeAll(memory);
    ReleaseStatic(memory, tmSelector);
    ReleaseStatic(memory, ascSelector);
    ReleaseStatic(memory, tmpnamSelector);
}

void AttachLibrary(Interpreter& in) {
    LibraryHandle& handle = in.run.library;
    if (handle.state == nullptr) handle.state = std::make_unique<ProgramLibrary>();
    handle.codeOf = FindLibraryFunction;
}

ProgramLibrary& Library(Interpreter& in) {
    if (in.run.library.state == nullptr) AttachLibrary(in);
    return static_cast<ProgramLibrary&>(*in.run.library.state);
}

void EndLibraryRun(Interpreter& in) {
    // FILE value regions go with the rest of the run's memory; only the streams need closing.
    if (in.run.library.state != nullptr) Library(in).EndRun(in.memory);
    std::fflush(stdout);
    std::fflush(stderr);
}

StreamMapping StandardStream(Interpreter& in, ProgramPointer value) {
    StreamMapping m;
    m.mapped = true;
    if (value > kStdprn) {
        m.stream = Library(in).files.Find(value);
        if (m.stream == nullptr) RaiseError(kInvalidMemoryAccess);
        return m;
    }
    WorkbenchHost& host = in.host;
    switch (value) {
        case kStdin: m.console = !host.InputRedirected(); break;
        case kStdout: m.console = !host.OutputRedirected(); break;
        case kStderr: m.console = true; break;
        default: m.console = false; break;
    }
    if (m.console) host.BeginConsoleIo();
    if (std::FILE* own = host.ProgramStream(static_cast<int>(value))) {
        m.stream = own;
        return m;
    }
    switch (value) {
        case kStdin: m.stream = stdin; break;
        case kStdout: m.stream = stdout; break;
        case kStderr: m.stream = stderr; break;
        default: m.stream = Library(in).devices.Stream(static_cast<StandardStreamValue>(value)); break;
    }
    return m;
}

ProgramPointer RegisterFile(Interpreter& in, FileHandle stream) {
    ProgramLibrary& lib = Library(in);
    if (lib.files.Count() == FileRegistry::kCapacity) return 0;  // the handle closes it
    std::uint16_t selector;
    try {
        selector = in.GetMemory(RegionKind::FileValue, kFileValueSize);
    } catch (const InterpreterError& e) {
        if (e.number != kOutOfMemory) throw;
        return 0;
    }
    const ProgramPointer value = MakePointer(selector, 0);
    lib.files.Register(std::move(stream), value);
    return value;
}

FileHandle UnregisterFile(Interpreter& in, ProgramPointer value) {
    FileHandle stream = Library(in).files.Unregister(value);
    if (stream && in.memory.IsLive(SelectorOf(value))) in.memory.Release(SelectorOf(value));
    return stream;
}

void CloseAllFiles(Interpreter& in) {
    ProgramLibrary& lib = Library(in);
    lib.files.CloseAll();
    lib.devices.CloseAll();
    lib.directions.Clear();
}

bool PrepareStream(Interpreter& in, std::FILE* stream, StreamUse use) {
    if (stream == nullptr) return false;
    if (Library(in).directions.Prepare(stream, use)) return true;
    if (use == StreamUse::Unread) RaiseError(kInvalidMemoryAccess);  // ungetc after a write
    return false;
}

void FreeBlock(Interpreter& in, ProgramPointer block) {
    if (block == 0) return;
    ProgramLibrary& lib = Library(in);
    const std::uint16_t selector = SelectorOf(block);
    // Only the start of a block the program still holds may be freed: a second free, a
    // pointer into the middle of a block or into anything else is the program's fault.
    if (OffsetOf(block) != 0 || !lib.blocks.Contains(selector) || !in.memory.IsLive(selector))
        RaiseError(kInvalidMemoryAccess);
    in.memory.Release(selector);
    lib.blocks.Unregister(selector);
}

void FreeAllBlocks(Interpreter& in) {
    Library(in).blocks.FreeAll(in.memory);
}

}  // namespace veskor::interp
