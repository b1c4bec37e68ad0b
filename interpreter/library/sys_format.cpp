// The formatted calls: printf, fprintf, sprintf, cprintf, scanf, fscanf and sscanf, on the
// program's own formatting engines over the call's argument frame.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <stdio_ext.h>

#include "errors.h"
#include "interpreter.h"
#include "library_state.h"
#include "printf_engine.h"
#include "scan_format.h"
#include "scanf_engine.h"
#include "stack.h"
#include "sys_calls.h"

namespace veskor::interp {
namespace {

// The call's frame: `fixed` leading pointers, then the variable arguments.
class CallFrame {
public:
    CallFrame(Interpreter& in, std::size_t fixed) {
        const FunctionFrame* frame = in.ctx.Curfunc;
        if (frame == nullptr) VESKOR_ASSERT_FAILED("Ctx.Curfunc != NULL", "sys");
        if (frame->ParamSize < 0 || static_cast<std::size_t>(frame->ParamSize) < 4 * fixed)
            RaiseError(kArgumentMismatch);
        const auto view = in.memory.View(frame->FrameBase, static_cast<std::size_t>(frame->ParamSize));
        bytes_.assign(view.begin(), view.end());
        fixed_ = fixed;
    }
    ProgramPointer Pointer(std::size_t i) const { return GetU32(bytes_.data() + 4 * i); }
    ArgumentReader Variable() const { return ArgumentReader(std::span(bytes_).subspan(4 * fixed_)); }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t fixed_ = 0;
};

class MappedOutput {
public:
    MappedOutput(Interpreter& in, ProgramPointer value) : in_(in), m_(StandardStream(in, value)) {}
    ~MappedOutput() {
        if (m_.console) in_.host.EndConsoleIo();
    }
    MappedOutput(const MappedOutput&) = delete;
    MappedOutput& operator=(const MappedOutput&) = delete;
    std::FILE* get() const { return m_.stream; }
    bool console() const { return m_.console; }

private:
    Interpreter& in_;
    StreamMapping m_;
};

// The program's memory for the engines, knowing the arrays the call's arguments name: a
// store that starts inside one of them must end inside it.
class ArgumentMemory final : public ProgramMemory {
public:
    explicit ArgumentMemory(Interpreter& in) : memory_(in.memory) {
        const std::int32_t items = FormattedArgumentItems(in);
        for (std::int32_t at = in.ctx.Stackptr - items + 1; at <= in.ctx.Stackptr; ++at) {
            const Destination d = DestinationOf(in.ItemAt(at));
            if (d.room < kMaxRegionSize) arrays_.push_back(d);
        }
    }
    std::string ReadString(ProgramPointer p, std::size_t maxLength) override {
        return memory_.ReadString(p, maxLength);
    }
    void Write(ProgramPointer p, std::span<const std::uint8_t> bytes) override {
        // Of the arrays that hold p, the largest decides, so that an array inside another
        // one passed beside it refuses nothing the outer one allows.
        std::size_t limit = kMaxRegionSize;
        bool inside = false;
        for (const Destination& a : arrays_) {
            if (SelectorOf(a.pointer) != SelectorOf(p) || OffsetOf(p) < OffsetOf(a.pointer)) continue;
            const std::size_t from = OffsetOf(p) - OffsetOf(a.pointer);
            if (from >= a.room) continue;
            const std::size_t room = a.room - from;
            limit = inside ? std::max(limit, room) : room;
            inside = true;
        }
        if (inside && bytes.size() > limit) RaiseError(kInvalidMemoryAccess);
        memory_.Write(p, bytes);
    }

private:
    Memory& memory_;
    std::vector<Destination> arrays_;
};

std::int16_t Result(const PrintfResult& r, bool written) {
    if (r.failed || !written) return -1;
    return static_cast<std::int16_t>(r.text.size());
}

PrintfResult Format(Interpreter& in, const CallFrame& frame, std::size_t formatIndex) {
    ArgumentMemory memory(in);
    const std::string format = in.memory.ReadString(frame.Pointer(formatIndex));
    ArgumentReader args = frame.Variable();
    return FormatPrintf(format, args, memory);
}

std::int16_t PrintTo(Interpreter& in, ProgramPointer stream, const CallFrame& frame, std::size_t formatIndex) {
    MappedOutput out(in, stream);
    const PrintfResult r = Format(in, frame, formatIndex);
    bool written = false;
    if (std::FILE* f = out.get(); PrepareStream(in, f, StreamUse::Write))
        written = std::fwrite(r.text.data(), 1, r.text.size(), f) == r.text.size();
    return Result(r, written);
}

// The scanf family: from the console's stdin, a stream or a string.
enum class ScanFrom { Stdin, Stream, String };

std::int16_t Scan(Interpreter& in, const CallFrame& frame, ScanFrom from) {
    const std::size_t formatIndex = from == ScanFrom::Stdin ? 0 : 1;
    ArgumentMemory memory(in);
    const std::string format = ConvertScanFormat(in.memory.ReadString(frame.Pointer(formatIndex)));
    ArgumentReader args = frame.Variable();
    if (from == ScanFrom::String) {
        const std::string text = in.memory.ReadString(frame.Pointer(0));
        StringSource source(text);
        return ScanFormatted(format, source, args, memory);
    }
    MappedOutput stream(in, from == ScanFrom::Stdin ? ProgramPointer{kStdin} : frame.Pointer(0));
    if (!PrepareStream(in, stream.get(), StreamUse::Read)) return EOF;
    StreamSource source(stream.get());
    const std::int16_t result = ScanFormatted(format, source, args, memory);
    // Console input is line by line: what the line held beyond the conversions goes.
    if (from == ScanFrom::Stdin && stream.console()) __fpurge(stream.get());
    return result;
}

// Ends a formatted call: its arguments off the stack, its result on.
void Finish(Interpreter& in, std::int16_t result) {
    PopItems(in, FormattedArgumentItems(in));
    PushInt(in, result);
}

}  // namespace

namespace calls {

void Printf(Interpreter& in) {
    const CallFrame frame(in, 1);
    Finish(in, PrintTo(in, kStdout, frame, 0));
}

void Fprintf(Interpreter& in) {
    const CallFrame frame(in, 2);
    Finish(in, PrintTo(in, frame.Pointer(0), frame, 1));
}

void Sprintf(Interpreter& in) {
    const CallFrame frame(in, 2);
    const PrintfResult r = Format(in, frame, 1);
    // The buffer's item lies deepest of the call's items.
    const std::int32_t first = in.ctx.Stackptr - FormattedArgumentItems(in) + 1;
    Destination buffer = DestinationOf(in.ItemAt(first));
    buffer.pointer = frame.Pointer(0);
    WriteProgramString(in.memory, buffer, r.text);
    Finish(in, Result(r, true));
}

// The formatted text goes to the console as it is.
void Cprintf(Interpreter& in) {
    const CallFrame frame(in, 1);
    std::int16_t result = 0;
    {
        ConsoleBracket bracket(in.host, true);
        const PrintfResult r = Format(in, frame, 0);
        in.host.WriteConsole(r.text);
        result = Result(r, true);
    }
    Finish(in, result);
}

void Scanf(Interpreter& in) {
    const CallFrame frame(in, 1);
    Finish(in, Scan(in, frame, ScanFrom::Stdin));
}

void Fscanf(Interpreter& in) {
    const CallFrame frame(in, 2);
    Finish(in, Scan(in, frame, ScanFrom::Stream));
}

void Sscanf(Interpreter& in) {
    const CallFrame frame(in, 2);
    Finish(in, Scan(in, frame, ScanFrom::String));
}

}  // namespace calls
}  // namespace veskor::interp
