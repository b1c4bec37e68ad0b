// Statements of the running program in a compiled form made on their first run: the
// statement's kind, its compiled expression lists held directly, the statements inside it,
// and the reading positions the token walk would stand at. Kept per run with the other
// statement state; the lists themselves belong to the run areas.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "compiled_expression.h"
#include "context.h"
#include "direct_form.h"
#include "memory.h"

namespace veskor::interp {

enum class CompiledStatementKind : std::uint8_t {
    Empty,
    Expression,
    Block,
    If,
    While,
    Do,
    For,
    Return,
    Break,
    Continue
};

// Where passing over a statement from its first token ends, and the SavedProgptr the pass
// marks on the way (a do statement's ";"), if any.
struct StatementSkip {
    TokenPosition end;
    ProgramPointer saved = 0;
    bool setsSaved = false;
};

struct CompiledStatement;
struct Execution;
class Interpreter;
// Runs a compiled statement of one kind.
using CompiledStatementRunner = void (*)(Interpreter&, Execution&, const CompiledStatement&);

// One compiled statement. A statement inside it is its compiled form, or nullptr when the
// walk runs it.
struct CompiledStatement {
    CompiledStatementRunner run = nullptr;  // the runner of its kind
    CompiledStatementKind kind = CompiledStatementKind::Empty;
    bool hasElse = false;       // if: an else branch follows
    bool declarations = false;  // block: declarations stand at its head
    // The file and line the walk stood on where the statement was read; its positions hold
    // them, so it runs compiled only from there (a run call leaves the walk on the line of
    // its "(", passing over it on the line of its ")").
    std::int16_t startFile = 0, startLine = 0;
    // Expression, Return (nullptr: no value), If, While and Do: the list; For: the first
    // expression (nullptr when empty).
    CompiledExpression* first = nullptr;
    CompiledExpression* condition = nullptr;  // For, nullptr when empty
    CompiledExpression* third = nullptr;      // For, nullptr when empty
    // The direct forms of the three lists (DirectShape::None for a list of another shape):
    // first as a condition for If, While and Do, its value dropped for Expression and For.
    DirectForm firstForm, conditionForm, thirdForm;
    const CompiledStatement* body = nullptr;           // loops and the branch of if
    const CompiledStatement* other = nullptr;          // the else branch
    std::vector<const CompiledStatement*> statements;  // Block
    // If, While, Do and Return: the first token of the list; For: of the first expression.
    TokenPosition listAt;
    TokenPosition afterList;  // If, While and Do: the token after the ")"
    // While: the "("; Do: the body's first token; For: the condition's.
    TokenPosition head;
    TokenPosition thirdAt;              // For: the third expression's first token
    TokenPosition bodyAt;               // For: the body's first token; Block: the first after "{"
    ProgramPointer firstStatement = 0;  // Block: where its declarations end
    StatementSkip bodySkip;             // over the body (if: the branch)
    StatementSkip otherSkip;            // over the else branch
    TokenPosition end;                  // after the statement (do: after its ";")
    // SavedProgptr as the walk leaves it at the statement's ";" (do: the one after its
    // condition).
    ProgramPointer semicolon = 0;
};

// Compiled statements by the reading position just after their first token, over the
// program's token stream. A slot holds nullptr until its statement first runs, then its
// compiled form or Refused().
class CompiledStatements {
public:
    static CompiledStatement* Refused() { return &refused_; }

    void Reset() {
        selector_ = 0;
        std::vector<CompiledStatement*>().swap(slots_);
        std::vector<std::unique_ptr<CompiledStatement>>().swap(entries_);
    }
    // The slot of the statement read up to p; nullptr outside the stream of `selector`
    // (of `size` bytes), which is covered from the first use after a reset.
    CompiledStatement** Slot(ProgramPointer p, std::uint16_t selector, std::size_t size) {
        if (selector_ == 0) [[unlikely]] {
            if (selector == 0) return nullptr;
            Open(selector, size);
        }
        if (SelectorOf(p) != selector_ || OffsetOf(p) >= slots_.size()) return nullptr;
        return &slots_[OffsetOf(p)];
    }
    // Entries stay where they are while later ones are added.
    CompiledStatement* Add(std::unique_ptr<CompiledStatement> s) {
        entries_.push_back(std::move(s));
        return entries_.back().get();
    }
    std::size_t Count() const { return entries_.size(); }

private:
    [[gnu::noinline]] void Open(std::uint16_t selector, std::size_t size) {
        selector_ = selector;
        slots_.assign(size + 1, nullptr);
    }

    inline static CompiledStatement refused_;
    std::uint16_t selector_ = 0;
    std::vector<CompiledStatement*> slots_;
    std::vector<std::unique_ptr<CompiledStatement>> entries_;
};

}  // namespace veskor::interp
