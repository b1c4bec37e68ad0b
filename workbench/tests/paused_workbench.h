// A headless workbench for the window tests: the application window with its status bar,
// the editor inside it, and a host that runs a C program with the workbench's own step
// control and breakpoints, calling back at each pause as the pause loop would (the watch
// lines are brought up to date first). The user's keys come from a script, one at each wait.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "commands.h"
#include "config.h"
#include "dialog_fixture.h"
#include "engine.h"
#include "errors.h"
#include "files.h"
#include "interpreter.h"
#include "library.h"
#include "main_menu.h"
#include "menus.h"
#include "message_system.h"
#include "paused_program.h"
#include "run.h"
#include "settings.h"
#include "watch_window.h"
#include "workbench_state.h"

namespace veskor::workbench::testing {

using textwin::testing::Key;
using textwin::testing::ScriptedBackend;

class WorkbenchTestHost final : public interp::WorkbenchHost {
public:
    std::function<void(interp::Interpreter&)> onPause;
    int pauses = 0;

    WorkbenchTestHost() : output_(std::tmpfile()) {}

    int DebuggerHook(interp::Interpreter& in) override {
        StepControl& control = Wb().control;
        const HookDecision d = control.OnStatement(Wb().breakpoints, in.ctx.Curfile, in.ctx.Curline);
        if (d.interruptEvaluation) interp::RaiseError(interp::kProgramInterrupted);
        if (d.pause != PauseReason::None) {
            ++pauses;
            control.EnterPause();
            UpdateWatches();
            if (onPause) onPause(in);
            if (control.PauseActive()) control.Step();
        }
        return control.StopRequested() ? 1 : 0;
    }
    void DispatchWhileBusy() override {}
    void OpenBusyIndicator() override {}
    void CloseBusyIndicator() override {}
    void ShowOutputScreen() override {}
    void BeginConsoleIo() override {}
    void EndConsoleIo() override {}
    bool PollBreak() override { return false; }
    bool Stepping() const override { return Wb().control.Stepping(); }
    bool StepOverPending() const override { return Wb().control.StepOverPending(); }
    int ReadConsoleKey() override { return -1; }
    bool InputRedirected() const override { return true; }
    bool OutputRedirected() const override { return true; }
    std::FILE* ProgramStream(int n) override { return n == 1 ? output_.get() : nullptr; }

    void ClearOutput() { output_.reset(std::tmpfile()); }
    std::string Output() {
        std::fflush(output_.get());
        std::rewind(output_.get());
        std::string text;
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, output_.get())) > 0) text.append(buffer, n);
        std::fseek(output_.get(), 0, SEEK_END);
        return text;
    }

private:
    interp::FileHandle output_;
};

class PausedWorkbench : public ::testing::Test {
protected:
    PausedWorkbench() : machine_(backend_), installed_(machine_) {}

    void SetUp() override {
        using namespace textwin;
        ResetWorkbench();
        ResetLibrary();
        SetColorTable(ColorScheme);
        SetTimeOfDaySource([](int& h, int& m) { h = 10, m = 5; });
        StartMessaging();
        DiscardQueuedMessages();
        WorkbenchState& wb = Wb();
        wb.applWnd = CreateWindow(APPLICATION, "Veskor", 0, 0, -1, -1, nullptr, nullptr, nullptr, WITH_STATUS_BAR);
        wb.editWnd =
            CreateWindow(EDITOR, "Untitled", 0, 1, 23, 80, nullptr, wb.applWnd, nullptr, WITH_BORDER | VISIBLE);
        SendMessage(wb.editWnd, FOCUS, TRUE, 0);
        // The View menu's toggle item, unchecked, as the menu bar holds it.
        MenuBarDef& menu = MainMenu();
        if (FindMenuCommand(&menu, ID_WATCH) == nullptr) {
            PopDownDef view;
            view.title = "~View";
            view.items.push_back(MenuItemDef{"~Watch window", ID_WATCH, 0x10C0, ITEM_TOGGLE, "ID_WATCH"});
            menu.popDowns.push_back(view);
        }
        UncheckCommand(&menu, ID_WATCH);
        auto host = std::make_unique<WorkbenchTestHost>();
        host_ = host.get();
        wb.host = std::move(host);
        wb.interp = std::make_unique<interp::Interpreter>(*wb.host, interp::StandardEngineHooks());
    }

    void TearDown() override {
        textwin::UncheckCommand(&MainMenu(), ID_WATCH);
        ResetWorkbench();
        textwin::ResetLibrary();
    }

    // Runs the program with a breakpoint on the line that holds `marker`; `atPause` is
    // called at every pause and may step on (Wb().control.Step()) or let it run.
    std::int16_t RunTo(const std::string& program, const std::string& marker,
                       const std::function<void(interp::Interpreter&)>& atPause) {
        Wb().breakpoints.DeleteAll();
        Wb().breakpoints.Set(LineOf(program, marker));
        host_->ClearOutput();
        host_->onPause = atPause;
        StepControl& control = Wb().control;
        EXPECT_TRUE(control.Run());
        control.BeginRun();
        interp::Interpreter& in = *Wb().interp;
        in.runActive = true;
        const std::int16_t result = interp::RunInterpreter(in, program, {"test.c"});
        in.runActive = false;
        control.EndRun(in.errorNumber);
        return result;
    }

    // The user types these keys, one at each wait for input.
    void Script(const std::vector<Key>& keys) {
        for (const Key& k : keys) backend_.script.push_back(platform::KeyEvent{k.code, k.shift});
    }
    void Type(const std::string& text) {
        for (const char c : text) Script({Key{static_cast<textwin::u16>(static_cast<unsigned char>(c))}});
    }
    // Runs `look` when the script reaches this point (inside a modal box, say).
    void Look(std::function<void()> look) {
        looks_.push_back(std::move(look));
        backend_.marker = [this] {
            if (!looks_.empty()) {
                auto next = std::move(looks_.front());
                looks_.erase(looks_.begin());
                next();
            }
        };
        Script({Key{ScriptedBackend::MARKER}});
    }

    // The watch window's lines.
    std::vector<std::string> WatchLines() {
        std::vector<std::string> lines;
        Window* w = Wb().watchWnd;
        if (w == nullptr) return lines;
        for (textwin::s16 i = 0; i < w->lineCount; ++i) {
            char buffer[256] = {};
            textwin::SendMessage(w, textwin::COPY_ITEM_TEXT, textwin::ToParam(buffer), i);
            lines.emplace_back(buffer);
        }
        return lines;
    }
    std::string Row(int y, int from, int to) {
        std::string out;
        for (int x = from; x <= to; ++x) out.push_back(static_cast<char>(machine_.Video().Read(x, y) & 0xFF));
        return out;
    }

    ScriptedBackend backend_;
    platform::Machine machine_;
    platform::MachineInstallation installed_;
    WorkbenchTestHost* host_ = nullptr;
    std::vector<std::function<void()>> looks_;
};

}  // namespace veskor::workbench::testing
