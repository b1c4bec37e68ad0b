// Fuzz entry: any text run as a whole program twice, once with the compiled forms and once
// by the token walk alone. Both runs must print the same, end with the same value or the
// same error at the same place, and leave nothing allocated.
#include <pthread.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine.h"
#include "headers_beside.h"
#include "interpreter.h"
#include "program_fuzz_host.h"
#include "run.h"

namespace {

using namespace veskor::interp;

struct Outcome {
    std::int16_t result = 0;
    std::int16_t error = 0;
    std::string where;  // file and line of an error
    std::string message;
    std::string output;
};

// An in-memory stream for the program's standard output; its text is read after the run.
class OutputCapture {
public:
    OutputCapture() : stream_(open_memstream(&buffer_, &size_)) {}
    ~OutputCapture() {
        if (stream_ != nullptr) std::fclose(stream_);
        std::free(buffer_);
    }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;
    std::FILE* stream() { return stream_; }
    std::string Text() {
        std::fflush(stream_);
        return std::string(buffer_ != nullptr ? buffer_ : "", size_);
    }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

Outcome Run(std::string_view text, bool compiled) {
    OutputCapture output;
    if (output.stream() == nullptr) std::abort();
    fuzz::BudgetHost host(output.stream());
    MemoryLimits limits;
    limits.DataSpace = 4096;
    Interpreter in(host, StandardEngineHooks(), limits);
    in.compiledForms = compiled;
    in.runActive = true;
    Outcome o;
    o.result = RunInterpreter(in, text, {"fuzz.c"});
    if (in.AreasAllocated() || in.memory.LiveCount() != 0) __builtin_trap();
    o.error = in.errorNumber;
    if (o.error != 0) o.where = in.errorText + "(line " + std::to_string(in.ctx.Curline) + ")";
    o.message = in.errorMessage;
    o.output = output.Text();
    return o;
}

// Runs f on a thread whose stack is so large that no run meets a limit of the host stack
// (error 15 of the host stack, error 19 of the expression nesting budget, which is taken from
// the stack's resource limit) before its own limits (the value stack, the data space). The
// walk takes far more host stack per call than the compiled forms, more still under the
// sanitizers, so which limit a runaway recursion meets first would otherwise depend on the
// build, not on the program.
template <class F>
void OnLargeStack(F& f) {
    constexpr std::size_t kStackBytes = std::size_t{256} << 20;
    static const bool raised = [] {
        rlimit r{};
        if (getrlimit(RLIMIT_STACK, &r) != 0) return false;
        const rlim_t wanted = rlim_t{64} << 20;
        if (r.rlim_cur != RLIM_INFINITY && r.rlim_cur < wanted) {
            r.rlim_cur = r.rlim_max == RLIM_INFINITY || r.rlim_max >= wanted ? wanted : r.rlim_max;
            setrlimit(RLIMIT_STACK, &r);
        }
        return true;
    }();
    (void)raised;
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0 || pthread_attr_setstacksize(&attr, kStackBytes) != 0) std::abort();
    pthread_t thread;
    const auto body = [](void* p) -> void* {
        (*static_cast<F*>(p))();
        return nullptr;
    };
    if (pthread_create(&thread, &attr, body, &f) != 0) std::abort();
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

Outcome RunAlone(std::string_view text, bool compiled) {
    Outcome o;
    auto run = [&] { o = Run(text, compiled); };
    OnLargeStack(run);
    return o;
}

void Report(const char* what, const std::string& compiled, const std::string& walked) {
    std::fprintf(stderr, "%s differs:\n compiled: %s\n walked:   %s\n", what, compiled.c_str(), walked.c_str());
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::RequireHeadersBeside();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!fuzz::Harmless(text)) return 0;
    const Outcome compiled = RunAlone(text, true);
    const Outcome walked = RunAlone(text, false);
    if (compiled.error != walked.error || compiled.result != walked.result)
        Report("result", std::to_string(compiled.result) + " error " + std::to_string(compiled.error),
               std::to_string(walked.result) + " error " + std::to_string(walked.error));
    if (compiled.where != walked.where) Report("error place", compiled.where, walked.where);
    if (compiled.message != walked.message) Report("error message", compiled.message, walked.message);
    if (compiled.output != walked.output) Report("output", compiled.output, walked.output);
    return 0;
}
