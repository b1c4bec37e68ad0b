// Fuzz entry for the library dispatch: a byte script of calls on strings, heap blocks,
// conversions, math, the formatted string calls, the time calls and a scratch file, with
// arguments drawn from good, stale, wild and interior pointers. A call may end with an
// interpreter error; it must never fault, and the run's end must release everything.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "errors.h"
#include "host.h"
#include "interpreter.h"
#include "library_state.h"
#include "memory.h"
#include "stack.h"
#include "sys.h"

namespace {

using namespace veskor::interp;

// Codes that touch nothing outside the process but the scratch file it opens itself.
constexpr int kCodes[] = {23, 24, 25, 26, 27, 28, 29, 30, 31, 33, 36, 40, 41, 42, 43, 44, 45, 46, 47, 48,
                          49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 66, 71, 74, 76, 77, 22, 6};

// Reads past the end give 0, so a call that has begun gets all its arguments even when the input
// runs out; More is asked only between calls.
class Script {
public:
    Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Nothing is taken out of pointers, so a block that some call has released can still be picked
// later. The list is filled before the first call, which keeps the modulo in PickPointer from
// dividing by zero.
struct Pool {
    std::vector<ProgramPointer> pointers;
    ProgramPointer file = 0;
};

// The first byte picks the kind: 0 to 15 null, 16 to 23 the scratch file, 24 to 31 wild, the rest
// a pool entry, moved on by 0 to 15 bytes when odd. With six entries, 33 picks entry 3, and a next
// byte of 20 adds 4.
ProgramPointer PickPointer(Script& s, Pool& pool) {
    const std::uint8_t b = s.Byte();
    if (b < 16) return 0;
    if (b < 24) return pool.file;
    if (b < 32) return MakePointer(s.Word(), s.Word());  // wild
    const ProgramPointer base = pool.pointers[b % pool.pointers.size()];
    return b & 1 ? AddOffset(base, s.Byte() % 16) : base;
}

// Builds each argument twice, as a stack item and as raw bytes, because the formatted calls get a
// parameter area in memory as well. An InterpreterError passes through to the caller, which resets
// the stack and Curfunc.
void Call(Interpreter& in, Script& s, Pool& pool, FunctionFrame& frame) {
    const int code = kCodes[s.Byte() % std::size(kCodes)];
    const bool formatted = code == 52 || code == 53;
    // Formatted calls get 2 to 5 arguments, the others 1 to 4, of types drawn without regard to
    // what the call expects.
    const int arguments = formatted ? 2 + s.Byte() % 4 : 1 + s.Byte() % 4;
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < arguments; ++i) {
        std::uint8_t b[8] = {};
        switch (s.Byte() % 4) {
            case 0: {
                const std::uint16_t v = s.Word();
                PushInt(in, static_cast<std::int16_t>(v));
                PutU16(b, v);
                bytes.insert(bytes.end(), b, b + 2);
                break;
            }
            case 1: {
                const std::uint32_t v = static_cast<std::uint32_t>(s.Word()) << 16 | s.Word();
                PushLong(in, static_cast<std::int32_t>(v));
                PutU32(b, v);
                bytes.insert(bytes.end(), b, b + 4);
                break;
            }
            case 2: {
                const double v = static_cast<std::int16_t>(s.Word()) / 7.0;
                PushDouble(in, v);
                PutDouble(b, v);
                bytes.insert(bytes.end(), b, b + 8);
                break;
            }
            default: {
                const ProgramPointer p = PickPointer(s, pool);
                // The item is typed as a char pointer whatever it points at, the file value
                // included.
                PushPointer(in, p, kChar);
                PutU32(b, p);
                bytes.insert(bytes.end(), b, b + 4);
                break;
            }
        }
    }
    // The arguments lie end to end from the start of the data space, at most 40 bytes for five
    // doubles. The frame belongs to the caller because Curfunc still holds its address after this
    // function returns.
    if (formatted) {
        frame.FrameBase = in.DataSpaceBase();
        frame.ParamSize = static_cast<std::int16_t>(bytes.size());
        in.memory.Write(frame.FrameBase, bytes);
        in.ctx.Curfunc = &frame;
    }
    // The code goes on last, above the arguments.
    PushInt(in, static_cast<std::int16_t>(code));
    CallLibraryFunction(in);
    if (in.ctx.Stackptr > 0 && code == 47) {
        const ProgramPointer block = in.Top().Value.Pointer();
        if (block != 0) pool.pointers.push_back(block);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HeadlessHost host;
    Interpreter in(host);
    in.AllocateAreas();
    Pool pool;
    // The longest text takes 21 bytes with its terminator, so all fit in 32, and an interior
    // offset of up to 15 stays inside the region.
    for (const char* text : {"hello", "", "12345678901234567890", "%d %s %f", "3.25e1 word 17", "%5.2f|%-4d|%x"}) {
        const std::uint16_t sel = in.memory.Allocate(RegionKind::DataSpace, 32);
        std::vector<std::uint8_t> bytes(text, text + std::char_traits<char>::length(text) + 1);
        in.memory.Write(MakePointer(sel, 0), bytes);
        pool.pointers.push_back(MakePointer(sel, 0));
    }
    // If no scratch file can be made, pool.file stays 0 and picks of it are null.
    if (FileHandle f{std::tmpfile()}) pool.file = RegisterFile(in, std::move(f));
    FunctionFrame frame;
    Script script(data, size);
    for (int calls = 0; script.More() && calls < 64; ++calls) {
        try {
            Call(in, script, pool, frame);
        } catch (const InterpreterError&) {
        }
        // A call may leave its result or, after an error, its arguments behind; clearing both
        // gives the next call an empty stack and no stale frame.
        in.ctx.Stackptr = 0;
        in.ctx.Curfunc = nullptr;
    }
    EndLibraryRun(in);
    if (Library(in).files.Count() != 0 || Library(in).blocks.Count() != 0) __builtin_trap();
    in.ReleaseAreas();
    return 0;
}
