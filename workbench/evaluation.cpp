// Saving and restoring the paused program around an evaluation, and evaluating a text.
#include "evaluation.h"

#include <algorithm>
#include <new>

#include "errors.h"
#include "execution.h"
#include "expression.h"
#include "scanner.h"
#include "stack.h"
#include "tokens.h"
#include "value_format.h"

namespace veskor::workbench {

using namespace veskor::interp;

EvalContext::EvalContext(Interpreter& in, StepControl* control)
    : in_(in),
      control_(control),
      ctx_(in.ctx),
      flags_(in.flags),
      errorNumber_(in.errorNumber),
      errorMessage_(in.errorMessage),
      errorText_(in.errorText) {
    for (FunctionFrame* f = in.ctx.Curfunc; f != nullptr; f = f->Prev) blockDepths_.emplace_back(f, f->BlockDepth);
    if (control_ != nullptr) control_->BeginEvaluation();
}

EvalContext::~EvalContext() {
    // The region of function designators is made once per run: one made meanwhile stays.
    const std::uint16_t designators = in_.flags.DesignatorSelector;
    in_.ctx = ctx_;
    in_.flags = flags_;
    if (in_.flags.DesignatorSelector == 0) in_.flags.DesignatorSelector = designators;
    in_.errorNumber = errorNumber_;
    in_.errorMessage = std::move(errorMessage_);
    in_.errorText = std::move(errorText_);
    for (const auto& [frame, depth] : blockDepths_) frame->BlockDepth = depth;
    if (control_ != nullptr) control_->EndEvaluation();
}

namespace {

// What the tokens of an evaluated text hold.
struct TokenContents {
    bool strings = false;  // a string literal lives in the token area
    bool assigns = false;  // an assignment operator (inside parentheses it is evaluated)
};

TokenContents ReadContents(std::span<const std::uint8_t> tokens) {
    TokenContents c;
    std::size_t at = 0;
    while (at < tokens.size() && tokens[at] != T_EOF) {
        const std::uint8_t code = tokens[at];
        if (code == T_STRCONST) c.strings = true;
        if (code == T_ASSIGN || IsCompoundAssignment(code)) c.assigns = true;
        at += std::max<std::size_t>(TokenWidth(tokens, at), 1);
    }
    return c;
}

// The text up to its first newline.
std::string_view FirstLine(std::string_view text) {
    return text.substr(0, text.find('\n'));
}

}  // namespace

// A token area of the evaluation's own, released when it ends. Only a string literal in it
// can be pointed to, and such a pointer is kept only by an assignment or a called function;
// without them the selector is given back for the program's next region.
class EvaluationTokens {
public:
    EvaluationTokens(Interpreter& in, std::string_view text) : in_(in) {
        // The longest token form per character is a floating constant's (".5" takes nine).
        const std::size_t size = std::min<std::size_t>(kMaxRegionSize, text.size() * 9 + 16);
        selector_ = in.memory.Allocate(RegionKind::TokenStream, size, RegionAccess::ReadOnly);
        const auto bytes = in.memory.Bytes(selector_);
        try {
            const std::int32_t n = TokenizeExpression(in, text, bytes);
            contents_ = ReadContents(bytes.first(static_cast<std::size_t>(n)));
        } catch (...) {
            in.memory.ReleaseScratch(selector_);
            throw;
        }
    }
    ~EvaluationTokens() {
        if (contents_.strings && (contents_.assigns || called))
            in_.memory.Release(selector_);
        else
            in_.memory.ReleaseScratch(selector_);
    }
    EvaluationTokens(const EvaluationTokens&) = delete;
    EvaluationTokens& operator=(const EvaluationTokens&) = delete;

    ProgramPointer Start() const { return MakePointer(selector_, 0); }

    bool called = false;  // a function ran while the tokens were evaluated

private:
    Interpreter& in_;
    std::uint16_t selector_ = 0;
    TokenContents contents_;
};

EvaluatedItem EvaluateExpression(Interpreter& in, std::string_view text) {
    std::string statement(text);
    statement += ';';
    auto area = std::make_shared<EvaluationTokens>(in, statement);
    EvaluationTokens& tokens = *area;
    // Whether a function runs: Curvar then names what the function read last.
    struct CallWatch {
        Interpreter& in;
        std::function<void(Interpreter&)> saved;
        ~CallWatch() { in.hooks.callFunction = std::move(saved); }
    } watch{in, in.hooks.callFunction};
    if (watch.saved)
        in.hooks.callFunction = [&tokens, &watch](Interpreter& i) {
            tokens.called = true;
            watch.saved(i);
        };
    in.ctx.Progptr = tokens.Start();
    in.ctx.Curvar = nullptr;
    NextToken(in);
    const std::int32_t before = in.ctx.Stackptr;
    const Variable* named = PostfixExpression(in);
    if (in.ctx.Token != T_SEMICOLON) RaiseError(kSyntaxError);
    if (in.ctx.Stackptr != before + 1) RaiseError(kExpressionError);
    EvaluatedItem result;
    result.tokens = area;
    result.item = in.Top();
    PopItem(in);
    // The variable of the postfix chain; for a unary or parenthesised form the one read
    // last, unless a call ran, whose variables describe nothing of the result.
    result.variable = named != nullptr ? named : tokens.called ? nullptr : in.ctx.Curvar;
    return result;
}

void ModifyData(Interpreter& in, std::string_view itemText, std::string_view valueText) {
    std::string statement(FirstLine(itemText));
    statement += "=(";
    statement += FirstLine(valueText);
    statement += ");";
    EvaluationTokens tokens(in, statement);
    in.ctx.Progptr = tokens.Start();
    NextToken(in);
    const std::int32_t before = in.ctx.Stackptr;
    ExpressionItems(in);
    if (in.ctx.Token != T_SEMICOLON) RaiseError(kSyntaxError);
    in.ctx.Stackptr = before;
}

EvaluationResult Guarded(Interpreter& in, StepControl* control, const std::function<void()>& work) {
    EvaluationResult result;
    if (!in.runActive || !in.AreasAllocated()) {
        result.error = kLeftEvaluation;
        return result;
    }
    EvalContext saved(in, control);
    try {
        work();
    } catch (const InterpreterError& e) {
        result.error = e.number;
        result.errorMessage = e.text;
    } catch (const ProgramExit&) {
        result.error = kLeftEvaluation;
    } catch (const RunStop&) {
        result.error = kLeftEvaluation;
    } catch (const LongjmpUnwind&) {
        result.error = kLeftEvaluation;
    } catch (const GotoUnwind&) {
        result.error = kLeftEvaluation;
    } catch (const std::bad_alloc&) {
        result.error = kOutOfMemory;
        result.errorMessage = std::string(ErrorMessage(kOutOfMemory));
    }
    return result;
}

std::string EvaluateWatch(Interpreter& in, StepControl* control, std::string_view text) {
    std::string line;
    const EvaluationResult r = Guarded(in, control, [&] { line = FormatValue(in, text).line; });
    if (r.ok()) return line;
    return std::string(text) + " ??";
}

}  // namespace veskor::workbench
