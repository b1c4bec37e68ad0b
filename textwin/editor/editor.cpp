// The EDITOR class: tab fill on loading and saving, the escapes that keep the file's own bytes
// apart from the fill and the screen markup, and the keys that treat a run or a pair as one unit.
#include "editor.h"

#include <algorithm>
#include <cstring>

#include "classes.h"
#include "console.h"
#include "editbox.h"
#include "keys.h"
#include "message_system.h"
#include "messages.h"
#include "state.h"
#include "textbox.h"
#include "video.h"

namespace textwin {

namespace {

s16 TabWidth() {
    return std::max<s16>(Lib().Config.tabWidth, 1);
}

unsigned char ByteAt(const Window* w, u16 pos) {
    return pos < TextLength(w) ? static_cast<unsigned char>(TextOf(w)[pos]) : 0;
}

// A byte the cursor never rests on: a tab run's pad, or the second byte of an escape pair.
bool IsInsideUnit(const Window* w, u16 pos) {
    const unsigned char b = ByteAt(w, pos);
    if (b == TAB_FILL) return true;
    return pos > 0 && ByteAt(w, static_cast<u16>(pos - 1)) == ESCAPE_BYTE && IsEscapeCode(b);
}

bool AtInsideUnit(const Window* w) {
    return IsInsideUnit(w, CursorPosition(w));
}

// Key steps with the editor invisible; afterwards it is visible again and painted as needed.
class QuietEditor {
public:
    explicit QuietEditor(Window* w) : w_(w), top_(w->topLine), left_(w->leftColumn), visible_(w->attributes & VISIBLE) {
        SendMessage(nullptr, HIDE_CARET, 0, 0);
        w_->attributes &= static_cast<u16>(~VISIBLE);
    }
    ~QuietEditor() {
        w_->attributes |= visible_;
        if (whole_ || w_->topLine != top_ || w_->leftColumn != left_)
            RepaintBox(w_);
        else
            DrawTextLine(w_, nullptr, w_->cursorLine, FALSE);
        PlaceCaretAtCursor(w_);
    }
    void PaintWhole() { whole_ = true; }
    QuietEditor(const QuietEditor&) = delete;
    QuietEditor& operator=(const QuietEditor&) = delete;

private:
    Window* w_;
    s16 top_, left_;
    u16 visible_;
    bool whole_ = false;
};

s16 Base(Window* w, u16 key, Param shift = 0) {
    return EditBoxHandler(w, KEY_PRESS, key, shift);
}

// Repeats a key while the cursor stands inside a unit; false when nothing had to be repeated.
bool StepOutOfUnit(Window* w, u16 key, Param shift) {
    bool stepped = false;
    for (int guard = 0; AtInsideUnit(w) && guard <= TEXT_LIMIT_BYTES; ++guard) {
        const u16 before = CursorPosition(w);
        const s16 line = w->cursorLine;
        Base(w, key, shift);
        stepped = true;
        if (CursorPosition(w) == before && w->cursorLine == line) break;
    }
    return stepped;
}

void GrowTo(Window* w, std::size_t length) {
    if (w->bufferSize < length + 1) w->bufferSize = static_cast<u16>(std::min<std::size_t>(length + 1, 0xFFFF));
    if (w->textBuffer.size() < length + 3) w->textBuffer.resize(length + 3, '\0');
    w->hasText = true;
}

// After a deletion the next run right of the cursor on its line fills up to its tab stop again.
void RefillNextRun(Window* w) {
    const u16 length = TextLength(w);
    u16 at = CursorPosition(w);
    const char* text = TextOf(w);
    while (at < length && text[at] != '\n' && static_cast<unsigned char>(text[at]) != TAB_BYTE) ++at;
    if (at >= length || text[at] == '\n') return;
    const u16 lineStart = w->lineOffsets[static_cast<std::size_t>(w->cursorLine)];
    const int column = at - lineStart;
    int pads = 0;
    while (at + 1 + pads < length && static_cast<unsigned char>(text[at + 1 + pads]) == TAB_FILL) ++pads;
    const int wanted = TabWidth() - column % TabWidth() - 1;
    if (pads == wanted) return;
    char* buffer = w->textBuffer.data();
    if (pads > wanted) {
        const int cut = pads - wanted;
        std::memmove(buffer + at + 1, buffer + at + 1 + cut, static_cast<std::size_t>(length - (at + 1 + cut)) + 1);
    } else {
        const int more = wanted - pads;
        if (length + more > w->textLimit) return;  // the run stays short; it is still a tab
        GrowTo(w, static_cast<std::size_t>(length) + more);
        buffer = w->textBuffer.data();
        std::memmove(buffer + at + 1 + more, buffer + at + 1, static_cast<std::size_t>(length - (at + 1)) + 1);
        std::memset(buffer + at + 1, TAB_FILL, static_cast<std::size_t>(more));
    }
    BuildLineTable(w);
}

s16 TabKey(Window* w) {
    QuietEditor quiet(w);
    if (HasBlock(w)) quiet.PaintWhole();
    Base(w, TAB_BYTE);
    const u16 pos = CursorPosition(w);
    if (pos == 0 || ByteAt(w, static_cast<u16>(pos - 1)) != TAB_BYTE) return 1;  // the mark was refused
    while (w->cursorColumn % TabWidth() != 0) {
        const u16 length = TextLength(w);
        Base(w, TAB_FILL);
        if (TextLength(w) == length) break;
    }
    return 1;
}

s16 DelKey(Window* w, Param shift) {
    if (w->attributes & READ_ONLY) return Base(w, KEY_DEL, shift);
    QuietEditor quiet(w);
    const u16 pos = CursorPosition(w);
    const bool block = HasBlock(w);
    if (block || ByteAt(w, pos) == '\n') quiet.PaintWhole();
    const bool pair = !block && ByteAt(w, pos) == ESCAPE_BYTE && IsEscapeCode(ByteAt(w, static_cast<u16>(pos + 1)));
    Base(w, KEY_DEL, shift);
    if (pair) Base(w, KEY_DEL, shift);
    for (int guard = 0; ByteAt(w, CursorPosition(w)) == TAB_FILL && guard <= TEXT_LIMIT_BYTES; ++guard) {
        const u16 length = TextLength(w);
        Base(w, KEY_DEL, shift);
        if (TextLength(w) == length) break;
    }
    RefillNextRun(w);
    return 1;
}

// A typed byte that the text holds escaped goes in as its pair.
s16 EscapedKey(Window* w, unsigned char b, Param shift) {
    if (w->attributes & READ_ONLY) return Base(w, b, shift);
    QuietEditor quiet(w);
    if (HasBlock(w)) {
        SendMessage(w, COMMAND, ID_DELETETEXT, 0);
        quiet.PaintWhole();
    }
    if (TextLength(w) + 2u > w->textLimit) {
        SoundBeep();
        return 1;
    }
    const u16 before = TextLength(w);
    Base(w, ESCAPE_BYTE, shift);
    if (TextLength(w) != before) Base(w, static_cast<u16>(b - ESCAPE_OFFSET), shift);
    return 1;
}

s16 EditorKey(Window* w, u16 key, Param shift) {
    const LibraryState& s = Lib();
    if (s.Moving || s.Sizing || (shift & SHIFT_ALT)) return -1;
    switch (key) {
        case KEY_TAB:
            if (shift & SHIFT_CTRL) return -1;
            if (w->attributes & READ_ONLY) return Base(w, TAB_BYTE, shift);
            return TabKey(w);
        case KEY_LEFT:
        case KEY_RIGHT: {
            const s16 result = Base(w, key, shift);
            QuietEditor quiet(w);
            if (StepOutOfUnit(w, key, shift)) quiet.PaintWhole();
            return result;
        }
        case KEY_UP:
        case KEY_PGUP:
        case KEY_DOWN:
        case KEY_PGDN: {
            const s16 result = Base(w, key, shift);
            QuietEditor quiet(w);
            if (StepOutOfUnit(w, KEY_LEFT, shift)) quiet.PaintWhole();
            return result;
        }
        case KEY_DEL:
            if (shift & SHIFT_CTRL) return -1;
            return DelKey(w, shift);
        default:
            if (key <= 0xFF && IsEscapedByte(static_cast<unsigned char>(key)) && !(shift & SHIFT_CTRL))
                return EscapedKey(w, static_cast<unsigned char>(key), shift);
            return -1;
    }
}

// A click may land inside a unit: the cursor goes to its start.
s16 EditorClick(Window* w, Param p1, Param p2) {
    const s16 result = EditBoxHandler(w, LEFT_DOWN, p1, p2);
    if (AtInsideUnit(w)) {
        while (w->cursorColumn > 0 && AtInsideUnit(w)) --w->cursorColumn;
        EditMarking& m = Lib().marking;
        if (m.pressPending && m.box == w) m.pressColumn = static_cast<s16>(w->cursorColumn - w->leftColumn);
        PlaceCaretAtCursor(w);
    }
    return result;
}

}  // namespace

bool IsEscapedByte(unsigned char b) {
    return b == ESCAPE_BYTE || b == TAB_FILL || b == TAB_BYTE || b == MARKUP_COLOR || b == MARKUP_RESET;
}

bool IsEscapeCode(unsigned char c) {
    return IsEscapedByte(static_cast<unsigned char>(c + ESCAPE_OFFSET));
}

std::string FillTabs(std::string_view text, s16 tabWidth) {
    const int width = std::max<int>(tabWidth, 1);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    int column = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += c;
            column = 0;
        } else if (c == '\t') {
            const int run = width - column % width;
            out += static_cast<char>(TAB_BYTE);
            out.append(static_cast<std::size_t>(run - 1), static_cast<char>(TAB_FILL));
            column += run;
        } else if (IsEscapedByte(b)) {
            out += static_cast<char>(ESCAPE_BYTE);
            out += static_cast<char>(b - ESCAPE_OFFSET);
            column += 2;
        } else {
            out += c;
            ++column;
        }
    }
    return out;
}

std::string UnfillTabs(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == TAB_BYTE) {
            out += '\t';
            while (i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == TAB_FILL) ++i;
        } else if (b == TAB_FILL) {
            out += ' ';  // pad left over from a run whose mark was deleted: it showed as a blank
        } else if (b == ESCAPE_BYTE && i + 1 < text.size() && IsEscapeCode(static_cast<unsigned char>(text[i + 1]))) {
            out += static_cast<char>(static_cast<unsigned char>(text[i + 1]) + ESCAPE_OFFSET);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

s16 SetTextWithTabFill(Window* w, std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return 0;
    const std::string filled = FillTabs(text, TabWidth());
    if (filled.size() > w->textLimit) return 0;
    return EditBoxHandler(w, REPLACE_TEXT, ToParam(filled.c_str()), 0);
}

std::string EditorFileText(const Window* w) {
    return UnfillTabs(std::string_view(TextOf(w), TextLength(w)));
}

void RemoveTabFill(Window* w) {
    if (!w->hasText) return;
    const std::string raw = EditorFileText(w);
    char* buffer = w->textBuffer.data();
    std::memcpy(buffer, raw.data(), raw.size());  // never longer than the filled text
    buffer[raw.size()] = '\0';
}

void ReloadEditorText(Window* w) {
    const s16 top = w->topLine, left = w->leftColumn, line = w->cursorLine, column = w->cursorColumn,
              row = w->cursorRow;
    const s16 changed = w->textChanged;
    const std::string raw(TextOf(w), TextLength(w));
    if (!SendMessage(w, REPLACE_TEXT, ToParam(raw.c_str()), 0)) {
        // Laid out with the new width the text passes the limit: one byte per tab always fits
        // (the text did with wider runs), so nothing is lost; the beep tells of the narrow tabs.
        EditBoxHandler(w, REPLACE_TEXT, ToParam(FillTabs(raw, 1).c_str()), 0);
        SoundBeep();
    }
    w->textChanged = changed;
    const s16 last = static_cast<s16>(std::max(0, w->lineCount - 1));
    w->topLine = std::clamp<s16>(top, 0, last);
    w->leftColumn = std::max<s16>(left, 0);
    w->cursorLine = std::clamp<s16>(line, 0, last);
    w->cursorColumn = std::clamp<s16>(column, 0, LineSpan(w, w->cursorLine));
    w->cursorRow = row;
    RepaintBox(w);
    SendMessage(w, PLACE_CARET, 0, w->cursorRow);
    while (w->cursorColumn > 0 && AtInsideUnit(w)) --w->cursorColumn;
    PlaceCaretAtCursor(w);
}

s16 EditorHandler(Window* w, u16 message, Param p1, Param p2) {
    switch (message) {
        case REPLACE_TEXT: {
            const char* text = FromParam<const char>(p1);
            return SetTextWithTabFill(w, text ? std::string_view(text) : std::string_view());
        }
        case KEY_PRESS: {
            s16 result = EditorKey(w, static_cast<u16>(p1), p2);
            if (result < 0) result = EditBoxHandler(w, message, p1, p2);
            // Whatever moved it (a side page, a word move), the cursor never rests inside a unit.
            if (AtInsideUnit(w)) {
                QuietEditor quiet(w);
                StepOutOfUnit(w, KEY_LEFT, p2 & (SHIFT_LEFT | SHIFT_RIGHT));
                quiet.PaintWhole();
            }
            return result;
        }
        case LEFT_DOWN: return EditorClick(w, p1, p2);
        default: break;
    }
    return EditBoxHandler(w, message, p1, p2);
}

}  // namespace textwin
