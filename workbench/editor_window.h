// The source editor: loading and saving the edited file, the unsaved-text question, the
// status line, help on the word under the cursor, the tab stops, breakpoint shifts on edits.
#pragma once

#include <string>
#include <string_view>

#include "workbench_state.h"

namespace veskor::workbench {

s16 SourceEditorHandler(Window* w, u16 message, textwin::Param p1, textwin::Param p2);
void OpenSourceFile();
// Empties the editor and loads the named file; "Untitled" empties it without a name.
// Nothing happens when the changed text could not be saved first (false).
bool LoadSourceFile(const std::string& name);
// Reads the file named Wb().fileName into the editor. A missing file leaves the editor
// empty with the name; one that cannot be read whole leaves the editor empty and untitled,
// and the message that refuses it is returned (empty when the file was taken).
std::string ReadSourceFile();
// Saves under the editor's name, or asks for one; false when nothing was saved.
bool SaveSourceFile(bool saveAs);
// Asks about changed text, then empties the editor and forgets the name, the watches and
// the breakpoints and stops a paused program. False (everything kept) when the user asked
// for a save that was cancelled or failed.
bool ForgetSource();
void ShowPosition(Window* editor);
// The status line's text for the cursor.
std::string PositionText(const Window* editor);
s16 HelpOnWord(Window* editor);
// The word HelpOnWord looks up: the one under or just before the cursor position, with a
// leading "#", at most 50 characters.
std::string WordAt(std::string_view text, std::size_t position);
void ShowTabStops();
void ChangeTabStops();
// Newlines of the marked block (0 without one), and of the clipboard's text.
s16 BlockLineCount(const Window* editor);
s16 ClipboardLineCount();
// The edited text as the program to run or print: tab fill turned back into tabs.
std::string SourceText();

}  // namespace veskor::workbench
