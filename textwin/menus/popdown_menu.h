// The POPDOWNMENU class: the framed list of a pop-down definition's items, and the sizes and
// title copying that the menu bar, the system menu and every label with a shortcut use.
#pragma once
#include <string>
#include <vector>

#include "menus.h"
#include "types.h"

namespace textwin {

s16 PopDownWidth(const std::vector<MenuItemDef>& items);
s16 PopDownHeight(const std::vector<MenuItemDef>& items);
// Appends `src` up to its end or a newline, dropping the "~"; unless `plain`, the letter after
// it is marked up in the shortcut colour on `background`. Answers the bytes written.
int CopyMenuTitle(std::string& dst, const char* src, bool plain, u8 background);
// The shortcut colour: the background of the pop-down class's highlight pair.
u8 ShortcutColor();
// The lower-case letter after the "~" of a title, 0 without one.
char ShortcutLetter(const char* title);

}  // namespace textwin
