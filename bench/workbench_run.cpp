// The workbench's own costs, on the headless backend: a keystroke in a 2,000-line file in
// the workbench's editor until it is on the screen, F9's preparation of a 2,000-line program,
// and the bench programs run through the workbench's host (statement hook, break-key polls,
// the console device) against the plain interpreter as interp_run runs them. Not a test.
//
//     build/bin/workbench_run_bench [PROGRAM.c ...]   (default: the programs beside this file)
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor.h"
#include "editor_window.h"
#include "engine.h"
#include "headless.h"
#include "interpreter.h"
#include "keys.h"
#include "library.h"
#include "machine.h"
#include "main_menu.h"
#include "message_system.h"
#include "messages.h"
#include "run.h"
#include "run_control.h"
#include "settings.h"
#include "window.h"
#include "workbench_handler.h"
#include "workbench_host.h"
#include "workbench_state.h"

namespace {

using namespace textwin;
using namespace veskor::workbench;
using Clock = std::chrono::steady_clock;

// Limits behind the exit status: the first for the mean time of a key, the second for the slowest
// start of the long program, the third for the hosted time divided by the plain time.
constexpr double kKeystrokeLimitMs = 10, kStartLimitMs = 100, kRatioLimit = 1.2;
constexpr int kRepeats = 3;

// Processor time of the whole process, so time the machine gives to other processes is not
// counted.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A file that cannot be opened gives an empty string, without an error. Binary mode keeps the
// bytes as they are.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The workbench as veskor builds it, on the headless screen.
struct Workbench {
    // The order of these three members matters: each is built from the one before it, and they are
    // destroyed in reverse.
    veskor::platform::HeadlessBackend backend{{80, 25}, true};
    veskor::platform::Machine machine{backend};
    veskor::platform::MachineInstallation installed{machine};

    // The application window comes first because the editor's place and size are worked out from
    // its rectangle. The state is reset before any window handle is stored in it.
    Workbench() {
        ResetWorkbench();
        ResetLibrary();
        SetColorTable(ColorScheme);
        StartMessaging();
        Window* app = CreateWindow(APPLICATION, kApplicationTitle, 0, 0, -1, -1, &MainMenu(), nullptr, WorkbenchHandler,
                                   WITH_STATUS_BAR);
        Wb().applWnd = app;
        // The editor fills what the frame leaves free: with a side inset of 1, a window 80 wide
        // gives an editor 78 wide that starts one column in.
        const s16 side = SideInset(app), top = TopInset(app), bottom = BottomInset(app);
        Wb().editWnd = CreateWindow(EDITOR, nullptr, static_cast<s16>(app->rect.left + side),
                                    static_cast<s16>(app->rect.top + top), static_cast<s16>(app->height - top - bottom),
                                    static_cast<s16>(app->width - 2 * side), nullptr, nullptr, SourceEditorHandler,
                                    WITH_BORDER | MULTI_LINE | WITH_VSCROLL | WITH_HSCROLL);
        // Keystrokes() pushes keys without naming a window, so the editor must hold the focus to
        // receive them.
        SendMessage(Wb().editWnd, FOCUS, TRUE, 0);
    }
    // The body runs before the members are destroyed, so the shared state is reset while the
    // machine is still installed.
    ~Workbench() {
        ResetWorkbench();
        ResetLibrary();
    }
    void Load(const std::string& text) {
        SetTextWithTabFill(Wb().editWnd, text);
        SendMessage(Wb().editWnd, PAINT_CLIENT, 0, 0);
    }
};

// 2,000 lines: 200 functions of ten lines each and a main that returns at once.
std::string LongProgram() {
    std::string text;
    // f0 to f198 make 1,990 lines and main adds ten, blank lines included, which gives 2,000.
    for (int i = 0; i < 199; ++i) {
        const std::string n = std::to_string(i);
        text += "int f" + n + "(int a)\n{\n\tint b;\n\n\tb = a * 3 + " + n +
                ";\n\tif (b > 100)\n\t\tb = b - 100;\n"
                "\treturn b;\n}\n\n";
    }
    // r is 0, so f0 is never called and main returns 0, the result the F9 check expects.
    text += "int main()\n{\n\tint r;\n\n\tr = 0;\n\tif (r > 1)\n\t\tr = f0(r);\n\treturn r;\n}\n\n";
    return text;
}

// Both times are in milliseconds.
struct Figures {
    double mean = 0, worst = 0;
};

// Each key enters through the backend's queue, so the time covers dispatching, handling and
// presenting. The keys are used in turn; `keys` must not be empty and `count` must be above 0, as
// both are divisors.
Figures Keystrokes(Workbench& wb, const std::vector<u16>& keys, int count) {
    double total = 0, worst = 0;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        wb.backend.PushKey(keys[static_cast<std::size_t>(i) % keys.size()]);
        DispatchEvents();
        wb.machine.Present();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        total += ms;
        worst = std::max(worst, ms);
    }
    return {total / count, worst};
}

// Standard output to /dev/null meanwhile, as a benchmark's output is of no interest here.
class QuietOutput {
public:
    QuietOutput() : saved_(dup(STDOUT_FILENO)) {
        // Text still buffered belongs to the real output and would be lost if it were flushed
        // after the switch.
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietOutput() {
        // Flushed while descriptor 1 still leads to /dev/null; otherwise the program's leftover
        // output would appear once the real one is back.
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }

private:
    // Owned duplicate of the real standard output, closed after it has been restored.
    int saved_;
};

}  // namespace

int main(int argc, char** argv) {
    // Gathers all verdicts: a missed limit does not stop the later measurements, it only changes
    // the exit status.
    bool ok = true;
    {
        // Lives in its own block so that it is gone before the loop below builds further
        // workbenches on the same shared state.
        Workbench wb;
        std::string text = LongProgram();
        wb.Load(text);
        Window* e = Wb().editWnd;
        for (int i = 0; i < 1000; ++i) SendMessage(e, KEY_PRESS, KEY_DOWN, 0);  // the middle of the file
        // The line lies in a function that main does not call, so the runs below do not reach it.
        Wb().breakpoints.Set(1010);
        // 2,000 keys are 500 full rounds of two insertions and two backspaces, so the text is
        // unchanged when the program is run below.
        const Figures insert = Keystrokes(wb, {'x', 'y', KEY_BACKSPACE, KEY_BACKSPACE}, 2000);
        const Figures moves = Keystrokes(wb, {KEY_DOWN, KEY_RIGHT, KEY_UP, KEY_LEFT}, 2000);
        const Figures pages = Keystrokes(wb, {KEY_PGDN, KEY_PGUP}, 1000);
        std::printf(
            "keystroke in a %d-line file (mean / worst, ms): type %.3f / %.2f, cursor %.3f / %.2f, page %.3f / %.2f\n",
            e->lineCount, insert.mean, insert.worst, moves.mean, moves.worst, pages.mean, pages.worst);
        // Only the means are judged; the worst times are printed for information.
        ok = ok && std::max({insert.mean, moves.mean, pages.mean}) < kKeystrokeLimitMs;

        // The long program needs more than the default limits.
        WorkbenchOptions o = CurrentOptions();
        o.ProgramSize = 60000, o.Functions = 400, o.SymbolTable = 2048, o.Variables = 2048;
        SetOptions(o);
        // The slowest run counts here, so every repetition has to stay under the limit.
        double worst = 0;
        s16 result = -1;
        for (int i = 0; i < kRepeats; ++i) {
            const auto start = Clock::now();
            result = ExecuteProgram();
            worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::printf("F9 on the %d-line program, prepared, run and ended (worst of %d): %.1f ms (result %d, error %d)\n",
                    e->lineCount, kRepeats, worst, result, ProgramInterpreter().errorNumber);
        // The result is checked too, since a program that was refused could otherwise pass as a
        // quick one.
        ok = ok && worst < kStartLimitMs && result == 0;
    }

    // Paths on the command line replace the default programs, they are not added to them.
    std::vector<std::string> programs(argv + 1, argv + argc);
    if (programs.empty())
        for (const char* name : {"fib", "sieve", "strings", "structs", "doubles"})
            programs.push_back(std::string(VESKOR_BENCH_DIR) + "/" + name + ".c");
    std::printf("%-10s %10s %10s %7s\n", "program", "interp s", "veskor s", "ratio");
    for (const std::string& path : programs) {
        const std::string source = ReadFile(path);
        // Start values far above a real run time, so the first measurement replaces them.
        double plain = 1e9, hosted = 1e9;
        std::int16_t plainResult = 0, hostedResult = 0;
        // A new workbench for each program; building it and loading the source stay outside the
        // timed part.
        Workbench wb;
        wb.Load(source);
        veskor::interp::HeadlessHost host;
        veskor::interp::Interpreter in(host, veskor::interp::StandardEngineHooks());
        in.runActive = true;
        // Turn about, so that a machine busy with other work slows both alike.
        for (int i = 0; i < kRepeats; ++i) {
            {
                // Made before the clock is read and destroyed after the time is taken, so the
                // redirection is not measured.
                QuietOutput quiet;
                const double start = CpuSeconds();
                plainResult = veskor::interp::RunInterpreter(in, source, {path});
                // The fastest of the runs is kept on both sides, as it is the least disturbed one.
                plain = std::min(plain, CpuSeconds() - start);
            }
            // Bracketed as F9 brackets its run (without the prompt and the exit code box).
            StepControl& control = Wb().control;
            const double start = CpuSeconds();
            // The calls around the run are inside the timed part, so their cost counts as the
            // host's. EndRun takes the error number that the run left behind.
            control.Run();
            control.BeginRun();
            hostedResult = ExecuteProgram();
            control.EndRun(ProgramInterpreter().errorNumber);
            hosted = std::min(hosted, CpuSeconds() - start);
        }
        const double ratio = hosted / plain;
        // Being fast is not enough: both ways must also return the same result. With 0.50 s plain,
        // 0.58 s hosted gives 1.16 and passes, while 0.61 s gives 1.22 and fails.
        const bool pass = ratio <= kRatioLimit && plainResult == hostedResult;
        ok = ok && pass;
        // Only the file name is shown; a path without a slash is shown whole.
        const std::size_t slash = path.find_last_of('/');
        std::printf("%-10s %10.3f %10.3f %7.2f %s\n", path.substr(slash == std::string::npos ? 0 : slash + 1).c_str(),
                    plain, hosted, ratio, pass ? "PASS" : "FAIL");
    }
    return ok ? 0 : 1;
}
