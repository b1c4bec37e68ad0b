// Search and replace in an edit box: the Search Text and Replace Text dialogs keep the last
// pattern, replacement and settings; a match becomes the marked block with the cursor at its
// start; replacing asks "Replace the text?" unless every match is to be replaced.
#pragma once
#include <string>

#include "dialog.h"
#include "types.h"
#include "window.h"

namespace textwin {

void AskSearchText(Window* editBox);
void AskReplaceText(Window* editBox);
void FindNextMatch(Window* editBox);

DialogTemplate& SearchTextTemplate();
DialogTemplate& ReplaceTextTemplate();

}  // namespace textwin
