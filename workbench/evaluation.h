// Evaluating a text typed while the program is paused (a watch, the Examine dialog) with the
// interpreter's own tokeniser and evaluator, in the scope of the paused statement. The
// paused program's state is saved before and put back after, however the evaluation ends:
// an error, exit(), a longjmp or the user's break inside a called function fail that
// evaluation only, and the program then goes on exactly where it stood.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter.h"
#include "records.h"
#include "step_control.h"

namespace veskor::workbench {

// What an evaluation saves of the paused program: the context, the engine's flags, the error
// slots and the block depths of the active calls; stepping and breakpoint stops are off
// (through the step control, when there is one) until it is put back.
class EvalContext {
public:
    EvalContext(interp::Interpreter& in, StepControl* control);
    ~EvalContext();
    EvalContext(const EvalContext&) = delete;
    EvalContext& operator=(const EvalContext&) = delete;

private:
    interp::Interpreter& in_;
    StepControl* control_;
    interp::Ctx ctx_;
    interp::EngineFlags flags_;
    std::int16_t errorNumber_;
    std::string errorMessage_, errorText_;
    std::vector<std::pair<interp::FunctionFrame*, std::int16_t>> blockDepths_;
};

class EvaluationTokens;

// One evaluated text: the item it left and the variable that describes it (the one named
// last in its postfix chain; nullptr when the text names none outside a call's arguments).
// It holds the text's token area, where a string literal of the text lives, until it goes.
struct EvaluatedItem {
    interp::StackItem item;
    const interp::Variable* variable = nullptr;
    std::shared_ptr<EvaluationTokens> tokens;
};

// Evaluates one postfix expression (a variable, constant, array element, member, call or
// parenthesised expression); text after it is refused with 18. Raises the interpreter's
// errors; the caller must hold an EvalContext and catch them (Guarded does both).
EvaluatedItem EvaluateExpression(interp::Interpreter& in, std::string_view text);

// Assigns "item=(value)" at the full expression level with the interpreter's conversions;
// each text is cut at its first newline. Raises like EvaluateExpression.
void ModifyData(interp::Interpreter& in, std::string_view itemText, std::string_view valueText);

// The result of a guarded evaluation: 0, or the error number it failed with (59 after the
// user's break; kLeftEvaluation when a called function left through exit(), a longjmp out
// of the evaluation or a stop).
inline constexpr std::int16_t kLeftEvaluation = -1;
struct EvaluationResult {
    std::int16_t error = 0;
    std::string errorMessage;
    bool ok() const { return error == 0; }
};

// Runs work with the paused program's state saved and put back, catching every way out of
// it. Outside a run (no areas, runActive clear) nothing runs and the result is a failure.
EvaluationResult Guarded(interp::Interpreter& in, StepControl* control, const std::function<void()>& work);

// The watch line of a text: FormatValue's line, or the text followed by " ??" when it
// cannot be evaluated (also outside a run).
std::string EvaluateWatch(interp::Interpreter& in, StepControl* control, std::string_view text);

}  // namespace veskor::workbench
