// The source editor: loading and saving the edited file, the unsaved-text question, the
// status line, help on the word under the cursor, the tab stops, breakpoint shifts on edits.
#include "editor_window.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "breakpoint_commands.h"
#include "busy_indicator.h"
#include "clipboard.h"
#include "editbox.h"
#include "editor.h"
#include "file_dialog.h"
#include "help_window.h"
#include "keys.h"
#include "main_menu.h"
#include "message_box.h"
#include "message_system.h"
#include "messages.h"
#include "normal.h"
#include "run_control.h"
#include "search_replace.h"
#include "settings.h"
#include "source_file_io.h"
#include "source_lines.h"
#include "textbox.h"
#include "watch_window.h"
#include "window.h"
#include "workbench_handler.h"

namespace veskor::workbench {

using namespace textwin;

namespace {

constexpr std::size_t kHelpWordLimit = 50;

// The dot counts as part of a word, so "stdio.h" is looked up whole. "#" does not; WordAt handles
// it separately.
bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

s16 CountNewlines(const char* first, const char* end) {
    return static_cast<s16>(std::count(first, end, '\n'));
}

void Repaint(Window* w) {
    SendMessage(w, PAINT_CLIENT, 0, 0);
}

s16 ErrorNumber() {
    return Wb().interp ? Wb().interp->errorNumber : 0;
}

// lstat looks at the link itself, so a symbolic link whose target is gone still counts as an
// existing file.
bool FileExists(const std::string& name) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0;
}

void Refuse(const std::string& text) {
    ShowErrorBox(text.c_str());
}

// Closes the window the caller opened (the busy indicator, the saving notice).
void CloseIfOpen(Window* w) {
    if (w != nullptr && IsLiveWindow(w)) SendMessage(w, CLOSE, 0, 0);
}

// Del joins the next line to this one when the cursor stands on a newline that is not the
// text's last byte (the edit box keeps that one) and no block is marked (Del then deletes
// the block, which shifts through ID_DELETETEXT).
bool DelJoinsLines(const Window* w) {
    if (HasBlock(w) || (w->attributes & READ_ONLY)) return false;
    const u16 at = CursorPosition(w), length = TextLength(w);
    // In "a\nb\n", length 4, the newline at 1 passes (2 < 4) and the last one at 3 does not (4 <
    // 4).
    return at + 1 < length && TextOf(w)[at] == '\n';
}

// A breakpoint line or the paused program's current line (1-based).
bool HasDebugColours(s16 line) {
    const StepControl& control = Wb().control;
    return (control.Paused() && line == control.StepLine()) || Wb().breakpoints.IsBreakpoint(line);
}

void PaintDebugLines(Window* w) {
    const s16 last = static_cast<s16>(w->topLine + ClientHeight(w));
    for (s16 line = static_cast<s16>(w->topLine + 1); line <= last; ++line)
        if (HasDebugColours(line)) ShowSourceLine(line);
}

// The edit box redraws the cursor line after a key in its plain colours; a line that
// carries the debugger's colours gets them back.
void PaintCursorLineColours(Window* w) {
    const s16 line = static_cast<s16>(w->cursorLine + 1);
    if (IsWindowVisible(w) && IsLineVisible(line) && HasDebugColours(line)) ShowSourceLine(line);
}

s16 EditorCommand(Window* w, Param p1, Param p2) {
    switch (p1) {
        case ID_CUT:
            CopyBlockToClipboard(w);
            SendMessage(w, COMMAND, ID_DELETETEXT, 0);
            Repaint(w);
            return TRUE;
        case ID_COPY:
            CopyBlockToClipboard(w);
            ClearMarks(w);
            Repaint(w);
            return TRUE;
        case ID_PASTE: {
            // The shift follows a paste that took place: a refused one leaves the lines as they were.
            const s16 line = static_cast<s16>(w->cursorLine + 1), count = ClipboardLineCount();
            if (PasteIntoEditBox(w, ClipboardText(), ClipboardSize()) && count > 0) ShiftBreakpointsDown(line, count);
            Repaint(w);
            return TRUE;
        }
        case ID_DELETETEXT: {
            if (HasBlock(w)) PutBlockInOrder(w);
            const s16 count = BlockLineCount(w);
            if (count > 0) ShiftBreakpointsUp(static_cast<s16>(w->markBeginLine + 1), count);
            const s16 result = CallClassHandler(w, COMMAND, p1, p2);
            Repaint(w);
            return result;
        }
        case ID_SEARCH: AskSearchText(w); return TRUE;
        case ID_REPLACE: AskReplaceText(w); return TRUE;
        case ID_SEARCHNEXT: FindNextMatch(w); return TRUE;
        case ID_HELP: ShowHelpTopic(Wb().applWnd, "Veskor"); return TRUE;
        default: return CallClassHandler(w, COMMAND, p1, p2);
    }
}

std::string DisplayName(const std::string& name) {
    return TitleName(name);
}

}  // namespace

std::string WordAt(std::string_view text, std::size_t p) {
    if (text.empty()) return {};
    p = std::min(p, text.size() - 1);
    while (p > 0 && IsWordChar(text[p])) --p;
    // Stopped on the byte before the word (also when that is the text's first byte).
    if (text[p] != '#' && !IsWordChar(text[p])) ++p;
    std::string word;
    while (p < text.size() && word.size() < kHelpWordLimit && (text[p] == '#' || IsWordChar(text[p])))
        word.push_back(text[p++]);
    return word;
}

// FALSE when there is no text or no word, otherwise what ShowHelpTopic returns; the F1 case passes
// the key on to the class handler when it gets FALSE.
s16 HelpOnWord(Window* editor) {
    if (editor == nullptr || TextOf(editor) == nullptr) return FALSE;
    const std::string word = WordAt(std::string_view(TextOf(editor), TextLength(editor)), CursorPosition(editor));
    if (word.empty()) return FALSE;
    return ShowHelpTopic(Wb().applWnd, word.c_str());
}

s16 BlockLineCount(const Window* w) {
    if (!HasBlock(w) || TextOf(w) == nullptr) return 0;
    u16 from = TextPosition(w, w->markBeginLine, w->markBeginColumn);
    u16 to = TextPosition(w, w->markEndLine, w->markEndColumn);
    // The window is const here, so a backward block is put in order on the local positions and the
    // marks stay as they are.
    if (from > to) std::swap(from, to);
    return CountNewlines(TextOf(w) + from, TextOf(w) + to);
}

s16 ClipboardLineCount() {
    const char* text = ClipboardText();
    if (text == nullptr || ClipboardSize() == 0) return 0;
    return CountNewlines(text, text + ClipboardSize());
}

// Cursor positions count from 0, the display from 1: cursorLine 9 and cursorColumn 4 give "Line:
// 10  Column:  5".
std::string PositionText(const Window* editor) {
    char text[40];
    std::snprintf(text, sizeof text, "Line:%4d  Column: %2d", editor->cursorLine + 1, editor->cursorColumn + 1);
    return text;
}

void ShowPosition(Window* editor) {
    if (editor == nullptr || editor->parent == nullptr) return;
    const std::string text = PositionText(editor);
    // The string is destroyed when this function returns, so the pointer is valid only while the
    // message is being handled.
    SendMessage(editor->parent, STATUS_TEXT, ToParam(text.c_str()), 0);
}

void ShowTabStops() {
    ShowTabWidthInMenu(CurrentConfig().tabWidth);
    if (Window* f = FocusedWindow(); f != nullptr && f->classId == POPDOWNMENU) Repaint(f);
}

void ChangeTabStops() {
    ShowTabStops();
    if (Window* e = Wb().editWnd; e != nullptr && e->hasText) {
        // The fill belongs to the old tab width, so it is removed before the text is loaded again.
        RemoveTabFill(e);
        ReloadEditorText(e);
    }
}

std::string SourceText() {
    const Window* e = Wb().editWnd;
    return e != nullptr && e->hasText ? EditorFileText(e) : std::string();
}

std::string ReadSourceFile() {
    WorkbenchState& wb = Wb();
    Window* e = wb.editWnd;
    if (e == nullptr || !wb.fileName) return {};
    const std::string name = *wb.fileName;
    const SourceRead file = ReadWholeFile(name, EDIT_TEXT_LIMIT);
    std::string refusal;
    switch (file.status) {
        case SourceRead::Missing: return {};  // a new file: the first Save creates it
        case SourceRead::Failed: refusal = "Cannot read " + DisplayName(name) + ": " + file.error; break;
        case SourceRead::TooLarge: refusal = DisplayName(name) + " is too large for the editor"; break;
        case SourceRead::Read:
            if (file.bytes.find('\0') != std::string::npos)
                refusal = DisplayName(name) + " holds NUL bytes and cannot be edited";
            else if (!SetTextWithTabFill(e, file.bytes))
                refusal = DisplayName(name) + " is too large for the editor";
            break;
    }
    if (refusal.empty()) {
        e->textChanged = FALSE;
        return {};
    }
    // Nothing of it is kept under its name, so that a Save cannot overwrite the file.
    SendMessage(e, CLEAR_LINES, 0, 0);
    e->textChanged = FALSE;
    wb.fileName.reset();
    return refusal;
}

bool LoadSourceFile(const std::string& name) {
    WorkbenchState& wb = Wb();
    if (!ForgetSource()) return false;
    Window* busy = OpenBusyIndicator();
    std::string refusal;
    bool read = false;
    try {
        if (name != "Untitled") {
            wb.fileName = AbsoluteName(name);
            refusal = ReadSourceFile();
        }
        read = true;
        ShowTitle();
    } catch (const std::bad_alloc&) {
        // Memory ran out with the text in part read, or none: nothing stays under the name.
        if (!read) {
            if (Window* e = wb.editWnd) {
                SendMessage(e, CLEAR_LINES, 0, 0);
                e->textChanged = FALSE;
            }
            wb.fileName.reset();
        }
        CloseIfOpen(busy);
        ShowTitle();
        throw;
    }
    // The indicator is gone before a refusal's box shows.
    CloseIfOpen(busy);
    if (wb.editWnd != nullptr) Repaint(wb.editWnd);
    if (!refusal.empty()) Refuse(refusal);
    return true;
}

void OpenSourceFile() {
    std::string chosen;
    if (!AskOpenFileName("*.c", chosen)) return;
    const std::string name = AbsoluteName(chosen);
    // Choosing the file already being edited does nothing, so its unsaved changes stay. Both names
    // have been through AbsoluteName, which makes them comparable.
    if (Wb().fileName && *Wb().fileName == name) return;
    LoadSourceFile(name);
}

bool SaveSourceFile(bool saveAs) {
    WorkbenchState& wb = Wb();
    Window* e = wb.editWnd;
    if (e == nullptr) return false;
    std::string name = wb.fileName.value_or("");
    if (name.empty() || saveAs) {
        std::string chosen;
        if (!AskSaveFileName(name.empty() ? "*.c" : DisplayName(name).c_str(), "*.c", chosen)) return false;
        const std::string full = AbsoluteName(chosen);
        // The question is asked only for a name other than the editor's own; saving again under
        // the current name replaces the file without asking.
        if (full != name && FileExists(full) && !AskYesNo("Filename in use. Replace it?")) return false;
        name = full;
    }
    Window* notice = ShowTransientMessage("Saving the file");
    // The returned text is the error, empty on success. On failure fileName and textChanged keep
    // their values, so the text still counts as unsaved.
    const std::string error = SaveFileReplacing(name, EditorFileText(e));
    CloseIfOpen(notice);
    bool saved = error.empty();
    if (saved) {
        wb.fileName = name;  // Save as names the text only once it is saved
        e->textChanged = FALSE;
    } else {
        Refuse("Cannot save " + DisplayName(name) + ": " + error + "\nThe file on disk is unchanged.");
    }
    ShowTitle();
    SendMessage(e, FOCUS, TRUE, 0);
    return saved;
}

bool ForgetSource() {
    WorkbenchState& wb = Wb();
    Window* e = wb.editWnd;
    if (e == nullptr) return true;
    // Answering no drops the changes and goes on; answering yes goes on only after a successful
    // save. Nothing has been cleared before this point, which is what lets a false result keep
    // everything.
    if (e->textChanged && AskYesNo("Text changed. Save it?") && !SaveSourceFile(false)) return false;
    SendMessage(e, CLEAR_LINES, 0, 0);
    e->textChanged = FALSE;
    Repaint(e);
    wb.fileName.reset();
    ClearWatches();
    DeleteAllBreakpoints();
    StopProgram();
    return true;
}

s16 SourceEditorHandler(Window* w, u16 message, Param p1, Param p2) {
    switch (message) {
        case COMMAND: return EditorCommand(w, p1, p2);
        case CLOSE:
            if (!ForgetSource()) return FALSE;
            if (Wb().editWnd == w) Wb().editWnd = nullptr;
            return CallClassHandler(w, message, p1, p2);
        case FOCUS: {
            const s16 result = CallClassHandler(w, message, p1, p2);
            if (!p1) {
                if (w->parent != nullptr) SendMessage(w->parent, STATUS_TEXT, 0, 0);
                if (ErrorNumber() == 0) SendMessage(nullptr, HIDE_CARET, 0, 0);
            } else {
                ShowPosition(w);
            }
            return result;
        }
        case PAINT_CLIENT:
        case SCROLL_LINE: {
            const s16 result = CallClassHandler(w, message, p1, p2);
            PaintDebugLines(w);
            return result;
        }
        case KEY_PRESS: {
            if (p1 == KEY_ENTER && !(w->attributes & READ_ONLY)) {
                ShiftBreakpointsDown(static_cast<s16>(w->cursorLine + 1), 1);
            } else if (p1 == KEY_DEL && DelJoinsLines(w)) {
                ShiftBreakpointsUp(static_cast<s16>(w->cursorLine + 2), 1);
            } else if (p1 == KEY_F1) {
                if (HelpOnWord(w)) return TRUE;
            }
            const s16 result = CallClassHandler(w, message, p1, p2);
            if (IsLiveWindow(w)) PaintCursorLineColours(w);
            return result;
        }
        case PLACE_CARET: {
            const s16 result = CallClassHandler(w, message, p1, p2);
            SendMessage(nullptr, SHOW_CARET, 0, 0);
            // The status bar stays blank while a box has the focus (a resize places the caret too).
            if (FocusedWindow() == w) ShowPosition(w);
            return result;
        }
        case LEFT_DOUBLE: HelpOnWord(w); return TRUE;
        default: return CallClassHandler(w, message, p1, p2);
    }
}

}  // namespace veskor::workbench
