// The help window: the topic index read from the help file, topic names matched with '?'
// wildcards, the modal help dialog with its keyword links, definition pop-ups and the Back,
// Prev and Next navigation.
#pragma once
#include <array>
#include <functional>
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

// Reads the index of baseName + ".hlp" beside the program (nothing while help shows).
void LoadHelpIndex(const std::string& baseName);
void FreeHelpIndex();
const HelpTopicEntry* FindHelpTopic(const std::string& name);
bool HelpTopicNamesMatch(const std::string& a, const std::string& b);
s16 ShowHelpTopic(Window* window, const char* name);
// The comment of the topic (its name's "~" dropped), NULL when none; the topic becomes the one on show.
const char* GetHelpComment(const char* name);
void ShowDefinitionPopup(Window* owner, const char* name);
s16 HelpBoxHandler(Window* w, u16 message, Param p1, Param p2);
s16 HelpTextHandler(Window* w, u16 message, Param p1, Param p2);
// Loads the index of the program's help file and sets the library's help hooks.
void InstallHelpHooks(const std::string& baseName);
// Puts another handler in the place of the help window's for the topics that F1 and the Help
// buttons ask for (TRUE: shown); an empty function: none is shown.
void SetHelpTopicHandler(std::function<s16(Window* window, const char* topic)> handler);

}  // namespace textwin
