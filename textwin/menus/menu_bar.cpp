// MenuBarHandler: the bar text with its marked-up titles, the title slots, opening pop-downs
// under their titles and cascades beside their items, the keys of the bar and the
// accelerators of every pop-down, and the chain of closing pop-downs.
#include "menu_bar.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "bios.h"
#include "classes.h"
#include "console.h"
#include "keys.h"
#include "message_system.h"
#include "normal.h"
#include "popdown_menu.h"
#include "state.h"
#include "video.h"

namespace textwin {

namespace {

// Titles are stored in the bar text with their colour markup, so a slot's byte offsets differ from
// its screen columns, and painting, clicks and pop-down placement convert between the two. A title
// letter, a click or a bar key leads to OPEN_MENU, which creates a pop-down with the bar as its
// parent; the pop-down reports back through COMMAND and MENU_CLOSED. These steps share
// Lib().menus: the title slots, ActivePopDown, the cascade stack and MenuOpening, which holds
// painting and focus changes back during an opening. LOAD_MENUBAR has to come before a title can
// be found.
constexpr s16 FIRST_TITLE_COLUMN = 3;
constexpr s16 TITLE_GAP = 2;
// A marked letter adds a colour code, two colour values and a reset: "~File" becomes 8 bytes but
// shows 4 columns.
constexpr int MARKUP_BYTES = 4;  // bytes of a title's text that take no screen column

MenuState& M() {
    return Lib().menus;
}

// The bar text: as many blanks as the screen has columns, cut at the window's width.
void ResetBarText(Window* w) {
    const int n = std::min<int>(bios::ScreenWidth(), w->width);
    // A negative width counts as 0, since the cast to size_t would turn it into a huge length.
    w->textBuffer.assign(static_cast<std::size_t>(std::max(n, 0)), ' ');
    w->textBuffer.push_back(0);
    w->hasText = true;
}

// Leaves out the closing zero byte.
std::size_t BarLength(const Window* w) {
    return w->textBuffer.empty() ? 0 : w->textBuffer.size() - 1;
}

// The first entry without a title ends the row of titles; Command looks for cascades among the
// entries behind the titles.
bool IsTitle(const PopDownDef& p) {
    return p.title != nullptr;
}

// Places the titles from left to right and records their slots in bytes, end excluded. "~File" and
// "~Edit" get slots 3 to 11 and 13 to 21, and show in columns 3 to 6 and 9 to 12. A null
// definition leaves a blank bar with no titles.
void LayOutMenuBar(Window* w, MenuBarDef* def) {
    MenuState& m = M();
    ResetBarText(w);
    m.MenuTitleCount = 0;
    m.ActiveMenuBar = def;
    if (def == nullptr) return;
    const u8 background = w->colors[STANDARD_COLOR].bg;
    s16 column = FIRST_TITLE_COLUMN;
    for (const PopDownDef& p : def->popDowns) {
        if (!IsTitle(p) || m.MenuTitleCount >= MAX_MENU_TITLES) break;
        const int length = static_cast<int>(std::strlen(p.title));
        // The length includes the '~', which is not copied, so a title with one marked letter
        // needs length + 3 bytes: 5 + 3 = 8 for "~File". The first title that does not fit ends
        // the layout.
        if (static_cast<int>(BarLength(w)) - column < length + 3) break;
        std::string title;
        CopyMenuTitle(title, p.title, false, background);
        std::string text(w->textBuffer.data(), BarLength(w));
        // The inserted blanks make up for the markup, so the bar text keeps its visible width.
        text.insert(static_cast<std::size_t>(column), MARKUP_BYTES, ' ');
        text.replace(static_cast<std::size_t>(column), title.size(), title);
        w->textBuffer.assign(text.begin(), text.end());
        w->textBuffer.push_back(0);
        MenuTitleSlot& slot = m.MenuTitles[m.MenuTitleCount];
        slot.first = column;
        slot.end = static_cast<s16>(column + length + 3);
        if (const char letter = ShortcutLetter(p.title)) slot.letter = letter;
        column = static_cast<s16>(slot.end + TITLE_GAP);
        ++m.MenuTitleCount;
    }
}

// Each title further left has added 4 bytes without a column: slot 1 starting at byte 13 shows at
// column 13 - 4 = 9.
s16 ScreenColumnOf(s16 index) {
    return static_cast<s16>(M().MenuTitles[index].first - MARKUP_BYTES * index);
}

void StatusText(Window* w, const char* text) {
    if (w->parent != nullptr) SendMessage(w->parent, STATUS_TEXT, ToParam(text), 0);
}

void Paint(Window* w) {
    MenuState& m = M();
    // OpenPopDownOf lifts this block for the one repaint it wants.
    if (m.MenuOpening) return;
    LibraryState& s = Lib();
    const bool focused = w == s.FocusWindow;
    if (focused) StatusText(w, nullptr);
    UseStandardColors(w);
    WriteClientLine(w, w->textBuffer.data(), 0, 0, FALSE);
    MenuBarDef* def = m.ActiveMenuBar;
    const s16 active = def ? def->activeSelection : -1;
    if (active < 0 || active >= m.MenuTitleCount) return;
    // With a pop-down open the bar has lost the focus, yet the title above it stays marked.
    if (focused || m.ActivePopDown != nullptr) {
        const MenuTitleSlot& slot = m.MenuTitles[active];
        std::string title(w->textBuffer.data() + slot.first, static_cast<std::size_t>(slot.end - slot.first));
        // Two bytes after the colour code stands the background of the shortcut letter; it is
        // replaced so that the letter does not keep the standard background within the selected
        // title.
        const std::size_t mark = title.find(static_cast<char>(MARKUP_COLOR));
        if (mark != std::string::npos && mark + 2 < title.size())
            title[mark + 2] = static_cast<char>(w->colors[SELECTED_COLOR].bg | 0x80);
        UseSelectedColors(w);
        WriteClientLine(w, title.c_str(), ScreenColumnOf(active), 0, FALSE);
    }
    // def is not null here, since active would otherwise be -1.
    if (focused && m.ActivePopDown == nullptr) StatusText(w, def->popDowns[active].statusText);
}

void Repaint(Window* w) {
    SendMessage(w, PAINT_CLIENT, 0, 0);
}

void OpenPopDownOf(Window* bar, MenuBarDef* def, s16 index, bool cascade);

void OpenPopDown(Window* bar, s16 index, bool cascade) {
    MenuState& m = M();
    MenuBarDef* def = m.ActiveMenuBar;
    // The limit is the whole definition and not MenuTitleCount, because cascades are opened by
    // index too.
    if (def == nullptr || index < 0 || index >= static_cast<s16>(def->popDowns.size())) return;
    // A MenuOpening left TRUE would keep the bar from painting, so the failure is caught here,
    // cleaned up and then passed on.
    try {
        OpenPopDownOf(bar, def, index, cascade);
    } catch (const std::bad_alloc&) {
        // Memory ran out while the pop-down was made: the menu closes, the bar is left as before.
        m.MenuOpening = FALSE;
        if (m.ActivePopDown != nullptr) SendMessage(m.ActivePopDown, CLOSE, 0, 0);
        if (m.ActiveMenuBar != nullptr) m.ActiveMenuBar->activeSelection = -1;
        if (Window* f = DocumentFocus()) SendMessage(f, FOCUS, TRUE, 0);
        throw;
    }
}

void OpenPopDownOf(Window* bar, MenuBarDef* def, s16 index, bool cascade) {
    MenuState& m = M();
    // The old title is unmarked while Paint still works, before MenuOpening is set.
    if (!cascade) {
        def->activeSelection = -1;
        Repaint(bar);
    }
    m.MenuOpening = TRUE;
    PopDownDef* popDown = &def->popDowns[index];
    // The callback gets the definition and can change its items, so it runs before the width and
    // height are measured.
    if (popDown->prepare) popDown->prepare(DocumentFocus(), popDown);
    const s16 width = PopDownWidth(popDown->items);
    s16 left = 0, top = 0;
    if (cascade && m.ActivePopDown != nullptr) {
        const Window* under = m.ActivePopDown;
        // A cascade shares the right frame column of the pop-down below: left 10 and width 20 give
        // 29. Past the bar's right edge it is pulled back: left 70, width 15 and a right edge of
        // 79 give 80 - 15 = 65.
        left = static_cast<s16>(under->rect.left + under->width - 1);
        if (left + width > bar->rect.right + 1) left = static_cast<s16>(bar->rect.right + 1 - width);
        // This is one row above the selected item of an unscrolled pop-down, so the cascade's
        // first item, below its frame, is level with it.
        top = static_cast<s16>(under->rect.top + under->selectedLine);
    } else {
        if (index >= m.MenuTitleCount) {
            m.MenuOpening = FALSE;
            return;
        }
        left = ScreenColumnOf(index);
        // This close must come before activeSelection is set, as MenuClosed resets it to -1.
        // MenuOpening keeps MenuClosed from giving the focus to the document in between.
        if (m.ActivePopDown != nullptr) SendMessage(m.ActivePopDown, CLOSE, 0, 0);
        def->activeSelection = index;
        // Up to here left counts from the bar's own edge; the screen position is added afterwards.
        if (bar->width - width < left) left = static_cast<s16>(bar->width - width);
        left = static_cast<s16>(left + bar->rect.left);
        top = static_cast<s16>(bar->rect.top + 1);
    }
    Window* w = CreateWindow(POPDOWNMENU, nullptr, left, top, PopDownHeight(popDown->items), width, nullptr, bar,
                             nullptr, SHADOWED);
    m.ActivePopDown = w;
    // ActivePopDown is set by now, so this single repaint marks the new title. The flag then goes
    // back on for the messages below.
    if (!cascade) {
        m.MenuOpening = FALSE;
        Repaint(bar);
        m.MenuOpening = TRUE;
    }
    if (!popDown->items.empty() && popDown->items[0].title != nullptr) {
        // The definition goes in before SHOW, because a pop-down without one paints neither frame
        // nor lines.
        SendMessage(w, LOAD_MENU_ITEMS, ToParam(popDown), 0);
        SendMessage(w, FOCUS, TRUE, 0);
        SendMessage(w, SHOW, 0, 0);
    }
    m.MenuOpening = FALSE;
}

// A cascade command opens its pop-down over the current one. Any other command, or a cascade id
// with no matching entry, closes the menus, returns the focus and is then posted to the bar's
// parent, in that order.
void Command(Window* bar, Param id, Param p2) {
    MenuState& m = M();
    MenuBarDef* def = m.ActiveMenuBar;
    if (def != nullptr && IsCascadeCommand(def, static_cast<s16>(id))) {
        for (std::size_t i = static_cast<std::size_t>(m.MenuTitleCount); i < def->popDowns.size(); ++i) {
            if (def->popDowns[i].cascadeId != id) continue;
            if (m.CascadeDepth < MAX_CASCADES) {
                // The pop-down below is saved first, because OPEN_MENU overwrites ActivePopDown.
                // At MAX_CASCADES nothing opens and the command ends here.
                m.CascadeStack[m.CascadeDepth++] = m.ActivePopDown;
                SendMessage(bar, OPEN_MENU, static_cast<Param>(i), TRUE);
            }
            return;
        }
    }
    // Closing the topmost pop-down is enough, as MenuClosed closes those below it.
    if (m.ActivePopDown != nullptr) SendMessage(m.ActivePopDown, CLOSE, 0, 0);
    if (Window* f = DocumentFocus()) SendMessage(f, FOCUS, TRUE, 0);
    if (bar->parent != nullptr) PostMessage(bar->parent, COMMAND, id, p2);
}

// Unwinds a cascade one level per message. With A and B stacked below C, closing C closes B, whose
// own MENU_CLOSED closes A; only A's message finds depth 0 and resets the bar. The depth drops
// before CLOSE is sent, so the nested call sees the next level.
void MenuClosed(Window* bar) {
    MenuState& m = M();
    if (m.CascadeDepth > 0) {
        Window* under = m.CascadeStack[--m.CascadeDepth];
        m.CascadeStack[m.CascadeDepth] = nullptr;
        if (under != nullptr) SendMessage(under, CLOSE, 0, 0);
        return;
    }
    m.ActivePopDown = nullptr;
    if (m.ActiveMenuBar != nullptr) m.ActiveMenuBar->activeSelection = -1;
    // A bar that closes with its window gives no focus away.
    if (m.MenuOpening || bar->sizeState == STATE_CLOSING) return;
    if (bar->parent != nullptr && bar->parent->sizeState == STATE_CLOSING) return;
    if (Window* f = DocumentFocus()) SendMessage(f, FOCUS, TRUE, 0);
    Repaint(bar);
}

// A focused bar takes the plain letter, otherwise Alt is needed. An open pop-down matches letters
// against its own items, so the bar stands back.
bool TitleLetter(Window* bar, u16 key) {
    MenuState& m = M();
    if (m.ActivePopDown != nullptr) return false;
    const bool focused = bar == Lib().FocusWindow;
    const s16 alt = AltKeyToChar(key);
    const int lower = key < 0x100 ? std::tolower(key) : -1;
    for (s16 i = 0; i < m.MenuTitleCount; ++i) {
        const char letter = m.MenuTitles[i].letter;
        if ((focused && lower == letter) || (alt != 0 && alt == letter)) {
            SendMessage(bar, FOCUS, TRUE, 0);
            SendMessage(bar, OPEN_MENU, i, FALSE);
            return true;
        }
    }
    return false;
}

// Searches cascades as well as titled pop-downs, and the first match wins. Key 0 is refused
// because it would match items that have no accelerator.
bool Accelerator(Window* bar, u16 key) {
    MenuBarDef* def = M().ActiveMenuBar;
    if (def == nullptr || key == 0) return false;
    for (PopDownDef& p : def->popDowns) {
        // Brings the item flags up to date even though the menu is not open.
        if (p.prepare) p.prepare(DocumentFocus(), &p);
        for (MenuItemDef& item : p.items) {
            if (item.title == nullptr) break;
            if (item.accelerator != key) continue;
            // An inactive item still uses up the key: it beeps and posts nothing.
            if (item.flags & ITEM_INACTIVE) {
                SoundBeep();
                return true;
            }
            if (item.flags & ITEM_TOGGLE) item.flags ^= ITEM_CHECKED;
            if (Window* f = DocumentFocus()) SendMessage(f, FOCUS, TRUE, 0);
            if (bar->parent != nullptr) PostMessage(bar->parent, COMMAND, item.commandId, 0);
            return true;
        }
    }
    return false;
}

void Leave(Window* bar) {
    if (M().ActiveMenuBar != nullptr) M().ActiveMenuBar->activeSelection = -1;
    if (Window* f = DocumentFocus()) SendMessage(f, FOCUS, TRUE, 0);
    Repaint(bar);
}

// Wraps at both ends: with 3 titles, right from 2 gives 0 and left from 0 gives 2. With none
// active (-1), right gives 0 and left gives 2. An open pop-down is replaced by its neighbour;
// otherwise only the mark moves.
void Sideways(Window* bar, bool left) {
    MenuState& m = M();
    MenuBarDef* def = m.ActiveMenuBar;
    if (def == nullptr || m.MenuTitleCount == 0) return;
    s16 a = def->activeSelection;
    if (left)
        a = (a <= 0) ? static_cast<s16>(m.MenuTitleCount - 1) : static_cast<s16>(a - 1);
    else
        a = (a < 0 || a >= m.MenuTitleCount - 1) ? 0 : static_cast<s16>(a + 1);
    if (m.ActivePopDown != nullptr) {
        SendMessage(bar, OPEN_MENU, a, FALSE);
    } else {
        def->activeSelection = a;
        Repaint(bar);
    }
}

s16 BarKey(Window* bar, u16 key, Param shift) {
    MenuState& m = M();
    MenuBarDef* def = m.ActiveMenuBar;
    const bool focused = bar == Lib().FocusWindow;
    const bool open = m.ActivePopDown != nullptr;
    const s16 active = def ? def->activeSelection : -1;
    switch (key) {
        case KEY_ENTER:
            if (!open && active >= 0) SendMessage(bar, OPEN_MENU, active, FALSE);
            break;
        case KEY_ESC:
            if (focused && !open) Leave(bar);
            break;
        case KEY_F1:
            if (active < 0) return NormalHandler(bar, KEY_PRESS, key, shift);
            // An open pop-down with items answers F1 for its selected item itself.
            if (open && ItemCount(def->popDowns[active]) > 0) break;
            if (Lib().hooks.showHelpTopic) Lib().hooks.showHelpTopic(bar, def->popDowns[active].title);
            break;
        // F10 switches between entering the bar, on the first title if none is active, and leaving
        // it.
        case KEY_F10:
            if (!focused && !open) {
                SendMessage(bar, FOCUS, TRUE, 0);
                if (def != nullptr && def->activeSelection < 0) def->activeSelection = 0;
                Repaint(bar);
            } else if (focused && !open) {
                Leave(bar);
            }
            break;
        case KEY_LEFT:
        case KEY_RIGHT: Sideways(bar, key == KEY_LEFT); break;
        default: break;
    }
    return TRUE;
}

// Compares visible columns. For the second slot, 13 to 21, the limits are 13 - 4 = 9 and 21 - 4 -
// 5 = 12; the 5 is the title's own markup plus one for the excluded end.
void LeftDown(Window* bar, s16 x) {
    MenuState& m = M();
    const s16 column = static_cast<s16>(x - bar->rect.left);
    for (s16 i = 0; i < m.MenuTitleCount; ++i) {
        const MenuTitleSlot& slot = m.MenuTitles[i];
        if (column < slot.first - MARKUP_BYTES * i || column > slot.end - MARKUP_BYTES * i - 5) continue;
        const bool alreadyOpen =
            m.ActivePopDown != nullptr && m.ActiveMenuBar != nullptr && m.ActiveMenuBar->activeSelection == i;
        if (!alreadyOpen) SendMessage(bar, OPEN_MENU, i, FALSE);
        return;
    }
}

}  // namespace

Window* DocumentFocus() {
    Window* main = Lib().MainWindow;
    if (main == nullptr) return nullptr;
    // Takes the last child that qualifies and follows focusChild down to the innermost window.
    for (Window* c = main->lastChild; c != nullptr; c = c->prevSibling) {
        if (c->classId == MENUBAR || c->classId == STATUSBAR || c->sizeState == STATE_CLOSING) continue;
        while (c->focusChild != nullptr) c = c->focusChild;
        return c;
    }
    return main;
}

s16 MenuBarHandler(Window* w, u16 message, Param p1, Param p2) {
    MenuState& m = M();
    switch (message) {
        case CREATED: ResetBarText(w); return NormalHandler(w, message, p1, p2);
        case LOAD_MENUBAR: LayOutMenuBar(w, FromParam<MenuBarDef>(p1)); return NormalHandler(w, message, p1, p2);
        case OPEN_MENU: OpenPopDown(w, static_cast<s16>(p1), p2 != 0); return NormalHandler(w, message, p1, p2);
        case COMMAND:
            if (p1 == ID_HELP && (p2 >> 16) == 0) return NormalHandler(w, message, p1, p2);
            Command(w, p1, p2);
            return TRUE;
        case MENU_CLOSED: MenuClosed(w); return TRUE;
        case KEY_PRESS: {
            const u16 key = static_cast<u16>(p1);
            // Title letters come before accelerators, and both before the bar's own keys.
            if (TitleLetter(w, key) || Accelerator(w, key)) return TRUE;
            return BarKey(w, key, p2);
        }
        case LEFT_DOWN: LeftDown(w, static_cast<s16>(p1)); return TRUE;
        case PAINT_CLIENT:
            if (IsWindowVisible(w) && w->hasText) {
                Paint(w);
                return FALSE;
            }
            return NormalHandler(w, message, p1, p2);
        case PAINT_FRAME:
            if (m.ActivePopDown == nullptr) SendMessage(w, PAINT_CLIENT, 0, 0);
            return TRUE;
        case FOCUS:
            NormalHandler(w, message, p1, p2);
            if (!p1) StatusText(w, nullptr);
            return TRUE;
        case HIT_TEST: return InsideRect(static_cast<s16>(p1), static_cast<s16>(p2), w->rect) ? TRUE : FALSE;
        case CLOSE: {
            MenuBarDef* def = m.ActiveMenuBar;
            // The menu state is cleared only after this call, so a MENU_CLOSED arriving during it
            // still finds the cascade stack intact.
            const s16 result = NormalHandler(w, message, p1, p2);
            m.MenuTitleCount = 0;
            if (def != nullptr) def->activeSelection = -1;
            m.ActiveMenuBar = nullptr;
            m.ActivePopDown = nullptr;
            m.CascadeDepth = 0;
            return result;
        }
        default: return NormalHandler(w, message, p1, p2);
    }
}

}  // namespace textwin
