// The source editor: loading and saving the edited file, the unsaved-text question, the
// status line, help on the word under the cursor, the tab stops, breakpoint shifts on edits.
#pragma once

#include <string>
#include "workbench_state.h"

namespace veskor::workbench {

s16 SourceEditorHandler(Window* w, u16 message, textwin::Param p1, textwin::Param p2);
void OpenSourceFile();
void LoadSourceFile(const std::string& name);
// Saves under the editor's name, or asks for one; false when nothing was saved.
bool SaveSourceFile(bool saveAs);
void ForgetSource();
void ShowPosition(Window* editor);
s16 HelpOnWord(Window* editor);
void ShowTabStops();
void ChangeTabStops();
// The edited text as the program to run or print: tab fill turned back into tabs.
std::string SourceText();

}  // namespace veskor::workbench
