// ApplicationHandler: the main window is MainWindow while it exists, fills its client area as
// the desktop, owns the menu bar and the status bar, sends the keys no window used to the
// bar and carries out the library's commands.
#include "application.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bios.h"
#include "classes.h"
#include "config.h"
#include "config_file.h"
#include "console.h"
#include "command_interpreter.h"
#include "keys.h"
#include "menus.h"
#include "message_box.h"
#include "message_system.h"
#include "normal.h"
#include "state.h"
#include "system_menu.h"
#include "video.h"

namespace textwin {

namespace {

constexpr char DESKTOP_FILL = static_cast<char>(0xB0);
constexpr s16 MIN_WIDTH = 31;

const ColorTable& SchemeFor(u8 mode) {
    if (mode == DISPLAY_MONO) return MonoScheme;
    if (mode == DISPLAY_REVERSE) return ReverseScheme;
    return ColorScheme;
}

// The buffer doubles from 256 bytes while getcwd answers that it is too small. Any other error
// gives an empty string, which Closed takes to mean that there is no directory to go back to.
std::string CurrentDirectory() {
    std::string path(256, '\0');
    while (getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) return {};
        path.resize(path.size() * 2);
    }
    path.resize(std::char_traits<char>::length(path.c_str()));
    return path;
}

void ShowHelp(Window* w, const char* topic) {
    if (Lib().hooks.showHelpTopic) Lib().hooks.showHelpTopic(w, topic);
}

// The starting height and directory are recorded before anything changes them, because Closed and
// RunDosShell rely on these values to put the terminal back.
void Created(Window* w) {
    LibraryState& s = Lib();
    s.MainWindow = w;
    s.StartScreenLines = bios::ScreenHeight();
    s.StartDirectory = CurrentDirectory();
    // Screen lines are a choice of the settings file; without one the screen keeps its height.
    if (!s.ConfigFileFound) s.Config.screenLines = s.StartScreenLines;
    if (bios::ScreenHeight() != s.Config.screenLines) {
        SetScreenLines(s.Config.screenLines);
        const s16 h = bios::ScreenHeight();
        // A window that filled the old screen, or would reach below the new one, takes the full
        // new height. Going from 25 to 50 lines with top 0, height 25 becomes 50 and bottom 49; a
        // smaller window that still fits keeps its size.
        if (w->height == s.StartScreenLines || w->rect.bottom > h - 1) {
            w->height = h;
            w->rect.bottom = static_cast<s16>(w->rect.top + h - 1);
            w->restoredRect = w->rect;
        }
    }
    ApplyColorScheme(w);
}

// Runs after the window has handled its CLOSE, so it works from the library state alone and takes
// no window. MainWindow is cleared only after the screen height is back.
void Closed() {
    LibraryState& s = Lib();
    if (s.hooks.freeHelpIndex) s.hooks.freeHelpIndex();
    if (bios::ScreenHeight() != s.StartScreenLines) SetScreenLines(s.StartScreenLines);
    s.MainWindow = nullptr;
    if (!s.StartDirectory.empty() && chdir(s.StartDirectory.c_str()) != 0) {
        // The directory went away meanwhile: the program stays where it is.
    }
}

// The bars get their place and width when they are created, so a new size means building both
// again. The window is hidden meanwhile and shown again only if it was visible before.
void Resize(Window* w, Param right, Param bottom) {
    const bool wasVisible = IsWindowVisible(w);
    if (wasVisible) SendMessage(w, HIDE, 0, 0);
    // Edges are inclusive: with left 5, right is held at 35 or more, which gives 31 columns.
    right = std::max<Param>(right, w->rect.left + MIN_WIDTH - 1);
    NormalHandler(w, RESIZE, right, bottom);
    if (w->extraData != nullptr) BuildMenuBarWindow(w);
    BuildStatusBarWindow(w);
    if (wasVisible) SendMessage(w, SHOW, 0, 0);
}

void ShiftState(Window* w, Param shift) {
    LibraryState& s = Lib();
    // The poll marks Alt alone when Alt goes down and clears it at any key with it; the key may
    // come in the same pass as the shift change, so marking it again here would undo that.
    if (shift & SHIFT_ALT) return;
    // Reached once Alt is up. If the mark is still set, no other key came with Alt, and the menu
    // bar is sent F10; clearing the mark first makes one press of Alt count once.
    if (!s.AltAlone) return;
    s.AltAlone = FALSE;
    if (w->menuBarWindow == nullptr) return;
    if (w->menuBarWindow != s.FocusWindow) SendMessage(nullptr, HIDE_CARET, 0, 0);
    SendMessage(w->menuBarWindow, KEY_PRESS, KEY_F10, 0);
}

bool FocusOnBars(const Window* w) {
    const Window* f = Lib().FocusWindow;
    return f != nullptr && (f == w->menuBarWindow || f == w->statusBarWindow);
}

void DisplayCommand(Window* w) {
    LibraryState& s = Lib();
    if (!s.hooks.runDisplayDialog || !s.hooks.runDisplayDialog(w)) return;
    // Both bars are closed and may be created anew below, so a saved pointer to one of them would
    // go stale. The main window takes the focus in their place.
    s.SavedFocus = FocusOnBars(w) ? s.MainWindow : s.FocusWindow;
    SendMessage(w, HIDE, 0, 0);
    ApplyColorScheme(w);
    ApplyScreenLines(w);
    if (w->extraData != nullptr) BuildMenuBarWindow(w);
    BuildStatusBarWindow(w);
    SendMessage(w, SHOW, 0, 0);
    if (s.SavedFocus != nullptr) SendMessage(s.SavedFocus, FOCUS, TRUE, 0);
    // The choice is kept for a terminal that can show it; this one shows fewer lines.
    if (s.Config.screenLines > bios::ScreenHeight()) {
        const std::string text = "The terminal shows " + std::to_string(bios::ScreenHeight()) + " lines.";
        ShowMessageDialog(nullptr, ApplicationName, text.c_str(), 1, InfoDialogHandler, "   OK   ", nullptr, ID_OK, 0,
                          TRUE);
    }
}

void Command(Window* w, Param id, Param p2) {
    LibraryState& s = Lib();
    switch (id) {
        case ID_DOS: RunDosShell(w); return;
        case ID_EXIT:
        // Posted rather than sent, so this command finishes before the window starts to close.
        case ID_SYSCLOSE: PostMessage(w, CLOSE, 0, 0); return;
        case ID_DISPLAY: DisplayCommand(w); return;
        case ID_SAVESETTINGS: WriteConfigFile(); return;
        case ID_HELPHELP: ShowHelp(w, "HelpHelp"); return;
        case ID_EXTENDEDHELP: ShowHelp(w, "ExtHelp"); return;
        case ID_KEYSHELP: ShowHelp(w, "KeysHelp"); return;
        case ID_HELPINDEX: ShowHelp(w, "HelpIndex"); return;
        case ID_SYSMOVE:
        case ID_SYSSIZE: NormalHandler(w, COMMAND, id, p2); return;
        case ID_HELP: ShowHelp(w, ApplicationName); return;
        default:
            // Commands unknown here go on to the focused window. The main window is left out
            // because the command would come straight back to this branch, and the bars are left
            // out as well.
            if (s.FocusWindow != nullptr && s.FocusWindow != w && !FocusOnBars(w))
                PostMessage(s.FocusWindow, COMMAND, id, p2);
            return;
    }
}

}  // namespace

void ReloadColors(Window* w) {
    LoadWindowColors(w);
    // A label's text carries the colours of its shortcut letter: emptied, it is built anew in
    // the new colours when next painted.
    if (w->classId == TEXT && w->hasText) SendMessage(w, CLEAR_LINES, 0, 0);
    for (Window* c = w->firstChild; c != nullptr; c = c->nextSibling) ReloadColors(c);
}

void ApplyColorScheme(Window* w) {
    LibraryConfig& c = Lib().Config;
    ReadVideoState();
    // The fallback is stored in Config itself, so it outlasts this call and also decides the table
    // chosen below. A reverse choice is left as it is.
    if (c.displayMode == DISPLAY_COLOR && (Lib().VideoMode == 7 || Lib().VideoMode == 2)) c.displayMode = DISPLAY_MONO;
    c.colorTable = SchemeFor(c.displayMode);
    ReloadColors(w);
}

// Does nothing without EGA or VGA. The caret is pushed before the mode changes and popped after
// it; a count other than 25, 43 or 50 switches no mode but still sends the caret and mouse
// messages.
void SetScreenLines(s16 lines) {
    if (!HasVGA() && !HasEGA()) return;
    SendMessage(nullptr, PUSH_CARET, 0, 0);
    if (lines == 25)
        SetScreen25Lines();
    else if (lines == 43)
        SetScreen43Lines();
    else if (lines == 50)
        SetScreen50Lines();
    SendMessage(nullptr, POP_CARET, 0, 0);
    SendMessage(nullptr, MOUSE_RESET, 0, 0);
    SendMessage(nullptr, SHOW_POINTER, 0, 0);
}

// Turns the chosen count into one the adapter supports and stores it: 43 needs EGA or VGA, 50
// needs VGA, and anything else becomes 25. A choice of 50 on EGA alone therefore ends as 25.
void ApplyScreenLines(Window* w) {
    LibraryConfig& c = Lib().Config;
    const s16 chosen = c.screenLines;
    c.screenLines = 25;
    if ((HasEGA() || HasVGA()) && (chosen == 43 || (chosen == 50 && HasVGA()))) c.screenLines = chosen;
    if (bios::ScreenHeight() == c.screenLines) return;
    SetScreenLines(c.screenLines);
    const s16 h = bios::ScreenHeight();
    if (h < w->height) SendMessage(w, RESIZE, w->rect.right, w->rect.top + h - 1);
    // Comes after the resize so that it uses the reduced height. A window starting on or below the
    // last row moves up to end on it: with 25 lines and height 10, the new top is 15.
    if (w->rect.top >= h - 1) SendMessage(w, MOVE_TO, w->rect.left, h - w->height);
}

void SwapCursors() {
    SendMessage(nullptr, PUSH_CARET, 0, 0);
    ExchangeTopCursors();
    SendMessage(nullptr, POP_CARET, 0, 0);
}

// Null and empty text both clear the bar. The paint message follows in either case, and a window
// without a status bar ignores the call.
void SetStatusText(Window* w, const char* text) {
    Window* bar = w->statusBarWindow;
    if (bar == nullptr) return;
    if (text != nullptr && *text != 0)
        SendMessage(bar, REPLACE_TEXT, ToParam(text), 0);
    else
        SendMessage(bar, CLEAR_LINES, 0, 0);
    SendMessage(bar, PAINT_CLIENT, 0, 0);
}

// Callers make sure that extraData is set, since it is handed to the new bar as its menu. Calling
// this again replaces the present bar.
void BuildMenuBarWindow(Window* w) {
    w->attributes |= WITH_MENU_BAR;
    if (w->menuBarWindow != nullptr) {
        Window* old = w->menuBarWindow;
        // Cleared before the CLOSE is sent, so that code running during the close finds no bar
        // instead of one that is going away.
        w->menuBarWindow = nullptr;
        SendMessage(old, CLOSE, 0, 0);
    }
    const s16 side = SideInset(w);
    // The bar takes the last row of the top inset and leaves out both side insets: with top 0,
    // inset 2, width 80 and side 1, it lies in row 1 and is 78 columns wide.
    Window* bar = CreateWindow(MENUBAR, nullptr, static_cast<s16>(w->rect.left + side),
                               static_cast<s16>(w->rect.top + TopInset(w) - 1), 1,
                               static_cast<s16>(w->width - 2 * side), nullptr, w, nullptr, 0);
    w->menuBarWindow = bar;
    SendMessage(bar, LOAD_MENUBAR, ToParam(w->extraData), 0);
    bar->attributes |= VISIBLE;
}

void BuildStatusBarWindow(Window* w) {
    if (w->statusBarWindow != nullptr) {
        Window* old = w->statusBarWindow;
        w->statusBarWindow = nullptr;
        SendMessage(old, CLOSE, 0, 0);
    }
    // Tested after the old bar is closed, so clearing the attribute and calling this function
    // removes the bar.
    if (!(w->attributes & WITH_STATUS_BAR)) return;
    const s16 side = SideInset(w);
    Window* bar = CreateWindow(STATUSBAR, nullptr, static_cast<s16>(w->rect.left + side), w->rect.bottom, 1,
                               static_cast<s16>(w->width - 2 * side), nullptr, w, nullptr, 0);
    w->statusBarWindow = bar;
    bar->attributes |= VISIBLE;
}

// Saves the focus, hides the window and restores the starting screen height before the shell runs,
// then undoes these steps in reverse order. The focus must be saved first, because HIDE clears
// FocusWindow when the main window holds it.
void RunDosShell(Window* w) {
    LibraryState& s = Lib();
    s.SavedFocus = s.FocusWindow;
    SendMessage(w, HIDE, 0, 0);
    SwapCursors();
    if (bios::ScreenHeight() != s.StartScreenLines) SetScreenLines(s.StartScreenLines);
    SendMessage(nullptr, HIDE_POINTER, 0, 0);

    bios::Present();
    bios::Suspend();
    std::printf("To return to %s, execute the DOS exit command.", ApplicationName);
    // On a terminal the shell's prompt starts a line of its own.
    if (isatty(STDOUT_FILENO)) std::fputc('\n', stdout);
    // Text left in the stdio buffer could otherwise appear only after the shell's own output.
    std::fflush(stdout);
    const veskor::platform::ShellRun run = veskor::platform::RunCommandInterpreter();
    bios::Resume();

    if (bios::ScreenHeight() != s.Config.screenLines) SetScreenLines(s.Config.screenLines);
    SwapCursors();
    SendMessage(w, SHOW, 0, 0);
    if (s.SavedFocus != nullptr) SendMessage(s.SavedFocus, FOCUS, TRUE, 0);
    SendMessage(nullptr, SHOW_POINTER, 0, 0);
    // Set after the window is shown again. A shell that never started and one that started but
    // came back with an error get different wording; without an error the status text stays
    // untouched.
    if (!run.started)
        SetStatusText(w, ("Cannot run the command interpreter " + run.error).c_str());
    else if (!run.error.empty())
        SetStatusText(w, ("The command interpreter " + run.error).c_str());
}

s16 ApplicationHandler(Window* w, u16 message, Param p1, Param p2) {
    LibraryState& s = Lib();
    switch (message) {
        case CREATED: {
            // Goes first because it may change the window's height and colours; the bars are then
            // built from the final rectangle.
            Created(w);
            const s16 result = NormalHandler(w, message, p1, p2);
            if (w->extraData != nullptr) BuildMenuBarWindow(w);
            BuildStatusBarWindow(w);
            SendMessage(nullptr, SHOW_POINTER, 0, 0);
            return result;
        }
        case HIDE:
            if (w == s.FocusWindow) s.FocusWindow = nullptr;
            return NormalHandler(w, message, p1, p2);
        case CLOSE: {
            // SHUTDOWN is queued, so the close below runs to its end before the message is taken
            // up. Whether this was the main window is noted before NormalHandler handles the
            // close.
            PostMessage(nullptr, SHUTDOWN, 0, 0);
            const bool wasMain = s.MainWindow == w;
            NormalHandler(w, message, p1, p2);
            if (wasMain) Closed();
            return TRUE;
        }
        case FOCUS:
            // Acts only on a real change of focus; a repeated request goes to NormalHandler.
            if ((p1 && w != s.FocusWindow) || (!p1 && w == s.FocusWindow)) {
                // The old holder is told while FocusWindow still names it, since a handler like
                // this one accepts the loss only from the current holder.
                if (p1 && s.FocusWindow != nullptr) SendMessage(s.FocusWindow, FOCUS, FALSE, 0);
                s.FocusWindow = p1 ? w : nullptr;
                SendMessage(w, IsWindowVisible(w) ? PAINT_FRAME : SHOW, 0, 0);
                return TRUE;
            }
            return NormalHandler(w, message, p1, p2);
        case PAINT_CLIENT:
            if (IsWindowVisible(w)) FillClientArea(w, FromParam<Rect>(p1), DESKTOP_FILL);
            return TRUE;
        case RESIZE: Resize(w, p1, p2); return TRUE;
        case KEY_PRESS:
            // While a window is being moved or sized, keys belong to NormalHandler, as F1 does at
            // any time. Other keys end here or are posted to the menu bar; Alt+F4 without a
            // control box is dropped.
            if (s.Moving || s.Sizing || p1 == KEY_F1) return NormalHandler(w, message, p1, p2);
            if (p1 == KEY_ALT_HYPHEN) {
                if ((w->attributes & WITH_CONTROL_BOX) && s.hooks.openSystemMenu) s.hooks.openSystemMenu(w);
            } else if (p1 == KEY_ALT_F4) {
                if (w->attributes & WITH_CONTROL_BOX) PostMessage(w, CLOSE, 0, 0);
            } else if (w->menuBarWindow != nullptr) {
                PostMessage(w->menuBarWindow, KEY_PRESS, p1, p2);
            }
            return TRUE;
        case SHIFT_STATE: ShiftState(w, p1); return TRUE;
        case STATUS_TEXT: SetStatusText(w, FromParam<const char>(p1)); return TRUE;
        case COMMAND: Command(w, p1, p2); return TRUE;
        default: return NormalHandler(w, message, p1, p2);
    }
}

}  // namespace textwin
