// The PC services the library uses (video memory, BIOS data area, cursor, keyboard, mouse
// driver, timer ticks, speaker, idle wait), passed on to the installed platform machine.
#pragma once
#include <cstdint>

#include "types.h"

namespace textwin::bios {

s16 ScreenWidth();   // BIOS column count
s16 ScreenHeight();  // BIOS last row + 1 (an EGA/VGA is always present)
u16 ReadCell(s16 x, s16 y);
void WriteCell(s16 x, s16 y, u16 cell);
// Copies a run of cells into row y from column x (cut at the row's end).
void WriteRun(s16 x, s16 y, const u16* cells, int count);
void ScrollRect(Rect r, bool up, u8 attribute);
void SetScreenLines(int lines);
// TRUE once after the screen changed size under the program (the terminal was resized).
bool TakeScreenResize();

void SetCursorPosition(s16 x, s16 y);
void GetCursorPosition(s16* x, s16* y);
void SetCursorShape(u16 shape);
u16 GetCursorShape();

bool IsKeyReady();
u16 ReadKey();
u16 ReadShiftState();
u8 LastScanCode();
void FlushKeys();
void FlushEditingKeys();

bool MousePresent();
void MouseReset();
void MouseShow();
void MouseHide();
u16 MouseButtons();
void MousePosition(s16* x, s16* y);
void MouseSetPosition(s16 x, s16 y);
u16 MouseTakeReleases();
void MouseSetTravel(s16 left, s16 right, s16 top, s16 bottom);

std::uint32_t Ticks();
void Beep();
// Takes waiting input from the devices and shows the screen when due.
void Poll();
// Blocks until input arrives or the next tick begins.
void Idle();
// Shows the screen now.
void Present();
// The terminal in its normal mode for a child program, and taken back (and redrawn) after.
void Suspend();
void Resume();

}  // namespace textwin::bios
