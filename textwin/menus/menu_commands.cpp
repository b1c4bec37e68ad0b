// Finding a command in a menu definition and querying or changing its state.
#include "menus.h"

namespace textwin {

// Commands are looked up by id across the pop-downs of a definition, and the queries and changes
// here work on the flags of the item found. An item with a null title ends its pop-down's list, so
// entries behind it are neither counted nor found. Changes go straight into the definition, where
// a pop-down reads them at its next paint.
int ItemCount(const PopDownDef& popDown) {
    int n = 0;
    for (const MenuItemDef& item : popDown.items) {
        if (item.title == nullptr) break;
        ++n;
    }
    return n;
}

// The first match in definition order wins. The pointer leads into the items vector, so it holds
// only until that vector is resized or destroyed.
MenuItemDef* FindMenuCommand(MenuBarDef* bar, s16 commandId) {
    if (bar == nullptr) return nullptr;
    for (PopDownDef& p : bar->popDowns)
        for (MenuItemDef& item : p.items) {
            // Ends this pop-down's list only; the search goes on with the next one.
            if (item.title == nullptr) break;
            if (item.commandId == commandId) return &item;
        }
    return nullptr;
}

const char* GetCommandTitle(MenuBarDef* bar, s16 commandId) {
    const MenuItemDef* item = FindMenuCommand(bar, commandId);
    return item ? item->title : nullptr;
}

namespace {
// FALSE can also mean that the command does not exist.
s16 HasFlag(MenuBarDef* bar, s16 commandId, u16 flag) {
    const MenuItemDef* item = FindMenuCommand(bar, commandId);
    return (item != nullptr && (item->flags & flag)) ? TRUE : FALSE;
}

// Returns the changed item, or null with nothing changed when the id is unknown.
template <typename Change>
MenuItemDef* ChangeFlags(MenuBarDef* bar, s16 commandId, Change change) {
    MenuItemDef* item = FindMenuCommand(bar, commandId);
    if (item != nullptr) item->flags = change(item->flags);
    return item;
}
}  // namespace

s16 IsCascadeCommand(MenuBarDef* bar, s16 commandId) {
    return HasFlag(bar, commandId, ITEM_CASCADED);
}
s16 IsCommandChecked(MenuBarDef* bar, s16 commandId) {
    return HasFlag(bar, commandId, ITEM_CHECKED);
}

// An unknown command counts as not enabled.
s16 IsCommandEnabled(MenuBarDef* bar, s16 commandId) {
    const MenuItemDef* item = FindMenuCommand(bar, commandId);
    return (item != nullptr && !(item->flags & ITEM_INACTIVE)) ? TRUE : FALSE;
}

MenuItemDef* EnableCommand(MenuBarDef* bar, s16 commandId) {
    return ChangeFlags(bar, commandId, [](u16 f) { return static_cast<u16>(f & ~ITEM_INACTIVE); });
}
MenuItemDef* DisableCommand(MenuBarDef* bar, s16 commandId) {
    return ChangeFlags(bar, commandId, [](u16 f) { return static_cast<u16>(f | ITEM_INACTIVE); });
}
MenuItemDef* CheckCommand(MenuBarDef* bar, s16 commandId) {
    return ChangeFlags(bar, commandId, [](u16 f) { return static_cast<u16>(f | ITEM_CHECKED); });
}
MenuItemDef* UncheckCommand(MenuBarDef* bar, s16 commandId) {
    return ChangeFlags(bar, commandId, [](u16 f) { return static_cast<u16>(f & ~ITEM_CHECKED); });
}
MenuItemDef* ToggleCommandCheck(MenuBarDef* bar, s16 commandId) {
    return ChangeFlags(bar, commandId, [](u16 f) { return static_cast<u16>(f ^ ITEM_CHECKED); });
}

}  // namespace textwin
