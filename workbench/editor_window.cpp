// The source editor: loading and saving the edited file, the unsaved-text question, the
// Not built yet: these do nothing.
#include "editor_window.h"

namespace veskor::workbench {

s16 SourceEditorHandler(Window* w, u16 message, textwin::Param p1, textwin::Param p2) {
    return textwin::CallClassHandler(w, message, p1, p2);
}

void OpenSourceFile() {}

void LoadSourceFile(const std::string&) {}

bool SaveSourceFile(bool) { return false; }

void ForgetSource() {}

void ShowPosition(Window*) {}

s16 HelpOnWord(Window*) { return 0; }

void ShowTabStops() {}

void ChangeTabStops() {}

std::string SourceText() { return {}; }

}  // namespace veskor::workbench
