// The library dispatch: pops the code, hands the call to its group, and turns a user break
// inside the call into the result 0.
#include "sys.h"

#include <algorithm>
#include <array>

#include "errors.h"
#include "host.h"
#include "interpreter.h"
#include "item_shape.h"
#include "stack.h"
#include "sys_calls.h"

namespace veskor::interp {
namespace {

// Arguments of each code (index = code); -1 for the formatted calls, whose count follows
// from their frame, and for the codes the call mechanism keeps to itself.
constexpr std::array<std::int8_t, 78> kArgumentCounts = {
    -1, 1,  1,  -1, -1, 3,  1,  -1, -1, -1,  // 0-9
    0,  1,  1,  1,  -1, -1, 0,  1,  0,  2,   // 10-19
    -1, 2,  1,  1,  2,  3,  2,  4,  4,  1,   // 20-29
    3,  2,  2,  1,  -1, -1, 1,  1,  0,  1,   // 30-39
    2,  2,  3,  3,  1,  2,  3,  1,  1,  1,   // 40-49
    1,  1,  -1, -1, 1,  1,  1,  1,  1,  1,   // 50-59
    1,  1,  1,  1,  1,  1,  1,  1,  1,  1,   // 60-69
    1,  1,  1,  1,  1,  1,  2,  2,           // 70-77
};

bool IsFormatted(int code) {
    return code == 14 || code == 15 || code == 20 || code == 34 || code == 35 || code == 52 || code == 53;
}

}  // namespace

ConsoleBracket::ConsoleBracket(WorkbenchHost& host, bool on) : host_(host), on_(on) {
    if (on_) host_.BeginConsoleIo();
}

ConsoleBracket::~ConsoleBracket() {
    if (on_) host_.EndConsoleIo();
}

void WriteProgramString(Memory& memory, ProgramPointer p, std::string_view text) {
    if (text.size() >= kMaxRegionSize) RaiseError(kInvalidMemoryAccess);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    memory.Write(p, bytes);
}

Destination DestinationOf(const StackItem& item) {
    Destination d;
    d.pointer = item.Value.Pointer();
    if (IsArrayItem(item) && !item.IsAddress) {
        const std::int32_t size = ArrayObjectSize(item);
        if (size > 0) d.room = static_cast<std::size_t>(size);
    }
    return d;
}

Destination PopDestination(Interpreter& in) {
    if (in.ctx.Stackptr <= 0) RaiseError(14);
    Destination d = DestinationOf(in.Top());
    d.pointer = PopPointer(in);
    return d;
}

void WriteBounded(Memory& memory, const Destination& d, std::span<const std::uint8_t> bytes) {
    if (bytes.size() > d.room) RaiseError(kInvalidMemoryAccess);
    memory.Write(d.pointer, bytes);
}

void WriteProgramString(Memory& memory, const Destination& d, std::string_view text) {
    if (text.size() >= kMaxRegionSize) RaiseError(kInvalidMemoryAccess);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    WriteBounded(memory, d, bytes);
}

std::string HostPath(std::string_view programPath) {
    std::string path(programPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

int FormattedArgumentItems(Interpreter& in) {
    const FunctionFrame* frame = in.ctx.Curfunc;
    if (frame == nullptr) AssertFailed("Ctx.Curfunc != NULL", "sys", 60);
    // CopyArguments gave every argument a slot of its value size, chars two bytes.
    std::int32_t bytes = 0;
    int items = 0;
    for (std::int32_t at = in.ctx.Stackptr; at > 0 && bytes < frame->ParamSize; --at, ++items) {
        const std::int16_t size = ValueSize(in.ItemAt(at));
        bytes += size == 1 ? 2 : std::max<std::int16_t>(size, 0);
    }
    if (bytes != frame->ParamSize) AssertFailed("frame matches arguments", "sys", 70);
    return items;
}

void CallLibraryFunction(Interpreter& in) {
    const int code = PopInt(in);
    if (code < 1 || code >= static_cast<int>(kArgumentCounts.size()) ||
        (kArgumentCounts[static_cast<std::size_t>(code)] < 0 && !IsFormatted(code)))
        AssertFailed("library code in table", "sys", 80);
    const int arguments = IsFormatted(code) ? FormattedArgumentItems(in) : kArgumentCounts[static_cast<std::size_t>(code)];
    const std::int32_t base = in.ctx.Stackptr - arguments;
    if (base < 0) RaiseError(14);
    try {
        if (!StringCall(in, code) && !StreamCall(in, code) && !FormattedCall(in, code) && !ConsoleCall(in, code))
            AssertFailed("library code in table", "sys", 90);
    } catch (const LibraryBreak&) {
        in.ctx.Stackptr = base;
        PushInt(in, 0);
    }
}

void TagTmResult(Interpreter& in) {
    const std::int16_t id = in.identifiers.Find("tm");
    if (id == 0 || in.ctx.Stackptr <= 0) return;
    for (Variable* v = in.globals.last; v != nullptr; v = v->Prev) {
        if (v->Id != id || v->Tag != v || v->Type != kStruct) continue;
        StackItem& top = in.Top();
        top.Tag = v->Tag;
        if (v->HasMembers()) top.Members = &v->Members;
        return;
    }
}

}  // namespace veskor::interp
