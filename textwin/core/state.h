// The window library's globals in one resettable object: focus, window tree roots, rings,
// captures, input countdowns, cursor stack, move/resize state and the settings in force.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config.h"
#include "edit_state.h"
#include "library.h"
#include "menus.h"
#include "message_system.h"
#include "types.h"
#include "window.h"

namespace textwin {

// The allocation's figures and the test limits.
struct AllocationLimits {
    std::size_t budget = SIZE_MAX;  // bytes that may be held at once
    long failAt = 0;                // the allocation (counted from 1) that fails; 0: none
    long count = 0;                 // allocations asked for so far
    std::size_t held = 0;           // bytes held now
    long blocks = 0;                // blocks held now
};

struct EventEntry {
    s16 event = 0;
    s16 p1 = 0, p2 = 0;
};

// A fixed-size ring; push fails when full.
template <typename T, int N>
struct Ring {
    std::array<T, N> entries{};
    int readIndex = 0, writeIndex = 0, count = 0;
    bool Push(const T& e) {
        if (count == N) return false;
        entries[writeIndex] = e;
        writeIndex = (writeIndex + 1) % N;
        ++count;
        return true;
    }
    T Pop() {
        T e = entries[readIndex];
        readIndex = (readIndex + 1) % N;
        --count;
        return e;
    }
    void Clear() { readIndex = writeIndex = count = 0; }
};
constexpr int EVENT_RING_SIZE = 50;
constexpr int MESSAGE_RING_SIZE = 50;
constexpr int CURSOR_STACK_SIZE = 50;

// The event collection's countdowns, in timer ticks (18.2 a second); a stopped one is -1 and
// one at 0 has run out.
constexpr s16 COUNTDOWN_STOPPED = -1;
constexpr s16 CLOCK_TICKS = 19;        // between two clock redraws, about a second
constexpr s16 CLOCK_FIRST_TICKS = 1;   // a clock just taken is drawn at the next tick
constexpr s16 DOUBLE_CLICK_TICKS = 5;  // a second click sooner than this is a double click
constexpr s16 FIRST_REPEAT_TICKS = 7;  // a held left button repeats after this
constexpr s16 REPEAT_TICKS = 1;        // and then this often

struct SavedCursor {
    u16 position = 0;  // row * 256 + column
    u16 shape = 0;
};

// Services of other parts of the library that the core calls; the system menu is the
// library's own, the others stand empty until set.
struct LibraryHooks {
    std::function<void(Window*)> openSystemMenu;
    // Runs the Display dialog over the settings in Config and Options; TRUE on OK.
    std::function<s16(Window*)> runDisplayDialog;
    std::function<s16(Window*, const char*)> showHelpTopic;
    std::function<void()> freeHelpIndex;
    std::function<void()> freeClipboard;
    std::function<void()> freeDialogTexts;
    // Asks about a disk error; 1 = OK (retry), 2 = Cancel.
    std::function<s16(const char* text)> askDiskError;
    // Places the cursor of a dialog control.
    std::function<void(Window*)> placeControlCursor;
};

struct DialogTemplate;
struct ControlSlot;

// Dialogs: the templates run so far, the radio-group switch, the open cancel box, the input
// box's caller buffer and the progress box's figures.
struct DialogState {
    std::vector<DialogTemplate*> UsedTemplates;
    s16 DialogMenuOpen = FALSE;
    s16 RadioCommits = TRUE;
    Window* CancelBox = nullptr;
    char* inputBuffer = nullptr;
    s16 inputLength = 0;
    s16 BarLength = 0, Percent = 0, Continue = FALSE;
    WindowHandler barPreviousHandler = nullptr;
    // Per-use copies of templates whose dialogs outlive the call that opened them
    // (modeless boxes); each goes when its dialog closes.
    std::vector<std::shared_ptr<DialogTemplate>> ownedTemplates;
    // The library's templates that keep their settings from run to run.
    std::shared_ptr<DialogTemplate> displayTemplate;
    // The file dialogs: the text the name field shows after a refill, the file list's
    // pattern and the name chosen.
    std::string FileNameText, SearchSpec, ChosenName;
    // Search and replace: their templates, the match-case and replace flags, the skip length.
    std::shared_ptr<DialogTemplate> searchTemplate, replaceTemplate;
    s16 matchCase = FALSE, replacing = FALSE, skipLength = 0;
    // The private slots of the combo boxes' drop-down lists.
    std::vector<std::unique_ptr<ControlSlot>> comboSlots;
};

// The menu bar's state (one bar is active at a time), the pop-downs' and the system menu's.
struct MenuTitleSlot {
    s16 first = 0, end = 0;  // offsets of the title's bytes in the bar text
    char letter = 0;         // lower-case shortcut letter
};
constexpr int MAX_MENU_TITLES = 10;
constexpr int MAX_CASCADES = 3;

struct MenuState {
    MenuBarDef* ActiveMenuBar = nullptr;
    std::array<MenuTitleSlot, MAX_MENU_TITLES> MenuTitles{};
    s16 MenuTitleCount = 0;
    Window* ActivePopDown = nullptr;
    std::array<Window*, MAX_CASCADES> CascadeStack{};
    s16 CascadeDepth = 0;
    s16 MenuOpening = FALSE;
    s16 LastMouseRow = -1;  // the pop-down row last selected by a press
    MenuBarDef SystemMenu;  // writable: its Move and Size items change with the window
};

struct LibraryState {
    // Window tree and focus.
    Window* FocusWindow = nullptr;
    Window* MainWindow = nullptr;
    // Every record CreateWindow made and NormalClose has not freed yet; the state owns them.
    std::vector<std::unique_ptr<Window>> liveWindows;

    // Settings in force, and the configuration file they come from.
    LibraryConfig Config;
    WorkbenchOptions Options;
    bool ConfigFileFound = false;
    std::string ProgramDirectory;  // where the program's files are; empty: the executable's

    // Allocation: TRUE while the report is shown; tests set a budget or the allocation to fail.
    s16 OutOfMemoryReported = FALSE;
    AllocationLimits allocation;

    // Video output.
    s16 VideoMode = 3;
    s16 VideoPage = 0;
    u16 VideoSegment = 0xB800;
    s16 SnowWait = FALSE;
    s16 OverlapTesting = 0;
    // While a region is repainted from the window stack: every write is cut to RepaintArea
    // and windows paint in stacking order, each over the ones below it.
    bool Repainting = false;
    Rect RepaintArea;
    // The screen size the windows were last fitted to.
    s16 KnownScreenWidth = 0, KnownScreenHeight = 0;
    s16 TextForeground = 7, TextBackground = 0;

    // Message system.
    Ring<EventEntry, EVENT_RING_SIZE> events;
    Ring<QueuedMessage, MESSAGE_RING_SIZE> messages;
    Window* MouseCaptureWindow = nullptr;
    s16 MouseCaptureForced = 0;
    Window* KeyboardCaptureWindow = nullptr;
    s16 KeyboardCaptureForced = 0;
    Window* ClockWindow = nullptr;
    s16 ClockCountdown = COUNTDOWN_STOPPED;
    s16 DoubleClickCountdown = COUNTDOWN_STOPPED;
    s16 RepeatCountdown = COUNTDOWN_STOPPED;
    s16 RepeatDelay = FIRST_REPEAT_TICKS;
    s16 ClockBlink = 0;
    s16 LastShiftState = 0;
    s16 AltAlone = FALSE;
    s16 MouseX = 0, MouseY = 0;
    s16 LastPointerX = -1, LastPointerY = -1;
    s16 LastClickX = -1, LastClickY = -1;
    char ClockText[9] = {};
    s16 BusyDepth = 0;
    s16 RecoveryPointSet = FALSE;
    bool Started = false;
    bool timerHooked = false;
    bool polledByIdle = false;
    std::uint32_t lastTick = 0;
    s16 DiskErrorPending = FALSE;
    char DiskErrorText[24] = "Error accessing drive x";

    // Cursor stack.
    std::array<SavedCursor, CURSOR_STACK_SIZE> cursorStack{};
    s16 cursorDepth = 0;

    // Move and resize by outline (one at a time).
    s16 Moving = FALSE, Sizing = FALSE;
    // A scroll-bar thumb dragged (one at a time, in any text box).
    s16 VThumbDragging = FALSE, HThumbDragging = FALSE;
    // The window row of the last list selection by mouse, -1 when the button is up.
    s16 LastClickedRow = -1;
    Window* MoveSizeWindow = nullptr;  // the window whose outline is shown
    s16 GrabOffset = 0;
    s16 LastOutlineX = -1, LastOutlineY = -1;
    Window DummyWindow;
    std::vector<u16> outlineSave;
    bool outlineSaved = false;

    // Block marking in edit boxes and the clipboard.
    EditMarking marking;
    ClipboardState clipboard;

    LibraryHooks hooks;
    DialogState dialogs;
    MenuState menus;

    // The application window's start-up figures and the focus kept across the DOS shell.
    s16 StartScreenLines = 25;
    std::string StartDirectory;
    Window* SavedFocus = nullptr;

    // The current time of day for the clock text; replaceable by tests.
    std::function<void(int& hour, int& minute)> timeOfDay;

    LibraryState();
};

// The one library state (ResetLibrary starts it anew).
LibraryState& Lib();

}  // namespace textwin
