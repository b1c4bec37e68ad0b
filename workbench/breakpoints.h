// The breakpoint table: at most 25 line numbers of the edited text, toggled by line, moved
// with their lines as the editor inserts and deletes lines, and asked by the statement hook.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace veskor::workbench {

inline constexpr std::string_view kTooManyBreakpoints = "Too many breakpoints";

class BreakpointTable {
public:
    static constexpr std::size_t kCapacity = 25;

    // Called with a line whose breakpoint state changed, so that it can be painted again.
    using LineChanged = std::function<void(std::int16_t line)>;
    void OnLineChanged(LineChanged changed) { changed_ = std::move(changed); }

    std::int16_t Count() const { return count_; }
    bool IsBreakpoint(std::int16_t line) const;
    // False (the table unchanged) when all slots are in use; the caller says "Too many
    // breakpoints". A line that already has one is left as it is.
    bool Set(std::int16_t line);
    void Clear(std::int16_t line);
    // Clears the line's breakpoint or sets one; false when one was due and the table is full.
    bool Toggle(std::int16_t line);
    void DeleteAll();
    // Lines were inserted before line `first`: breakpoints from it on move down by count.
    void ShiftDown(std::int16_t first, std::int16_t count);
    // count lines were removed starting at `first`: their breakpoints go, later ones move up.
    void ShiftUp(std::int16_t first, std::int16_t count);
    // The lines that hold breakpoints, in ascending order.
    std::vector<std::int16_t> Lines() const;

private:
    void Changed(std::int16_t line) const {
        if (changed_) changed_(line);
    }

    std::array<std::int16_t, kCapacity> lines_{};  // 0 marks a free slot; in no order
    std::int16_t count_ = 0;
    LineChanged changed_;
};

}  // namespace veskor::workbench
