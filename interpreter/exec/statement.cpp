// Statement execution over the token stream. Loops run by going back to a saved token
// position; statements that must not run are passed over with SkipStatement. While
// Returning, Breaking or Continuing is set nothing more of the enclosing blocks runs and
// the token position is left to the loop, switch or call that clears the flag.
#include "statement.h"

#include "arithmetic.h"
#include "compiled_statement.h"
#include "declaration.h"
#include "errors.h"
#include "expression.h"
#include "function.h"
#include "initializer.h"
#include "interpreter.h"
#include "library_functions.h"
#include "scanner.h"
#include "stack.h"
#include "symbol.h"
#include "tokens.h"
#include "token_position.h"

namespace veskor::interp {
namespace {

// A guard is the innermost recovery point of setjmp for as long as it is registered.
class GuardRegistration {
public:
    GuardRegistration(Execution& ex, StatementGuard& guard) : ex_(ex) { ex.guards.push_back(&guard); }
    ~GuardRegistration() { ex_.guards.pop_back(); }
    GuardRegistration(const GuardRegistration&) = delete;
    GuardRegistration& operator=(const GuardRegistration&) = delete;

private:
    Execution& ex_;
};

bool SameReadingState(const TokenPosition& a, const TokenPosition& b) {
    return a.progptr == b.progptr && a.token == b.token && a.value.bytes == b.value.bytes && a.curfile == b.curfile &&
           a.curline == b.curline && a.curvar == b.curvar && a.curfunction == b.curfunction &&
           a.tagExpected == b.tagExpected;
}

// SkipStatement through the run's memo: a skip already made from the same reading state
// ends where it ended then. SavedProgptr, which a skip may or may not set, is followed
// with 0 standing for "not set" (no position in a token stream has selector 0).
void SkipRemembered(Interpreter& in, Execution& ex) {
    CheckHostStack();
    const std::uint16_t stream = in.areas.tokenSelector;
    std::int32_t* slot =
        ex.skips.Slot(in.ctx.Progptr, stream, [&] { return static_cast<std::size_t>(in.areas.programBytes); });
    const TokenPosition start = SavePosition(in);
    if (slot != nullptr) {
        if (const SkippedTokens* known = ex.skips.Find(slot);
            known != nullptr && SameReadingState(known->start, start)) {
            RestorePosition(in, known->end);
            if (known->setsSavedProgptr) in.ctx.SavedProgptr = known->savedProgptr;
            return;
        }
    }
    const ProgramPointer saved = in.ctx.SavedProgptr;
    in.ctx.SavedProgptr = 0;
    try {
        SkipStatement(in);
    } catch (...) {
        if (in.ctx.SavedProgptr == 0) in.ctx.SavedProgptr = saved;
        throw;
    }
    SkippedTokens skip{start, SavePosition(in), in.ctx.SavedProgptr, in.ctx.SavedProgptr != 0};
    if (!skip.setsSavedProgptr) in.ctx.SavedProgptr = saved;
    if (slot != nullptr && !ReadingResolvesNames(in, start.progptr, skip.end.progptr)) ex.skips.Store(slot, skip);
}

// Reads past the expected token or raises n.
void Require(Interpreter& in, std::uint8_t token, ErrorNumber n) {
    if (in.ctx.Token != token) RaiseError(n);
    NextToken(in);
}

void RequireSemicolon(Interpreter& in) {
    in.ctx.SavedProgptr = in.ctx.Progptr;
    Require(in, T_SEMICOLON, kMissingSemicolon);
}

void Require(Interpreter& in, Execution& ex, std::uint8_t token, ErrorNumber n) {
    if (in.ctx.Token != token) RaiseError(n);
    ReadToken(in, ex);
}

void RequireSemicolon(Interpreter& in, Execution& ex) {
    in.ctx.SavedProgptr = in.ctx.Progptr;
    Require(in, ex, T_SEMICOLON, kMissingSemicolon);
}

// "(" condition ")" as a whole-value truth.
bool Condition(Interpreter& in, Execution& ex) {
    Require(in, ex, T_LPAREN, kMissingOpenParen);
    const std::int16_t n = ExpressionItems(in);
    Require(in, ex, T_RPAREN, kMissingCloseParen);
    if (n == 0) RaiseError(kExpressionError);
    return PopCondition(in, n);
}

// A switch value or case label as a whole integer.
std::int64_t PopIntegral(Interpreter& in, std::int16_t n) {
    if (n == 0) RaiseError(kExpressionError);
    StackItem& top = in.Top();
    if (top.IsAddress) LoadLvalue(in, top);
    CheckIntegral(top);
    const Number v = NumberOf(in, top);
    PopItems(in, n);
    return v.kind == NumberKind::Double ? static_cast<std::int64_t>(v.d) : v.i;
}

FunctionFrame& RunningFrame(Interpreter& in) {
    if (in.ctx.Curfunc == nullptr) VESKOR_ASSERT_FAILED("Ctx.Curfunc != NULL", "stmt");
    return *in.ctx.Curfunc;
}

// Temporaries (struct results) of one statement or loop iteration are given back before
// the next.
void ReleaseTemporaries(Interpreter& in, ProgramPointer mark) {
    in.ctx.NextData = mark;
}

// Passes over a case or default label up to and including its ":".
void PassLabel(Interpreter& in) {
    while (in.ctx.Token != T_COLON) {
        if (in.ctx.Token == T_EOF) RaiseError(kMissingCloseBrace);
        NextToken(in);
    }
    NextToken(in);
}

// Passes over one declaration at the head of a block, up to and including its ";".
void SkipDeclaration(Interpreter& in) {
    for (;;) {
        const std::uint8_t t = in.ctx.Token;
        if (t == T_EOF) RaiseError(kMissingCloseBrace);
        if (t == T_LBRACE) {
            SkipPair(in, T_LBRACE, T_RBRACE);
        } else if (t == T_LPAREN) {
            SkipPair(in, T_LPAREN, T_RPAREN);
        } else {
            NextToken(in);
            if (t == T_SEMICOLON) return;
        }
    }
}

void SkipDeclarations(Interpreter& in) {
    while (StartsDeclaration(in) || in.ctx.Token == T_TYPEDEF) SkipDeclaration(in);
}

// In a list of statements, passes over those before the one that holds the entry target;
// reaching the target's own statement ends the entry.
void GoToEntryStatement(Interpreter& in, Execution& ex) {
    const std::uint16_t target = OffsetOf(ex.entryTarget);
    while (in.ctx.Progptr != ex.entryTarget) {
        if (in.ctx.Token == T_RBRACE || in.ctx.Token == T_EOF) {
            ex.entryTarget = 0;  // the label stands outside the function's body
            RaiseError(kUnknownLabel);
        }
        const TokenPosition start = SavePosition(in);
        SkipRemembered(in, ex);
        if (OffsetOf(in.ctx.Progptr) > target) {
            RestorePosition(in, start);
            return;
        }
    }
    ex.entryTarget = 0;
}

// A goto caught by the function body's statement loop: the body is read again from its
// first statement and entered down to the label.
void LandGoto(Interpreter& in, Execution& ex) {
    const FunctionRecord* f = RunningFrame(in).Function;
    if (f == nullptr || f->Body == 0) {
        ex.entryTarget = 0;  // no body to read: go on at the label
        return;
    }
    in.ctx.Curfile = static_cast<std::int16_t>(f->File);
    in.ctx.Curline = f->Line;
    in.ctx.Progptr = f->Body;
    ReadToken(in, ex);
    ReadToken(in, ex);
    SkipDeclarations(in);
    GoToEntryStatement(in, ex);
}

// Takes a longjmp whose setjmp statement has ended: the statement runs again from here.
// The answer is the object whose initialiser called setjmp, or nullptr for a statement.
const Variable* ResumeAtJumpPoint(Interpreter& in, Execution& ex, const LongjmpUnwind& jump) {
    const auto found = ex.jumpPoints.find(jump.buffer);
    if (found == ex.jumpPoints.end()) VESKOR_ASSERT_FAILED("jump point != NULL", "stmt");
    const JumpPoint& point = found->second;
    in.ctx = point.saved;
    if (in.ctx.Curfunc != nullptr) in.ctx.Curfunc->BlockDepth = point.blockDepth;
    in.flags.Returning = in.flags.Breaking = in.flags.Continuing = 0;
    in.flags.LongjmpPending = 1;
    in.flags.LongjmpValue = jump.value;
    return point.initialised;
}

// Back at the "=" of an automatic initialiser whose setjmp a longjmp returns to: the
// initialiser runs again, then the rest of its declaration and the declarations after it.
void ResumeDeclarations(Interpreter& in, Execution& ex, const Variable& v);

// A block; entering, its initialisers do not run and it goes on at the statement that
// holds the entry target.
template <bool Entering>
void Block(Interpreter& in, Execution& ex) {
    bool entering = Entering;
    in.ctx.SavedProgptr = in.ctx.Progptr;
    ReadToken(in, ex);
    FunctionFrame& frame = RunningFrame(in);
    ++frame.BlockDepth;
    if (entering) {
        SkipDeclarations(in);
        GoToEntryStatement(in, ex);
    }
    // Only setjmp and longjmp look at the blocks being run; a setjmp in an initialiser
    // belongs to this block too.
    const std::uint32_t serial = ex.keepContexts ? ++ex.nextSerial : 0;
    struct Registration {
        Execution& ex;
        bool registered;
        ~Registration() {
            if (registered) ex.blocks.pop_back();
        }
    } registration{ex, ex.keepContexts};
    if (registration.registered) ex.blocks.push_back(serial);
    const Variable* resumedDeclaration = nullptr;
    bool declaring = true;
    bool resumed = false;
    ProgramPointer temporaries = 0;
    for (;;) {
        try {
            if (declaring) {
                if (resumedDeclaration != nullptr) ResumeDeclarations(in, ex, *resumedDeclaration);
                while (StartsDeclaration(in) || in.ctx.Token == T_TYPEDEF) {
                    BlockDeclarations(in, ex);
                    RequireSemicolon(in);
                }
                declaring = false;
                temporaries = in.ctx.NextData;
            }
            while (!Interrupted(in) && in.ctx.Token != T_RBRACE) {
                if (in.ctx.Token == T_EOF) RaiseError(kMissingCloseBrace);
                ReleaseTemporaries(in, temporaries);
                if (!GuardedStatement(in, ex, true)) LandGoto(in, ex);
                if (resumed) in.flags.LongjmpPending = 0;  // its setjmp was not reached again
                resumed = false;
            }
            break;
        } catch (const LongjmpUnwind& jump) {
            if (!jump.toBlock || jump.serial != serial) throw;
            resumedDeclaration = ResumeAtJumpPoint(in, ex, jump);
            declaring = resumedDeclaration != nullptr;
            resumed = !declaring;
        }
    }
    // The closing brace of a function body stays the current token, so that a missing
    // return is reported on its line.
    if (!Interrupted(in)) {
        if (in.ctx.Token != T_RBRACE) RaiseError(kMissingCloseBrace);
        if (frame.BlockDepth > 1) ReadToken(in, ex);
    }
    --frame.BlockDepth;
}

// Entering, the branch that holds the entry target runs and the condition is not read.
void EnterIf(Interpreter& in, Execution& ex) {
    if (in.ctx.Token != T_LPAREN) RaiseError(kMissingOpenParen);
    SkipPair(in, T_LPAREN, T_RPAREN);
    const TokenPosition then = SavePosition(in);
    SkipRemembered(in, ex);
    if (OffsetOf(in.ctx.Progptr) > OffsetOf(ex.entryTarget)) {
        RestorePosition(in, then);
        GuardedStatement(in, ex);
        if (Interrupted(in)) return;
        if (in.ctx.Token == T_ELSE) {
            ReadToken(in, ex);
            SkipRemembered(in, ex);
        }
        return;
    }
    if (in.ctx.Token != T_ELSE) VESKOR_ASSERT_FAILED("entry target in statement", "stmt");
    ReadToken(in, ex);
    GuardedStatement(in, ex);
}

template <bool Entering>
void If(Interpreter& in, Execution& ex) {
    bool entering = Entering;
    ReadToken(in, ex);
    if (entering) {
        EnterIf(in, ex);
        return;
    }
    if (Condition(in, ex)) {
        GuardedStatement(in, ex);
        if (Interrupted(in)) return;
        if (in.ctx.Token == T_ELSE) {
            ReadToken(in, ex);
            SkipRemembered(in, ex);
        }
    } else {
        SkipRemembered(in, ex);
        if (in.ctx.Token == T_ELSE) {
            ReadToken(in, ex);
            GuardedStatement(in, ex);
        }
    }
}

// Loops: entering, the first round goes straight in to the body.
template <bool Entering>
void While(Interpreter& in, Execution& ex) {
    bool entering = Entering;
    NestCount looping(in.ctx.Looping);
    ReadToken(in, ex);
    const TokenPosition top = SavePosition(in);
    const ProgramPointer temporaries = in.ctx.NextData;
    for (;;) {
        ReleaseTemporaries(in, temporaries);
        if (in.ctx.Token != T_LPAREN) RaiseError(kMissingOpenParen);
        if (entering) {
            SkipPair(in, T_LPAREN, T_RPAREN);
            entering = false;
        } else {
            StatementHook(in);
            if (!Condition(in, ex)) break;
        }
        const TokenPosition body = SavePosition(in);
        GuardedStatement(in, ex);
        if (in.flags.Returning) return;
        if (in.flags.Breaking) {
            in.flags.Breaking = 0;
            RestorePosition(in, body);
            break;
        }
        in.flags.Continuing = 0;
        RestorePosition(in, top);
    }
    SkipRemembered(in, ex);
}

// Passes over "while (condition);" after a do statement's body.
void SkipDoTail(Interpreter& in) {
    Require(in, T_WHILE, kMissingWhile);
    if (in.ctx.Token != T_LPAREN) RaiseError(kMissingOpenParen);
    SkipPair(in, T_LPAREN, T_RPAREN);
    RequireSemicolon(in);
}

template <bool Entering>
void Do(Interpreter& in, Execution& ex) {
    bool entering = Entering;
    NestCount looping(in.ctx.Looping);
    ReadToken(in, ex);
    const TokenPosition top = SavePosition(in);
    const ProgramPointer temporaries = in.ctx.NextData;
    for (;;) {
        ReleaseTemporaries(in, temporaries);
        if (!entering) StatementHook(in);
        entering = false;
        GuardedStatement(in, ex);
        if (in.flags.Returning) return;
        if (in.flags.Breaking) {
            in.flags.Breaking = 0;
            RestorePosition(in, top);
            SkipRemembered(in, ex);
            SkipDoTail(in);
            return;
        }
        if (in.flags.Continuing) {
            // The body was left part way: the condition stands behind it.
            in.flags.Continuing = 0;
            RestorePosition(in, top);
            SkipRemembered(in, ex);
        }
        Require(in, ex, T_WHILE, kMissingWhile);
        const bool again = Condition(in, ex);
        RequireSemicolon(in, ex);
        if (!again) return;
        RestorePosition(in, top);
    }
}

// Passes over a for statement's third expression up to its ")" and reads past it.
void SkipToForClose(Interpreter& in) {
    const TokenPosition third = SavePosition(in);
    int depth = 0;
    while (depth > 0 || in.ctx.Token != T_RPAREN) {
        if (in.ctx.Token == T_EOF) {
            RestorePosition(in, third);
            RaiseError(kMissingCloseParen);
        }
        if (in.ctx.Token == T_LPAREN) ++depth;
        if (in.ctx.Token == T_RPAREN) --depth;
        NextToken(in);
    }
    NextToken(in);
}

void DropExpression(Interpreter& in) {
    const std::int16_t n = ExpressionItems(in);
    PopItems(in, n);
}

// Passes over one expression of a for statement's head up to its ";".
void SkipForExpression(Interpreter& in) {
    while (in.ctx.Token != T_SEMICOLON) {
        if (in.ctx.Token == T_EOF || in.ctx.Token == T_RPAREN) RaiseError(kMissingSemicolon);
        if (in.ctx.Token == T_LPAREN)
            SkipPair(in, T_LPAREN, T_RPAREN);
        else
            NextToken(in);
    }
}

template <bool Entering>
void For(Interpreter& in, Execution& ex) {
    bool entering = Entering;
    ReadToken(in, ex);
    Require(in, ex, T_LPAREN, kMissingOpenParen);
    if (entering) {
        SkipForExpression(in);
    } else {
        StatementHook(in);
        if (in.ctx.Token != T_SEMICOLON) DropExpression(in);
    }
    Require(in, ex, T_SEMICOLON, kMissingSemicolon);
    NestCount looping(in.ctx.Looping);
    const TokenPosition condition = SavePosition(in);
    const ProgramPointer temporaries = in.ctx.NextData;
    // The third expression and the body stand where the first pass over the head found them.
    TokenPosition third{};
    TokenPosition body{};
    bool headRead = false;
    for (;;) {
        ReleaseTemporaries(in, temporaries);
        std::int16_t n = 0;
        if (entering) {
            SkipForExpression(in);
        } else {
            StatementHook(in);
            if (in.ctx.Token != T_SEMICOLON) n = ExpressionItems(in);
        }
        if (!headRead) {
            Require(in, ex, T_SEMICOLON, kMissingSemicolon);
            third = SavePosition(in);
            SkipToForClose(in);
            body = SavePosition(in);
            headRead = true;
        } else {
            // The token after ";" was read on the first pass; the body's position replaces it.
            if (in.ctx.Token != T_SEMICOLON) RaiseError(kMissingSemicolon);
            RestorePosition(in, body);
        }
        if (n > 0 && !PopCondition(in, n)) break;
        entering = false;
        GuardedStatement(in, ex);
        if (in.flags.Returning) return;
        if (in.flags.Breaking) {
            in.flags.Breaking = 0;
            RestorePosition(in, body);
            break;
        }
        RestorePosition(in, third);
        if (in.ctx.Token != T_RPAREN) DropExpression(in);
        in.flags.Continuing = 0;
        RestorePosition(in, condition);
    }
    SkipRemembered(in, ex);
}

bool IsCaseLabel(std::uint8_t t) {
    return t == T_CASE || t == T_DEFAULT;
}

// Statements of a switch from a chosen label on, falling through later labels: those of a
// braced body up to its "}", or the one statement of a body without braces. A braced body
// is a block of its own.
void RunSwitchStatements(Interpreter& in, Execution& ex, bool braced) {
    if (!braced) {
        if (!Interrupted(in)) GuardedStatement(in, ex);
        return;
    }
    while (!Interrupted(in) && in.ctx.Token != T_RBRACE) {
        if (in.ctx.Token == T_EOF) RaiseError(kMissingCloseBrace);
        GuardedStatement(in, ex, true);
    }
}

// Records the case and default labels of the statement at the current token that belong
// to the switch being read (those of an inner switch do not), and passes over it.
void CollectLabels(Interpreter& in, SwitchShape& shape, bool nested) {
    CheckHostStack();
    switch (in.ctx.Token) {
        case T_CASE:
        case T_DEFAULT:
            shape.labels.push_back(SwitchLabel{SavePosition(in), in.ctx.Token == T_DEFAULT, nested});
            if (nested) shape.simple = false;
            PassLabel(in);
            if (in.ctx.Token != T_RBRACE) CollectLabels(in, shape, nested);
            return;
        case T_LBRACE:
            NextToken(in);
            SkipDeclarations(in);
            while (in.ctx.Token != T_RBRACE) {
                if (in.ctx.Token == T_EOF) RaiseError(kMissingCloseBrace);
                CollectLabels(in, shape, true);
            }
            NextToken(in);
            return;
        case T_IF:
            NextToken(in);
            if (in.ctx.Token != T_LPAREN) RaiseError(kMissingOpenParen);
            SkipPair(in, T_LPAREN, T_RPAREN);
            CollectLabels(in, shape, true);
            if (in.ctx.Token == T_ELSE) {
                NextToken(in);
                CollectLabels(in, shape, true);
            }
            return;
        case T_WHILE:
        case T_FOR:
            NextToken(in);
            if (in.ctx.Token != T_LPAREN) RaiseError(kMissingOpenParen);
            SkipPair(in, T_LPAREN, T_RPAREN);
            CollectLabels(in, shape, true);
            return;
        case T_DO:
            NextToken(in);
            CollectLabels(in, shape, true);
            SkipDoTail(in);
            return;
        default: SkipStatement(in); return;
    }
}

// The labels of the switch body at the current token, found on the body's first run; the
// reading position stays where it is.
const SwitchShape& ShapeOf(Interpreter& in, Execution& ex) {
    if (const auto known = ex.switches.find(in.ctx.Progptr); known != ex.switches.end()) return known->second;
    const TokenPosition body = SavePosition(in);
    SwitchShape shape;
    if (in.ctx.Token == T_LBRACE) {
        NextToken(in);
        SkipDeclarations(in);
        while (in.ctx.Token != T_RBRACE) {
            if (in.ctx.Token == T_EOF) RaiseError(kMissingCloseBrace);
            CollectLabels(in, shape, false);
        }
    } else {
        CollectLabels(in, shape, false);
        shape.simple = false;
    }
    RestorePosition(in, body);
    return ex.switches.emplace(body.progptr, std::move(shape)).first->second;
}

// The label a switch value selects: the first case equal to it, else the first default;
// 0 for none. The cases are evaluated in the order they stand.
ProgramPointer ChooseLabel(Interpreter& in, Execution& ex, const SwitchShape& shape, std::int64_t value) {
    const SwitchLabel* chosenDefault = nullptr;
    for (const SwitchLabel& label : shape.labels) {
        if (label.isDefault) {
            if (chosenDefault == nullptr) chosenDefault = &label;
            continue;
        }
        RestorePosition(in, label.at);
        ReadToken(in, ex);
        const std::int16_t k = ExpressionItems(in);
        Require(in, ex, T_COLON, kMissingColon);
        if (PopIntegral(in, k) == value) return label.at.progptr;
    }
    return chosenDefault != nullptr ? chosenDefault->at.progptr : 0;
}

// A braced body with every label in its own list: the case labels are tried in order as
// the scan meets them; when none matches, the statements run from the default label
// wherever it stands. Answers whether a label was chosen (the token then follows it).
bool ScanSimpleBody(Interpreter& in, Execution& ex, std::int64_t value) {
    bool haveDefault = false;
    TokenPosition defaultAt{};
    while (in.ctx.Token != T_RBRACE) {
        if (in.ctx.Token == T_EOF) RaiseError(kMissingCloseBrace);
        if (in.ctx.Token == T_CASE) {
            ReadToken(in, ex);
            const std::int16_t k = ExpressionItems(in);
            Require(in, ex, T_COLON, kMissingColon);
            if (PopIntegral(in, k) == value) return true;
            if (!IsCaseLabel(in.ctx.Token)) SkipRemembered(in, ex);
        } else if (in.ctx.Token == T_DEFAULT) {
            ReadToken(in, ex);
            Require(in, ex, T_COLON, kMissingColon);
            if (!haveDefault) defaultAt = SavePosition(in);
            haveDefault = true;
            if (!IsCaseLabel(in.ctx.Token)) SkipRemembered(in, ex);
        } else {
            SkipRemembered(in, ex);
        }
    }
    if (!haveDefault) return false;
    RestorePosition(in, defaultAt);
    return true;
}

// A switch goes to its chosen label wherever it stands in the body, inside inner
// statements too (entering them as a goto does). Entering the switch itself, its value is
// not read and the body is entered towards the entry target.
template <bool Entering>
void Switch(Interpreter& in, Execution& ex) {
    bool entering = Entering;
    ReadToken(in, ex);
    std::int64_t value = 0;
    if (entering) {
        if (in.ctx.Token != T_LPAREN) RaiseError(kMissingOpenParen);
        SkipPair(in, T_LPAREN, T_RPAREN);
    } else {
        Require(in, ex, T_LPAREN, kMissingOpenParen);
        const std::int16_t n = ExpressionItems(in);
        Require(in, ex, T_RPAREN, kMissingCloseParen);
        value = PopIntegral(in, n);
    }
    const TokenPosition body = SavePosition(in);
    const bool braced = in.ctx.Token == T_LBRACE;
    const SwitchShape* shape = entering ? nullptr : &ShapeOf(in, ex);
    // The body's braces count as a block, as the labels inside it were numbered.
    const bool raised = braced && in.ctx.Curfunc != nullptr;
    if (braced) ReadToken(in, ex);
    if (raised) ++in.ctx.Curfunc->BlockDepth;
    NestCount switching(in.ctx.Switching);
    bool run = entering;
    if (shape != nullptr && shape->simple) {
        run = ScanSimpleBody(in, ex, value);
    } else if (shape != nullptr) {
        const TokenPosition first = SavePosition(in);
        const ProgramPointer target = ChooseLabel(in, ex, *shape, value);
        RestorePosition(in, first);
        if (target != 0) {
            ex.entryTarget = target;
            run = true;
        }
    }
    if (run) {
        if (braced && ex.entryTarget != 0) GoToEntryStatement(in, ex);
        RunSwitchStatements(in, ex, braced);
    }
    if (raised) --in.ctx.Curfunc->BlockDepth;
    if (in.flags.Returning) return;
    in.flags.Breaking = 0;
    RestorePosition(in, body);
    SkipRemembered(in, ex);
}

void Break(Interpreter& in, Execution& ex) {
    if (in.ctx.Looping == 0 && in.ctx.Switching == 0) RaiseError(kBreakOutsideLoop);
    ReadToken(in, ex);
    RequireSemicolon(in, ex);
    in.flags.Breaking = 1;
}

void Continue(Interpreter& in, Execution& ex) {
    if (in.ctx.Looping == 0) RaiseError(kContinueOutsideLoop);
    ReadToken(in, ex);
    RequireSemicolon(in, ex);
    in.flags.Continuing = 1;
}

void Return(Interpreter& in, Execution& ex) {
    ReadToken(in, ex);
    if (in.ctx.Token == T_SEMICOLON) {
        CheckReturnValue(in);
        PushInt(in, 0);
    } else {
        if (const FunctionFrame* frame = in.ctx.Curfunc) {
            const FunctionRecord* f = frame->Function;
            if (f != nullptr && f->ReturnType == kVoid && f->ReturnPtrLevel == 0) RaiseError(kVoidReturnsValue);
        }
        if (Expression(in) == 0) RaiseError(kExpressionError);
        StackItem& top = in.Top();
        // The value is taken now: the callee's frame is about to go.
        if (top.IsAddress && (IsPointer(top) || (top.Type != kStruct && top.Type != kUnion))) LoadLvalue(in, top);
    }
    RequireSemicolon(in, ex);
    in.flags.Returning = 1;
}

// Control goes to the function body's statement loop, which enters the statements that
// hold the label, as C goes in to a loop or block at a label.
void Goto(Interpreter& in, Execution& ex) {
    NextToken(in);
    const Variable* label = in.ctx.Curvar;
    if (in.ctx.Token != T_VARIABLE || label == nullptr || !(label->Flags & kLabelFlag)) RaiseError(kUnknownLabel);
    NextToken(in);
    RequireSemicolon(in);
    FunctionFrame& frame = RunningFrame(in);
    in.ctx.Progptr = MakePointer(in.areas.tokenSelector, static_cast<std::uint16_t>(label->Offset));
    in.ctx.Curfile = label->File;
    in.ctx.Curline = label->Line;
    NextToken(in);
    in.flags.Returning = in.flags.Breaking = in.flags.Continuing = 0;
    ex.entryTarget = in.ctx.Progptr;
    throw GotoUnwind{&frame, 1};
}

void ExpressionStatement(Interpreter& in, Execution& ex) {
    if (Expression(in) > 0) PopItem(in);
    if (in.ctx.Token == T_RPAREN || in.ctx.Token == T_RBRACKET) RaiseError(kUnexpectedParen);
    RequireSemicolon(in, ex);
}

// Passes over the specifiers of a declaration: storage and qualifier words, type words,
// typedef names, and struct, union or enum with tag and member list.
void SkipSpecifiers(Interpreter& in) {
    for (;;) {
        const std::uint8_t t = in.ctx.Token;
        if (t == T_STRUCT || t == T_UNION || t == T_ENUM) {
            NextToken(in);
            if (in.ctx.Token == T_IDENTIFIER || in.ctx.Token == T_VARIABLE) NextToken(in);
            if (in.ctx.Token == T_LBRACE) SkipPair(in, T_LBRACE, T_RBRACE);
        } else if (t == T_STATIC || t == T_CONST || t == T_AUTO || t == T_REGISTER || t == T_VOLATILE ||
                   t == T_EXTERN || t == T_TYPEDEF || t == T_VOID || IsTypeKeyword(in)) {
            NextToken(in);
        } else {
            return;
        }
    }
}

bool EndsDeclarator(std::uint8_t t) {
    return t == T_COMMA || t == T_SEMICOLON || t == T_EOF;
}

// Passes over bracketed runs and other tokens up to "=", "," or ";".
void SkipDeclaratorRest(Interpreter& in) {
    while (!EndsDeclarator(in.ctx.Token) && in.ctx.Token != T_ASSIGN) {
        if (in.ctx.Token == T_LBRACKET)
            SkipPair(in, T_LBRACKET, T_RBRACKET);
        else if (in.ctx.Token == T_LPAREN)
            SkipPair(in, T_LPAREN, T_RPAREN);
        else
            NextToken(in);
    }
}

// Passes over an initialiser that does not run here (a static local's).
void SkipInitialiser(Interpreter& in) {
    while (!EndsDeclarator(in.ctx.Token)) {
        if (in.ctx.Token == T_LBRACE)
            SkipPair(in, T_LBRACE, T_RBRACE);
        else if (in.ctx.Token == T_LPAREN)
            SkipPair(in, T_LPAREN, T_RPAREN);
        else
            NextToken(in);
    }
}

// The blanks and line markers NextToken passes before the token at `token`, from `from`:
// whether a marker is among them. Only called for what a read has just passed.
bool PassesLineMarker(const Interpreter& in, ProgramPointer from, std::uint16_t token) {
    const auto bytes = in.memory.Readable(SelectorOf(from));
    for (std::size_t at = OffsetOf(from); at < token;) {
        if (bytes[at] == T_LINENO) return true;
        ++at;
    }
    return false;
}

// Goes in to the statement at the current token towards the entry target, which lies
// inside it: nothing before the target runs.
[[gnu::noinline, gnu::cold]] void EnterStatement(Interpreter& in, Execution& ex) {
    switch (in.ctx.Token) {
        case T_CASE:
        case T_DEFAULT:
            PassLabel(in);
            Statement(in, ex);
            return;
        case T_LBRACE: Block<true>(in, ex); return;
        case T_IF: If<true>(in, ex); return;
        case T_WHILE: While<true>(in, ex); return;
        case T_DO: Do<true>(in, ex); return;
        case T_FOR: For<true>(in, ex); return;
        case T_SWITCH: Switch<true>(in, ex); return;
        default:
            // Only a statement that lacks its ";" holds a label inside: it runs, and
            // fails, as it would without the goto.
            ex.entryTarget = 0;
            Statement(in, ex);
            return;
    }
}

}  // namespace

void ReadAndRemember(Interpreter& in, Execution& ex) {
    Ctx& ctx = in.ctx;
    const ProgramPointer from = ctx.Progptr;
    ex.reads.Cover(in.areas.tokenSelector, static_cast<std::size_t>(in.areas.programBytes));
    TokenRead* read = ex.reads.At(from);
    NextToken(in);
    if (read == nullptr || SelectorOf(ctx.Progptr) != SelectorOf(from)) return;
    const std::uint8_t code = ctx.Token;
    std::uint16_t length = 1;
    if (code == T_VARIABLE)
        length = 3;
    else if (!IsPlainToken(code))
        return;
    const std::uint16_t token = static_cast<std::uint16_t>(OffsetOf(ctx.Progptr) - length);
    if (token < OffsetOf(from)) return;
    *read = TokenRead{ctx.Progptr, code == T_VARIABLE ? ctx.Curvar : nullptr, ctx.Curfile, ctx.Curline,
                      code,        PassesLineMarker(in, from, token),         true};
}

void AskDebugger(Interpreter& in) {
    if (in.flags.StepOverDepth != 0) [[unlikely]] {
        SteppedOverHook(in);
        return;
    }
    if (in.host.DebuggerHook(in) != 0) [[unlikely]]
        StopAtHook(in);
}

void SteppedOverHook(Interpreter& in) {
    // Inside a stepped-over call the hook only looks for the user's break, which may end
    // the step over early; from then on the calls still open no longer count.
    in.host.PollBreak();
    if (in.host.StepOverPending()) return;
    in.flags.StepOverDepth = 0;
    if (in.host.DebuggerHook(in) != 0) StopAtHook(in);
}

void StopAtHook(Interpreter& in) {
    PushInt(in, 0);
    throw RunStop{};
}

namespace {

// Puts the run back as it was when a guarded statement or initialiser began, for a
// longjmp to it while it runs.
void ReturnToGuard(Interpreter& in, const StatementGuard& guard, const LongjmpUnwind& jump) {
    in.ctx = *guard.saved;
    if (in.ctx.Curfunc != nullptr) in.ctx.Curfunc->BlockDepth = guard.blockDepth;
    in.flags.Returning = in.flags.Breaking = in.flags.Continuing = 0;
    in.flags.LongjmpPending = 1;
    in.flags.LongjmpValue = jump.value;
}

// An automatic initialiser of a program that calls setjmp: like a statement, it is a
// recovery point, and a longjmp while it runs runs it again.
void GuardedInitialiser(Interpreter& in, Execution& ex, const Variable& v) {
    StatementGuard guard;
    guard.serial = ++ex.nextSerial;
    guard.saved = in.ctx;
    guard.blockDepth = in.ctx.Curfunc != nullptr ? in.ctx.Curfunc->BlockDepth : 0;
    guard.initialised = &v;
    const GuardRegistration registration(ex, guard);
    bool rerun = false;
    for (;;) {
        try {
            Initializer(in, v, VariableAddress(in, v));
            if (rerun) in.flags.LongjmpPending = 0;  // its setjmp was not reached again
            return;
        } catch (const LongjmpUnwind& jump) {
            if (jump.toBlock || jump.serial != guard.serial) throw;
            ReturnToGuard(in, guard, jump);
            rerun = true;
        }
    }
}

void RunInitialiser(Interpreter& in, Execution& ex, const Variable& v) {
    if (ex.keepContexts)
        GuardedInitialiser(in, ex, v);
    else
        Initializer(in, v, VariableAddress(in, v));
}

// The declarators of a declaration from the current one on, their initialisers run.
void Declarators(Interpreter& in, Execution& ex, bool isTypedef) {
    for (;;) {
        Variable* v = nullptr;
        // The declarator: "*"s and qualifiers, the name, perhaps inside "(*name)".
        while (!EndsDeclarator(in.ctx.Token) && in.ctx.Token != T_ASSIGN && v == nullptr) {
            if (in.ctx.Token == T_VARIABLE) v = in.ctx.Curvar;
            if (in.ctx.Token == T_LBRACKET) {
                SkipPair(in, T_LBRACKET, T_RBRACKET);
                continue;
            }
            NextToken(in);
        }
        SkipDeclaratorRest(in);
        if (in.ctx.Token == T_ASSIGN) {
            const bool runs = v != nullptr && !isTypedef && !v->Static && !(v->StorageBits & kExternBit) &&
                              !(v->Flags & kTypedefFlag);
            if (runs) {
                StatementHook(in);
                NextToken(in);
                RunInitialiser(in, ex, *v);
            } else {
                NextToken(in);
                SkipInitialiser(in);
            }
        }
        if (in.ctx.Token != T_COMMA) return;
        NextToken(in);
    }
}

void ResumeDeclarations(Interpreter& in, Execution& ex, const Variable& v) {
    GuardedInitialiser(in, ex, v);
    in.flags.LongjmpPending = 0;  // its setjmp was not reached again
    if (in.ctx.Token == T_COMMA) {
        NextToken(in);
        Declarators(in, ex, false);
    }
    RequireSemicolon(in);
}

}  // namespace

void BlockDeclarations(Interpreter& in, Execution& ex) {
    const bool isTypedef = in.ctx.Token == T_TYPEDEF;
    SkipSpecifiers(in);
    Declarators(in, ex, isTypedef);
}

void SkipStatement(Interpreter& in) {
    CheckHostStack();
    switch (in.ctx.Token) {
        case T_DO:
            NextToken(in);
            SkipStatement(in);
            SkipDoTail(in);
            return;
        case T_CASE:
        case T_DEFAULT:
            PassLabel(in);
            if (in.ctx.Token != T_RBRACE) SkipStatement(in);
            return;
        case T_FOR:
        case T_SWITCH:
        case T_WHILE:
            NextToken(in);
            if (in.ctx.Token != T_LPAREN) RaiseError(kMissingOpenParen);
            SkipPair(in, T_LPAREN, T_RPAREN);
            SkipStatement(in);
            return;
        case T_IF:
            NextToken(in);
            if (in.ctx.Token != T_LPAREN) RaiseError(kMissingOpenParen);
            SkipPair(in, T_LPAREN, T_RPAREN);
            SkipStatement(in);
            if (in.ctx.Token == T_ELSE) {
                NextToken(in);
                SkipStatement(in);
            }
            return;
        case T_LBRACE: SkipPair(in, T_LBRACE, T_RBRACE); return;
        default:
            for (;;) {
                const std::uint8_t t = in.ctx.Token;
                if (t == T_EOF) RaiseError(kMissingCloseBrace);
                if (t == T_RBRACE) return;
                NextToken(in);
                if (t == T_SEMICOLON) return;
            }
    }
}

void Statement(Interpreter& in, Execution& ex) {
    CheckHostStack();
    if (ex.entryTarget != 0) [[unlikely]] {
        if (OffsetOf(in.ctx.Progptr) > OffsetOf(ex.entryTarget)) {
            // The label stood inside a condition or a head that was passed over.
            ex.entryTarget = 0;
            RaiseError(kSyntaxError);
        }
        if (in.ctx.Progptr != ex.entryTarget) {
            EnterStatement(in, ex);
            return;
        }
        ex.entryTarget = 0;
    }
    if (RunCompiledStatement(in, ex)) return;
    const std::uint8_t t = in.ctx.Token;
    if (t != T_LBRACE && t != T_RBRACE) StatementHook(in);
    if (t == T_TYPEDEF || StartsDeclaration(in)) RaiseError(kMisplacedDeclaration);
    switch (t) {
        case T_SEMICOLON: RequireSemicolon(in, ex); return;
        case T_LBRACE: Block<false>(in, ex); return;
        case T_RBRACE: NextToken(in); return;  // "}" of a block entered by a goto from outside
        case T_IF: If<false>(in, ex); return;
        case T_WHILE: While<false>(in, ex); return;
        case T_DO: Do<false>(in, ex); return;
        case T_FOR: For<false>(in, ex); return;
        case T_SWITCH: Switch<false>(in, ex); return;
        case T_BREAK: Break(in, ex); return;
        case T_CONTINUE: Continue(in, ex); return;
        case T_RETURN: Return(in, ex); return;
        case T_GOTO: Goto(in, ex); return;
        case T_ELSE:
            ReadToken(in, ex);
            SkipRemembered(in, ex);
            return;
        case T_CASE:
        case T_DEFAULT:
            // Met by falling through: the labelled statement runs.
            PassLabel(in);
            if (in.ctx.Token != T_RBRACE) Statement(in, ex);
            return;
        default: ExpressionStatement(in, ex); return;
    }
}

namespace {

// A statement of a block's own loop in a program without setjmp: only a goto can return
// here, and nothing needs registering.
bool GotoTargetStatement(Interpreter& in, Execution& ex) {
    const std::int16_t looping = in.ctx.Looping;
    const std::int16_t switching = in.ctx.Switching;
    const std::int32_t stackptr = in.ctx.Stackptr;
    const ProgramPointer nextData = in.ctx.NextData;
    const std::int16_t blockDepth = in.ctx.Curfunc != nullptr ? in.ctx.Curfunc->BlockDepth : 0;
    try {
        Statement(in, ex);
        return true;
    } catch (const GotoUnwind& jump) {
        if (jump.frame != in.ctx.Curfunc || jump.depth != blockDepth) throw;
        in.ctx.Looping = looping;
        in.ctx.Switching = switching;
        in.ctx.Stackptr = stackptr;
        in.ctx.NextData = nextData;
        in.ctx.Curfunc->BlockDepth = blockDepth;
        return false;
    }
}

}  // namespace

bool GuardedStatement(Interpreter& in, Execution& ex, bool blockLoop) {
    // Without setjmp in the program no longjmp can come back, and the guards' serials and
    // saved contexts are never asked for.
    if (!ex.keepContexts) [[likely]] {
        if (blockLoop) return GotoTargetStatement(in, ex);
        Statement(in, ex);
        return true;
    }
    StatementGuard guard;
    guard.serial = ++ex.nextSerial;
    if (ex.keepContexts) guard.saved = in.ctx;
    guard.looping = in.ctx.Looping;
    guard.switching = in.ctx.Switching;
    guard.stackptr = in.ctx.Stackptr;
    guard.nextData = in.ctx.NextData;
    guard.blockDepth = in.ctx.Curfunc != nullptr ? in.ctx.Curfunc->BlockDepth : 0;
    guard.blockLoop = blockLoop;
    const GuardRegistration registration(ex, guard);
    bool rerun = false;
    for (;;) {
        try {
            Statement(in, ex);
            if (rerun) in.flags.LongjmpPending = 0;  // its setjmp was not reached again
            return true;
        } catch (const LongjmpUnwind& jump) {
            if (jump.toBlock || jump.serial != guard.serial) throw;
            ReturnToGuard(in, guard, jump);
            rerun = true;
        } catch (const GotoUnwind& jump) {
            if (!blockLoop || jump.frame != in.ctx.Curfunc || jump.depth != guard.blockDepth) throw;
            in.ctx.Looping = guard.looping;
            in.ctx.Switching = guard.switching;
            in.ctx.Stackptr = guard.stackptr;
            in.ctx.NextData = guard.nextData;
            in.ctx.Curfunc->BlockDepth = guard.blockDepth;
            return false;
        }
    }
}

void RunStartupStatement(Interpreter& in, Execution& ex) {
    ex.Reset();
    // Only a program that calls setjmp needs the context before each statement.
    ex.keepContexts = false;
    for (std::size_t i = 0; i < in.areas.nextFunction; ++i)
        if (in.FunctionTable()[i].LibraryCode == kSetjmpCode) ex.keepContexts = true;
    try {
        Statement(in, ex);
    } catch (const GotoUnwind&) {
        RaiseError(kUnknownLabel);
    } catch (const LongjmpUnwind&) {
        RaiseError(kLongjmpWithoutSetjmp);
    }
}

}  // namespace veskor::interp
