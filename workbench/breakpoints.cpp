// Breakpoint table operations.
#include "breakpoints.h"

#include <algorithm>

namespace veskor::workbench {

// Keeps line numbers in a fixed array of unordered slots where 0 means free, which is why lines of
// 0 or below never count as breakpoints. Each change updates the slot and the count before
// reporting the line, so a listener that queries the table sees that line's new state.
bool BreakpointTable::IsBreakpoint(std::int16_t line) const {
    return line > 0 && std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

bool BreakpointTable::Set(std::int16_t line) {
    // Nothing to store is not a failure; false is kept for a full table.
    if (line <= 0 || IsBreakpoint(line)) return true;
    const auto slot = std::find(lines_.begin(), lines_.end(), 0);
    if (slot == lines_.end()) return false;
    *slot = line;
    ++count_;
    Changed(line);
    return true;
}

void BreakpointTable::Clear(std::int16_t line) {
    if (line <= 0) return;
    const auto slot = std::find(lines_.begin(), lines_.end(), line);
    if (slot == lines_.end()) return;
    *slot = 0;
    --count_;
    Changed(line);
}

bool BreakpointTable::Toggle(std::int16_t line) {
    if (IsBreakpoint(line)) {
        Clear(line);
        return true;
    }
    return Set(line);
}

void BreakpointTable::DeleteAll() {
    // Copied first, because the slots are already empty when the lines are reported.
    const std::vector<std::int16_t> old = Lines();
    lines_.fill(0);
    count_ = 0;
    for (const std::int16_t line : old) Changed(line);
}

void BreakpointTable::ShiftDown(std::int16_t first, std::int16_t count) {
    if (count <= 0) return;
    // Every moving line moves by the same amount, so no two can meet and each slot is
    // changed in place; lines that would leave the 16-bit range go.
    for (std::int16_t& line : lines_) {
        if (line == 0 || line < first) continue;
        const std::int16_t old = line;
        // Compared by subtraction before the sum is narrowed: with count 10 the limit is 32757, so
        // a breakpoint on 32760 is dropped.
        if (old > INT16_MAX - count) {
            line = 0;
            --count_;
        } else {
            line = static_cast<std::int16_t>(old + count);
        }
        Changed(old);
        if (line != 0) Changed(line);
    }
}

void BreakpointTable::ShiftUp(std::int16_t first, std::int16_t count) {
    if (count <= 0) return;
    for (std::int16_t& line : lines_) {
        if (line == 0 || line < first) continue;
        const std::int16_t old = line;
        if (old - first < count) {
            line = 0;
            --count_;
        } else {
            line = static_cast<std::int16_t>(old - count);
        }
        // Both the line left and the line reached are reported, since each may look different now.
        Changed(old);
        if (line != 0) Changed(line);
    }
}

std::vector<std::int16_t> BreakpointTable::Lines() const {
    std::vector<std::int16_t> out;
    for (const std::int16_t line : lines_)
        if (line != 0) out.push_back(line);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace veskor::workbench
