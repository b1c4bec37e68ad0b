// The help window: index, name matching, the help dialog, its keywords and navigation.
#include "help_window.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "bios.h"
#include "config_file.h"
#include "help_state.h"
#include "keys.h"
#include "message_system.h"
#include "messages.h"
#include "normal.h"
#include "rect.h"
#include "state.h"
#include "textbox.h"

namespace textwin {

namespace {

HelpWindowState& TheState() {
    static HelpWindowState state;
    return state;
}

DialogTemplate MakeHelpBox() {
    DialogTemplate t;
    t.helpName = "HelpBox";
    t.controls[0] = MakeSlot(TEXTBOX, 1, 1, 0, 0, ID_HELPTEXT, "ID_HELPTEXT");
    t.controls[1] = MakeSlot(BUTTON, 0, 0, 1, 8, ID_CANCEL, "ID_CANCEL", "  ~Close ", 1);
    t.controls[2] = MakeSlot(BUTTON, 0, 0, 1, 8, ID_BACK, "ID_BACK", "  ~Back  ", 1);
    t.controls[3] = MakeSlot(BUTTON, 0, 0, 1, 8, ID_PREV, "ID_PREV", "<< ~Prev ", 1);
    t.controls[4] = MakeSlot(BUTTON, 0, 0, 1, 8, ID_NEXT, "ID_NEXT", " ~Next >>", 1);
    return t;
}

s16 Rows() {
    return bios::ScreenHeight();
}
s16 Columns() {
    return bios::ScreenWidth();
}

s16 ShownHeight(const HelpTopicEntry& t) {
    return static_cast<s16>(std::max<int>(std::min<int>(t.height, Rows() - 10), 1));
}

void SetButton(ControlSlot& slot, bool enabled) {
    slot.setting = slot.liveSetting = enabled ? 1 : 0;
    RepaintSlot(&slot);
}

// Sizes the template for the topic on show; its title is the topic's first line.
void SizeTemplate() {
    HelpWindowState& h = TheState();
    const HelpTopicEntry& t = *h.thisTopic;
    std::vector<std::string> lines = h.file.ReadTopic(t);
    h.title = lines.empty() ? std::string() : lines.front();
    DialogTemplate& d = h.tmpl;
    d.title = h.title.c_str();
    const s16 sh = ShownHeight(t);
    d.height = static_cast<s16>(sh + 7);
    d.width = static_cast<s16>(std::max(t.width + 6, 45));
    ControlSlot& text = d.controls[0];
    text.width = static_cast<s16>(std::max(t.width + 2, 40));
    text.height = static_cast<s16>(sh + 2);
    for (int i = 1; i <= 4; ++i) {
        d.controls[i].top = static_cast<s16>(sh + 3);
        d.controls[i].left = static_cast<s16>((i - 1) * 10 + (d.width - 40) / 2);
    }
    SetButton(d.controls[4], t.nextTopic >= 0);
    SetButton(d.controls[3], t.prevTopic >= 0);
}

// Places the template's box clear of the window that asked.
void PlaceClearOf(const Window* w) {
    DialogTemplate& d = TheState().tmpl;
    if (w->classId == MENUBAR || w->classId == APPLICATION) {
        d.left = d.top = -1;
        return;
    }
    const s16 H = d.height, W = d.width, rows = Rows(), columns = Columns();
    const Rect r = w->rect;
    const int above = std::max(H - r.top, 0), below = std::max(r.bottom - (rows - H), 0);
    const int right = std::max(r.right - (columns - W), 0), left = std::max(W - r.left, 0);
    int top = above < below ? std::max(r.top - H - 2, 0) : std::min(r.bottom + 2, rows - H);
    int lft = right < left ? std::min(r.right + 2, columns - W) : std::max(r.left - W - 2, 0);
    if (lft == r.right + 2 || lft == r.left - W - 2) top = -1;
    if (top == r.top - H - 2 || top == r.bottom + 2) lft = -1;
    d.left = static_cast<s16>(lft);
    d.top = static_cast<s16>(top);
}

Window* TextBoxOf(Window* dialog) {
    return GetControlWindow(TemplateOf(dialog), ID_HELPTEXT);
}

// Decodes the topic's text into the text box and collects its keywords.
void LoadTopicText(Window* dialog) {
    HelpWindowState& h = TheState();
    Window* box = TextBoxOf(dialog);
    if (box == nullptr) return;
    box->handler = HelpTextHandler;
    SendMessage(box, CLEAR_LINES, 0, 0);
    h.keywords.clear();
    h.selected = -1;
    const ColorPair hl = dialog->colors[HIGHLIGHT_COLOR];
    std::vector<std::string> lines = h.file.ReadTopic(*h.thisTopic);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        ShownHelpLine shown = MarkHelpKeywords(lines[i], hl.fg, hl.bg);
        for (const HelpKeyword& k : shown.keywords) {
            if (h.keywords.size() >= HELP_KEYWORD_LIMIT) break;
            HelpKeywordRef ref;
            ref.lineNumber = box->lineCount;
            ref.byteOffset = static_cast<s16>(k.byteOffset);
            ref.startColumn = k.startColumn;
            ref.endColumn = k.endColumn;
            ref.isDefinition = k.isDefinition;
            ref.targetTopic = k.target.empty() ? nullptr : FindHelpTopic(k.target);
            h.keywords.push_back(ref);
        }
        SendMessage(box, APPEND_LINE, ToParam(shown.text.c_str()), 0);
    }
    if (box->lineCount > ClientHeight(box) && !(box->attributes & WITH_VSCROLL)) {
        box->attributes |= WITH_VSCROLL;
        SendMessage(box, PAINT_FRAME, 0, 0);
    }
    box->topLine = 0;
    SendMessage(box, PAINT_CLIENT, 0, 0);
}

void ChangeTopic(Window* dialog, const HelpTopicEntry* t, bool push) {
    HelpWindowState& h = TheState();
    if (t == nullptr) return;
    SendMessage(dialog, HIDE, 0, 0);
    if (push && h.backCount < HELP_BACK_LIMIT)
        h.backStack[h.backCount++] = static_cast<s16>(h.thisTopic - h.topics.data());
    h.thisTopic = t;
    SetButton(h.tmpl.controls[2], h.backCount > 0);
    SizeTemplate();
    SetWindowTitle(dialog, h.tmpl.title);
    const s16 left = static_cast<s16>(std::max((Columns() - h.tmpl.width) / 2, 0));
    const s16 top = static_cast<s16>(std::max((Rows() - h.tmpl.height) / 2, 0));
    SendMessage(dialog, MOVE_TO, left, top);
    SendMessage(dialog, RESIZE, left + h.tmpl.width - 1, top + h.tmpl.height - 1);
    const s16 x = static_cast<s16>(dialog->rect.left + SideInset(dialog));
    const s16 y = static_cast<s16>(dialog->rect.top + TopInset(dialog));
    for (int i = 0; i <= 4; ++i) {
        ControlSlot& s = h.tmpl.controls[i];
        if (s.window == nullptr) continue;
        SendMessage(s.window, MOVE_TO, x + s.left, y + s.top);
        if (i == 0) SendMessage(s.window, RESIZE, x + s.left + s.width - 1, y + s.top + s.height - 1);
    }
    LoadTopicText(dialog);
    RaiseWindowChain(dialog);
    SendMessage(dialog, SHOW, 0, 0);
}

void BringSelectedIntoView(Window* box) {
    HelpWindowState& h = TheState();
    const s16 line = h.keywords[static_cast<std::size_t>(h.selected)].lineNumber;
    const s16 rows = ClientHeight(box);
    if (line < box->topLine || line >= box->topLine + rows) {
        s16 half = static_cast<s16>(rows / 2);
        while (line - half < 0 && half > 0) half = static_cast<s16>(half / 2);
        box->topLine = static_cast<s16>(std::max(line - half, 0));
    }
    SendMessage(box, PAINT_CLIENT, 0, 0);
}

// A terminal key counts as released as soon as it is read, so a pop-up asked for from the
// keyboard waits for the next key, which it takes, or for a press of a button.
void AwaitKeyOrClick() {
    while (!bios::IsKeyReady() && bios::MouseButtons() == 0) bios::Idle();
    if (bios::IsKeyReady()) bios::ReadKey();
}

void OpenKeyword(Window* dialog, const HelpKeywordRef& k) {
    if (k.targetTopic == nullptr) return;
    if (k.isDefinition)
        ShowDefinitionPopup(dialog->parent ? dialog->parent : dialog, k.targetTopic->name.c_str());
    else
        ChangeTopic(dialog, k.targetTopic, true);
}

// Tab, Shift+Tab and Enter on the keywords; false for other keys.
bool KeywordKey(Window* dialog, u16 key) {
    HelpWindowState& h = TheState();
    if (key != KEY_TAB && key != KEY_SHIFT_TAB && key != KEY_ENTER) return false;
    Window* box = TextBoxOf(dialog);
    if (h.keywords.empty() || box == nullptr) return true;
    const int n = static_cast<int>(h.keywords.size());
    if (key == KEY_TAB) {
        h.selected = (h.selected < 0 || h.selected + 1 >= n) ? 0 : h.selected + 1;
        BringSelectedIntoView(box);
    } else if (key == KEY_SHIFT_TAB) {
        h.selected = h.selected <= 0 ? n - 1 : h.selected - 1;
        BringSelectedIntoView(box);
    } else if (h.selected >= 0) {
        const HelpKeywordRef k = h.keywords[static_cast<std::size_t>(h.selected)];
        OpenKeyword(dialog, k);
    }
    return true;
}

// Sets the two colour bytes of the selected keyword in the box's text.
void ColourSelected(Window* box, ColorPair pair) {
    HelpWindowState& h = TheState();
    if (h.selected < 0) return;
    const HelpKeywordRef& k = h.keywords[static_cast<std::size_t>(h.selected)];
    if (k.lineNumber >= static_cast<s16>(box->lineOffsets.size())) return;
    const std::size_t at =
        box->lineOffsets[static_cast<std::size_t>(k.lineNumber)] + static_cast<std::size_t>(k.byteOffset);
    if (at + 2 >= box->textBuffer.size()) return;
    box->textBuffer[at + 1] = static_cast<char>(pair.fg | 0x80);
    box->textBuffer[at + 2] = static_cast<char>(pair.bg | 0x80);
}

}  // namespace

HelpWindowState& HelpState() {
    return TheState();
}

void ResetHelpWindow() {
    HelpWindowState& h = TheState();
    h.topics.clear();
    h.baseName.clear();
    h.thisTopic = nullptr;
    h.backCount = 0;
    h.keywords.clear();
    h.selected = -1;
    h.showing = FALSE;
    h.file = CompressedHelp();
    h.title.clear();
    h.dialog = nullptr;
}

void LoadHelpIndex(const std::string& baseName) {
    HelpWindowState& h = TheState();
    if (h.showing) return;
    FreeHelpIndex();
    CompressedHelp file;
    if (!file.OpenCompressedHelp(MakeProgramFilePath(baseName, ".hlp"))) return;
    h.baseName = baseName;
    if (!file.LoadIndex(h.topics)) h.topics.clear();
}

void FreeHelpIndex() {
    HelpWindowState& h = TheState();
    h.topics.clear();
    h.topics.shrink_to_fit();
    h.thisTopic = nullptr;
    h.keywords.clear();
}

bool HelpTopicNamesMatch(const std::string& a, const std::string& b) {
    if (a.empty() || a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != '?' && y != '?' && std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

const HelpTopicEntry* FindHelpTopic(const std::string& name) {
    for (const HelpTopicEntry& t : TheState().topics)
        if (HelpTopicNamesMatch(t.name, name)) return &t;
    return nullptr;
}

s16 ShowHelpTopic(Window* window, const char* name) {
    HelpWindowState& h = TheState();
    if (h.showing) return TRUE;
    std::string wanted;
    for (const char* p = name; p && *p; ++p)
        if (*p != '~') wanted.push_back(*p);
    h.backCount = 0;
    struct Depth {
        Window* w;
        explicit Depth(Window* x) : w(x) {
            if (w) ++w->helpDepth;
        }
        ~Depth() {
            if (w && IsLiveWindow(w)) --w->helpDepth;
        }
    } depth(window);
    h.thisTopic = FindHelpTopic(wanted);
    if (h.thisTopic == nullptr) return FALSE;
    if (!h.file.OpenCompressedHelp(MakeProgramFilePath(h.baseName, ".hlp"))) return FALSE;
    h.tmpl = MakeHelpBox();
    SizeTemplate();
    if (window != nullptr) PlaceClearOf(window);
    SetButton(h.tmpl.controls[2], false);
    RunDialog(nullptr, &h.tmpl, TRUE, HelpBoxHandler);
    ForgetTemplate(&h.tmpl);
    h.file = CompressedHelp();
    h.keywords.clear();
    h.selected = -1;
    return TRUE;
}

const char* GetHelpComment(const char* name) {
    HelpWindowState& h = TheState();
    std::string wanted;
    for (const char* p = name; p && *p; ++p)
        if (*p != '~') wanted.push_back(*p);
    h.thisTopic = FindHelpTopic(wanted);
    if (h.thisTopic == nullptr || h.thisTopic->comment.empty()) return nullptr;
    return h.thisTopic->comment.c_str();
}

void ShowDefinitionPopup(Window* owner, const char* name) {
    HelpWindowState& h = TheState();
    const HelpTopicEntry* saved = h.thisTopic;
    const HelpTopicEntry* t = FindHelpTopic(name ? name : "");
    if (t == nullptr || owner == nullptr) return;
    Window* anchor = (owner->classId == POPDOWNMENU && owner->parent) ? owner->parent : owner;
    const bool framed = (anchor->attributes & WITH_BORDER) != 0;
    const s16 left = static_cast<s16>(anchor->rect.left + (framed ? 1 : 0));
    const s16 top = static_cast<s16>(anchor->rect.top + TopInset(anchor) + (anchor->classId == MENUBAR ? 2 : 1));
    Window* pop =
        CreateWindow(TEXTBOX, nullptr, left, top, static_cast<s16>(ShownHeight(*t) + 3), static_cast<s16>(t->width + 2),
                     nullptr, owner, nullptr, WITH_BORDER | UNCLIPPED | SAVES_UNDER);
    if (pop == nullptr) return;
    h.thisTopic = t;
    bios::FlushKeys();
    for (const std::string& line : h.file.ReadTopic(*t)) {
        bios::FlushKeys();
        SendMessage(pop, APPEND_LINE, ToParam(line.c_str()), 0);
    }
    SendMessage(pop, SHOW, 0, 0);
    if (bios::MouseButtons() == 0) AwaitKeyOrClick();
    SendMessage(nullptr, AWAIT_KEY_UP, 0, 0);
    SendMessage(nullptr, AWAIT_BUTTON_UP, 0, 0);
    SendMessage(pop, CLOSE, 0, 0);
    h.thisTopic = saved;
}

s16 HelpBoxHandler(Window* w, u16 message, Param p1, Param p2) {
    HelpWindowState& h = TheState();
    switch (message) {
        case CREATED:
            h.showing = TRUE;
            h.dialog = w;
            w->classId = HELPBOX;
            LoadWindowColors(w);
            break;
        case DIALOG_START: {
            const s16 result = DialogHandler(w, message, p1, p2);
            LoadTopicText(w);
            return result;
        }
        case COMMAND:
            if (p2 == 0 && p1 == ID_BACK) {
                if (h.backCount > 0) {
                    const s16 i = h.backStack[--h.backCount];
                    ChangeTopic(w, &h.topics[static_cast<std::size_t>(i)], false);
                }
                return TRUE;
            }
            if (p2 == 0 && (p1 == ID_PREV || p1 == ID_NEXT)) {
                const s16 i = p1 == ID_PREV ? h.thisTopic->prevTopic : h.thisTopic->nextTopic;
                if (i >= 0 && i < static_cast<s16>(h.topics.size()))
                    ChangeTopic(w, &h.topics[static_cast<std::size_t>(i)], true);
                return TRUE;
            }
            if (p2 != 0 && (p1 == ID_BACK || p1 == ID_PREV || p1 == ID_NEXT)) return TRUE;
            break;
        case KEY_PRESS: {
            const LibraryState& s = Lib();
            Window* box = TextBoxOf(w);
            if (!s.Moving && box != nullptr && s.FocusWindow == box && KeywordKey(w, static_cast<u16>(p1))) return TRUE;
            break;
        }
        case CLOSE:
            h.showing = FALSE;
            h.dialog = nullptr;
            break;
        default: break;
    }
    return DialogHandler(w, message, p1, p2);
}

s16 HelpTextHandler(Window* w, u16 message, Param p1, Param p2) {
    HelpWindowState& h = TheState();
    Window* dialog = w->parent;
    switch (message) {
        case PAINT_CLIENT: {
            if (h.selected < 0 || dialog == nullptr) break;
            ColourSelected(w, dialog->colors[SELECTED_COLOR]);
            const s16 result = DialogControlHandler(w, message, p1, p2);
            ColourSelected(w, dialog->colors[HIGHLIGHT_COLOR]);
            return result;
        }
        case KEY_PRESS:
            if (dialog != nullptr && !Lib().Moving && KeywordKey(dialog, static_cast<u16>(p1))) return TRUE;
            break;
        case LEFT_DOWN: {
            const s16 result = DialogControlHandler(w, message, p1, p2);
            if (!IsLiveWindow(w)) return result;
            const s16 column = static_cast<s16>(p1 - w->rect.left - SideInset(w) + w->leftColumn);
            const s16 line = static_cast<s16>(p2 - w->rect.top - TopInset(w) + w->topLine);
            h.selected = -1;
            for (std::size_t i = 0; i < h.keywords.size(); ++i) {
                const HelpKeywordRef& k = h.keywords[i];
                if (k.lineNumber == line && column >= k.startColumn && column < k.endColumn)
                    h.selected = static_cast<int>(i);
            }
            SendMessage(w, PAINT_CLIENT, 0, 0);
            if (h.selected >= 0 && dialog != nullptr) {
                const HelpKeywordRef k = h.keywords[static_cast<std::size_t>(h.selected)];
                if (k.isDefinition) OpenKeyword(dialog, k);
            }
            return result;
        }
        case LEFT_DOUBLE: PostMessage(w, KEY_PRESS, KEY_ENTER, 0); break;
        case SCROLL_COLUMN:
            // No cursor stands in the help text: scrolling right shows only what is hidden.
            if (p1 && w->leftColumn + ClientWidth(w) >= w->widestLine) return 0;
            break;
        default: break;
    }
    return DialogControlHandler(w, message, p1, p2);
}

void InstallHelpHooks(const std::string& baseName) {
    LoadHelpIndex(baseName);
    LibraryHooks& hooks = Lib().hooks;
    hooks.showHelpTopic = ShowHelpTopic;
    hooks.freeHelpIndex = FreeHelpIndex;
}

void SetHelpTopicHandler(std::function<s16(Window* window, const char* topic)> handler) {
    Lib().hooks.showHelpTopic = std::move(handler);
}

}  // namespace textwin
