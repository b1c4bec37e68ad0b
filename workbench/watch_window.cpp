// The watch window: the list of watched expressions, its placement below the editor and its
// growth from 2 to 5 rows, and the lines made from the paused program's values.
#include "watch_window.h"

#include <algorithm>
#include <cstring>

#include "commands.h"
#include "evaluation.h"
#include "keys.h"
#include "main_menu.h"
#include "menus.h"
#include "message_box.h"
#include "message_system.h"
#include "messages.h"
#include "normal.h"
#include "rect.h"

namespace veskor::workbench {

using namespace textwin;

namespace {

// Rows that the application window keeps below its client area (status bar or frame).
s16 BottomInsetOf(const Window* appl) {
    return (appl->attributes & (WITH_STATUS_BAR | WITH_BORDER)) ? 1 : 0;
}

// Hiding keeps the window object, so a non-null pointer alone does not mean it is on the screen.
bool WatchWindowShown() {
    return Wb().watchWnd != nullptr && IsWindowVisible(Wb().watchWnd);
}

void Focus(Window* w) {
    if (w != nullptr) SendMessage(w, FOCUS, TRUE, 0);
}

void ResizeEditor(s16 bottom) {
    Window* editor = Wb().editWnd;
    if (editor != nullptr) SendMessage(editor, RESIZE, editor->rect.right, bottom);
}

void CreateWatchWindow() {
    Window* appl = Wb().applWnd;
    const bool framed = (appl->attributes & WITH_BORDER) != 0;
    const s16 rows = Wb().watches.rows;
    const s16 left = static_cast<s16>(appl->rect.left + (framed ? 1 : 0));
    // The window takes its rows plus two border lines and ends just above the inset. With the
    // application's bottom at 24, a status bar and 2 rows, the top is 20 and the window covers 20
    // to 23.
    const s16 top = static_cast<s16>(appl->rect.bottom - BottomInsetOf(appl) - (rows + 1));
    const s16 width = static_cast<s16>(framed ? appl->width - 2 : appl->width);
    Wb().watchWnd = CreateWindow(LISTBOX, kWatchTitle, left, top, static_cast<s16>(rows + 2), width, nullptr, appl,
                                 WatchWindowHandler, WITH_BORDER | VISIBLE | WITH_VSCROLL);
}

// The window changes height by `rows` at its top; its bottom stays.
void GrowWatchWindow(s16 rows) {
    Window* w = Wb().watchWnd;
    if (w == nullptr || rows == 0) return;
    // Copied, because the messages below change the window's own rectangle while the old edges are
    // still needed.
    const Rect r = w->rect;
    if (rows > 0) {
        // Growing moves up first and then stretches back to the old bottom: 20 to 23 becomes 19 to
        // 22, then 19 to 23. Shrinking does the reverse, so in neither case does the window reach
        // below its old bottom edge.
        SendMessage(w, MOVE_TO, r.left, r.top - rows);
        SendMessage(w, RESIZE, w->rect.right, r.bottom);
    } else {
        SendMessage(w, RESIZE, r.right, r.bottom + rows);
        SendMessage(w, MOVE_TO, w->rect.left, r.top - rows);
    }
}

// The window's height changed: the editor follows while the window is on the screen (a
// hidden window leaves the editor its full height).
void FitEditorIfShown() {
    if (WatchWindowShown()) FitEditorToWatch();
}

}  // namespace

void FitEditorToWatch() {
    if (Wb().applWnd == nullptr) return;
    // Computed from the row count, not from the window, so it also works before the window is
    // created. With the bottom at 24 and 2 rows the editor ends at 19, right above a watch window
    // starting at 20.
    ResizeEditor(static_cast<s16>(Wb().applWnd->rect.bottom - Wb().watches.rows - 3));
}

void ToggleWatchWindow() {
    WorkbenchState& wb = Wb();
    if (wb.applWnd == nullptr) return;
    // The check mark is the input here and is not changed, so it must be set or cleared before the
    // call, as ShowWatchWindow does.
    if (IsCommandChecked(&MainMenu(), ID_WATCH)) {
        FitEditorToWatch();
        if (wb.watchWnd != nullptr)
            SendMessage(wb.watchWnd, SHOW, 0, 0);
        else
            CreateWatchWindow();
        RaiseWindowChain(wb.editWnd);
    } else {
        if (wb.watchWnd != nullptr) SendMessage(wb.watchWnd, HIDE, 0, 0);
        ResizeEditor(static_cast<s16>(wb.applWnd->rect.bottom - BottomInsetOf(wb.applWnd)));
        Focus(wb.editWnd);
    }
}

void ShowWatchWindow() {
    if (!WatchWindowShown()) {
        CheckCommand(&MainMenu(), ID_WATCH);
        ToggleWatchWindow();
    }
    Focus(Wb().watchWnd);
}

void StoreWatch(const std::string& text) {
    WatchList& list = Wb().watches;
    list.expressions.push_back(text);
    // The third expression raises the rows from 2 to 3; from the sixth on they stay at 5 and the
    // list scrolls.
    if (static_cast<s16>(list.expressions.size()) > list.rows && list.rows < kMaxWatchRows) {
        ++list.rows;
        // The new row count must be stored first, since the editor is fitted from it. The editor
        // gives up its line before the window grows into it. A hidden window is resized too, so
        // its height agrees with the rows when it is shown again.
        FitEditorIfShown();
        GrowWatchWindow(1);
    }
}

void RefreshWatches() {
    // The window must be visible before UpdateWatches, which does nothing for a hidden one.
    // Showing it moves the focus there, so the focus is handed back to the editor at the end.
    ShowWatchWindow();
    UpdateWatches();
    Focus(Wb().editWnd);
}

void AddWatch() {
    WatchList& list = Wb().watches;
    if (list.expressions.size() >= kMaxWatches) {
        ShowMessageDialog(nullptr, "Error", kTooManyWatches, 1, ErrorDialogHandler, "   OK   ", nullptr, ID_OK,
                          ID_CANCEL, TRUE);
        return;
    }
    char buffer[kWatchTextLength + 1] = {};
    // The buffer is zeroed and one byte longer than the copy limit, so it stays terminated even
    // when strncpy fills all 30 characters. The last entry is offered again as the starting text.
    std::strncpy(buffer, list.input.c_str(), kWatchTextLength);
    if (!AskForText(Wb().applWnd, "Veskor", "Watch variable:", buffer, kWatchTextLength, 0)) return;
    list.input = buffer;
    // A blank entry watches nothing.
    if (list.input.find_first_not_of(" \t") == std::string::npos) return;
    StoreWatch(list.input);
    RefreshWatches();
}

void DeleteWatch() {
    WorkbenchState& wb = Wb();
    WatchList& list = wb.watches;
    if (list.expressions.empty() || wb.watchWnd == nullptr) return;
    const s16 selected = SendMessage(wb.watchWnd, QUERY_SELECTION, 0, 0);
    // Without a valid selection there is nothing to delete; the range check also protects the
    // erase below.
    if (selected < 0 || selected >= static_cast<s16>(list.expressions.size())) return;
    list.expressions.erase(list.expressions.begin() + selected);
    // The window keeps its rows while it still has a line for each.
    if (list.rows > kMinWatchRows && static_cast<s16>(list.expressions.size()) < list.rows) {
        --list.rows;
        GrowWatchWindow(-1);
        FitEditorIfShown();
    }
    UpdateWatches();
    const s16 count = static_cast<s16>(list.expressions.size());
    // Deleting the last line leaves the selection past the end, so it moves to the new last line:
    // removing index 2 of three selects index 1. This follows UpdateWatches, which rebuilds the
    // lines.
    if (selected == count && selected > 0) SendMessage(wb.watchWnd, SET_SELECTION, count - 1, 0);
}

void UpdateWatches() {
    WorkbenchState& wb = Wb();
    Window* w = wb.watchWnd;
    if (w == nullptr || !IsWindowVisible(w)) return;
    // VISIBLE is off while the lines are replaced and back on before the single PAINT_CLIENT, so
    // the new list is shown in one go.
    w->attributes &= static_cast<u16>(~VISIBLE);
    SendMessage(w, CLEAR_LINES, 0, 0);
    for (const std::string& text : wb.watches.expressions) {
        const std::string line = wb.interp != nullptr ? EvaluateWatch(*wb.interp, &wb.control, text) : text + " ??";
        SendMessage(w, APPEND_LINE, ToParam(line.c_str()), 0);
    }
    w->attributes |= VISIBLE;
    SendMessage(w, PAINT_CLIENT, 0, 0);
}

void ClearWatches() {
    WorkbenchState& wb = Wb();
    WatchList& list = wb.watches;
    if (!list.expressions.empty() && wb.watchWnd != nullptr) {
        SendMessage(wb.watchWnd, CLEAR_LINES, 0, 0);
        if (list.rows > kMinWatchRows) {
            const s16 shrink = static_cast<s16>(list.rows - kMinWatchRows);
            // The difference is taken before the rows are reset, and the reset comes before the
            // editor is fitted from them. From 5 rows the window shrinks by 3.
            list.rows = kMinWatchRows;
            GrowWatchWindow(static_cast<s16>(-shrink));
            FitEditorIfShown();
        }
        if (IsWindowVisible(wb.watchWnd)) SendMessage(wb.watchWnd, PAINT_CLIENT, 0, 0);
    }
    list.expressions.clear();
    // Repeated outside the block, because the rows must also return to the minimum when no window
    // exists yet.
    list.rows = kMinWatchRows;
    Focus(wb.editWnd);
}

s16 WatchWindowHandler(Window* w, u16 message, Param p1, Param p2) {
    // Ins and Del are handled before the list box class sees them; all other messages and keys go
    // on to it.
    if (message == KEY_PRESS) {
        if (p1 == KEY_INS) {
            AddWatch();
            return TRUE;
        }
        if (p1 == KEY_DEL) {
            DeleteWatch();
            return TRUE;
        }
    }
    return CallClassHandler(w, message, p1, p2);
}

}  // namespace veskor::workbench
