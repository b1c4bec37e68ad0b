// Key decoding: every key a user presses, as xterm and tmux send it, gives the BIOS key code
// and shift flags; combinations the BIOS does not report give nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_decoder.h"

namespace veskor::platform {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to be in the namespace of the
// event type and not in the anonymous one below. std::hex stays set on the stream, so the shift
// flags print in hex too.
void PrintTo(const KeyEvent& k, std::ostream* os) {
    *os << "key " << std::hex << k.code << " shift " << int(k.shift);
}
void PrintTo(const MouseEvent& m, std::ostream* os) {
    *os << "mouse kind " << int(m.kind) << " at " << m.x << "," << m.y << " buttons " << int(m.buttons) << " shift "
        << int(m.shift);
}

namespace {

// Expected() turns this value into an empty list, so a table row with kNone checks that the
// decoder emits no event at all. It follows that 0 cannot stand for a real key code in these
// tables.
constexpr std::uint16_t kNone = 0;  // no key event expected
constexpr std::uint8_t S = SHIFT_LEFT, C = SHIFT_CTRL, A = SHIFT_ALT;

struct KeyCase {
    const char* name;
    std::string xterm;
    std::string tmux;  // empty: same as xterm
    std::uint16_t code;
    std::uint8_t shift;
};

// Decodes all bytes at once, then flushes (the Esc timeout passed).
std::vector<InputEvent> DecodeAll(const std::string& bytes) {
    // A new decoder for each call, so bytes held back by one case cannot leak into the next. The
    // final Flush matters for input that could still go on: a lone "\x1b" gives its Esc key only
    // there.
    KeyDecoder decoder;
    std::vector<InputEvent> out;
    decoder.Feed(bytes, out);
    decoder.Flush(out);
    return out;
}

// Same, one byte per read: a sequence split anywhere decodes the same.
std::vector<InputEvent> DecodeByteByByte(const std::string& bytes) {
    KeyDecoder decoder;
    std::vector<InputEvent> out;
    // The decoder itself has to keep the unfinished part between calls: "\x1b[A" arrives as three
    // reads, and the key can come out only with the third.
    for (char c : bytes) decoder.Feed(std::string(1, c), out);
    decoder.Flush(out);
    return out;
}

std::vector<InputEvent> Expected(std::uint16_t code, std::uint8_t shift) {
    if (code == kNone) return {};
    return {KeyEvent{code, shift}};
}

// Keys outside the modifier matrix below, and other forms of its keys.
const KeyCase kKeys[] = {
    {"Up (cursor-key mode)", "\x1bOA", "", KEY_UP, 0},
    {"Home (cursor-key mode)", "\x1bOH", "\x1b[1~", KEY_HOME, 0},
    {"Ctrl+Shift+Right", "\x1b[1;6C", "", KEY_CTRL_RIGHT, C | S},
    {"Ctrl+Alt+Del", "\x1b[3;7~", "", kNone, 0},
    {"Tab", "\t", "", KEY_TAB, 0},
    {"Shift+Tab", "\x1b[Z", "", KEY_SHIFT_TAB, S},
    {"Enter", "\r", "", KEY_ENTER, 0},
    {"Ctrl+Enter", "\n", "", KEY_CTRL_ENTER, C},
    {"Esc", "\x1b", "", KEY_ESC, 0},
    {"Backspace", "\x7f", "", KEY_BACKSPACE, 0},
    {"Ctrl+Backspace", "\x08", "", KEY_BACKSPACE, C},
    {"Alt+Backspace", "\x1b\x7f", "", KEY_ALT_BS, A},
    {"Alt+x", "\x1bx", "", 0x10AD, A},
    {"Alt+Shift+X", "\x1bX", "", 0x10AD, A | S},
    {"Alt+f",
     "\x1b"
     "f",
     "", 0x10A1, A},
    {"Alt+9",
     "\x1b"
     "9",
     "", 0x1080, A},
    {"Alt+0",
     "\x1b"
     "0",
     "", 0x1081, A},
    {"Alt+1",
     "\x1b"
     "1",
     "", 0x10F8, A},
    {"Alt+-", "\x1b-", "", KEY_ALT_HYPHEN, A},
    {"Alt+Space", "\x1b ", "", ' ', A},
    {"CSI u Alt+Space", "\x1b[32;3u", "", ' ', A},
    {"Alt+Enter", "\x1b\r", "", kNone, 0},
    {"Alt+Tab", "\x1b\t", "", kNone, 0},
    {"Ctrl+A", "\x01", "", 1, C},
    {"Ctrl+C", "\x03", "", 3, C},
    {"a", "a", "", 'a', 0},
    {"e acute (UTF-8)", "\xc3\xa9", "", 0x82, 0},
    {"box glyph typed", "\xe2\x95\x94", "", 0xC9, 0},
    {"Linux console F1", "\x1b[[A", "", KEY_F1, 0},
    {"rxvt Home", "\x1b[7~", "", KEY_HOME, 0},
    {"keypad Enter", "\x1bOM", "", KEY_ENTER, 0},
    {"keypad 5 (application mode)", "\x1bOu", "", '5', 0},
    {"modifyOtherKeys Alt+a", "\x1b[27;3;97~", "", 0x109E, A},
    {"CSI u Ctrl+a", "\x1b[97;5u", "", 1, C},
    {"CSI u Shift+8 is the character alone", "\x1b[56;2u", "", '8', 0},
};

void PrintTo(const KeyCase& k, std::ostream* os) {
    *os << k.name;
}

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

// Compares whole event lists, so an extra event fails as well as a wrong code. The split-read
// check uses the tmux bytes, which are the xterm bytes wherever the row leaves the tmux field
// empty.
TEST_P(KeyTable, XtermAndTmuxBytesGiveTheBiosCode) {
    const KeyCase& k = GetParam();
    EXPECT_EQ(DecodeAll(k.xterm), Expected(k.code, k.shift)) << "xterm";
    const std::string& tmux = k.tmux.empty() ? k.xterm : k.tmux;
    EXPECT_EQ(DecodeAll(tmux), Expected(k.code, k.shift)) << "tmux";
    EXPECT_EQ(DecodeByteByByte(tmux), Expected(k.code, k.shift)) << "split reads";
}

// Checks that the decoder takes exactly the bytes of the sequence. One byte too few would show up
// as an extra key before y, and one too many would swallow the y. For Ctrl+Alt+Del, which gives
// nothing, "x\x1b[3;7~y" has to come out as just x and y.
TEST_P(KeyTable, KeyBetweenTextKeepsTheTextAround) {
    const KeyCase& k = GetParam();
    // Esc before a letter is Alt+letter, so a lone Esc is only tested after text.
    const bool loneEsc = k.xterm == "\x1b";
    std::vector<InputEvent> expected{KeyEvent{'x', 0}};
    for (const auto& e : Expected(k.code, k.shift)) expected.push_back(e);
    if (!loneEsc) expected.push_back(KeyEvent{'y', 0});
    // For the lone Esc the input is "x\x1b" and the flush in DecodeAll ends it, giving x and then
    // Esc.
    EXPECT_EQ(DecodeAll("x" + k.xterm + (loneEsc ? "" : "y")), expected);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
// Other characters become underscores, so "Alt+-" turns into "Alt__", and the index keeps two
// names apart even if they clean to the same text. The cast is needed because isalnum is undefined
// for negative char values.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, ::testing::ValuesIn(kKeys), [](const auto& info) {
    std::string name;
    for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name + "_" + std::to_string(info.index);
});

// Function, cursor and editing keys with each modifier. Unmodified, xterm and tmux differ
// (noted per key); with a modifier both send the xterm form with parameter 1 + modifier bits.
struct NamedKey {
    const char* name;
    std::string xterm;
    std::string tmux;
    // The test joins this prefix, the modifier number and modifiedFinal. For Shift+Up that is
    // "\x1b[1;" + "2" + "A", and for Shift+F5 "\x1b[15;" + "2" + "~".
    std::string modifiedPrefix;             // before the modifier parameter
    std::string modifiedFinal;              // after it
    // The columns run plain, Shift, Ctrl, Alt, while the modifier numbers run Shift 2, Alt 3, Ctrl
    // 5. All four have the same type, so two swapped values in a row still compile and show up
    // only as a failing test.
    std::uint16_t plain, shift, ctrl, alt;  // kNone where the BIOS reports nothing
};

// The codes of F1 to F10 rise by one per key in each column, from 0x10BB plain, 0x10D4 with Shift,
// 0x10DE with Ctrl and 0x10E8 with Alt. Shift+F5 is thus 0x10D4 + 4 = 0x10D8. The numbers in the
// sequences are less regular: they go from 15 for F5 to 17 for F6, and from 21 for F10 to 23 for
// F11.
const NamedKey kNamed[] = {
    {"Up", "\x1b[A", "\x1b[A", "\x1b[1;", "A", KEY_UP, KEY_UP, kNone, kNone},
    {"Down", "\x1b[B", "\x1b[B", "\x1b[1;", "B", KEY_DOWN, KEY_DOWN, kNone, kNone},
    {"Right", "\x1b[C", "\x1b[C", "\x1b[1;", "C", KEY_RIGHT, KEY_RIGHT, KEY_CTRL_RIGHT, kNone},
    {"Left", "\x1b[D", "\x1b[D", "\x1b[1;", "D", KEY_LEFT, KEY_LEFT, KEY_CTRL_LEFT, kNone},
    {"Home", "\x1b[H", "\x1b[1~", "\x1b[1;", "H", KEY_HOME, KEY_HOME, KEY_CTRL_HOME, kNone},
    {"End", "\x1b[F", "\x1b[4~", "\x1b[1;", "F", KEY_END, KEY_END, KEY_CTRL_END, kNone},
    {"PgUp", "\x1b[5~", "\x1b[5~", "\x1b[5;", "~", KEY_PGUP, KEY_PGUP, KEY_CTRL_PGUP, kNone},
    {"PgDn", "\x1b[6~", "\x1b[6~", "\x1b[6;", "~", KEY_PGDN, KEY_PGDN, KEY_CTRL_PGDN, kNone},
    {"Ins", "\x1b[2~", "\x1b[2~", "\x1b[2;", "~", KEY_INS, KEY_SHIFT_INS, KEY_CTRL_INS, kNone},
    {"Del", "\x1b[3~", "\x1b[3~", "\x1b[3;", "~", KEY_DEL, KEY_SHIFT_DEL, kNone, KEY_ALT_DEL},
    {"F1", "\x1bOP", "\x1bOP", "\x1b[1;", "P", 0x10BB, 0x10D4, 0x10DE, 0x10E8},
    {"F2", "\x1bOQ", "\x1bOQ", "\x1b[1;", "Q", 0x10BC, 0x10D5, 0x10DF, 0x10E9},
    {"F3", "\x1bOR", "\x1bOR", "\x1b[1;", "R", 0x10BD, 0x10D6, 0x10E0, 0x10EA},
    {"F4", "\x1bOS", "\x1bOS", "\x1b[1;", "S", 0x10BE, 0x10D7, 0x10E1, 0x10EB},
    {"F5", "\x1b[15~", "\x1b[15~", "\x1b[15;", "~", 0x10BF, 0x10D8, 0x10E2, 0x10EC},
    {"F6", "\x1b[17~", "\x1b[17~", "\x1b[17;", "~", 0x10C0, 0x10D9, 0x10E3, 0x10ED},
    {"F7", "\x1b[18~", "\x1b[18~", "\x1b[18;", "~", 0x10C1, 0x10DA, 0x10E4, 0x10EE},
    {"F8", "\x1b[19~", "\x1b[19~", "\x1b[19;", "~", 0x10C2, 0x10DB, 0x10E5, 0x10EF},
    {"F9", "\x1b[20~", "\x1b[20~", "\x1b[20;", "~", 0x10C3, 0x10DC, 0x10E6, 0x10F0},
    {"F10", "\x1b[21~", "\x1b[21~", "\x1b[21;", "~", 0x10C4, 0x10DD, 0x10E7, 0x10F1},
    {"F11", "\x1b[23~", "\x1b[23~", "\x1b[23;", "~", KEY_F11, KEY_SHIFT_F11, KEY_CTRL_F11, KEY_ALT_F11},
    {"F12", "\x1b[24~", "\x1b[24~", "\x1b[24;", "~", KEY_F12, KEY_SHIFT_F12, KEY_CTRL_F12, KEY_ALT_F12},
};

void PrintTo(const NamedKey& k, std::ostream* os) {
    *os << k.name;
}

class NamedKeyMatrix : public ::testing::TestWithParam<NamedKey> {};

// Covers the plain key and one modifier at a time; combinations such as Ctrl+Shift+Right are rows
// of kKeys. Where the BIOS has no code, as for Ctrl+Up, the sequence has to be consumed without
// any event.
TEST_P(NamedKeyMatrix, EachModifierGivesItsBiosCode) {
    const NamedKey& k = GetParam();
    EXPECT_EQ(DecodeAll(k.xterm), Expected(k.plain, 0)) << "xterm";
    EXPECT_EQ(DecodeAll(k.tmux), Expected(k.plain, 0)) << "tmux";
    // Pairs each modifier number with its column of the row and with the shift flag the event has
    // to carry. The number is 1 plus a bit for the modifier (Shift 1, Alt 2, Ctrl 4), which gives
    // 2, 3 and 5.
    const struct {
        const char* label;
        int parameter;
        std::uint16_t code;
        std::uint8_t shift;
    } modified[] = {{"Shift", 2, k.shift, S}, {"Alt", 3, k.alt, A}, {"Ctrl", 5, k.ctrl, C}};
    for (const auto& m : modified) {
        const std::string bytes = k.modifiedPrefix + std::to_string(m.parameter) + k.modifiedFinal;
        EXPECT_EQ(DecodeAll(bytes), Expected(m.code, m.shift)) << m.label;
        EXPECT_EQ(DecodeByteByByte(bytes), Expected(m.code, m.shift)) << m.label << ", split";
    }
    // An Esc in front (older xterm and rxvt send Alt this way) adds Alt.
    EXPECT_EQ(DecodeAll("\x1b" + k.tmux), Expected(k.alt, A)) << "Esc-prefixed Alt";
}

// The names in kNamed are plain letters and digits and all different, so they serve as test names
// unchanged.
INSTANTIATE_TEST_SUITE_P(Keys, NamedKeyMatrix, ::testing::ValuesIn(kNamed),
                         [](const auto& info) { return std::string(info.param.name); });

// Feeds the decoder directly, because DecodeAll flushes at the end and would hide the waiting
// state. Pending() is true while bytes are held back, and that is what tells a caller that a
// timeout is needed.
TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
    KeyDecoder decoder;
    std::vector<InputEvent> out;
    decoder.Feed("\x1b", out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(decoder.Pending());
    decoder.Feed("[A", out);  // the rest came in time: Up, not Esc
    EXPECT_EQ(out, (std::vector<InputEvent>{KeyEvent{KEY_UP, 0}}));
    EXPECT_FALSE(decoder.Pending());
}

TEST(KeyDecoder, UnfinishedSequenceAtTimeoutIsEscThenTheTypedBytes) {
    // The held bytes are not dropped: the Esc becomes a key of its own and "[", "1" and ";" come
    // out as if typed, in their order.
    const std::vector<InputEvent> expected{KeyEvent{KEY_ESC, 0}, KeyEvent{'[', 0}, KeyEvent{'1', 0}, KeyEvent{';', 0}};
    EXPECT_EQ(DecodeAll("\x1b[1;"), expected);
}

TEST(KeyDecoder, TwoEscapesAreTwoEscKeys) {
    // An Esc in front of another Esc is a key by itself unless the second one starts a key
    // sequence, as in the Esc-prefixed keys above. In "\x1b\x1bx" the second Esc pairs with the x,
    // so the result is Esc and then Alt+x.
    EXPECT_EQ(DecodeAll("\x1b\x1b"), (std::vector<InputEvent>{KeyEvent{KEY_ESC, 0}, KeyEvent{KEY_ESC, 0}}));
    EXPECT_EQ(DecodeAll("\x1b\x1bx"), (std::vector<InputEvent>{KeyEvent{KEY_ESC, 0}, KeyEvent{0x10AD, SHIFT_ALT}}));
}

TEST(KeyDecoder, UnknownAndMalformedInputNeverBecomesText) {
    // Focus reports, device attribute replies, bracketed-paste marks, an overlong CSI, bytes
    // that cannot start UTF-8 and a broken UTF-8 sequence give nothing but the real text.
    const std::vector<std::string> noise = {
        "\x1b[I", "\x1b[O", "\x1b[?62;c", "\x1b[200~", "\x1b[" + std::string(100, '1') + "~", "\xff", "\x80", "\xc3("};
    // The z after each piece of noise is a marker: it has to come out as the last event, which
    // shows that the decoder found its way back to plain text and did not swallow the next key.
    for (const auto& n : noise) {
        const auto out = DecodeAll(n + "z");
        EXPECT_EQ(DecodeByteByByte(n + "z"), out);
        // Has to stop the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(out.empty()) << n.size();
        const auto* last = std::get_if<KeyEvent>(&out.back());
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(*last, (KeyEvent{'z', 0}));
        // Looks at the events before the z. The one key allowed there is "(", from the broken
        // UTF-8 case: 0xC3 announces a second byte, "(" cannot be that byte, and so it counts as
        // typed text.
        for (std::size_t i = 0; i + 1 < out.size(); ++i) {
            const auto* key = std::get_if<KeyEvent>(&out[i]);
            EXPECT_TRUE(key == nullptr || key->code == '(') << "noise decoded as a key";
        }
    }
}

struct MouseCase {
    const char* name;
    // May hold several reports one after the other; the events below are what the whole run gives,
    // in order.
    std::string bytes;
    std::vector<MouseEvent> events;
};

using Kind = MouseEvent::Kind;

// In the "\x1b[<" reports the column and row count from 1 and the events count from 0, so 10;5
// becomes 9,4. M ends a press or a move, m a release. The first number holds the button plus 4 for
// Shift, 16 for Ctrl, 32 for motion and 64 for the wheel, so 35 is a move with no button. X10
// reports add 32 to each value: 0x2a is 42, column 10, x 9. The buttons in an event are those
// still held after it, so letting go of the left one in "both buttons" leaves the right.
const MouseCase kMouse[] = {
    {"left press", "\x1b[<0;10;5M", {{Kind::Press, 9, 4, kButtonLeft, 0}}},
    {"left click", "\x1b[<0;1;1M\x1b[<0;1;1m", {{Kind::Press, 0, 0, kButtonLeft, 0}, {Kind::Release, 0, 0, 0, 0}}},
    {"right press and release",
     "\x1b[<2;80;25M\x1b[<2;80;25m",
     {{Kind::Press, 79, 24, kButtonRight, 0}, {Kind::Release, 79, 24, 0, 0}}},
    {"drag with the left button",
     "\x1b[<0;3;3M\x1b[<32;4;3M\x1b[<32;5;4M\x1b[<0;5;4m",
     {{Kind::Press, 2, 2, kButtonLeft, 0},
      {Kind::Move, 3, 2, kButtonLeft, 0},
      {Kind::Move, 4, 3, kButtonLeft, 0},
      {Kind::Release, 4, 3, 0, 0}}},
    {"move without a button", "\x1b[<35;40;12M", {{Kind::Move, 39, 11, 0, 0}}},
    {"both buttons",
     "\x1b[<0;2;2M\x1b[<2;2;2M\x1b[<0;2;2m",
     {{Kind::Press, 1, 1, kButtonLeft, 0},
      {Kind::Press, 1, 1, kButtonLeft | kButtonRight, 0},
      {Kind::Release, 1, 1, kButtonRight, 0}}},
    {"shift and ctrl click",
     "\x1b[<4;2;2M\x1b[<16;2;2m",
     {{Kind::Press, 1, 1, kButtonLeft, SHIFT_LEFT}, {Kind::Release, 1, 1, 0, SHIFT_CTRL}}},
    {"wheel is ignored", "\x1b[<64;2;2M\x1b[<65;2;2M", {}},
    {"middle button is ignored", "\x1b[<1;2;2M\x1b[<1;2;2m", {}},
    {"large coordinates", "\x1b[<0;300;120M", {{Kind::Press, 299, 119, kButtonLeft, 0}}},
    {"X10 press and release",
     "\x1b[M\x20\x2a\x25\x1b[M\x23\x2a\x25",
     {{Kind::Press, 9, 4, kButtonLeft, 0}, {Kind::Release, 9, 4, 0, 0}}},
};

void PrintTo(const MouseCase& m, std::ostream* os) {
    *os << m.name;
}

class MouseTable : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseTable, ReportsBecomeDriverEvents) {
    const MouseCase& m = GetParam();
    // Wraps each MouseEvent as an InputEvent so that the lists can be compared. The ignored
    // reports have an empty list, which checks that they do not come out as text either.
    std::vector<InputEvent> expected(m.events.begin(), m.events.end());
    EXPECT_EQ(DecodeAll(m.bytes), expected);
    EXPECT_EQ(DecodeByteByByte(m.bytes), expected);
}

// No index is added here, so the names in kMouse have to stay different from each other after
// cleaning.
INSTANTIATE_TEST_SUITE_P(Mouse, MouseTable, ::testing::ValuesIn(kMouse), [](const auto& info) {
    std::string name;
    for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// Several key codes share one port code, because it tells which key was pressed and not what it
// produced: "A", Ctrl+A (1) and Alt+a (0x109E) all give 0x1E, and F1 and Shift+F1 (0x10D4) both
// give 0x3B. A character with no key of its own, such as 0x82, gives 0.
TEST(MakeCode, KeysGiveTheirPortCodes) {
    const std::pair<std::uint16_t, std::uint8_t> cases[] = {{KEY_ESC, 0x01},
                                                            {'1', 0x02},
                                                            {'0', 0x0B},
                                                            {KEY_BACKSPACE, 0x0E},
                                                            {KEY_TAB, 0x0F},
                                                            {'q', 0x10},
                                                            {'A', 0x1E},
                                                            {1, 0x1E},
                                                            {KEY_ENTER, 0x1C},
                                                            {'z', 0x2C},
                                                            {'/', 0x35},
                                                            {' ', 0x39},
                                                            {KEY_F1, 0x3B},
                                                            {0x10C4, 0x44},
                                                            {0x10D4, 0x3B},
                                                            {0x10F1, 0x44},
                                                            {KEY_UP, 0x48},
                                                            {KEY_DEL, 0x53},
                                                            {KEY_CTRL_LEFT, 0x4B},
                                                            {KEY_CTRL_HOME, 0x47},
                                                            {KEY_CTRL_PGUP, 0x49},
                                                            {0x1080, 0x0A},
                                                            {0x1081, 0x0B},
                                                            {0x10F8, 0x02},
                                                            {0x109E, 0x1E},
                                                            {KEY_ALT_BS, 0x0E},
                                                            {KEY_ALT_DEL, 0x53},
                                                            {KEY_CTRL_INS, 0x52},
                                                            {KEY_SHIFT_DEL, 0x53},
                                                            {KEY_SHIFT_INS, 0x52},
                                                            {KEY_SHIFT_TAB, 0x0F},
                                                            {KEY_F12, 0x58},
                                                            {0x82, 0}};
    for (const auto& [code, make] : cases) EXPECT_EQ(MakeCodeOf(code), make) << std::hex << code;
}

}  // namespace
}  // namespace veskor::platform
