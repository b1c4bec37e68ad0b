// The search over an edit box's text (a newline compares as a blank, case ignored unless
// asked for), the replacement in place, and the two dialogs' templates.
#include "search_replace.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "classes.h"
#include "message_box.h"
#include "message_system.h"
#include "messages.h"
#include "state.h"
#include "textbox.h"

namespace textwin {

namespace {

// Text is searched forward from the cursor to the end, without wrapping, and optionally replaced.
// The dialogs work on templates kept in the library state, and Search reads the pattern and
// options back from them, so FindNextMatch can repeat a search without a dialog. The shared
// `replacing` flag picks the template, and `skipLength` tells how far past the cursor the next
// search starts. ShowMatch leaves the cursor at the start of the match, which is why that skip is
// needed.
DialogTemplate MakeSearch() {
    DialogTemplate t;
    t.helpName = "SearchTextDB";
    t.title = "Search Text";
    t.height = 9;
    t.width = 48;
    // A label and its control share one command ID, so lookups in these templates also name the
    // class, such as EDITBOX.
    const ControlSlot slots[] = {
        MakeSlot(TEXT, 2, 1, 1, 11, ID_SEARCHFOR, "ID_SEARCHFOR", "~Search for:"),
        MakeSlot(EDITBOX, 14, 1, 1, 29, ID_SEARCHFOR, "ID_SEARCHFOR"),
        MakeSlot(TEXT, 2, 3, 1, 23, ID_MATCHCASE, "ID_MATCHCASE", "~Match upper/lower case:"),
        MakeSlot(CHECKBOX, 26, 3, 1, 3, ID_MATCHCASE, "ID_MATCHCASE"),
        MakeSlot(BUTTON, 7, 5, 1, 8, ID_OK, "ID_OK", "   ~OK   ", 1),
        MakeSlot(BUTTON, 19, 5, 1, 8, ID_CANCEL, "ID_CANCEL", " ~Cancel ", 1),
        MakeSlot(BUTTON, 31, 5, 1, 8, ID_HELP, "ID_HELP", "  ~Help  ", 1),
    };
    std::copy(std::begin(slots), std::end(slots), t.controls.begin());
    return t;
}

DialogTemplate MakeReplace() {
    DialogTemplate t;
    t.helpName = "ReplaceTextDB";
    t.title = "Replace Text";
    t.height = 12;
    t.width = 50;
    const ControlSlot slots[] = {
        MakeSlot(TEXT, 2, 1, 1, 11, ID_SEARCHFOR, "ID_SEARCHFOR", "~Search for:"),
        MakeSlot(EDITBOX, 16, 1, 1, 29, ID_SEARCHFOR, "ID_SEARCHFOR"),
        MakeSlot(TEXT, 2, 3, 1, 13, ID_REPLACEWITH, "ID_REPLACEWITH", "~Replace with:"),
        MakeSlot(EDITBOX, 16, 3, 1, 29, ID_REPLACEWITH, "ID_REPLACEWITH"),
        MakeSlot(TEXT, 2, 5, 1, 23, ID_MATCHCASE, "ID_MATCHCASE", "~Match upper/lower case:"),
        MakeSlot(CHECKBOX, 26, 5, 1, 3, ID_MATCHCASE, "ID_MATCHCASE"),
        MakeSlot(TEXT, 2, 6, 1, 23, ID_REPLACEALL, "ID_REPLACEALL", "Replace ~Every Match:"),
        MakeSlot(CHECKBOX, 26, 6, 1, 3, ID_REPLACEALL, "ID_REPLACEALL"),
        MakeSlot(BUTTON, 7, 8, 1, 8, ID_OK, "ID_OK", "   ~OK   ", 1),
        MakeSlot(BUTTON, 20, 8, 1, 8, ID_CANCEL, "ID_CANCEL", " ~Cancel ", 1),
        MakeSlot(BUTTON, 33, 8, 1, 8, ID_HELP, "ID_HELP", "  ~Help  ", 1),
    };
    std::copy(std::begin(slots), std::end(slots), t.controls.begin());
    return t;
}

char Fold(char c, bool matchCase) {
    if (c == '\n') c = ' ';
    // The cast is needed because tolower is undefined for negative char values other than EOF.
    return matchCase ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Returns npos for an empty pattern, one longer than the text, or a start too near the end. Both
// sides are folded, so "to be" also finds "To\nBe" when case is ignored.
std::size_t FindFrom(const std::string& text, const std::string& pattern, std::size_t start, bool matchCase) {
    if (pattern.empty() || pattern.size() > text.size()) return std::string::npos;
    for (std::size_t at = start; at + pattern.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < pattern.size() && Fold(text[at + i], matchCase) == Fold(pattern[i], matchCase)) ++i;
        if (i == pattern.size()) return at;
    }
    return std::string::npos;
}

// Unlike the edit box's function of the same name, this one repaints at once.
void ClearMarks(Window* w) {
    w->markBeginLine = w->markBeginColumn = w->markEndLine = w->markEndColumn = 0;
    SendMessage(w, PAINT_CLIENT, 0, 0);
}

std::size_t CursorPosition(const Window* w) {
    if (w->lineOffsets.empty() || w->cursorLine < 0) return 0;
    const std::size_t line = std::min<std::size_t>(static_cast<std::size_t>(w->cursorLine), w->lineOffsets.size() - 1);
    return std::min<std::size_t>(w->lineOffsets[line] + static_cast<std::size_t>(std::max<s16>(w->cursorColumn, 0)),
                                 TextLength(w));
}

// Marks the match and brings it into view, the cursor at its start.
void ShowMatch(Window* w, std::size_t at, std::size_t length) {
    const char* base = w->textBuffer.data();
    // The end has its own line because a match can run across a newline. Columns are positions
    // less the line's offset: with a line starting at 6, a match at 8 of length 3 is marked from
    // column 2 to 5.
    const s16 beginLine = LineOfPosition(w, base + at), endLine = LineOfPosition(w, base + at + length);
    w->markBeginLine = beginLine;
    w->markBeginColumn = static_cast<s16>(at - w->lineOffsets[static_cast<std::size_t>(beginLine)]);
    w->markEndLine = endLine;
    w->markEndColumn = static_cast<s16>(at + length - w->lineOffsets[static_cast<std::size_t>(endLine)]);
    w->cursorLine = beginLine;
    w->cursorColumn = w->markBeginColumn;
    w->cursorRow = static_cast<s16>(beginLine - w->topLine);
    if (w->cursorColumn - w->leftColumn > ClientWidth(w) - 1) w->leftColumn = w->cursorColumn;
    // A match outside the visible rows is scrolled to the top row; otherwise the view stays where
    // it is.
    if (w->cursorRow > ClientHeight(w) - 1 || w->cursorRow < 0) {
        w->topLine = beginLine;
        w->cursorRow = 0;
    }
    SendMessage(w, PAINT_CLIENT, 0, 0);
    SendMessage(w, PLACE_CARET, w->cursorColumn - w->leftColumn, w->cursorRow);
}

// The text with the match at `at` replaced; FALSE when the text would pass its limit.
bool ReplaceMatch(Window* w, std::size_t at, std::size_t length, const std::string& with) {
    std::string text(TextOf(w) ? TextOf(w) : "");
    // Checked before the window is touched, so a refused replacement leaves the text as it was.
    // The match lies inside the text, so the subtraction cannot wrap.
    if (text.size() - length + with.size() > TEXT_LIMIT_BYTES) return false;
    text.replace(at, length, with);
    // The recorded size grows when needed but is never reduced here.
    if (text.size() + 1 > w->bufferSize) w->bufferSize = static_cast<u16>(text.size() + 1);
    w->textBuffer.assign(static_cast<std::size_t>(w->bufferSize) + 2, '\0');
    std::memcpy(w->textBuffer.data(), text.data(), text.size());
    w->hasText = true;
    w->textChanged = TRUE;
    // The replacement may move line starts or remove newlines, so the offsets used by the next
    // ShowMatch must be rebuilt.
    BuildLineTable(w);
    return true;
}

// Typing into an edit box puts a newline after its text. Left in the pattern, it would compare as
// an extra blank; null gives an empty string.
std::string FirstLine(const char* text) {
    if (text == nullptr) return {};
    return std::string(text, std::strcspn(text, "\n"));
}

void Search(Window* w, std::size_t start) {
    DialogState& d = Lib().dialogs;
    DialogTemplate& t = d.replacing ? ReplaceTextTemplate() : SearchTextTemplate();
    const std::string pattern = FirstLine(GetControlSlotText(&t, ID_SEARCHFOR, EDITBOX));
    bool found = false;
    // An empty pattern skips the loop and ends in the "No match found" notice.
    while (!pattern.empty()) {
        const bool replaceAll = d.replacing && IsCheckBoxOn(&ReplaceTextTemplate(), ID_REPLACEALL);
        ClearMarks(w);
        // Copied anew on each pass, because the previous pass may have changed the buffer.
        const std::string text(TextOf(w) ? TextOf(w) : "");
        const std::size_t at = FindFrom(text, pattern, start, d.matchCase != FALSE);
        // When all matches are being replaced, this is the normal end; `found` then keeps the
        // notice away.
        if (at == std::string::npos) break;
        found = true;
        ShowMatch(w, at, pattern.size());
        // If the user declines the replacement, this length stays and the next search passes over
        // the match.
        d.skipLength = static_cast<s16>(pattern.size());
        if (!d.replacing) return;
        if (!replaceAll && !AskYesNo("Replace the text?")) {
            ClearMarks(w);
            return;
        }
        const std::string with = FirstLine(GetControlSlotText(&t, ID_REPLACEWITH, EDITBOX));
        if (!ReplaceMatch(w, at, pattern.size(), with)) {
            ClearMarks(w);
            return;
        }
        d.skipLength = static_cast<s16>(with.size());
        if (!replaceAll) {
            ClearMarks(w);
            return;
        }
        // Continuing behind the inserted text keeps it from being searched again: replacing "a"
        // with "aa" would otherwise keep finding its own result.
        start = at + with.size();
    }
    if (!found) ShowNotice("Search/Replace Text", "No match found");
}

void RunSearchDialog(Window* w, bool replacing) {
    DialogState& d = Lib().dialogs;
    d.replacing = replacing ? TRUE : FALSE;
    d.skipLength = 0;
    DialogTemplate& t = replacing ? ReplaceTextTemplate() : SearchTextTemplate();
    if (d.matchCase) SetControlSetting(&t, ID_MATCHCASE, CHECKBOX, 1);
    // Cancel leaves the text, the cursor and the stored case option alone.
    if (!RunDialog(nullptr, &t, TRUE, nullptr)) return;
    d.matchCase = IsCheckBoxOn(&t, ID_MATCHCASE);
    Search(w, CursorPosition(w));
}

}  // namespace

DialogTemplate& SearchTextTemplate() {
    auto& t = Lib().dialogs.searchTemplate;
    // Made once and then shared, so what the user entered is still there for the next dialog and
    // for FindNextMatch.
    if (!t) t = std::make_shared<DialogTemplate>(MakeSearch());
    return *t;
}

DialogTemplate& ReplaceTextTemplate() {
    auto& t = Lib().dialogs.replaceTemplate;
    if (!t) t = std::make_shared<DialogTemplate>(MakeReplace());
    return *t;
}

void AskSearchText(Window* editBox) {
    RunSearchDialog(editBox, false);
}
void AskReplaceText(Window* editBox) {
    RunSearchDialog(editBox, true);
}

void FindNextMatch(Window* editBox) {
    // After "cat" is found at 10 the cursor is at 10 and the skip is 3, so the search resumes at
    // 13.
    Search(editBox, CursorPosition(editBox) + static_cast<std::size_t>(std::max<s16>(Lib().dialogs.skipLength, 0)));
}

}  // namespace textwin
