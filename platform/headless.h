// A backend without a terminal, for tests: scripted keys, mouse reports, terminal bytes and
// ticks go in; the presented cells and cursor and the number of beeps come out.
#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "backend.h"
#include "key_decoder.h"

namespace veskor::platform {

// Thrown when the machine waits for input that the script will never bring (after
// kStarvationTicks idle ticks in a row), so a stuck test fails instead of hanging.
struct HeadlessStarved : std::runtime_error {
    HeadlessStarved() : std::runtime_error("headless backend: waiting for input that never comes") {}
};

class HeadlessBackend : public Backend {
public:
    static constexpr std::uint32_t kStarvationTicks = 20000;

    explicit HeadlessBackend(Size size = {80, 25}, bool hasMouse = true);

    // ---- script
    void PushKey(std::uint16_t code, std::uint8_t shift = 0);
    void PushMouse(const MouseEvent& event);
    // Terminal bytes, decoded as the terminal backend decodes them.
    void PushBytes(std::string_view bytes);
    // Virtual time: the clock only moves here and in WaitForInput, which jumps to its timeout
    // when nothing is queued.
    void AdvanceTicks(std::uint32_t ticks);
    void AdvanceTime(std::chrono::nanoseconds t);
    void Resize(Size size);
    void SetMouse(bool hasMouse) { hasMouse_ = hasMouse; }
    void HangUp() { hungUp_ = true; }

    // ---- what came out
    const CellBuffer& Presented() const { return presented_; }
    const CursorState& PresentedCursor() const { return cursor_; }
    int PresentCount() const { return presentCount_; }
    int BeepCount() const { return beeps_; }
    bool Suspended() const { return suspended_; }

    // ---- Backend
    Size DisplaySize() override { return size_; }
    bool TakeResize() override;
    void Present(const CellBuffer& cells, const CursorState& cursor) override;
    void Invalidate() override {}
    void Beep() override { ++beeps_; }
    bool HasMouse() override { return hasMouse_; }
    void ReadInput(std::vector<InputEvent>& out) override;
    void WaitForInput(std::chrono::nanoseconds timeout) override;
    bool HungUp() override { return hungUp_; }
    std::chrono::nanoseconds Now() override { return now_; }
    void Suspend() override { suspended_ = true; }
    void Resume() override { suspended_ = false; }

private:
    Size size_;
    bool hasMouse_;
    bool resized_ = false;
    std::vector<InputEvent> queued_;
    KeyDecoder decoder_;
    std::chrono::nanoseconds now_{0};
    std::uint32_t idleTicks_ = 0;
    CellBuffer presented_;
    CursorState cursor_;
    int presentCount_ = 0;
    int beeps_ = 0;
    bool suspended_ = false;
    bool hungUp_ = false;
};

}  // namespace veskor::platform
