// Message boxes (notice, yes/no question, error), the one-line input box and the transient
// message window. Each run builds its box from its template's own copy, sized to its text.
#pragma once
#include "dialog.h"
#include "types.h"
#include "window.h"

namespace textwin {

s16 ShowMessageDialog(Window* parent, const char* title, const char* text, s16 buttonCount, WindowHandler handler,
                      const char* button1Text, const char* button2Text, s16 button1Id, s16 button2Id, s16 modal);

s16 InfoDialogHandler(Window* w, u16 message, Param p1, Param p2);
s16 ConfirmDialogHandler(Window* w, u16 message, Param p1, Param p2);
s16 ErrorDialogHandler(Window* w, u16 message, Param p1, Param p2);
s16 CancelBoxHandler(Window* w, u16 message, Param p1, Param p2);
void CloseCancelBox();

// The three kinds with their fixed buttons, modal, without a parent.
s16 ShowNotice(const char* title, const char* text);  // TRUE when OK
s16 AskYesNo(const char* text);                       // TRUE for Yes
s16 ShowErrorBox(const char* text);                   // beeps first; TRUE when OK

// TRUE when the user ended with OK; `buffer` (length + 1 bytes) then holds at most `length`
// characters of the field, which started with the buffer's contents.
s16 AskForText(Window* parent, const char* title, const char* prompt, char* buffer, s16 length, s16 width);
s16 InputBoxHandler(Window* w, u16 message, Param p1, Param p2);

// A framed text window, centred and shown; the caller closes it.
Window* ShowTransientMessage(const char* text);

s16 TextLineCount(const char* text);
s16 TextMaxWidth(const char* text);

// The prototypes the boxes are built from.
const DialogTemplate& MsgBoxTemplate();
const DialogTemplate& InputBoxTemplate();

}  // namespace textwin
