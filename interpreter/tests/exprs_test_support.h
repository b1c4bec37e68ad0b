// Helpers for the evaluator and link-pass tests: an interpreter in the state of a run with
// the expression engine plugged in, programs linked from source text, and expressions
// evaluated against them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "arithmetic.h"
#include "errors.h"
#include "expression.h"
#include "interpreter.h"
#include "library_state.h"
#include "linker.h"
#include "run.h"
#include "scanner.h"
#include "stack.h"
#include "symbol.h"
#include "tokens.h"

namespace veskor::interp::testing {

inline EngineHooks ExpressionHooks() {
    EngineHooks hooks;
    UseExpressionEngine(hooks);
    return hooks;
}

// What an expression left: its C type name and its value.
struct Outcome {
    std::int16_t error = 0;
    std::string type;
    double value = 0.0;
    StackItem item;
};

inline std::string TypeName(const StackItem& item) {
    if (item.PtrLevel != 0) return "pointer";
    switch (item.Type) {
        case kChar: return item.Unsigned ? "unsigned char" : "char";
        case kInt: return item.Unsigned ? "unsigned" : "int";
        case kLong: return item.Unsigned ? "unsigned long" : "long";
        case kDouble: return "double";
        case kStruct: return "struct";
        case kUnion: return "union";
        default: return "void";
    }
}

class Program {
public:
    explicit Program(MemoryLimits limits = {}) : in(host, ExpressionHooks(), limits) {
        in.AllocateAreas();
        AttachLibrary(in);
    }

    // Tokenises and links a whole program; the error number, 0 when it links.
    std::int16_t Link(std::string_view source) {
        try {
            const std::string text = MarkLines(source);
            in.areas.programBytes = Tokenize(in, text, in.memory.Bytes(in.areas.tokenSelector));
            in.ctx.Progptr = MakePointer(in.areas.tokenSelector, 0);
            LinkProgram(in);
        } catch (const InterpreterError& e) {
            return e.number;
        }
        return 0;
    }

    // Evaluates one full expression against the linked program's globals.
    Outcome Eval(std::string_view expression) {
        Outcome out;
        try {
            // Inside braces, as in a function body, a name before "(" stays a name.
            const std::string text = "{" + std::string(expression) + "}";
            const std::size_t capacity = std::min<std::size_t>(4 * text.size() + 16, kMaxRegionSize);
            in.ctx.Progptr = MakePointer(TokenizeToRegion(in, text, capacity), 0);
            in.ctx.Stackptr = 0;
            NextToken(in);
            NextToken(in);
            const std::int16_t n = Expression(in);
            if (in.ctx.Token != T_RBRACE) RaiseError(kExpressionError);
            if (n != 1) return out;
            out.item = in.Top();
            StackItem loaded = in.Top();
            LoadLvalue(in, loaded);
            out.type = TypeName(loaded);
            if (loaded.PtrLevel != 0) {
                out.value = loaded.Value.Pointer();
            } else if (IsNumeric(loaded)) {
                const Number v = NumberOf(in, loaded);
                out.value = v.kind == NumberKind::Double ? v.d : static_cast<double>(v.i);
            }
        } catch (const InterpreterError& e) {
            out.error = e.number;
        }
        return out;
    }

    HeadlessHost host;
    Interpreter in;
};

}  // namespace veskor::interp::testing

namespace veskor::interp::testing {

// The most recent record of that name in a list, or nullptr.
inline const Variable* Named(Interpreter& in, const VariableList& list, std::string_view name) {
    const std::int16_t id = in.identifiers.Find(name);
    for (const Variable* v = list.last; v != nullptr; v = v->Prev)
        if (v->Id == id) return v;
    return nullptr;
}

inline const Variable* Global(Program& p, std::string_view name) {
    return Named(p.in, p.in.globals, name);
}

}  // namespace veskor::interp::testing
