// The demonstration's editor and list box. Keys of the editor window: Shift+Del cut, Ctrl+Ins
// copy, Shift+Ins paste, Alt+Backspace undelete, F2 reformat the paragraph, F3/F4/F5 tab width
// 2/4/8, F6 the next window. The editor's title shows the file, the cursor and the tab width;
// the list's title shows the line selected (Enter or a double click: chosen).
#include "edit_windows.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "clipboard.h"
#include "editbox.h"
#include "editor.h"
#include "keys.h"
#include "message_system.h"
#include "messages.h"
#include "normal.h"
#include "rect.h"
#include "search_replace.h"
#include "settings.h"
#include "textbox.h"

namespace textwin::demo {

namespace {

// The static is built on the first call and every caller gets the same string: CreateEditWindows
// writes it, ShowEditorTitle reads it.
std::string& FileLabel() {
    static std::string label;
    return label;
}

void ShowEditorTitle(Window* w) {
    char title[160];
    std::snprintf(title, sizeof title, " %s  Line %d Col %d  Tabs %d ", FileLabel().c_str(), w->cursorLine + 1,
                  w->cursorColumn + 1, CurrentConfig().tabWidth);
    if (!w->title || *w->title != title) SetWindowTitle(w, title);
}

// The fill is taken out while the old width is still in force, and the text is reloaded only once
// the new one is set.
void SetTabWidth(Window* w, s16 width) {
    RemoveTabFill(w);
    SetTabStopWidth(width);
    ReloadEditorText(w);
}

// The editing commands of the window that owns the editor.
bool EditorCommandKey(Window* w, u16 key) {
    switch (key) {
        case KEY_SHIFT_DEL:
            CopyBlockToClipboard(w);
            SendMessage(w, COMMAND, ID_DELETETEXT, 0);
            break;
        case KEY_CTRL_INS:
            CopyBlockToClipboard(w);
            ClearMarks(w);
            break;
        case KEY_SHIFT_INS: PasteIntoEditBox(w, ClipboardText(), ClipboardSize()); break;
        case KEY_ALT_BS: SendMessage(w, COMMAND, ID_UNDELETE, 0); break;
        case KEY_F2: SendMessage(w, COMMAND, ID_REFORMAT, 0); break;
        case KEY_F3: SetTabWidth(w, 2); break;
        case KEY_F4: SetTabWidth(w, 4); break;
        case KEY_F5: SetTabWidth(w, 8); break;
        // The focus moves to another window, so this key skips the repaint and the caret step
        // below.
        case KEY_F6: FocusNextWindow(); return true;
        case KEY_F7: AskSearchText(w); break;
        case KEY_F8: AskReplaceText(w); break;
        case KEY_F9: FindNextMatch(w); break;
        default: return false;
    }
    SendMessage(w, PAINT_CLIENT, 0, 0);
    PlaceCaretAtCursor(w);
    return true;
}

s16 EditorWindowHandler(Window* w, u16 message, Param p1, Param p2) {
    if (message == KEY_PRESS && !MovingOrSizing() && EditorCommandKey(w, static_cast<u16>(p1))) {
        ShowEditorTitle(w);
        return TRUE;
    }
    // The class acts first, so the title below shows the cursor where the key or click has put it.
    const s16 result = CallClassHandler(w, message, p1, p2);
    if ((message == KEY_PRESS || message == LEFT_DOWN || message == BUTTON_UP) && w->sizeState != STATE_CLOSING)
        ShowEditorTitle(w);
    return result;
}

const char* const Fruit[] = {"apple", "apricot", "banana", "berry", "cherry", "date",  "fig",  "grape", "kiwi",
                             "lemon", "lime",    "mango",  "melon", "orange", "peach", "pear", "plum"};

// The class handler runs first, so selectedLine is read after the class has dealt with the
// message. A negative value means no selection and leaves the title alone.
s16 FruitHandler(Window* w, u16 message, Param p1, Param p2) {
    const s16 result = CallClassHandler(w, message, p1, p2);
    if ((message == SELECT_ITEM || message == CHOOSE_ITEM) && w->selectedLine >= 0) {
        const std::string line(TextLine(w, w->selectedLine));
        SetWindowTitle(w, ((message == CHOOSE_ITEM ? " Chosen: " : " Fruit: ") + line + " ").c_str());
    }
    return result;
}

}  // namespace

void CreateEditWindows(Window* app, const char* path) {
    const s16 listWidth = 24;
    // With an application 80 columns wide the editor gets 80 - 24 - 4 = 52 columns and the list
    // starts at column 54.
    const s16 editorWidth = static_cast<s16>(app->width - listWidth - 4);
    const s16 height = static_cast<s16>(app->height - 4);
    const u16 framed = WITH_BORDER | VISIBLE | DRAGGABLE | RESIZABLE | WITH_CONTROL_BOX;
    Window* editor = CreateWindow(EDITOR, " Editor ", 1, 2, height, editorWidth, nullptr, app, EditorWindowHandler,
                                  framed | MULTI_LINE | WITH_VSCROLL | WITH_HSCROLL);
    FileLabel() = "(no file)";
    if (path != nullptr) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
        // the name. "docs/a.txt" gives "a.txt".
        const std::string name = std::string(path).substr(std::string(path).find_last_of('/') + 1);
        // The iterators read the buffer directly and leave the stream's state alone, so this
        // catches a failed open, which sets the fail bit and no eof bit. An empty file counts as
        // read.
        if (!in.good() && !in.eof())
            FileLabel() = name + " (cannot be read)";
        else if (!SetTextWithTabFill(editor, bytes))
            FileLabel() = name + " (too long or has NUL bytes: not loaded)";
        else
            FileLabel() = name;
    }
    Window* list = CreateWindow(LISTBOX, " Fruit ", static_cast<s16>(editorWidth + 2), 2, 10, listWidth, nullptr, app,
                                FruitHandler, WITH_BORDER | VISIBLE | WITH_VSCROLL);
    for (const char* f : Fruit) SendMessage(list, APPEND_LINE, ToParam(f), 0);
    SendMessage(list, PAINT_CLIENT, 0, 0);
    // The focus is given last, after both windows exist, so the keys go to the editor and not to
    // the list.
    SendMessage(editor, FOCUS, TRUE, 0);
    ShowEditorTitle(editor);
}

}  // namespace textwin::demo
