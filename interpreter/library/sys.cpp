// The library dispatch: pops the code, runs its row's handler, and turns a user break
// inside the call into the result 0.
#include "sys.h"

#include <algorithm>

#include "errors.h"
#include "host.h"
#include "interpreter.h"
#include "item_shape.h"
#include "library_functions.h"
#include "stack.h"
#include "sys_calls.h"

namespace veskor::interp {

// Runs library calls from the value stack and holds the helpers that their handlers share.
// CallLibraryFunction takes the code off the stack, notes where the arguments begin and runs the
// handler, which works on the same stack. Destinations carry the room behind a pointer, so
// WriteBounded can refuse a store before memory is touched.
ConsoleBracket::ConsoleBracket(WorkbenchHost& host, bool on) : host_(host), on_(on) {
    if (on_) host_.BeginConsoleIo();
}

ConsoleBracket::~ConsoleBracket() {
    if (on_) host_.EndConsoleIo();
}

void WriteProgramString(Memory& memory, ProgramPointer p, std::string_view text) {
    // At least one byte must remain for the NUL, hence the test for equality too.
    if (text.size() >= kMaxRegionSize) RaiseError(kInvalidMemoryAccess);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    memory.Write(p, bytes);
}

Destination DestinationOf(const StackItem& item) {
    Destination d;
    d.pointer = item.Value.Pointer();
    // Only an array item that is not an address narrows the room; other pointers keep the default,
    // the largest region size.
    if (IsArrayItem(item) && !item.IsAddress) {
        const std::int32_t size = ArrayObjectSize(item);
        if (size > 0) d.room = static_cast<std::size_t>(size);
    }
    return d;
}

Destination PopDestination(Interpreter& in) {
    if (in.ctx.Stackptr <= 0) RaiseError(kStackUnderflow);
    // Must look at the item before PopPointer removes it along with its array size.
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
    if (frame == nullptr) VESKOR_ASSERT_FAILED("Ctx.Curfunc != NULL", "sys");
    // CopyArguments gave every argument a slot of its value size, chars two bytes.
    std::int32_t bytes = 0;
    int items = 0;
    for (std::int32_t at = in.ctx.Stackptr; at > 0 && bytes < frame->ParamSize; --at, ++items) {
        const std::int16_t size = ValueSize(in.ItemAt(at));
        // Walks down from the top: a 4-byte format pointer, a char counted as 2 and an 8-byte
        // double fill a ParamSize of 14, giving 3 items.
        bytes += size == 1 ? 2 : std::max<std::int16_t>(size, 0);
    }
    if (bytes != frame->ParamSize) VESKOR_ASSERT_FAILED("frame matches arguments", "sys");
    return items;
}

void CallLibraryFunction(Interpreter& in) {
    const LibraryFunction* f = LibraryFunctionOf(PopInt(in));
    if (f == nullptr || f->handler == nullptr) VESKOR_ASSERT_FAILED("library code in table", "sys");
    const int arguments = f->Formatted() ? FormattedArgumentItems(in) : f->arguments;
    // Taken before the handler pops anything, so a break at whatever depth can drop the arguments
    // and leave one result.
    const std::int32_t base = in.ctx.Stackptr - arguments;
    if (base < 0) RaiseError(kStackUnderflow);
    try {
        f->handler(in);
    } catch (const LibraryBreak&) {
        in.ctx.Stackptr = base;
        PushInt(in, 0);
    }
}

void TagTmResult(Interpreter& in) {
    const std::int16_t id = in.identifiers.Find("tm");
    if (id == 0 || in.ctx.Stackptr <= 0) return;
    for (Variable* v = in.globals.last; v != nullptr; v = v->Prev) {
        // Looks for the struct entry that is its own Tag; if the program declares no such tm, the
        // result stays as it was pushed.
        if (v->Id != id || v->Tag != v || v->Type != kStruct) continue;
        StackItem& top = in.Top();
        top.Tag = v->Tag;
        if (v->HasMembers()) top.Members = &v->Members;
        return;
    }
}

}  // namespace veskor::interp
