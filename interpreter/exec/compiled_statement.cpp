// Compiling statements and running their compiled forms. The compiler reads a statement's
// tokens once, without running anything, and records its expression lists and the reading
// positions the walk would stand at; the runner does what the walk does in the same order
// (hooks, reads, lists, conditions, flags), restoring those positions where the walk
// restores or passes over tokens. A statement inside a compiled one that is not compiled
// itself is run by the walk.
#include "compiled_statement.h"

#include <cfenv>
#include <memory>

#include "compiled_list.h"
#include "declaration.h"
#include "direct_forms.h"
#include "errors.h"
#include "expression.h"
#include "function.h"
#include "scanner.h"
#include "stack.h"
#include "statement.h"
#include "token_position.h"
#include "tokens.h"

namespace veskor::interp {
namespace {

using Kind = CompiledStatementKind;

CompiledStatementRunner RunnerOf(Kind kind);

// Thrown inside the compiler when a statement is not compiled. A goto or label inside
// poisons every statement around it as well: a goto must meet the walk's statement loops.
struct NotCompiled {
    bool poisons = false;
};

class StatementCompiler {
public:
    StatementCompiler(Interpreter& in, Execution& ex) : in_(in), ex_(ex) {}

    // Compiles the statement at the current token and leaves the reading position after
    // it; throws NotCompiled when it is not compiled (its slot then says so, unless only
    // the depth stood in the way).
    const CompiledStatement* Statement(int depth) {
        CompiledStatement** slot = ex_.statements.Slot(in_.ctx.Progptr, in_.areas.tokenSelector,
                                                       static_cast<std::size_t>(in_.areas.programBytes));
        if (slot == nullptr || *slot == CompiledStatements::Refused()) throw NotCompiled{};
        if (*slot != nullptr) {
            RestorePosition(in_, (*slot)->end);
            return *slot;
        }
        if (depth > kMaxDepth) throw NotCompiled{};
        auto s = std::make_unique<CompiledStatement>();
        s->startFile = in_.ctx.Curfile;
        s->startLine = in_.ctx.Curline;
        try {
            Read(*s, depth);
        } catch (const NotCompiled&) {
            *slot = CompiledStatements::Refused();
            throw;
        } catch (const InterpreterError&) {
            *slot = CompiledStatements::Refused();
            throw NotCompiled{};
        }
        s->end = SavePosition(in_);
        s->run = RunnerOf(s->kind);
        MakeDirectForms(*s);
        *slot = ex_.statements.Add(std::move(s));
        return *slot;
    }

private:
    static constexpr int kMaxDepth = 24;

    [[noreturn]] static void Refuse() { throw NotCompiled{}; }

    static void MakeDirectForms(CompiledStatement& s) {
        switch (s.kind) {
            case Kind::Expression: s.firstForm = DirectEffect(*s.first); break;
            case Kind::If:
            case Kind::While:
            case Kind::Do: s.firstForm = DirectCondition(*s.first); break;
            case Kind::For:
                if (s.first != nullptr) s.firstForm = DirectEffect(*s.first);
                if (s.condition != nullptr) s.conditionForm = DirectCondition(*s.condition);
                if (s.third != nullptr) s.thirdForm = DirectEffect(*s.third);
                break;
            default: break;
        }
    }

    std::uint8_t Token() const { return in_.ctx.Token; }
    void Next() { NextToken(in_); }
    void Expect(std::uint8_t token) {
        if (Token() != token) Refuse();
        Next();
    }

    // The list at the current token, the position left after it.
    CompiledExpression* List() {
        CompiledExpression* e = CompiledListAt(in_);
        if (e == nullptr) Refuse();
        TakeListEnd(in_, *e);
        return e;
    }

    // Passes over the statement at the current token as SkipRemembered would.
    StatementSkip Skip() {
        StatementSkip skip;
        const ProgramPointer saved = in_.ctx.SavedProgptr;
        in_.ctx.SavedProgptr = 0;
        SkipStatement(in_);
        skip.end = SavePosition(in_);
        skip.setsSaved = in_.ctx.SavedProgptr != 0;
        skip.saved = in_.ctx.SavedProgptr;
        in_.ctx.SavedProgptr = saved;
        return skip;
    }

    // A goto or a label between the current position and `end`.
    bool HoldsGoto(const TokenPosition& end) {
        while (OffsetOf(in_.ctx.Progptr) < OffsetOf(end.progptr)) {
            const std::uint8_t t = Token();
            if (t == T_GOTO || t == T_EOF) return true;
            if (t == T_VARIABLE && in_.ctx.Curvar != nullptr && (in_.ctx.Curvar->Flags & kLabelFlag)) return true;
            Next();
        }
        return false;
    }

    // The statement at the current token inside the one being compiled: its compiled form,
    // or nullptr for the walk. skip receives where passing over it ends.
    const CompiledStatement* Inner(int depth, StatementSkip& skip) {
        // A "}" taken as the body: the walk reads it, passing over it does not, so no end
        // position holds for the statements around it.
        if (Token() == T_RBRACE) throw NotCompiled{true};
        // An "else" without its if: the walk passes over the statement after it, passing
        // over the "else" stops at the first ";".
        if (Token() == T_ELSE) throw NotCompiled{true};
        const TokenPosition start = SavePosition(in_);
        skip = Skip();
        RestorePosition(in_, start);
        const CompiledStatement* s = nullptr;
        try {
            s = Statement(depth + 1);
        } catch (const NotCompiled& refused) {
            if (refused.poisons) throw;
            RestorePosition(in_, start);
            if (HoldsGoto(skip.end)) throw NotCompiled{true};
        }
        if (s != nullptr && in_.ctx.Progptr != skip.end.progptr) Refuse();
        RestorePosition(in_, skip.end);
        return s;
    }

    void Read(CompiledStatement& s, int depth) {
        const std::uint8_t t = Token();
        if (t == T_TYPEDEF || StartsDeclaration(in_)) Refuse();
        StatementSkip skip;
        switch (t) {
            case T_SEMICOLON:
                s.kind = Kind::Empty;
                Semicolon(s);
                return;
            case T_LBRACE:
                s.kind = Kind::Block;
                Next();
                s.bodyAt = SavePosition(in_);
                if (StartsDeclaration(in_) || Token() == T_TYPEDEF) {
                    s.declarations = true;
                    while (StartsDeclaration(in_) || Token() == T_TYPEDEF) SkipDeclarationHead();
                }
                s.firstStatement = in_.ctx.Progptr;
                while (Token() != T_RBRACE) {
                    if (Token() == T_EOF) Refuse();
                    s.statements.push_back(Inner(depth, skip));
                }
                Next();
                return;
            case T_IF:
                s.kind = Kind::If;
                Next();
                Condition(s);
                s.body = Inner(depth, s.bodySkip);
                if (Token() == T_ELSE) {
                    s.hasElse = true;
                    Next();
                    s.other = Inner(depth, s.otherSkip);
                }
                return;
            case T_WHILE:
                s.kind = Kind::While;
                Next();
                s.head = SavePosition(in_);
                Condition(s);
                s.body = Inner(depth, s.bodySkip);
                return;
            case T_DO:
                s.kind = Kind::Do;
                Next();
                s.head = SavePosition(in_);
                s.body = Inner(depth, s.bodySkip);
                Expect(T_WHILE);
                Condition(s);
                Semicolon(s);
                return;
            case T_FOR:
                s.kind = Kind::For;
                Next();
                Expect(T_LPAREN);
                s.listAt = SavePosition(in_);
                if (Token() != T_SEMICOLON) s.first = List();
                Expect(T_SEMICOLON);
                s.head = SavePosition(in_);
                if (Token() != T_SEMICOLON) s.condition = List();
                Expect(T_SEMICOLON);
                s.thirdAt = SavePosition(in_);
                if (Token() != T_RPAREN) s.third = List();
                Expect(T_RPAREN);
                s.bodyAt = SavePosition(in_);
                s.body = Inner(depth, s.bodySkip);
                return;
            case T_RETURN:
                s.kind = Kind::Return;
                Next();
                s.listAt = SavePosition(in_);
                if (Token() != T_SEMICOLON) {
                    s.first = List();
                    if (s.first->items == 0) Refuse();
                }
                Semicolon(s);
                return;
            case T_BREAK:
            case T_CONTINUE:
                s.kind = t == T_BREAK ? Kind::Break : Kind::Continue;
                Next();
                Semicolon(s);
                return;
            case T_IDENTIFIER:
            case T_VARIABLE:
            case T_FUNCTION:
            case T_FUNCTREF:
            case T_LPAREN:
            case T_INCR:
            case T_DECR:
            case T_STAR:
            case T_AMPER:
            case T_MINUS:
            case T_PLUS:
            case T_NOT:
            case T_TILDE:
            case T_SIZEOF:
            case T_INTCONST:
            case T_UINTCONST:
            case T_LNGCONST:
            case T_ULNGCONST:
            case T_CHRCONST:
            case T_FLTCONST:
            case T_STRCONST:
                s.kind = Kind::Expression;
                s.first = List();
                Semicolon(s);
                return;
            default: Refuse();  // goto, switch, labels, else and "}" out of place
        }
    }

    // "(" list ")" of if, while and do, with at least one item.
    void Condition(CompiledStatement& s) {
        Expect(T_LPAREN);
        s.listAt = SavePosition(in_);
        s.first = List();
        if (s.first->items == 0) Refuse();
        Expect(T_RPAREN);
        s.afterList = SavePosition(in_);
    }

    // The ";" that ends a statement, and SavedProgptr as the walk marks it there.
    void Semicolon(CompiledStatement& s) {
        if (Token() != T_SEMICOLON) Refuse();
        s.semicolon = in_.ctx.Progptr;
        Next();
    }

    // One declaration at a block's head, as the walk's SkipDeclarations passes it.
    void SkipDeclarationHead() {
        for (;;) {
            const std::uint8_t t = Token();
            if (t == T_EOF) Refuse();
            if (t == T_LBRACE) {
                SkipPair(in_, T_LBRACE, T_RBRACE);
            } else if (t == T_LPAREN) {
                SkipPair(in_, T_LPAREN, T_RPAREN);
            } else {
                Next();
                if (t == T_SEMICOLON) return;
            }
        }
    }

    Interpreter& in_;
    Execution& ex_;
};

// The compiled form of the statement at the current token, whose slot is still empty, made
// now; nullptr for the walk. Nothing of the reading done to make it stays.
[[gnu::noinline]] const CompiledStatement* CompileStatementAt(Interpreter& in, Execution& ex) {
    const EngineFlags& f = in.flags;
    if (f.SkipDepth != 0 || f.ConstExprMode != 0 || f.AddressOperand != 0) return nullptr;
    const Ctx savedContext = in.ctx;
    const EngineFlags savedFlags = in.flags;
    const CompiledStatement* s = nullptr;
    try {
        s = StatementCompiler(in, ex).Statement(0);
    } catch (const NotCompiled&) {
    }
    in.ctx = savedContext;
    in.flags = savedFlags;
    return s;
}

// ExpressionItems of a held list. The reading position after it is the caller's to set:
// each caller restores the one the walk stands at next (a floating fault is raised at the
// list's end, as the walk raises it).
[[gnu::always_inline]] inline std::int16_t Items(Interpreter& in, CompiledExpression& e) {
    if (in.flags.NestingDepth == 0) std::feclearexcept(FE_ALL_EXCEPT);
    if (!ReplayCompiledList(in, e)) return ExpressionItems(in);
    if (in.flags.FloatingUsed) {
        TakeListEnd(in, e);
        CheckFloatingFault(in);
    }
    return e.items;
}

// Stands where a held list starts. A list replayed without guards calls nothing, so that no
// hook runs inside it and its steps read only the file and line; the rest of the position
// is the caller's to restore after it.
[[gnu::always_inline]] inline void ListStart(Interpreter& in, const CompiledExpression& e, const TokenPosition& at) {
    const EngineFlags& f = in.flags;
    if (e.guarded || f.SkipDepth != 0 || f.ConstExprMode != 0 || f.AddressOperand != 0) {
        RestorePosition(in, at);
        return;
    }
    in.ctx.Curfile = at.curfile;
    in.ctx.Curline = at.curline;
}

// Expression of a held list: several items leave the last.
[[gnu::always_inline]] inline std::int16_t OneItem(Interpreter& in, CompiledExpression& e) {
    const std::int16_t n = Items(in, e);
    if (n < 2) return n;
    const StackItem last = in.Top();
    in.ctx.Stackptr -= n - 1;
    in.Top() = last;
    return 1;
}

// The direct form of a list, when it has one and it applies now: a condition's truth in
// truth. The current file and line must be the list's.
[[gnu::always_inline]] inline bool Direct(Interpreter& in, const DirectForm& f, bool& truth) {
    return f.run != nullptr && RunDirectForm(in, f, truth);
}

// PopItems of a list's n items.
void Drop(Interpreter& in, std::int16_t n) {
    if (n == 1) [[likely]]
        PopItem(in);
    else
        PopItems(in, n);
}

// A list whose value is dropped: its direct form, else its items popped.
[[gnu::always_inline]] inline void DropList(Interpreter& in, CompiledExpression& e, const DirectForm& f) {
    bool unused;
    if (Direct(in, f, unused)) return;
    Drop(in, Items(in, e));
}

// An expression statement's list.
[[gnu::always_inline]] inline void StatementList(Interpreter& in, const CompiledStatement& s) {
    bool unused;
    if (Direct(in, s.firstForm, unused)) return;
    if (OneItem(in, *s.first) > 0) PopItem(in);
}

// The walk's read past the statement's ";".
void PassSemicolon(Interpreter& in, const CompiledStatement& s) {
    in.ctx.SavedProgptr = s.semicolon;
    RestorePosition(in, s.end);
}

void Restore(Interpreter& in, const StatementSkip& skip) {
    RestorePosition(in, skip.end);
    if (skip.setsSaved) in.ctx.SavedProgptr = skip.saved;
}

// PopCondition of a condition's n items. A single int value (what comparisons, logical
// operators and "!" leave) is taken here; everything else as PopCondition takes it.
[[gnu::always_inline]] inline bool TakeTruth(Interpreter& in, std::int16_t n) {
    if (n == 1 && in.ctx.Stackptr > 0) [[likely]] {
        const StackItem& item = in.Top();
        if (item.IsAddress == 0 && item.Type == kInt && item.Size == 2 && item.PtrLevel == 0 && item.Dims[0] == 0 &&
            !(item.Flags & kDesignatorFlag)) {
            --in.ctx.Stackptr;
            return GetU16(item.Value.bytes.data()) != 0;
        }
    }
    return PopCondition(in, n);
}

// "(" list ")" of if, while and do. Where a direct form finds it false, the caller
// restores another position at once, so the one after the ")" is not restored.
[[gnu::always_inline]] inline bool Condition(Interpreter& in, const CompiledStatement& s) {
    if (s.firstForm.run != nullptr) {
        in.ctx.Curfile = s.listAt.curfile;
        in.ctx.Curline = s.listAt.curline;
        bool truth;
        if (RunDirectForm(in, s.firstForm, truth)) {
            if (truth) RestorePosition(in, s.afterList);
            return truth;
        }
    }
    RestorePosition(in, s.listAt);
    const std::int16_t n = Items(in, *s.first);
    RestorePosition(in, s.afterList);
    return TakeTruth(in, n);
}

[[gnu::always_inline]] inline void Run(Interpreter& in, Execution& ex, const CompiledStatement& s) {
    s.run(in, ex, s);
}
// restoreEnd: the position after the "}" is restored (the walk reads it), unless the caller
// restores another at once.
inline void RunBlock(Interpreter& in, Execution& ex, const CompiledStatement& s, bool restoreEnd);

// The walk stands on the file and line the statement's positions hold.
[[gnu::always_inline]] inline bool StartsHere(const Interpreter& in, const CompiledStatement& s) {
    return in.ctx.Curline == s.startLine && in.ctx.Curfile == s.startFile;
}

// A statement inside a compiled one. The host stack was checked where the outermost
// compiled statement began, and the compiled ones nest only so deep.
void RunInner(Interpreter& in, Execution& ex, const CompiledStatement* s) {
    if (s == nullptr || !StartsHere(in, *s)) [[unlikely]] {
        Statement(in, ex);
        return;
    }
    Run(in, ex, *s);
}

// A loop's body. The loop restores another reading position right after it, so an
// expression statement does not restore the one after its ";".
// For the same reason a block does not restore the position after its "}".
[[gnu::always_inline]] inline void RunBody(Interpreter& in, Execution& ex, const CompiledStatement* s) {
    if (s != nullptr && StartsHere(in, *s)) {
        if (s->kind == Kind::Expression) {
            StatementHook(in);
            StatementList(in, *s);
            in.ctx.SavedProgptr = s->semicolon;
            return;
        }
        if (s->kind == Kind::Block) {
            RunBlock(in, ex, *s, false);
            return;
        }
    }
    RunInner(in, ex, s);
}

// The statements of a block from the current token on as the walk's statement loop runs
// them, and the block's end.
void WalkBlockStatements(Interpreter& in, Execution& ex, FunctionFrame& frame) {
    const ProgramPointer temporaries = in.ctx.NextData;
    while (!Interrupted(in) && in.ctx.Token != T_RBRACE) {
        if (in.ctx.Token == T_EOF) RaiseError(kMissingCloseBrace);
        in.ctx.NextData = temporaries;
        Statement(in, ex);
    }
    if (!Interrupted(in)) {
        if (in.ctx.Token != T_RBRACE) RaiseError(kMissingCloseBrace);
        if (frame.BlockDepth > 1) ReadToken(in, ex);
    }
    --frame.BlockDepth;
}

[[gnu::always_inline]] inline void RunBlock(Interpreter& in, Execution& ex, const CompiledStatement& s,
                                            bool restoreEnd) {
    in.ctx.SavedProgptr = in.ctx.Progptr;
    RestorePosition(in, s.bodyAt);
    if (in.ctx.Curfunc == nullptr) VESKOR_ASSERT_FAILED("Ctx.Curfunc != NULL", "stmt");
    FunctionFrame& frame = *in.ctx.Curfunc;
    ++frame.BlockDepth;
    if (s.declarations) {
        while (StartsDeclaration(in) || in.ctx.Token == T_TYPEDEF) {
            BlockDeclarations(in, ex);
            in.ctx.SavedProgptr = in.ctx.Progptr;
            if (in.ctx.Token != T_SEMICOLON) RaiseError(kMissingSemicolon);
            NextToken(in);
        }
        if (in.ctx.Progptr != s.firstStatement) [[unlikely]] {
            // The declarations did not end where passing over them did: the walk's loop.
            WalkBlockStatements(in, ex, frame);
            return;
        }
    }
    const ProgramPointer temporaries = in.ctx.NextData;
    for (const CompiledStatement* inner : s.statements) {
        if (Interrupted(in)) break;
        in.ctx.NextData = temporaries;
        RunInner(in, ex, inner);
    }
    // The closing brace of a function body stays the current token.
    if (restoreEnd && !Interrupted(in) && frame.BlockDepth > 1) RestorePosition(in, s.end);
    --frame.BlockDepth;
}

void RunBlockStatement(Interpreter& in, Execution& ex, const CompiledStatement& s) {
    RunBlock(in, ex, s, true);
}

void RunIf(Interpreter& in, Execution& ex, const CompiledStatement& s) {
    StatementHook(in);
    if (Condition(in, s)) {
        RunInner(in, ex, s.body);
        if (Interrupted(in)) return;
        if (s.hasElse) Restore(in, s.otherSkip);
    } else {
        Restore(in, s.bodySkip);
        if (s.hasElse) {
            ReadToken(in, ex);
            RunInner(in, ex, s.other);
        }
    }
}

void RunWhile(Interpreter& in, Execution& ex, const CompiledStatement& s) {
    StatementHook(in);
    const NestCount looping(in.ctx.Looping);
    const ProgramPointer temporaries = in.ctx.NextData;
    for (;;) {
        RestorePosition(in, s.head);
        in.ctx.NextData = temporaries;
        StatementHook(in);
        if (!Condition(in, s)) break;
        RunBody(in, ex, s.body);
        if (in.flags.Returning) return;
        if (in.flags.Breaking) {
            in.flags.Breaking = 0;
            break;
        }
        in.flags.Continuing = 0;
    }
    Restore(in, s.bodySkip);
}

void RunDo(Interpreter& in, Execution& ex, const CompiledStatement& s) {
    StatementHook(in);
    const NestCount looping(in.ctx.Looping);
    const ProgramPointer temporaries = in.ctx.NextData;
    for (;;) {
        RestorePosition(in, s.head);
        in.ctx.NextData = temporaries;
        StatementHook(in);
        RunBody(in, ex, s.body);
        if (in.flags.Returning) return;
        if (in.flags.Breaking) {
            in.flags.Breaking = 0;
            PassSemicolon(in, s);
            return;
        }
        if (in.flags.Continuing) {
            // The walk passes over the rest of the body to the condition.
            in.flags.Continuing = 0;
            if (s.bodySkip.setsSaved) in.ctx.SavedProgptr = s.bodySkip.saved;
        }
        const bool again = Condition(in, s);
        PassSemicolon(in, s);
        if (!again) return;
    }
}

// The direct form of a for's third expression. Only the file and line of its position are
// read before the head's is restored.
[[gnu::always_inline]] inline bool ThirdDirect(Interpreter& in, const CompiledStatement& s) {
    if (s.thirdForm.run == nullptr) return false;
    in.ctx.Curfile = s.thirdAt.curfile;
    in.ctx.Curline = s.thirdAt.curline;
    bool unused;
    return RunDirectForm(in, s.thirdForm, unused);
}

void RunFor(Interpreter& in, Execution& ex, const CompiledStatement& s) {
    StatementHook(in);
    RestorePosition(in, s.listAt);
    StatementHook(in);
    if (s.first != nullptr) DropList(in, *s.first, s.firstForm);
    RestorePosition(in, s.head);
    const NestCount looping(in.ctx.Looping);
    const ProgramPointer temporaries = in.ctx.NextData;
    for (;;) {
        in.ctx.NextData = temporaries;
        StatementHook(in);
        if (s.condition != nullptr) {
            bool truth;
            if (Direct(in, s.conditionForm, truth)) {
                RestorePosition(in, s.bodyAt);
                if (!truth) break;
            } else {
                const std::int16_t n = Items(in, *s.condition);
                RestorePosition(in, s.bodyAt);
                if (n > 0 && !TakeTruth(in, n)) break;
            }
        } else {
            RestorePosition(in, s.bodyAt);
        }
        RunBody(in, ex, s.body);
        if (in.flags.Returning) return;
        if (in.flags.Breaking) {
            in.flags.Breaking = 0;
            break;
        }
        if (s.third != nullptr && !ThirdDirect(in, s)) {
            RestorePosition(in, s.thirdAt);
            Drop(in, Items(in, *s.third));
        }
        in.flags.Continuing = 0;
        RestorePosition(in, s.head);
    }
    Restore(in, s.bodySkip);
}

void RunSimple(Interpreter& in, Execution&, const CompiledStatement& s) {
    StatementHook(in);
    switch (s.kind) {
        case Kind::Expression: StatementList(in, s); break;
        case Kind::Break:
            if (in.ctx.Looping == 0 && in.ctx.Switching == 0) RaiseError(kBreakOutsideLoop);
            in.flags.Breaking = 1;
            break;
        case Kind::Continue:
            if (in.ctx.Looping == 0) RaiseError(kContinueOutsideLoop);
            in.flags.Continuing = 1;
            break;
        default: break;
    }
    PassSemicolon(in, s);
}

void RunReturn(Interpreter& in, Execution& ex, const CompiledStatement& s) {
    StatementHook(in);
    if (s.first == nullptr) {
        ReadToken(in, ex);
        CheckReturnValue(in);
        PushInt(in, 0);
    } else {
        // Checked where it runs: a return whose text another function's unclosed statement
        // reaches runs in that function.
        if (const FunctionFrame* frame = in.ctx.Curfunc) {
            const FunctionRecord* f = frame->Function;
            if (f != nullptr && f->ReturnType == kVoid && f->ReturnPtrLevel == 0) {
                RestorePosition(in, s.listAt);
                RaiseError(kVoidReturnsValue);
            }
        }
        ListStart(in, *s.first, s.listAt);
        OneItem(in, *s.first);
        StackItem& top = in.Top();
        if (top.IsAddress && (IsPointer(top) || (top.Type != kStruct && top.Type != kUnion))) {
            TakeListEnd(in, *s.first);
            LoadLvalue(in, top);
        }
    }
    PassSemicolon(in, s);
    in.flags.Returning = 1;
}

// Each kind runs in a function of its own: a statement costs only the host frame its own
// kind needs.
CompiledStatementRunner RunnerOf(Kind kind) {
    switch (kind) {
        case Kind::Block: return RunBlockStatement;
        case Kind::If: return RunIf;
        case Kind::While: return RunWhile;
        case Kind::Do: return RunDo;
        case Kind::For: return RunFor;
        case Kind::Return: return RunReturn;
        case Kind::Empty:
        case Kind::Expression:
        case Kind::Break:
        case Kind::Continue: break;
    }
    return RunSimple;
}

}  // namespace

const CompiledStatement* CompiledStatementHere(Interpreter& in, Execution& ex) {
    if (!in.compiledForms || ex.keepContexts) return nullptr;
    CompiledStatement* const* slot =
        ex.statements.Slot(in.ctx.Progptr, in.areas.tokenSelector, static_cast<std::size_t>(in.areas.programBytes));
    if (slot == nullptr || *slot == CompiledStatements::Refused()) return nullptr;
    const CompiledStatement* s = *slot;
    if (s == nullptr) [[unlikely]]
        s = CompileStatementAt(in, ex);
    return s;
}

bool RunCompiledStatement(Interpreter& in, Execution& ex) {
    const CompiledStatement* s = CompiledStatementHere(in, ex);
    if (s == nullptr || !StartsHere(in, *s)) [[unlikely]]
        return false;
    Run(in, ex, *s);
    return true;
}

void RunCompiled(Interpreter& in, Execution& ex, const CompiledStatement& s) {
    Run(in, ex, s);
}

}  // namespace veskor::interp
