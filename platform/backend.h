// The display and input device behind the machine: the terminal, or a headless stand-in for
// tests. A backend draws cells and the cursor, rings the bell, delivers decoded input and
// keeps the monotonic time that the clock ticks from.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "cell_buffer.h"
#include "input_event.h"

namespace veskor::platform {

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// The smallest screen the programs are made for; a smaller terminal shows a notice instead.
inline constexpr int kSmallestColumns = 80;
inline constexpr int kSmallestRows = 25;

// The BIOS cursor: position and shape word (start scan line * 256 + end scan line).
// Bit 5 of the start line hides the cursor.
struct CursorState {
    int column = 0;
    int row = 0;
    std::uint16_t shape = 0x0607;
    bool Hidden() const { return (shape & 0x2000) != 0; }
    bool operator==(const CursorState&) const = default;
};

class Backend {
public:
    virtual ~Backend() = default;

    // The display's size in cells now (the terminal may be smaller than 80 x 25).
    virtual Size DisplaySize() = 0;
    // TRUE once after the display size changed.
    virtual bool TakeResize() = 0;

    // Shows the cells and the cursor; only what changed since the last call is redrawn.
    virtual void Present(const CellBuffer& cells, const CursorState& cursor) = 0;
    // The next Present redraws everything (after something else drew on the display).
    virtual void Invalidate() = 0;

    virtual void Beep() = 0;
    virtual bool HasMouse() = 0;

    // Appends what has arrived, without waiting. A lone Esc is held back until it is
    // known not to start a sequence.
    virtual void ReadInput(std::vector<InputEvent>& out) = 0;
    // Blocks until input arrives, the display is resized, a signal comes or timeout passes.
    virtual void WaitForInput(std::chrono::nanoseconds timeout) = 0;
    // TRUE once the terminal has hung up or reached end of file.
    virtual bool HungUp() = 0;
    // TRUE once a SIGTERM came that the backend was asked to turn into an orderly end.
    virtual bool Terminated() { return false; }
    // Monotonic time since the backend started.
    virtual std::chrono::nanoseconds Now() = 0;

    // The terminal in its normal mode while a child program runs, and taken back after.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
};

// Thrown by the machine's input poll once the terminal has hung up or reads end of file:
// nobody can see or answer the program any more, so it unwinds and ends.
struct TerminalHungUp : std::runtime_error {
    TerminalHungUp() : std::runtime_error("the terminal hung up") {}
};

// Thrown by the machine's input poll after SIGTERM, when the terminal backend was opened with
// endOnTerminate: the program unwinds and ends in order, then passes the signal on.
struct TerminationRequested : std::runtime_error {
    TerminationRequested() : std::runtime_error("terminated") {}
};

struct TerminalSettings {
    // SIGTERM unwinds the program (TerminationRequested) instead of ending it at once.
    bool endOnTerminate = false;
};

enum class BackendKind { Terminal, Headless };

// Terminal: the controlling terminal through ncursesw (throws std::runtime_error when there
// is none). Headless: a HeadlessBackend of 80 x 25.
std::unique_ptr<Backend> CreateBackend(BackendKind kind, TerminalSettings settings = {});

}  // namespace veskor::platform
