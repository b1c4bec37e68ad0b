// The PC that the window library believes it runs on: video memory, the BIOS data-area figures,
// the cursor, keyboard, mouse driver, timer tick and speaker, all over one Backend.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "backend.h"
#include "cell_buffer.h"
#include "input_event.h"
#include "key_codes.h"

namespace veskor::platform {

// Owns no backend: the caller keeps it alive as long as the machine.
//
// Nothing arrives between calls: the devices change only in Poll and Idle (ReadKey idles
// itself). A loop that waits for a device (a key, a button release, the next tick) calls
// Idle in its body; that blocks instead of spinning.
//
// Input is applied in arrival order. Keys go to a type-ahead buffer; mouse reports are applied
// one per Poll, so a press and its release are never seen in the same poll. The shift state is
// the one of the key at the head of the buffer (or of the mouse report the last Poll applied):
// Shift "goes down" with the key that carried it and "comes up" once that key is read.
class Machine {
public:
    explicit Machine(Backend& backend);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // ---- video memory and BIOS data area
    CellBuffer& Video() { return video_; }
    const CellBuffer& Video() const { return video_; }
    std::uint16_t BiosColumns() const;  // 0040:004A: screen width
    std::uint8_t BiosLastRow() const;   // 0040:0084: screen height - 1
    std::uint32_t BiosTicks();          // 0040:006C: timer ticks since the machine started
    // 25, 43 or 50 lines, honoured within the terminal (never fewer than 25, never more than
    // the terminal shows, unless that is fewer than 25). Like a mode set it clears the
    // screen and puts the cursor at 0, 0 with its shape kept. Other values are ignored.
    void SetScreenLines(int lines);
    int ScreenLinesChoice() const { return linesChoice_; }  // 0 = the terminal's height
    // TRUE once after the terminal was resized and the video buffer with it.
    bool TakeResize();

    // ---- cursor (BIOS video functions 01h..03h)
    void SetCursorPosition(int x, int y);
    int CursorColumn() const { return cursor_.column; }
    int CursorRow() const { return cursor_.row; }
    void SetCursorShape(std::uint16_t shape);
    std::uint16_t CursorShape() const { return cursor_.shape; }
    const CursorState& Cursor() const { return cursor_; }

    // ---- keyboard (BIOS interrupt 16h and the keyboard port)
    bool IsKeyReady() const;
    // Waits (idle) for a key when none is ready.
    KeyEvent ReadKey();
    std::uint8_t ReadShiftState() const;
    // The last make code (below 80h) while its key waits in the buffer, with bit 7 set once
    // the key was read or flushed: terminals report no releases, so every key is released
    // as soon as it is taken. 0x80 before any key.
    std::uint8_t LastScanCode() const { return lastScanCode_; }
    void FlushKeys();
    // Drops the waiting editing and function keys (extended keys and Backspace), so that a
    // held one stops when it is released; typed characters, Tab, Enter and Ctrl keys stay.
    void FlushEditingKeys();
    // Removes the first waiting key with this code, wherever it stands in the buffer (the
    // break key is seen before the keys typed ahead of it); TRUE when there was one.
    bool TakeKey(std::uint16_t code);

    // ---- mouse driver (interrupt 33h), in cells; present whenever the terminal reports a
    // mouse, whatever the screen width
    bool IsMousePresent();
    void ResetMouse();  // pointer to the centre, hidden, travel = whole screen, counts cleared
    void ShowPointer();
    void HidePointer();
    bool PointerShown() const { return pointerLevel_ >= 0; }
    std::uint8_t ReadMouseButtons() const { return buttons_; }  // bit 0 left, bit 1 right
    std::int16_t MouseX() const { return mouseX_; }
    std::int16_t MouseY() const { return mouseY_; }
    void SetMousePosition(int x, int y);  // kept inside the travel limits
    // Left-button releases since the last call (driver function 6).
    std::uint16_t TakeLeftReleases();
    // Cells inclusive; the pointer is moved inside them.
    void SetMouseTravel(int left, int right, int top, int bottom);

    // ---- speaker
    void Beep();

    // ---- event pump and idle
    // Takes what the backend has, applies the next mouse report, follows a resize and
    // presents the screen at most once per tick. Throws TerminalHungUp once the terminal is
    // gone, TerminationRequested after a SIGTERM the backend turns into an orderly end (every
    // wait for input passes through here).
    void Poll();
    // Shows the screen now.
    void Present();
    // Presents, then blocks until input arrives or the next tick begins, then polls.
    // Returns at once while a key waits in the buffer or a mouse report waits to be applied.
    void Idle();

    // ---- the DOS shell and system(): the terminal in normal mode meanwhile
    void Suspend();
    void Resume();

private:
    void FitVideoToDisplay();
    void ApplyMouse(const MouseEvent& event);
    void ClampPointer();

    Backend& backend_;
    CellBuffer video_;
    CursorState cursor_;
    int linesChoice_ = 0;
    bool resized_ = false;

    std::deque<KeyEvent> keys_;
    std::deque<MouseEvent> mouseQueue_;
    std::uint8_t lastScanCode_ = kMakeReleased;
    void UpdateScanCode();
    std::uint8_t mouseShift_ = 0;

    std::int16_t mouseX_ = 0;
    std::int16_t mouseY_ = 0;
    std::uint8_t buttons_ = 0;
    std::uint16_t leftReleases_ = 0;
    int pointerLevel_ = -1;  // the driver's show count: shown when >= 0
    int travelLeft_ = 0, travelRight_ = 79, travelTop_ = 0, travelBottom_ = 24;

    std::optional<std::uint32_t> lastPresentTick_;
};

// The machine the library's BIOS and driver calls go to. Installed and removed explicitly
// (a test installs its own over a headless backend); CurrentMachine() throws std::logic_error when
// none is installed.
void InstallMachine(Machine* machine);
Machine& CurrentMachine();
bool HasMachine();

// Installs for the lifetime of the guard and puts back the machine that was there before.
class MachineInstallation {
public:
    explicit MachineInstallation(Machine& machine);
    ~MachineInstallation();
    MachineInstallation(const MachineInstallation&) = delete;
    MachineInstallation& operator=(const MachineInstallation&) = delete;

private:
    Machine* previous_;
};

}  // namespace veskor::platform
