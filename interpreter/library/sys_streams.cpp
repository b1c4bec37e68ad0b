// Library calls on streams: the standard streams through their mapping, files the program
// opened through the registry, and the calls that name files.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "devices.h"
#include "errors.h"
#include "interpreter.h"
#include "library_state.h"
#include "stack.h"
#include "sys_calls.h"

namespace veskor::interp {
namespace {

// A mapped stream for the length of one call; the console bracket closes with it.
class MappedStream {
public:
    MappedStream(Interpreter& in, ProgramPointer value) : in_(in), m_(StandardStream(in, value)) {}
    // The body runs on each way out of the call, an exception included, so a call that returns
    // early or raises midway still ends the console bracket.
    ~MappedStream() {
        if (m_.mapped && m_.console) in_.host.EndConsoleIo();
    }
    // A copy would run the destructor a second time and end the same console bracket twice.
    MappedStream(const MappedStream&) = delete;
    MappedStream& operator=(const MappedStream&) = delete;

    std::FILE* get() const { return m_.stream; }
    // True means only that a stream stands behind the value. Reading or writing still has to go
    // through For(), which may refuse a stream that exists.
    explicit operator bool() const { return m_.stream != nullptr; }
    // The stream readied for the use; nullptr when it is not available or the use cannot be made.
    std::FILE* For(StreamUse use) const { return PrepareStream(in_, m_.stream, use) ? m_.stream : nullptr; }

private:
    Interpreter& in_;
    StreamMapping m_;
};

// Holds a value at the 16-bit limits instead of letting the cast wrap: 40001 becomes 32767, where
// a plain cast would give -25535.
std::int16_t Clamp16(long v) {
    return static_cast<std::int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

// Reads a line of at most limit characters (the newline included when it comes); false
// at the end of input with nothing read.
bool ReadLine(std::FILE* f, std::size_t limit, bool keepNewline, std::string& line) {
    // Tells an empty line from the end of input. Both leave line empty, but a lone newline sets
    // any and so counts as a line read.
    bool any = false;
    // The limit is tested before the next getc, so a character beyond it stays in the stream for
    // the next read. With limit 0 nothing is read and the answer is false. The count is line's own
    // size, so callers pass an empty string.
    while (line.size() < limit) {
        const int c = std::getc(f);
        if (c == EOF) break;
        any = true;
        if (c == '\n') {
            if (keepNewline) line += '\n';
            break;
        }
        line += static_cast<char>(c);
    }
    return any;
}

// puts answers the characters written and fputs 1, as the reference C library does.
std::int16_t PutText(std::FILE* f, const std::string& s, bool newline) {
    // A short write fails the call. An empty string passes, as 0 characters wanted equal 0
    // written.
    if (std::fwrite(s.data(), 1, s.size(), f) != s.size()) return EOF;
    if (!newline) return 1;
    if (std::fputc('\n', f) == EOF) return EOF;
    // The 1 added is the newline, so "abc" answers 4.
    return Clamp16(static_cast<long>(s.size() + 1));
}

// A name of the form /tmp/TMPxxxxxx that no file has.
std::string TemporaryName(ProgramLibrary& lib) {
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (;;) {
        // The counter moves on with each attempt, so a name already in use leads to a different
        // one on the next turn, and later calls go on from there. The arithmetic is unsigned and
        // may wrap.
        std::uint32_t n = static_cast<std::uint32_t>(::getpid()) * 7919u + lib.tmpnamCounter++;
        std::string name = "/tmp/TMP";
        // Digits come out lowest first: n = 37 gives 1, then 1, then four zeros, so the name is
        // /tmp/TMP110000. Six base-36 digits hold fewer values than 32 bits do, so what is left of
        // a large n is dropped.
        for (int i = 0; i < 6; ++i, n /= 36) name += kDigits[n % 36];
        if (::access(name.c_str(), F_OK) != 0) return name;
    }
}

}  // namespace

namespace calls {

void Getchar(Interpreter& in) {
    MappedStream f(in, kStdin);
    std::FILE* s = f.For(StreamUse::Read);
    // A byte 0xFF arrives as 255 and the end of input as -1, so the program can tell them apart in
    // 16 bits.
    PushInt(in, s ? static_cast<std::int16_t>(std::getc(s)) : EOF);
}

void Putchar(Interpreter& in) {
    const std::int16_t c = PopInt(in);
    MappedStream f(in, kStdout);
    std::FILE* s = f.For(StreamUse::Write);
    // Only the low byte is written, and it is answered as an unsigned value: putchar(-1) writes
    // 0xFF and answers 255, not EOF.
    PushInt(in, s ? static_cast<std::int16_t>(std::fputc(c & 0xFF, s)) : EOF);
}

void Gets(Interpreter& in) {
    const Destination s = PopDestination(in);
    MappedStream f(in, kStdin);
    std::FILE* stream = f.For(StreamUse::Read);
    std::string line;
    // At the end of input the program's buffer is left untouched and NULL is answered. An empty
    // line goes on below and stores an empty string.
    if (!stream || !ReadLine(stream, kMaxRegionSize, false, line)) {
        PushPointer(in, 0, kChar);
        return;
    }
    WriteProgramString(in.memory, s, line);
    PushPointer(in, s.pointer, kChar);
}

void Puts(Interpreter& in) {
    // The text is read before the stream is mapped, so a bad pointer raises before any console
    // bracket opens.
    const std::string s = in.memory.ReadString(PopPointer(in));
    MappedStream f(in, kStdout);
    std::FILE* stream = f.For(StreamUse::Write);
    PushInt(in, stream ? PutText(stream, s, true) : EOF);
}

// Arguments come off the stack last one first, so the mode is popped before the name. The result
// stays NULL unless the host opens the file and it is registered.
void Fopen(Interpreter& in) {
    const std::string mode = in.memory.ReadString(PopPointer(in));
    const std::string name = HostPath(in.memory.ReadString(PopPointer(in)));
    ProgramPointer value = 0;
    // Only the first letter is checked here; the rest of the mode goes to the host's fopen as it
    // stands.
    if (!mode.empty() && (mode[0] == 'r' || mode[0] == 'w' || mode[0] == 'a')) {
        const auto device = FindDevicePath(name);
        FileHandle stream(std::fopen(device ? device->path.c_str() : name.c_str(), mode.c_str()));
        if (stream) value = RegisterFile(in, std::move(stream));
    } else {
        // The host's fopen is not called on this path, so errno would otherwise keep an older
        // value.
        errno = EINVAL;
    }
    PushPointer(in, value, kInt);
}

void Fclose(Interpreter& in) {
    const ProgramPointer value = PopPointer(in);
    // Values up to kStdprn, NULL among them, are not in the registry of opened files. They are
    // answered with -1 and nothing is closed.
    if (value <= kStdprn) {
        PushInt(in, -1);
        return;
    }
    FileHandle stream = UnregisterFile(in, value);
    if (!stream) RaiseError(kInvalidMemoryAccess);  // closed before, or never opened
    // The direction record is keyed by the host's stream pointer, so it goes before the close; a
    // later fopen may get the same address back.
    Library(in).directions.Forget(stream.get());
    // release() hands the stream to fclose, so the handle does not close it again.
    PushInt(in, std::fclose(stream.release()) == 0 ? 0 : -1);
}

void Fgetc(Interpreter& in) {
    MappedStream f(in, PopPointer(in));
    std::FILE* s = f.For(StreamUse::Read);
    PushInt(in, s ? static_cast<std::int16_t>(std::getc(s)) : EOF);
}

void Fputc(Interpreter& in) {
    MappedStream f(in, PopPointer(in));
    const std::int16_t c = PopInt(in);
    std::FILE* s = f.For(StreamUse::Write);
    PushInt(in, s ? static_cast<std::int16_t>(std::fputc(c & 0xFF, s)) : EOF);
}

void Fgets(Interpreter& in) {
    MappedStream f(in, PopPointer(in));
    const std::int16_t n = PopInt(in);
    const Destination s = PopDestination(in);
    std::string line;
    // A count of 0 or less leaves stream null and answers NULL without touching the stream.
    std::FILE* stream = n > 0 ? f.For(StreamUse::Read) : nullptr;
    // With n = 1 there is room for the NUL alone: ReadLine is skipped, since its limit of 0 would
    // report the end of input, and an empty string is stored. With n = 10 at most 9 characters are
    // read.
    if (!stream || (n > 1 && !ReadLine(stream, static_cast<std::size_t>(n - 1), true, line))) {
        PushPointer(in, 0, kChar);
        return;
    }
    WriteProgramString(in.memory, s, line);
    PushPointer(in, s.pointer, kChar);
}

void Fputs(Interpreter& in) {
    MappedStream f(in, PopPointer(in));
    // The stream is the last argument and is popped first, so the text is read with the stream
    // already mapped. If the read throws, f's destructor still runs.
    const std::string s = in.memory.ReadString(PopPointer(in));
    std::FILE* stream = f.For(StreamUse::Write);
    PushInt(in, stream ? PutText(stream, s, false) : EOF);
}

void Fread(Interpreter& in) {
    MappedStream f(in, PopPointer(in));
    const std::uint16_t count = static_cast<std::uint16_t>(PopInt(in));
    const std::uint16_t size = static_cast<std::uint16_t>(PopInt(in));
    const Destination buffer = PopDestination(in);
    std::size_t items = 0;
    // A size of 0 must not reach the division below; it answers 0 items.
    std::FILE* stream = size != 0 ? f.For(StreamUse::Read) : nullptr;
    if (stream) {
        // No region holds more than 64 KB: one item past that is enough to show an overrun.
        const std::size_t wanted = std::min<std::size_t>(count, kMaxRegionSize / size + 1);
        std::vector<std::uint8_t> bytes(wanted * size);
        // Only whole items are counted and copied to the program. With size 1000 and count 100,
        // wanted is 66, or 66000 bytes, just over a region.
        items = std::fread(bytes.data(), size, wanted, stream);
        WriteBounded(in.memory, buffer, std::span(bytes).first(items * size));
    }
    PushInt(in, static_cast<std::int16_t>(items));
}

void Fwrite(Interpreter& in) {
    MappedStream f(in, PopPointer(in));
    const std::uint16_t count = static_cast<std::uint16_t>(PopInt(in));
    const std::uint16_t size = static_cast<std::uint16_t>(PopInt(in));
    const ProgramPointer buffer = PopPointer(in);
    std::size_t items = 0;
    // An empty request answers 0 without looking at the buffer pointer.
    if (f && size != 0 && count != 0) {
        const std::size_t total = static_cast<std::size_t>(size) * count;
        if (total > kMaxRegionSize) RaiseError(kInvalidMemoryAccess);
        // The whole source range is checked before the stream is readied, so a bad pointer raises
        // with nothing written.
        const auto bytes = in.memory.View(buffer, total);
        if (std::FILE* stream = f.For(StreamUse::Write)) items = std::fwrite(bytes.data(), size, count, stream);
    }
    // The count keeps its 16 bits: 40000 items go on the stack as -25536, which the program reads
    // as 40000 when it takes it as unsigned.
    PushInt(in, static_cast<std::int16_t>(items));
}

void Ftell(Interpreter& in) {
    MappedStream f(in, PopPointer(in));
    const long at = f ? std::ftell(f.get()) : -1;
    // A position that does not fit the program's 32-bit long is answered as -1, like a failure.
    PushLong(in, at > INT32_MAX ? -1 : static_cast<std::int32_t>(at));
}

void Fseek(Interpreter& in) {
    const std::int16_t origin = PopInt(in);
    const std::int32_t offset = PopLong(in);
    MappedStream f(in, PopPointer(in));
    const bool moved = f && std::fseek(f.get(), offset, origin) == 0;
    // Switching between reading and writing needs a reposition in between, so the tracker is told
    // of the seek only when it succeeded.
    if (moved) Library(in).directions.Positioned(f.get());
    PushInt(in, moved ? 0 : -1);
}

void Ungetc(Interpreter& in) {
    MappedStream f(in, PopPointer(in));
    const std::int16_t c = PopInt(in);
    // ungetc(EOF) pushes nothing back and fails.
    std::FILE* s = c == EOF ? nullptr : f.For(StreamUse::Unread);
    PushInt(in, s ? static_cast<std::int16_t>(std::ungetc(c & 0xFF, s)) : EOF);
}

void Rename(Interpreter& in) {
    // The new name is the last argument, so it is popped first.
    const std::string to = HostPath(in.memory.ReadString(PopPointer(in)));
    const std::string from = HostPath(in.memory.ReadString(PopPointer(in)));
    PushInt(in, std::rename(from.c_str(), to.c_str()) == 0 ? 0 : -1);
}

void Rewind(Interpreter& in) {
    MappedStream f(in, PopPointer(in));
    if (f) {
        std::rewind(f.get());
        Library(in).directions.Positioned(f.get());
    }
    // A result is pushed even when there was no stream to rewind.
    PushInt(in, 0);
}

void Fflush(Interpreter& in) {
    MappedStream f(in, PopPointer(in));
    // The test of f matters: fflush on a null pointer would flush all the host's output streams.
    const bool flushed = f && std::fflush(f.get()) == 0;
    if (flushed) Library(in).directions.Flushed(f.get());
    PushInt(in, flushed ? 0 : EOF);
}

void Remove(Interpreter& in) {
    const std::string name = HostPath(in.memory.ReadString(PopPointer(in)));
    PushInt(in, std::remove(name.c_str()) == 0 ? 0 : -1);
}

void Tmpfile(Interpreter& in) {
    FileHandle stream(std::tmpfile());
    // The file goes into the same registry as one from fopen, so Fclose handles both alike.
    PushPointer(in, stream ? RegisterFile(in, std::move(stream)) : 0, kInt);
}

void Tmpnam(Interpreter& in) {
    ProgramPointer s = PopPointer(in);
    ProgramLibrary& lib = Library(in);
    const std::string name = TemporaryName(lib);
    if (s == 0) {
        // The region is made on the first call with NULL and kept, so each later such call
        // overwrites the name before it. A name takes 14 characters and its NUL, well within 32
        // bytes.
        if (lib.tmpnamSelector == 0) lib.tmpnamSelector = in.GetMemory(RegionKind::LibraryStatic, 32);
        s = MakePointer(lib.tmpnamSelector, 0);
    }
    WriteProgramString(in.memory, s, name);
    PushPointer(in, s, kChar);
}

}  // namespace calls
}  // namespace veskor::interp
