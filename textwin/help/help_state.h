// The help window's state: the topic index, the topic on show with its keyword links, the Back
// stack and the dialog; one for the program, reset by its tests.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "decomp.h"
#include "dialog.h"
#include "types.h"
#include "window.h"

namespace textwin {

inline constexpr int HELP_BACK_LIMIT = 100;

struct HelpKeywordRef {
    const HelpTopicEntry* targetTopic = nullptr;  // NULL: the target is not in the index
    s16 lineNumber = 0;
    s16 byteOffset = 0;
    s16 startColumn = 0;
    s16 endColumn = 0;
    bool isDefinition = false;
};

struct HelpWindowState {
    std::vector<HelpTopicEntry> topics;
    std::string baseName;
    const HelpTopicEntry* thisTopic = nullptr;
    std::array<s16, HELP_BACK_LIMIT> backStack{};
    s16 backCount = 0;
    std::vector<HelpKeywordRef> keywords;
    int selected = -1;  // index in keywords, -1 none
    s16 showing = FALSE;
    CompressedHelp file;
    std::string title;
    DialogTemplate tmpl;
    Window* dialog = nullptr;
};
HelpWindowState& HelpState();
void ResetHelpWindow();

}  // namespace textwin
