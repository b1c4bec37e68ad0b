// Keyboard, hardware cursor with its stack of saved cursors, adapter tests, screen lines,
// clearing the screen and the beep.
#pragma once
#include "keys.h"
#include "types.h"

namespace textwin {

s16 IsKeyReady();
u16 ReadKey();
s16 ReadShiftState();
s16 AltKeyToChar(u16 key);

void ReadVideoMode();
void SetCursorPosition(s16 x, s16 y);
void GetCursorPosition(s16* x, s16* y);
void SetCursorShape(u16 shape);
void SetDefaultCursorShape();
void HideTextCursor();
void RevealTextCursor();
void PushCursor();
void PopCursor();
void ExchangeTopCursors();
void ClearScreen();

s16 HasVGA();
s16 HasEGA();
void SetScreen25Lines();
void SetScreen43Lines();
void SetScreen50Lines();

void SoundBeep();

constexpr u16 CURSOR_NORMAL_SHAPE = 0x0607;
constexpr u16 CURSOR_INSERT_SHAPE = 0x0106;
constexpr u16 CURSOR_HIDDEN_BIT = 0x2000;

}  // namespace textwin
