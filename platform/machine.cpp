// The PC stand-in over a backend: keeps the BIOS-visible state (video cells, cursor, key
// buffer, mouse driver state) and moves it forward from the backend's input and clock.
#include "machine.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "clock.h"
#include "key_decoder.h"

namespace veskor::platform {

namespace {
constexpr int kMinColumns = kSmallestColumns;
constexpr int kMinRows = kSmallestRows;
constexpr std::size_t kTypeAhead = 4096;  // far more than the BIOS's 15: pasted text survives
}  // namespace

// The buffer starts at the smallest size and is fitted to the display at once. The flag this may
// set is cleared, so the first size is not reported as a resize. ResetMouse comes last because it
// takes the centre and the travel limits from the final size.
Machine::Machine(Backend& backend) : backend_(backend), video_(kMinColumns, kMinRows) {
    FitVideoToDisplay();
    resized_ = false;
    ResetMouse();
}

void Machine::FitVideoToDisplay() {
    const Size display = backend_.DisplaySize();
    const int width = std::max(kMinColumns, display.width);
    // A lines choice can only lower the height: 43 on a 30-row display gives 30, 25 on a 50-row
    // display gives 25. The minimum is applied afterwards, so a 20-row display still gets a 25-row
    // buffer.
    int height = linesChoice_ == 0 ? display.height : std::min(linesChoice_, display.height);
    height = std::max(kMinRows, height);
    // With the size unchanged, travel limits set by the program survive; past this point they
    // become the whole screen.
    if (width == video_.Width() && height == video_.Height()) return;
    video_.Resize(width, height);
    resized_ = true;
    travelLeft_ = 0;
    travelTop_ = 0;
    travelRight_ = width - 1;
    travelBottom_ = height - 1;
    ClampPointer();
    backend_.Invalidate();
}

std::uint16_t Machine::BiosColumns() const {
    return static_cast<std::uint16_t>(video_.Width());
}

std::uint8_t Machine::BiosLastRow() const {
    // The cap keeps the result within a byte: 300 rows give 255, where a plain cast of 299 would
    // give 43.
    return static_cast<std::uint8_t>(std::min(video_.Height(), 256) - 1);
}

std::uint32_t Machine::BiosTicks() {
    return TicksAt(backend_.Now());
}

void Machine::SetScreenLines(int lines) {
    if (lines != 25 && lines != 43 && lines != 50) return;
    linesChoice_ = lines;
    // Saved so that a terminal resize not yet taken by TakeResize is still reported afterwards.
    const bool wasResized = resized_;
    FitVideoToDisplay();
    resized_ = wasResized;  // the library asked for it; no news to report
    video_.Fill(kBlankCell);
    cursor_.column = 0;
    cursor_.row = 0;
}

bool Machine::TakeResize() {
    return std::exchange(resized_, false);
}

void Machine::SetCursorPosition(int x, int y) {
    cursor_.column = std::clamp(x, 0, 255);
    cursor_.row = std::clamp(y, 0, 255);
}

void Machine::SetCursorShape(std::uint16_t shape) {
    cursor_.shape = shape;
}

bool Machine::IsKeyReady() const {
    return !keys_.empty();
}

// Must follow each change of the buffer's head. With make code 1Eh at the head the result is 1Eh;
// once the buffer is empty it becomes 9Eh, the same key with bit 7 set. If another key waits
// behind the one taken, its make code follows directly, with no release in between.
void Machine::UpdateScanCode() {
    if (!keys_.empty()) {
        lastScanCode_ = MakeCodeOf(keys_.front().code) & ~kMakeReleased;
    } else {
        lastScanCode_ |= kMakeReleased;
    }
}

KeyEvent Machine::ReadKey() {
    while (keys_.empty()) Idle();
    const KeyEvent key = keys_.front();
    keys_.pop_front();
    UpdateScanCode();
    return key;
}

// Describes the key that ReadKey would return next, so a caller must ask before reading that key.
std::uint8_t Machine::ReadShiftState() const {
    return keys_.empty() ? mouseShift_ : keys_.front().shift;
}

void Machine::FlushKeys() {
    keys_.clear();
    UpdateScanCode();
}

void Machine::FlushEditingKeys() {
    std::erase_if(keys_, [](const KeyEvent& k) { return k.code >= 0x100 || k.code == 8; });
    UpdateScanCode();
}

bool Machine::TakeKey(std::uint16_t code) {
    const auto found = std::find_if(keys_.begin(), keys_.end(), [code](const KeyEvent& k) { return k.code == code; });
    if (found == keys_.end()) return false;
    keys_.erase(found);
    UpdateScanCode();
    return true;
}

bool Machine::IsMousePresent() {
    return backend_.HasMouse();
}

void Machine::ResetMouse() {
    buttons_ = 0;
    leftReleases_ = 0;
    pointerLevel_ = -1;
    travelLeft_ = 0;
    travelTop_ = 0;
    travelRight_ = video_.Width() - 1;
    travelBottom_ = video_.Height() - 1;
    mouseX_ = static_cast<std::int16_t>(video_.Width() / 2);
    mouseY_ = static_cast<std::int16_t>(video_.Height() / 2);
}

void Machine::ShowPointer() {
    // Hides nest but shows do not: two hides from level 0 need two shows, while extra shows leave
    // the level at 0.
    if (pointerLevel_ < 0) ++pointerLevel_;
}

void Machine::HidePointer() {
    --pointerLevel_;
}

void Machine::SetMousePosition(int x, int y) {
    // Limited before the cast so that 40000 becomes 32767 instead of wrapping to a negative
    // position.
    mouseX_ = static_cast<std::int16_t>(std::clamp(x, -32768, 32767));
    mouseY_ = static_cast<std::int16_t>(std::clamp(y, -32768, 32767));
    ClampPointer();
}

std::uint16_t Machine::TakeLeftReleases() {
    return std::exchange(leftReleases_, 0);
}

void Machine::SetMouseTravel(int left, int right, int top, int bottom) {
    // The driver swaps limits given the wrong way round.
    travelLeft_ = std::min(left, right);
    travelRight_ = std::max(left, right);
    travelTop_ = std::min(top, bottom);
    travelBottom_ = std::max(top, bottom);
    ClampPointer();
}

void Machine::ClampPointer() {
    // std::clamp needs the low limit not above the high one, which SetMouseTravel ensures by
    // sorting its arguments.
    mouseX_ = static_cast<std::int16_t>(std::clamp<int>(mouseX_, travelLeft_, travelRight_));
    mouseY_ = static_cast<std::int16_t>(std::clamp<int>(mouseY_, travelTop_, travelBottom_));
}

void Machine::ApplyMouse(const MouseEvent& event) {
    const std::uint8_t buttons = event.buttons & (kButtonLeft | kButtonRight);
    // A release is the left bit set in the old state and clear in the new, so this must run before
    // buttons_ is overwritten. The count stops at 0xFFFF instead of wrapping to 0.
    if ((buttons_ & kButtonLeft) && !(buttons & kButtonLeft) && leftReleases_ < 0xFFFF) ++leftReleases_;
    buttons_ = buttons;
    mouseShift_ = event.shift;
    SetMousePosition(event.x, event.y);
}

void Machine::Beep() {
    backend_.Beep();
}

void Machine::Poll() {
    if (backend_.TakeResize()) FitVideoToDisplay();
    std::vector<InputEvent> input;
    backend_.ReadInput(input);
    // Checked after ReadInput, which is where the terminal backend notices end of file. Events
    // read in the same call are dropped by the throw.
    if (backend_.HungUp()) throw TerminalHungUp();
    if (backend_.Terminated()) throw TerminationRequested();
    const bool hadKeys = !keys_.empty();
    for (const InputEvent& event : input) {
        if (const auto* key = std::get_if<KeyEvent>(&event)) {
            // When the buffer is full the newest keys are lost and those typed earlier stay.
            if (keys_.size() < kTypeAhead) keys_.push_back(*key);
        } else if (backend_.HasMouse()) {
            mouseQueue_.push_back(std::get<MouseEvent>(event));
        }
    }
    // New keys go to the back, so a buffer that already held keys keeps its head and its scan
    // code.
    if (!hadKeys) UpdateScanCode();
    if (!mouseQueue_.empty()) {
        ApplyMouse(mouseQueue_.front());
        mouseQueue_.pop_front();
    } else {
        mouseShift_ = 0;
    }
    if (!lastPresentTick_ || *lastPresentTick_ != BiosTicks()) Present();
}

void Machine::Present() {
    backend_.Present(video_, cursor_);
    lastPresentTick_ = BiosTicks();
}

void Machine::Idle() {
    Present();
    // The wait ends at the next tick at the latest, so loops watching BiosTicks also make
    // progress.
    if (keys_.empty() && mouseQueue_.empty()) backend_.WaitForInput(TimeToNextTick(backend_.Now()));
    Poll();
}

void Machine::Suspend() {
    backend_.Suspend();
}

void Machine::Resume() {
    backend_.Resume();
    // The child may have drawn over the screen, so the backend must forget what it last showed
    // before Present compares cells.
    backend_.Invalidate();
    if (backend_.TakeResize()) FitVideoToDisplay();
    Present();
}

namespace {
Machine* installed = nullptr;
}

void InstallMachine(Machine* machine) {
    installed = machine;
}

Machine& CurrentMachine() {
    if (!installed) throw std::logic_error("no machine installed");
    return *installed;
}

bool HasMachine() {
    return installed != nullptr;
}

// previous_ is read before the body replaces the pointer. Nested guards must end in reverse order,
// or an outer machine is put back too early.
MachineInstallation::MachineInstallation(Machine& machine) : previous_(installed) {
    installed = &machine;
}

MachineInstallation::~MachineInstallation() {
    installed = previous_;
}

}  // namespace veskor::platform
