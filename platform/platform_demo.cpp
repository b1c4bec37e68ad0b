// A tiny program on the terminal backend: draws CP437 glyphs in colour, then shows each key
// and mouse report it decodes until 'q'. 's' and 'a' crash on purpose (SIGSEGV, SIGABRT);
// 'h' hides or shows the cursor; '!' runs "stty -g" as a child with the terminal suspended.
// Usage: platform_demo [--pidfile FILE] [--child-stty FILE]
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "machine.h"
#include "terminal.h"

namespace {

using veskor::platform::MakeCell;

void Put(veskor::platform::CellBuffer& video, int x, int y, std::string_view text, std::uint8_t attr) {
    for (char c : text) video.Write(x++, y, MakeCell(static_cast<std::uint8_t>(c), attr));
}

void DrawFrame(veskor::platform::CellBuffer& video) {
    video.Fill(veskor::platform::kBlankCell);
    // Double-line box 0xC9 0xCD 0xBB / 0xBA / 0xC8 0xBC, 20 wide, rows 0..3.
    const std::uint8_t frame = 0x1F;  // bright white on blue
    video.Write(0, 0, MakeCell(0xC9, frame));
    for (int x = 1; x < 19; ++x) video.Write(x, 0, MakeCell(0xCD, frame));
    video.Write(19, 0, MakeCell(0xBB, frame));
    for (int y = 1; y < 3; ++y) {
        video.Write(0, y, MakeCell(0xBA, frame));
        for (int x = 1; x < 19; ++x) video.Write(x, y, MakeCell(' ', frame));
        video.Write(19, y, MakeCell(0xBA, frame));
    }
    video.Write(0, 3, MakeCell(0xC8, frame));
    for (int x = 1; x < 19; ++x) video.Write(x, 3, MakeCell(0xCD, frame));
    video.Write(19, 3, MakeCell(0xBC, frame));
    Put(video, 2, 1, "Hello", 0x1E);  // yellow on blue
    Put(video, 2, 2, "Red", 0x4F);    // bright white on red
    Put(video, 8, 2, "Grey", 0x70);   // black on light grey
    Put(video, 13, 2, "Hi", 0xE0);    // black on yellow: a bright background
    // Single-line box pieces and control-code glyphs on row 5.
    const std::uint8_t glyphs[] = {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9, 0xC5, 0x01, 0x02, 0x10,
                                   0x11, 0x18, 0x19, 0x1A, 0x1B, 0xDB, 0xB0, 0xB1, 0xB2, 0x7F};
    int x = 0;
    for (std::uint8_t g : glyphs) video.Write(x++, 5, MakeCell(g, 0x07));
}

// What a DOS shell command does: the terminal back in its normal mode while the child runs.
void RunChildStty(veskor::platform::Machine& machine, const char* output) {
    machine.Suspend();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(output, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) ::dup2(fd, 1);
        ::execlp("stty", "stty", "-g", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    machine.Resume();
}

int Run(const char* pidFile, const char* childStty) {
    auto backend = veskor::platform::OpenTerminalBackend();
    veskor::platform::Machine machine(*backend);
    veskor::platform::MachineInstallation installation(machine);
    auto& video = machine.Video();
    DrawFrame(video);
    Put(video, 0, 7, "size " + std::to_string(video.Width()) + "x" + std::to_string(video.Height()), 0x07);
    Put(video, 0, 8, std::string("mouse ") + (machine.IsMousePresent() ? "yes" : "no"), 0x07);
    machine.SetCursorPosition(2, 10);
    machine.SetCursorShape(0x0607);
    Put(video, 0, 9, "ready", 0x07);
    if (pidFile) std::ofstream(pidFile) << ::getpid() << "\n";

    std::uint8_t lastButtons = 0;
    std::int16_t lastX = machine.MouseX(), lastY = machine.MouseY();
    for (;;) {
        machine.Idle();
        if (machine.TakeResize()) {
            DrawFrame(video);
            Put(video, 0, 7, "size " + std::to_string(video.Width()) + "x" + std::to_string(video.Height()), 0x07);
        }
        if (machine.ReadMouseButtons() != lastButtons || machine.MouseX() != lastX || machine.MouseY() != lastY) {
            lastButtons = machine.ReadMouseButtons();
            lastX = machine.MouseX();
            lastY = machine.MouseY();
            char line[64];
            std::snprintf(line, sizeof line, "mouse %d,%d buttons %d      ", lastX, lastY, lastButtons);
            Put(video, 0, 12, line, 0x07);
        }
        if (!machine.IsKeyReady()) continue;
        const std::uint8_t shift = machine.ReadShiftState();
        const auto key = machine.ReadKey();
        char line[64];
        std::snprintf(line, sizeof line, "key %04X shift %02X", key.code, shift);
        Put(video, 0, 11, line, 0x07);
        if (key.code == 'q') return 0;
        if (key.code == 'b') machine.Beep();
        if (key.code == 'h') machine.SetCursorShape(machine.CursorShape() ^ 0x2000);
        if (key.code == '!' && childStty) RunChildStty(machine, childStty);
        if (key.code == 's') {
            machine.Present();
            std::raise(SIGSEGV);
        }
        if (key.code == 'a') {
            machine.Present();
            std::abort();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* pidFile = nullptr;
    const char* childStty = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--pidfile")
            pidFile = argv[++i];
        else if (std::string_view(argv[i]) == "--child-stty")
            childStty = argv[++i];
    }
    try {
        return Run(pidFile, childStty);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "platform_demo: %s\n", e.what());
        return 1;
    }
}
