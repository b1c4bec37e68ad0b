// The scripted backend: input comes from the test, time moves only when the test or an idle
// wait moves it, and what would have been drawn is kept for inspection.
#include "headless.h"

#include <utility>

#include "clock.h"

namespace veskor::platform {

HeadlessBackend::HeadlessBackend(Size size, bool hasMouse)
    : size_(size), hasMouse_(hasMouse), presented_(size.width, size.height) {}

void HeadlessBackend::PushKey(std::uint16_t code, std::uint8_t shift) {
    queued_.push_back(KeyEvent{code, shift});
    idleTicks_ = 0;
}

void HeadlessBackend::PushMouse(const MouseEvent& event) {
    queued_.push_back(event);
    idleTicks_ = 0;
}

void HeadlessBackend::PushBytes(std::string_view bytes) {
    // One call is one burst from the terminal: a trailing lone Esc is the Esc key.
    decoder_.Feed(bytes, queued_);
    decoder_.Flush(queued_);
    idleTicks_ = 0;
}

void HeadlessBackend::AdvanceTicks(std::uint32_t ticks) {
    now_ = TickStart(TicksAt(now_) + ticks);
}

void HeadlessBackend::AdvanceTime(std::chrono::nanoseconds t) {
    now_ += t;
}

void HeadlessBackend::Resize(Size size) {
    size_ = size;
    resized_ = true;
}

bool HeadlessBackend::TakeResize() {
    return std::exchange(resized_, false);
}

void HeadlessBackend::Present(const CellBuffer& cells, const CursorState& cursor) {
    presented_ = cells;
    cursor_ = cursor;
    ++presentCount_;
}

void HeadlessBackend::ReadInput(std::vector<InputEvent>& out) {
    out.insert(out.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

void HeadlessBackend::WaitForInput(std::chrono::nanoseconds timeout) {
    if (!queued_.empty() || resized_ || hungUp_) return;
    if (++idleTicks_ > kStarvationTicks) throw HeadlessStarved();
    now_ += timeout;
}

}  // namespace veskor::platform
