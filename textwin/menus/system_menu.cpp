// The system menu: opened at a window's top-left corner, kept on the screen, with Move and
// Size enabled as the window allows. While it is open its definition is the active menu bar.
#include "system_menu.h"

#include "bios.h"
#include "classes.h"
#include "keys.h"
#include "message_system.h"
#include "normal.h"
#include "popdown_menu.h"
#include "state.h"

namespace textwin {

namespace {
// Builds the definition of the system menu and opens it as a pop-down window whose parent is the
// window it acts on. Opening places the list, creates its window, enables or disables Move and
// Size in the shared definition Lib().menus.SystemMenu, then loads the items, gives focus and
// shows the list. The handler makes that definition the active menu bar on CREATED and puts the
// earlier one back on CLOSE; what it does not answer itself goes to the class handler.
constexpr int CLOSE_ITEM = 3;
const char SEPARATOR_TITLE[] = {SEPARATOR, 0};
}  // namespace

MenuBarDef MakeSystemMenu() {
    PopDownDef popDown;
    popDown.title = "System Menu";
    popDown.items = {
        {"~Move", ID_SYSMOVE, 0, 0, "ID_SYSMOVE"},
        {"~Size", ID_SYSSIZE, 0, 0, "ID_SYSSIZE"},
        {SEPARATOR_TITLE, 0, 0, 0, nullptr},
        {"~Close", ID_SYSCLOSE, KEY_CTRL_F4, 0, "ID_SYSCLOSE"},
    };
    MenuBarDef bar;
    bar.popDowns.push_back(popDown);
    return bar;
}

void OpenSystemMenu(Window* w) {
    if (w == nullptr) return;
    MenuBarDef& menu = Lib().menus.SystemMenu;
    PopDownDef& popDown = menu.popDowns[0];
    // One definition serves all windows, so the Close key is set again at each opening. The index
    // counts the separator: Move 0, Size 1, separator 2, Close 3.
    popDown.items[CLOSE_ITEM].accelerator = w->classId == APPLICATION ? KEY_ALT_F4 : KEY_CTRL_F4;

    const s16 height = PopDownHeight(popDown.items), width = PopDownWidth(popDown.items);
    const s16 screenW = bios::ScreenWidth(), screenH = bios::ScreenHeight();
    s16 x = static_cast<s16>(w->rect.left + 1), y = static_cast<s16>(w->rect.top + 1);
    // On 80 columns a 20-wide list for a window at left 70 would start at 71 and pass 79, so it
    // moves to 59 and ends at column 78. The row rule keeps two rows free at the bottom.
    if (x + width > screenW - 1) x = static_cast<s16>(screenW - 1 - width);
    if (y + height > screenH - 2) y = static_cast<s16>(screenH - 2 - height);

    Window* p = CreateWindow(POPDOWNMENU, nullptr, x, y, height, width, nullptr, w, SystemMenuHandler, 0);
    if (w->attributes & DRAGGABLE)
        EnableCommand(&menu, ID_SYSMOVE);
    else
        DisableCommand(&menu, ID_SYSMOVE);
    if ((w->attributes & RESIZABLE) && w->sizeState == STATE_RESTORED)
        EnableCommand(&menu, ID_SYSSIZE);
    else
        DisableCommand(&menu, ID_SYSSIZE);
    SendMessage(p, LOAD_MENU_ITEMS, ToParam(&popDown), 0);
    SendMessage(p, FOCUS, TRUE, 0);
    SendMessage(p, SHOW, 0, 0);
}

s16 SystemMenuHandler(Window* p, u16 message, Param p1, Param p2) {
    LibraryState& s = Lib();
    Window* owner = p->parent;
    switch (message) {
        case CREATED:
            // The earlier bar is kept in the menu's own window, where CLOSE finds it again.
            p->savedMenuBarDef = s.menus.ActiveMenuBar;
            s.menus.ActiveMenuBar = &s.menus.SystemMenu;
            s.menus.SystemMenu.popDowns[0].selection = 0;
            return CallClassHandler(p, message, p1, p2);
        case CLOSE: s.menus.ActiveMenuBar = p->savedMenuBarDef; return CallClassHandler(p, message, p1, p2);
        case SHIFT_STATE: return TRUE;
        case LEFT_DOWN:
            if (owner != nullptr && (owner->attributes & WITH_CONTROL_BOX) && p1 == owner->rect.left + 2 &&
                p2 == owner->rect.top)
                return TRUE;
            return CallClassHandler(p, message, p1, p2);
        case LEFT_DOUBLE:
            if (owner != nullptr && p2 == owner->rect.top) {
                // The owner's double click is posted and so waits in the queue until the menu has
                // been closed by the direct send below.
                PostMessage(owner, LEFT_DOUBLE, p1, p2);
                SendMessage(p, CLOSE, TRUE, 0);
            }
            return TRUE;
        // CLOSE is posted, not sent, so the class handler still handles the choice on an open
        // menu.
        case CHOOSE_ITEM: PostMessage(p, CLOSE, 0, 0); return CallClassHandler(p, message, p1, p2);
        default: return CallClassHandler(p, message, p1, p2);
    }
}

}  // namespace textwin
