// The library test bench: runs state, argument pushes, frames and temporary directories.
#include "sys_test_support.h"

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "stack.h"
#include "sys.h"

namespace veskor::interp::testing {

// mkdtemp replaces the X's in place, so it needs a writable string, and the path is taken from it
// only after the call.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "veskor-sys-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

// The error_code overload is used so that a failed removal doesn't throw out of the destructor.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string ReadBack(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    // The int keeps a 0xFF byte distinct from EOF, which would otherwise end the text early.
    for (int c; (c = std::getc(f)) != EOF;) text += static_cast<char>(c);
    return text;
}

// The host is declared before the interpreter in the class, so it is already constructed when
// passed here. The areas must exist before anything is pushed or DataSpaceBase is used.
LibraryBench::LibraryBench(MemoryLimits limits) : in(host, {}, limits) {
    in.AllocateAreas();
}

LibraryBench::~LibraryBench() {
    // The run is ended first, while the interpreter's areas still exist.
    EndRun();
    in.ReleaseAreas();
}

ProgramPointer LibraryBench::String(std::string_view text, std::size_t room) {
    // By default the region is exactly text plus NUL, so one byte more is an overrun; a smaller
    // room than that is ignored.
    const ProgramPointer p = Buffer(std::max(room, text.size() + 1));
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    in.memory.Write(p, bytes);
    return p;
}

ProgramPointer LibraryBench::Buffer(std::size_t size) {
    return MakePointer(in.memory.Allocate(RegionKind::DataSpace, size), 0);
}

// Arguments are pushed left to right and the code last. The same values are also packed into a
// byte image, which only formatted calls use. An error raised by the call leaves the stack as it
// was, for Error to reset.
void LibraryBench::Call(int code, const std::vector<Arg>& args) {
    const bool formatted =
        code == 14 || code == 15 || code == 20 || code == 34 || code == 35 || code == 52 || code == 53;
    std::vector<std::uint8_t> frame;
    for (const Arg& a : args) {
        std::uint8_t b[8] = {};
        switch (a.kind) {
            case Arg::kInt16:
                PushInt(in, static_cast<std::int16_t>(a.i));
                PutU16(b, static_cast<std::uint16_t>(a.i));
                frame.insert(frame.end(), b, b + 2);
                break;
            case Arg::kLong32:
                PushLong(in, a.i);
                PutU32(b, static_cast<std::uint32_t>(a.i));
                frame.insert(frame.end(), b, b + 4);
                break;
            case Arg::kDouble64:
                PushDouble(in, a.d);
                PutDouble(b, a.d);
                frame.insert(frame.end(), b, b + 8);
                break;
            case Arg::kPointer:
                PushPointer(in, static_cast<ProgramPointer>(a.i), a.type);
                // The array mark goes on the entry just pushed, so it must follow PushPointer;
                // length 0 leaves a plain pointer.
                if (a.arrayLength != 0) {
                    in.Top().Size = 1;
                    in.Top().Dims[0] = a.arrayLength;
                }
                PutU32(b, static_cast<std::uint32_t>(a.i));
                frame.insert(frame.end(), b, b + 4);
                break;
        }
    }
    if (formatted) {
        frame_ = FunctionFrame{};
        frame_.FrameBase = in.DataSpaceBase();
        // For sprintf with an array, a format and an int this is 4 + 4 + 2 = 10 bytes, laid out
        // from the start of the data space.
        frame_.ParamSize = static_cast<std::int16_t>(frame.size());
        in.memory.Write(frame_.FrameBase, frame);
        // The frame is a member because the interpreter keeps this pointer after Call returns.
        in.ctx.Curfunc = &frame_;
    }
    PushInt(in, static_cast<std::int16_t>(code));
    CallLibraryFunction(in);
}

// This holds only if the stack was empty before the call, which is why each wrapper resets
// Stackptr to 0.
void LibraryBench::ExpectOneResult() {
    EXPECT_EQ(in.ctx.Stackptr, 1) << "a call leaves exactly its result";
}

std::int16_t LibraryBench::Int(int code, const std::vector<Arg>& args) {
    Call(code, args);
    ExpectOneResult();
    // The type is read before the pop takes the entry away; a mismatch is reported but doesn't
    // stop the test.
    EXPECT_EQ(in.Top().Type, kInt);
    const std::int16_t v = PopInt(in);
    in.ctx.Stackptr = 0;
    return v;
}

std::int32_t LibraryBench::Long(int code, const std::vector<Arg>& args) {
    Call(code, args);
    ExpectOneResult();
    EXPECT_EQ(in.Top().Type, kLong);
    const std::int32_t v = PopLong(in);
    in.ctx.Stackptr = 0;
    return v;
}

double LibraryBench::Double(int code, const std::vector<Arg>& args) {
    Call(code, args);
    ExpectOneResult();
    EXPECT_EQ(in.Top().Type, kDouble);
    const double v = PopDouble(in);
    in.ctx.Stackptr = 0;
    return v;
}

ProgramPointer LibraryBench::Pointer(int code, const std::vector<Arg>& args) {
    Call(code, args);
    ExpectOneResult();
    // Only the pointer level is checked, so the target type may be char or void.
    EXPECT_EQ(in.Top().PtrLevel, 1);
    const ProgramPointer v = PopPointer(in);
    in.ctx.Stackptr = 0;
    return v;
}

std::int16_t LibraryBench::Error(int code, const std::vector<Arg>& args) {
    try {
        // Only InterpreterError becomes a number; other exceptions pass through. Both paths empty
        // the stack, which may hold leftover arguments or an unread result.
        Call(code, args);
    } catch (const InterpreterError& e) {
        in.ctx.Stackptr = 0;
        return e.number;
    }
    in.ctx.Stackptr = 0;
    return 0;
}

}  // namespace veskor::interp::testing
