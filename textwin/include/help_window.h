// The help window: the topic index read from the help file, topic names matched with '?'
// wildcards, the modal help dialog with its keyword links, definition pop-ups and the Back,
// Prev and Next navigation.
#pragma once
#include <functional>
#include <string>

#include "decomp.h"
#include "types.h"
#include "window.h"

namespace textwin {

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
