// A program paused inside the workbench's own interpreter (Wb().interp), so that the dialogs
// that read a paused program can be run at the pause with the scripted machine.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine.h"
#include "paused_program.h"
#include "run.h"
#include "tools_fixture.h"

namespace veskor::workbench::testing {

class PausedToolsTest : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        auto host = std::make_unique<PausingHost>();
        host_ = host.get();
        Wb().host = std::move(host);
        Wb().interp = std::make_unique<interp::Interpreter>(*host_, interp::StandardEngineHooks());
    }

    // Runs the program to the line holding `marker` and calls `atPause` there; the run then
    // goes on to its end. Answers the run's result.
    std::int16_t RunToPause(const std::string& program, const std::string& marker,
                            const std::function<void(interp::Interpreter&)>& atPause) {
        interp::Interpreter& in = *Wb().interp;
        host_->breakpoints.Set(LineOf(program, marker));
        host_->onPause = [&](interp::Interpreter& paused, const HookDecision&) {
            ++pauses_;
            atPause(paused);
            host_->control.Run();
        };
        host_->control.Run();
        host_->control.BeginRun();
        in.runActive = true;
        const std::int16_t result = interp::RunInterpreter(in, program, {"test.c"});
        in.runActive = false;
        host_->control.EndRun(in.errorNumber);
        return result;
    }

    PausingHost* host_ = nullptr;
    int pauses_ = 0;
};

}  // namespace veskor::workbench::testing
