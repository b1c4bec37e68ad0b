// Key tables, the cursor stack and the cursor shape.
#include "console.h"

#include <string>
#include <variant>
#include <vector>

#include "fixture.h"
#include "key_decoder.h"
#include "message_system.h"
#include "state.h"

namespace textwin::testing {
namespace {

// Checks the key tables against the terminal's key decoder, and the cursor routines, the speaker
// and screen clearing against the headless machine. The cursor stack is shared library state, so
// tests that count its entries set the depth to 0 first. Cursor results are read through the
// library's own query or straight from the machine.
class ConsoleTest : public LibraryTest {};

TEST_F(ConsoleTest, AltKeysMapToLettersAndDigits) {
    const struct {
        u16 key;
        s16 ch;
    } cases[] = {{0x10AC, 'z'}, {0x109E, 'a'}, {0x1080, '9'}, {0x1081, '0'}, {0x10F8, '1'}, {KEY_F1, 0}, {'a', 0}};
    // A key without Alt, such as F1 or a plain "a", gives 0.
    for (const auto& c : cases) EXPECT_EQ(AltKeyToChar(c.key), c.ch) << std::hex << c.key;
}

// Alt with a letter or digit typed at the terminal is the code the dialogs and menus look for,
// and the letters carry the names the menus show.
TEST_F(ConsoleTest, AltKeysAgreeFromTerminalToMenus) {
    const std::string typed = "abcdefghijklmnopqrstuvwxyz0123456789";
    // The characters stand in the order of AltKeys, letters at 0 to 25 and digits "0" to "9" at 26
    // to 35, so one index serves both.
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char c = typed[i];
        std::vector<veskor::platform::InputEvent> events;
        veskor::platform::KeyDecoder decoder;
        // A terminal sends Alt with a key as Esc followed by the character; the two bytes must
        // come out as one event, not as a separate Esc.
        decoder.Feed(std::string("\x1b") + c, events);
        ASSERT_EQ(events.size(), 1u) << c;
        const auto* key = std::get_if<veskor::platform::KeyEvent>(&events[0]);
        ASSERT_NE(key, nullptr) << c;
        EXPECT_EQ(key->code, AltKeys[i]) << c;
        EXPECT_EQ(AltKeyToChar(key->code), c) << c;
        if (c >= 'a' && c <= 'z') {
            const char* name = KeyName(key->code);
            ASSERT_NE(name, nullptr) << c;
            EXPECT_EQ(std::string(name), std::string("Alt+") + static_cast<char>(c - 'a' + 'A'));
        }
    }
    EXPECT_EQ(AltKeys['x' - 'a'], KEY_ALT_X);
    EXPECT_EQ(AltKeys[26], KEY_ALT_0);
    EXPECT_EQ(AltKeys[35], KEY_ALT_9);
}

TEST_F(ConsoleTest, KeyNamesForMenus) {
    // The left-arrow code carries the name of the backspace key, with Ctrl too.
    EXPECT_STREQ(KeyName(KEY_LEFT), "BS");
    EXPECT_STREQ(KeyName(KEY_CTRL_LEFT), "Ctrl+BS");
    EXPECT_STREQ(KeyName(KEY_ALT_F4), "Alt+F4");
    EXPECT_STREQ(KeyName(0x10AC), "Alt+Z");
    EXPECT_EQ(KeyName(KEY_RIGHT), nullptr);
    EXPECT_EQ(KeyName(KEY_ALT_HYPHEN), nullptr);
    int entries = 0;
    while (KeyNames[entries].name != nullptr) ++entries;
    EXPECT_EQ(entries, 76);
    // The table ends with an entry without a name, which stops the count above, and its key is
    // 0xFFFF.
    EXPECT_EQ(KeyNames[76].key, 0xFFFF);
}

TEST_F(ConsoleTest, CursorStackHoldsFiftyAndIgnoresUnderflow) {
    Lib().cursorDepth = 0;
    // Columns 0 to 49 fill the stack; the push at column 50 is dropped, so the first pop gives 49.
    for (int i = 0; i < 51; ++i) {
        SetCursorPosition(static_cast<s16>(i), 1);
        PushCursor();
    }
    EXPECT_EQ(Lib().cursorDepth, 50);
    PopCursor();
    s16 x = 0, y = 0;
    GetCursorPosition(&x, &y);
    EXPECT_EQ(x, 49);  // the 51st push did nothing
    while (Lib().cursorDepth > 0) PopCursor();
    SetCursorPosition(7, 8);
    // On an empty stack a pop must leave the cursor at 7, 8.
    PopCursor();
    GetCursorPosition(&x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

TEST_F(ConsoleTest, HideThenRevealKeepsShapeAndPositionPushPopRestoresBoth) {
    SetCursorShape(CURSOR_INSERT_SHAPE);
    SetCursorPosition(3, 4);
    HideTextCursor();
    EXPECT_TRUE(machine_.Cursor().Hidden());
    RevealTextCursor();
    EXPECT_EQ(machine_.CursorShape(), CURSOR_INSERT_SHAPE);

    PushCursor();
    // Both position and shape are changed after the push, so each has to come from the stack.
    SetCursorPosition(10, 11);
    SetCursorShape(CURSOR_NORMAL_SHAPE);
    PopCursor();
    EXPECT_EQ(machine_.CursorColumn(), 3);
    EXPECT_EQ(machine_.CursorRow(), 4);
    EXPECT_EQ(machine_.CursorShape(), CURSOR_INSERT_SHAPE);
}

TEST_F(ConsoleTest, ExchangeTopCursorsSwapsOnlyWithTwoEntries) {
    Lib().cursorDepth = 0;
    SetCursorPosition(1, 1);
    PushCursor();
    ExchangeTopCursors();  // one entry: nothing
    SetCursorPosition(2, 2);
    PushCursor();
    // The stack holds column 1 below column 2; after the exchange 1 is on top, so the pops give 1
    // and then 2.
    ExchangeTopCursors();
    PopCursor();
    EXPECT_EQ(machine_.CursorColumn(), 1);
    PopCursor();
    EXPECT_EQ(machine_.CursorColumn(), 2);
}

TEST_F(ConsoleTest, StoppingTheMessageSystemGivesBackTheUsersCursor) {
    Restart();
    // Messaging is stopped first so that the next start saves the cursor set here.
    StopMessaging();
    SetCursorPosition(12, 3);
    SetCursorShape(CURSOR_INSERT_SHAPE);
    StartMessaging();
    EXPECT_TRUE(machine_.Cursor().Hidden());
    // Moved while messaging runs; the stop must go back to 12, 3 and not keep this position.
    SetCursorPosition(40, 20);
    StopMessaging();
    EXPECT_EQ(machine_.CursorColumn(), 12);
    EXPECT_EQ(machine_.CursorRow(), 3);
    EXPECT_EQ(machine_.CursorShape(), CURSOR_INSERT_SHAPE);
}

TEST_F(ConsoleTest, BeepReachesTheSpeaker) {
    SoundBeep();
    SoundBeep();
    EXPECT_EQ(backend_.BeepCount(), 2);
}

TEST_F(ConsoleTest, ClearScreenBlanksWithAttributeSeven) {
    // An "A" (0x41) with attribute 0x1F; clearing must replace both bytes, giving a space (0x20)
    // with attribute 0x07.
    machine_.Video().Write(5, 5, 0x1F41);
    SetCursorPosition(9, 9);
    ClearScreen();
    EXPECT_EQ(Cell(5, 5), 0x0720);
    EXPECT_EQ(machine_.CursorColumn(), 0);
    EXPECT_EQ(machine_.CursorRow(), 0);
}

}  // namespace
}  // namespace textwin::testing
