// Run driver: areas in, preprocess, tokenise, link, start-up statement, everything out.
#include "run.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>

#include "errors.h"
#include "interpreter.h"
#include "library_state.h"
#include "preprocessor.h"
#include "scanner.h"
#include "stack.h"

namespace veskor::interp {
namespace {

// Takes a C source text through a whole run: it attaches the library, preprocesses, tokenises into
// the token region, links through a hook and then executes a generated statement that calls main.
// RunInterpreter resets the state and owns the areas, while PrepareProgram and InterpretProgram
// work with areas that already exist. InterpretWith turns errors into a recorded number and text.
// RunSources has to live as long as file names may be asked for.
constexpr std::size_t kErrorTextLimit = 159;  // ErrorText holds 160 characters with its NUL
// Size of the separate region that holds the tokens of the start-up statement.
constexpr std::size_t kStartupTokenArea = 80;

// The busy indicator is shown while the program is prepared and closed exactly once.
class BusyIndicator {
public:
    explicit BusyIndicator(WorkbenchHost& host) : host_(host) { host_.OpenBusyIndicator(); }
    ~BusyIndicator() { Close(); }
    BusyIndicator(const BusyIndicator&) = delete;
    BusyIndicator& operator=(const BusyIndicator&) = delete;
    // May be called repeatedly: the run closes the indicator before the program starts and again
    // after an error, and the destructor calls it once more.
    void Close() {
        if (open_) host_.CloseBusyIndicator();
        open_ = false;
    }

private:
    WorkbenchHost& host_;
    bool open_ = true;
};

// Source file names of the run, owned by its preprocessor until the run's end.
class RunSources {
public:
    explicit RunSources(Interpreter& in) : in_(in) {}
    ~RunSources() { CleanUp(); }
    RunSources(const RunSources&) = delete;
    RunSources& operator=(const RunSources&) = delete;

    std::string Preprocess(std::string_view source) {
        PreprocessOptions options;
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) options.programDirectory = exe.parent_path();
        options.editedFileName = in_.editedFileName;
        options.dispatchWhileBusy = [this] { in_.host.DispatchWhileBusy(); };
        pp_ = std::make_unique<Preprocessor>(std::move(options));
        // Set before preprocessing starts, so a file name can be looked up even when that step
        // fails. The callback uses this object, which is why copying is disabled.
        in_.sourceFileName = [this](std::int32_t n) { return pp_->SourceFileName(n); };
        try {
            return pp_->PreProcess(source);
        } catch (const InterpreterError& e) {
            // No token has been read yet, so the error position has to come from the preprocessor.
            // The error then travels on to the caller.
            in_.ctx.Curfile = static_cast<std::int16_t>(pp_->Curfile());
            in_.ctx.Curline = static_cast<std::int16_t>(pp_->Curline());
            if (e.number == kErrorDirective) in_.errorText = pp_->DirectiveErrorText();
            throw;
        }
    }

    void CleanUp() {
        // The callback goes first, since it reaches into the preprocessor released next.
        in_.sourceFileName = nullptr;
        pp_.reset();
    }

private:
    Interpreter& in_;
    std::unique_ptr<Preprocessor> pp_;
};

// Clears what an earlier run on the same interpreter may have left. The areas are handled
// separately by RunInterpreter.
void ResetRunState(Interpreter& in) {
    in.host.statementsWithoutHook = 0;
    in.globals = {};
    in.scopeFloor = nullptr;
    in.ctx.Curvar = nullptr;
    in.ctx.Curstruct = {};
    in.ctx.Curfunc = nullptr;
    in.flags = EngineFlags{};
    in.errorNumber = 0;
    in.errorMessage.clear();
    in.errorText.clear();
    errno = 0;
}

void PrepareWith(Interpreter& in, std::string_view source, RunSources& sources) {
    // The library's state and names, before the tokeniser meets the first call.
    AttachLibrary(in);
    const std::string text = sources.Preprocess(source);
    const auto area = in.memory.Bytes(in.areas.tokenSelector);
    // The byte count bounds the token stream for later users, such as the compiled expressions;
    // execution and linking start at offset 0.
    in.areas.programBytes = Tokenize(in, text, area);
    in.ctx.Progptr = MakePointer(in.areas.tokenSelector, 0);
}

std::int16_t InterpretWith(Interpreter& in, std::string_view source, const std::vector<std::string>& argv,
                           RunSources& sources) {
    BusyIndicator busy(in.host);
    try {
        PrepareWith(in, source, sources);
        if (in.hooks.linkProgram) in.hooks.linkProgram(in);
        // The link pass is done with the token stream: its expressions may be compiled now.
        in.areas.compiled.Enable(in.areas.tokenSelector, static_cast<std::size_t>(in.areas.programBytes));
        const std::uint32_t args = BuildArgumentVector(in, argv);
        char startup[40];
        // With two arguments the text is "return main(2,(char**)N);", where N is the vector's
        // address in decimal. Going through the tokeniser lets main be called like any other
        // function.
        std::snprintf(startup, sizeof startup, "return main(%d,(char**)%lu);", static_cast<int>(argv.size()),
                      static_cast<unsigned long>(args));
        // Has its own region, so the program's linked tokens stay untouched.
        const std::uint16_t statement = TokenizeToRegion(in, startup, kStartupTokenArea);
        in.ctx.Progptr = MakePointer(statement, 0);
        // The statement executor expects its first token, here "return", to be current already.
        NextToken(in);
        // The indicator must be gone before the program's output screen appears.
        busy.Close();
        if (!in.host.Stepping()) in.host.ShowOutputScreen();
        if (in.hooks.statement) in.hooks.statement(in);
    } catch (const InterpreterError& e) {
        in.RecordError(e.number, e.text);
    } catch (const RunStop&) {
    } catch (const ProgramExit&) {
    } catch (const std::bad_alloc&) {
        in.RecordError(kOutOfMemory, std::string(ErrorMessage(kOutOfMemory)));
    }
    busy.Close();
    // Reached after a normal end, an error, a stop or an exit alike, before the result is looked
    // at.
    EndLibraryRun(in);
    if (in.errorNumber != 0) return in.errorNumber;
    if (in.ctx.Stackptr == 0) return 0;  // no statement executor ran
    try {
        // The value left by the return statement, or the 0 pushed when the debugger stops the run.
        // Fetching it can itself raise an error, which is recorded like the others.
        return PopInt(in);
    } catch (const InterpreterError& e) {
        in.RecordError(e.number, e.text);
        return e.number;
    }
}

}  // namespace

std::string MarkLines(std::string_view source) {
    std::string out;
    out.reserve(source.size() + source.size() / 4 + 16);
    int line = 0;
    std::size_t start = 0;
    while (start < source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        out += "\n/*0:" + std::to_string(++line) + "*/";
        out.append(source.substr(start, end - start));
        start = end + 1;
    }
    out += "\n/*0:" + std::to_string(line + 1) + "*/";
    return out;
}

// Builds argv in one region: a table of 4-byte pointers with one spare entry, then the strings.
// For "a.c" and "x" the table takes 12 bytes, the strings start at 12 and 16, and the size is 18.
// The final null pointer and the NULs are not written here, so the region has to come zero-filled.
std::uint32_t BuildArgumentVector(Interpreter& in, const std::vector<std::string>& argv) {
    std::size_t size = 4 * (argv.size() + 1);
    for (const std::string& a : argv) size += a.size() + 1;
    // Checked before any offset is narrowed to 16 bits below.
    if (size > kMaxRegionSize) RaiseError(kOutOfMemory);
    const std::uint16_t selector = in.GetMemory(RegionKind::ArgumentVector, size);
    auto bytes = in.memory.Bytes(selector);
    std::size_t text = 4 * (argv.size() + 1);
    for (std::size_t i = 0; i < argv.size(); ++i) {
        PutU32(bytes.data() + 4 * i, MakePointer(selector, static_cast<std::uint16_t>(text)));
        std::copy(argv[i].begin(), argv[i].end(), bytes.begin() + static_cast<std::ptrdiff_t>(text));
        text += argv[i].size() + 1;
    }
    return MakePointer(selector, 0);
}

// Stops before linking. Errors go to the caller as exceptions, and file names can no longer be
// looked up once it returns.
void PrepareProgram(Interpreter& in, std::string_view source) {
    RunSources sources(in);
    PrepareWith(in, source, sources);
}

// Runs in areas the caller has allocated and leaves them in place; errors are recorded, not
// thrown.
std::int16_t InterpretProgram(Interpreter& in, std::string_view source, const std::vector<std::string>& argv) {
    RunSources sources(in);
    return InterpretWith(in, source, argv, sources);
}

std::int16_t RunInterpreter(Interpreter& in, std::string_view source, const std::vector<std::string>& argv) {
    ResetRunState(in);
    try {
        in.AllocateAreas();
    } catch (const InterpreterError& e) {
        in.RecordError(e.number, e.text);
        errno = 0;
        return e.number;
    }
    // Pushes out the host's own pending output before the program writes anything.
    std::fflush(stdout);
    // Whatever leaves the run, its areas and regions go with it.
    struct ReleaseAtEnd {
        Interpreter& in;
        ~ReleaseAtEnd() { in.ReleaseAreas(); }
    } release{in};
    std::int16_t result;
    {
        // The inner scope keeps the file names available while the error text is completed, and
        // drops them before the areas are released.
        RunSources sources(in);
        result = InterpretWith(in, source, argv, sources);
        if (in.errorNumber != 0 && in.ctx.Curfile != 0) {
            in.errorText += " " + in.SourceFileName(in.ctx.Curfile) + " Line " + std::to_string(in.ctx.Curline) + ": ";
            if (in.errorText.size() > kErrorTextLimit) in.errorText.resize(kErrorTextLimit);
        }
    }
    errno = 0;
    return result;
}

}  // namespace veskor::interp
