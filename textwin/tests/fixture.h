// Test fixture: a headless machine installed, the library reset, the colour scheme in force,
// and a recording window procedure that logs what each window receives.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "headless.h"
#include "machine.h"
#include "message_system.h"
#include "normal.h"
#include "window.h"

namespace textwin::testing {

struct Received {
    Window* window;
    u16 message;
    Param p1, p2;
    std::uint32_t tick;  // timer tick at delivery
};

// What the recording handler logged, and per-window answers that replace the class's.
struct Recorder {
    std::vector<Received> log;
    std::map<std::pair<Window*, u16>, s16> answers;

    std::vector<u16> MessagesOf(Window* w) const {
        std::vector<u16> out;
        for (const Received& r : log)
            if (r.window == w) out.push_back(r.message);
        return out;
    }
    int Count(Window* w, u16 m) const {
        int n = 0;
        for (const Received& r : log) n += (r.window == w && r.message == m);
        return n;
    }
};
Recorder& TheRecorder();
s16 RecordingHandler(Window* w, u16 message, Param p1, Param p2);

class LibraryTest : public ::testing::Test {
protected:
    LibraryTest() : backend_({80, 25}, true), machine_(backend_), installed_(machine_) {}
    void SetUp() override;
    void TearDown() override;
    // A clean library with the message system started and the colour scheme in force.
    void Restart();

    // A bordered, visible NORMAL window under `parent` (or a root) with the recording handler.
    Window* MakeWindow(s16 left, s16 top, s16 height, s16 width, Window* parent = nullptr, u16 extra = 0,
                       const char* title = nullptr);
    // A full-screen APPLICATION window: MainWindow.
    Window* MakeMainWindow();

    u16 Cell(int x, int y) { return machine_.Video().Read(x, y); }
    unsigned char Char(int x, int y) { return static_cast<unsigned char>(Cell(x, y) & 0xFF); }
    unsigned char Attr(int x, int y) { return static_cast<unsigned char>(Cell(x, y) >> 8); }
    std::string Row(int y, int from, int to);

    // Runs dispatch passes until both rings are empty, at most n passes.
    void Drain(int n = 20);

    veskor::platform::HeadlessBackend backend_;
    veskor::platform::Machine machine_;
    veskor::platform::MachineInstallation installed_;
};

}  // namespace textwin::testing
