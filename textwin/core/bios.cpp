// PC services over the platform machine. Everything the library knows of the hardware
// passes through here.
#include "bios.h"

#include "machine.h"

namespace textwin::bios {

namespace {
// Forwards each request to the platform machine that M() looks up afresh for the call, so no state
// is kept here and a change of the current machine counts from the next call. Most functions only
// pass arguments through or narrow results to s16. The exceptions are the height, computed from
// the last row number, the run writer, which clips at the row's ends, and the scroll, built from
// single cell reads and writes.
veskor::platform::Machine& M() {
    return veskor::platform::CurrentMachine();
}
}  // namespace

s16 ScreenWidth() {
    return static_cast<s16>(M().BiosColumns());
}
// The machine reports the number of the last row, counted from zero: 24 gives a height of 25.
s16 ScreenHeight() {
    return static_cast<s16>(M().BiosLastRow() + 1);
}
u16 ReadCell(s16 x, s16 y) {
    return M().Video().Read(x, y);
}
void WriteCell(s16 x, s16 y, u16 cell) {
    M().Video().Write(x, y, cell);
}

// Clipping is by column only; y must name an existing row. With x = -2, cells[0] and cells[1] are
// skipped and cells[2] lands in column 0.
void WriteRun(s16 x, s16 y, const u16* cells, int count) {
    auto row = M().Video().Row(y);
    for (int i = 0; i < count; ++i) {
        int col = x + i;
        if (col < 0) continue;
        if (col >= static_cast<int>(row.size())) break;
        row[col] = cells[i];
    }
}

// Moves the rectangle's content by one line. All four edges are inclusive, and the line set free
// is filled with spaces in the given attribute.
void ScrollRect(Rect r, bool up, u8 attribute) {
    auto& video = M().Video();
    const u16 blank = veskor::platform::MakeCell(' ', attribute);
    if (up) {
        // Rows go in the direction that reads each one before it is overwritten; the opposite
        // order would smear one row over the whole rectangle.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) video.Write(x, y, video.Read(x, y + 1));
        for (int x = r.left; x <= r.right; ++x) video.Write(x, r.bottom, blank);
    } else {
        for (int y = r.bottom; y > r.top; --y)
            for (int x = r.left; x <= r.right; ++x) video.Write(x, y, video.Read(x, y - 1));
        for (int x = r.left; x <= r.right; ++x) video.Write(x, r.top, blank);
    }
}

void SetScreenLines(int lines) {
    M().SetScreenLines(lines);
}
bool TakeScreenResize() {
    return M().TakeResize();
}

void SetCursorPosition(s16 x, s16 y) {
    M().SetCursorPosition(x, y);
}
void GetCursorPosition(s16* x, s16* y) {
    *x = static_cast<s16>(M().CursorColumn());
    *y = static_cast<s16>(M().CursorRow());
}
void SetCursorShape(u16 shape) {
    M().SetCursorShape(shape);
}
u16 GetCursorShape() {
    return M().CursorShape();
}

bool IsKeyReady() {
    return M().IsKeyReady();
}
u16 ReadKey() {
    return M().ReadKey().code;
}
u16 ReadShiftState() {
    return M().ReadShiftState();
}
u8 LastScanCode() {
    return M().LastScanCode();
}
void FlushKeys() {
    M().FlushKeys();
}
void FlushEditingKeys() {
    M().FlushEditingKeys();
}

bool MousePresent() {
    return M().IsMousePresent();
}
void MouseReset() {
    M().ResetMouse();
}
void MouseShow() {
    M().ShowPointer();
}
void MouseHide() {
    M().HidePointer();
}
u16 MouseButtons() {
    return M().ReadMouseButtons();
}
void MousePosition(s16* x, s16* y) {
    *x = M().MouseX();
    *y = M().MouseY();
}
void MouseSetPosition(s16 x, s16 y) {
    M().SetMousePosition(x, y);
}
u16 MouseTakeReleases() {
    return M().TakeLeftReleases();
}
void MouseSetTravel(s16 left, s16 right, s16 top, s16 bottom) {
    M().SetMouseTravel(left, right, top, bottom);
}

std::uint32_t Ticks() {
    return M().BiosTicks();
}
void Beep() {
    M().Beep();
}
void Poll() {
    M().Poll();
}
void Idle() {
    M().Idle();
}
void Present() {
    M().Present();
}
void Suspend() {
    M().Suspend();
}
void Resume() {
    M().Resume();
}

}  // namespace textwin::bios
