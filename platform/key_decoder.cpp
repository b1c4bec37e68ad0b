// Terminal input decoding. Keys are first named (Up, F5, ...) with the modifiers the terminal
// reported, then given the code the PC BIOS would return for that combination, or dropped
// where it returns none.
#include "key_decoder.h"

#include <algorithm>
#include <optional>

#include "cp437.h"

namespace veskor::platform {

namespace {

// Turns raw terminal bytes into key and mouse events. Feed appends the bytes to held_ and has
// DecodeOne take one key, character or sequence off the front at a time; DecodeOne hands it to the
// Emit functions, which append events to the caller's list or drop it. An unfinished tail stays in
// held_ for the next Feed, until Flush settles it as plain keys. The decoder also keeps, between
// calls, the mouse buttons held and whether an overlong sequence is still being skipped.
// MakeCodeOf stands apart and maps a finished key code back to a keyboard make code.
enum class Named { Up, Down, Right, Left, Home, End, PgUp, PgDn, Ins, Del, F1 };  // F1 + n - 1 = Fn

// Modifier bits of the xterm parameter (value - 1).
constexpr int kModShift = 1, kModAlt = 2, kModCtrl = 4, kModMeta = 8;

// Meta counts as Alt, and Shift becomes the left Shift flag. Shift+Ctrl is mods 5, which gives 2 |
// 4 = 6.
std::uint8_t ShiftFlags(int mods) {
    std::uint8_t s = 0;
    if (mods & kModShift) s |= SHIFT_LEFT;
    if (mods & kModCtrl) s |= SHIFT_CTRL;
    if (mods & (kModAlt | kModMeta)) s |= SHIFT_ALT;
    return s;
}

// The BIOS code of a named key with modifiers; 0 when the BIOS reports none.
std::uint16_t CodeOfNamed(Named key, int mods, int fNumber) {
    // Alt wins over Ctrl and Ctrl over Shift when choosing the code; the event's flags still show
    // all the modifiers held.
    const bool alt = mods & (kModAlt | kModMeta);
    const bool ctrl = mods & kModCtrl;
    const bool shift = mods & kModShift;
    if (key == Named::F1) {
        const int n = fNumber;
        if (n >= 1 && n <= 10) {
            // Each group of ten codes is consecutive, so Ctrl+F5 is 10DEh + 4 = 10E2h.
            if (alt) return KEY_ALT_F1 + n - 1;
            if (ctrl) return KEY_CTRL_F1 + n - 1;
            if (shift) return KEY_SHIFT_F1 + n - 1;
            return KEY_F1 + n - 1;
        }
        // F11 and F12 have their own run of codes, in pairs by modifier, and do not continue the
        // F1 to F10 groups.
        if (n == 11 || n == 12) {
            const int i = n - 11;
            if (alt) return KEY_ALT_F11 + i;
            if (ctrl) return KEY_CTRL_F11 + i;
            if (shift) return KEY_SHIFT_F11 + i;
            return KEY_F11 + i;
        }
        return 0;
    }
    // Alt+Del is the one Alt combination here with a code. Adding Shift keeps that code, adding
    // Ctrl drops the key.
    if (alt) return key == Named::Del && !ctrl ? KEY_ALT_DEL : 0;
    if (ctrl) {
        switch (key) {
            case Named::Left: return KEY_CTRL_LEFT;
            case Named::Right: return KEY_CTRL_RIGHT;
            case Named::Home: return KEY_CTRL_HOME;
            case Named::End: return KEY_CTRL_END;
            case Named::PgUp: return KEY_CTRL_PGUP;
            case Named::PgDn: return KEY_CTRL_PGDN;
            case Named::Ins: return KEY_CTRL_INS;
            // Ctrl with Up, Down or Del has no code and is dropped.
            default: return 0;
        }
    }
    switch (key) {
        case Named::Up: return KEY_UP;
        case Named::Down: return KEY_DOWN;
        case Named::Right: return KEY_RIGHT;
        case Named::Left: return KEY_LEFT;
        case Named::Home: return KEY_HOME;
        case Named::End: return KEY_END;
        case Named::PgUp: return KEY_PGUP;
        case Named::PgDn: return KEY_PGDN;
        // Only Ins and Del change their code with Shift; for the movement keys Shift shows in the
        // event's flags alone.
        case Named::Ins: return shift ? KEY_SHIFT_INS : KEY_INS;
        case Named::Del: return shift ? KEY_SHIFT_DEL : KEY_DEL;
        default: return 0;
    }
}

// A code of 0 means no such key, so no event with code 0 leaves here.
void EmitNamed(Named key, int mods, int fNumber, std::vector<InputEvent>& out) {
    if (std::uint16_t code = CodeOfNamed(key, mods, fNumber)) out.push_back(KeyEvent{code, ShiftFlags(mods)});
}

// Letters of either case share a code. Digits start at entry 26 with 0 first, so '3' is entry 29,
// KEY_ALT_3. A result of 0 means that Alt with this character gives nothing.
std::uint16_t AltCodeOf(char32_t c) {
    if (c >= 'a' && c <= 'z') return AltKeys[c - 'a'];
    if (c >= 'A' && c <= 'Z') return AltKeys[c - 'A'];
    if (c >= '0' && c <= '9') return AltKeys[26 + c - '0'];
    if (c == '-') return KEY_ALT_HYPHEN;
    if (c == '=') return KEY_ALT_EQUALS;
    if (c == 0x7F || c == 0x08) return KEY_ALT_BS;
    return 0;
}

// A character (Unicode) typed with modifiers, as the BIOS would give it.
void EmitCharacter(char32_t c, int mods, std::vector<InputEvent>& out) {
    const bool alt = mods & (kModAlt | kModMeta);
    const bool ctrl = mods & kModCtrl;
    std::uint8_t shift = ShiftFlags(mods);
    if (alt) {
        if (c == ' ') {  // the BIOS gives the blank itself; the Alt bit tells it apart
            out.push_back(KeyEvent{' ', shift});
            return;
        }
        if (std::uint16_t code = AltCodeOf(c)) {
            // After a plain Esc prefix the capital letter is the only trace of Shift, so the flag
            // is taken from it.
            if (c >= 'A' && c <= 'Z') shift |= SHIFT_LEFT;
            out.push_back(KeyEvent{code, shift});
        }
        // Without this return, an Alt combination that has no code would be typed as the plain
        // character.
        return;
    }
    if (ctrl) {
        // Lower case is folded so that one range test covers letters and the signs after them: 'c'
        // becomes 'C' (43h), and 43h & 1Fh is 3.
        if (c >= 'a' && c <= 'z') c -= 0x20;
        // '@' is left out because it would give code 0, which stands for no key.
        if ((c >= '@' && c <= '_') && c != '@') {
            out.push_back(KeyEvent{static_cast<std::uint16_t>(c & 0x1F), shift});
        } else if (c == 0x0D) {
            out.push_back(KeyEvent{KEY_CTRL_ENTER, shift});
        } else if (c == 0x7F || c == 0x08) {
            out.push_back(KeyEvent{KEY_CTRL_BS, shift});
        }
        // Other characters with Ctrl, digits for example, are dropped and not typed plain.
        return;
    }
    switch (c) {
        case 0x0D: out.push_back(KeyEvent{KEY_ENTER, shift}); return;
        case 0x09:
            // Tab is the one character here whose code depends on Shift.
            out.push_back(KeyEvent{static_cast<std::uint16_t>(shift & SHIFT_LEFT ? KEY_SHIFT_TAB : KEY_TAB), shift});
            return;
        case 0x7F: out.push_back(KeyEvent{KEY_BACKSPACE, shift}); return;
        case 0x1B: out.push_back(KeyEvent{KEY_ESC, shift}); return;
        default: break;
    }
    // The control characters with a meaning were handled above; the rest are no text. Above this
    // range, a character that code page 437 lacks is dropped too.
    if (c < 0x20) return;
    // Shift is already in the character; reporting it would make the library take a shifted
    // digit for a keypad movement key.
    if (auto byte = UnicodeToCp437(c)) out.push_back(KeyEvent{*byte, static_cast<std::uint8_t>(shift & ~SHIFT_LEFT)});
}

// One byte as the terminal sends it outside a sequence.
void EmitByte(std::uint8_t b, std::vector<InputEvent>& out) {
    // A raw byte carries no modifiers, so they are inferred. 0Dh and 09h could also be Ctrl+M and
    // Ctrl+I, but are taken as Enter and Tab.
    switch (b) {
        case 0x0D: out.push_back(KeyEvent{KEY_ENTER, 0}); return;
        case 0x0A: out.push_back(KeyEvent{KEY_CTRL_ENTER, SHIFT_CTRL}); return;
        case 0x09: out.push_back(KeyEvent{KEY_TAB, 0}); return;
        case 0x7F: out.push_back(KeyEvent{KEY_BACKSPACE, 0}); return;
        case 0x08: out.push_back(KeyEvent{KEY_BACKSPACE, SHIFT_CTRL}); return;
        case 0x1B: out.push_back(KeyEvent{KEY_ESC, 0}); return;
        case 0x00: return;  // Ctrl+Space: the BIOS code would collide with Alt+=
        default: break;
    }
    // The remaining control bytes are already the codes of Ctrl combinations: 03h is Ctrl+C. Only
    // the flag has to be added.
    if (b < 0x20) {
        out.push_back(KeyEvent{b, SHIFT_CTRL});
        return;
    }
    out.push_back(KeyEvent{b, 0});
}

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot lead.
int Utf8Length(std::uint8_t lead) {
    // C0h and C1h could only start overlong forms, and F5h and above would pass 10FFFFh, so none
    // of them leads.
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The caller must have checked that the lead is valid, is not ASCII, and that all bytes of the
// sequence are present, since nothing here tests the length of s.
std::optional<char32_t> DecodeUtf8(std::string_view s) {
    const int n = Utf8Length(static_cast<std::uint8_t>(s[0]));
    // The mask keeps the payload bits of the lead byte: 1Fh for two bytes, 0Fh for three, 07h for
    // four. E2 82 AC thus builds up to 20ACh.
    char32_t c = static_cast<std::uint8_t>(s[0]) & (0x7F >> n);
    for (int i = 1; i < n; ++i) {
        const auto b = static_cast<std::uint8_t>(s[i]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        c = c << 6 | (b & 0x3F);
    }
    // Rejects characters coded longer than needed, surrogates, and values past the end of Unicode.
    if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return c;
}

// The most bytes a CSI sequence may run past its Esc. Without a limit, a sequence that never ends
// would make held_ grow forever.
constexpr std::size_t kMaxSequence = 64;

// One parsed CSI sequence. The last field is stored even when empty, so a bare Esc [ A has params
// {-1}.
struct Csi {
    char prefix = 0;          // '<', '?', '>' or '=' before the parameters, else 0
    std::vector<int> params;  // empty fields are -1
    char final = 0;
};

// A missing field and an empty one (-1) both give the fallback.
int Param(const Csi& csi, std::size_t i, int fallback) {
    return i < csi.params.size() && csi.params[i] >= 0 ? csi.params[i] : fallback;
}

// Modifier bits from an xterm modifier parameter (1 = none).
int ModsOf(int param) {
    // The parameter is the bit set plus one: 5 means Ctrl (4), 6 means Shift and Ctrl. Bits above
    // Meta are cut off.
    return param > 1 ? (param - 1) & 0x0F : 0;
}

// Handles Esc [ < b ; x ; y M or m. With 0;10;5 and M, the left button goes down at cell 9, 4 and
// is added to the held buttons.
void EmitSgrMouse(const Csi& csi, std::uint8_t& buttons, std::vector<InputEvent>& out) {
    const int b = Param(csi, 0, 0);
    const int x = Param(csi, 1, 1) - 1;
    const int y = Param(csi, 2, 1) - 1;
    if (b & 64) return;  // wheel: the driver has none
    MouseEvent e;
    // Parameters can be far larger than 16 bits, so they are clamped before narrowing; a reported
    // 0 would otherwise become -1.
    e.x = static_cast<std::int16_t>(std::clamp(x, 0, 0x7FFF));
    e.y = static_cast<std::int16_t>(std::clamp(y, 0, 0x7FFF));
    e.shift =
        static_cast<std::uint8_t>(((b & 4) ? SHIFT_LEFT : 0) | ((b & 8) ? SHIFT_ALT : 0) | ((b & 16) ? SHIFT_CTRL : 0));
    // The low two bits number the button: 0 left, 1 middle, 2 right, 3 none. Middle and none have
    // no driver bit and leave bit at 0.
    const int button = b & 3;
    const std::uint8_t bit = button == 0 ? kButtonLeft : button == 2 ? kButtonRight : 0;
    // Motion is tested first, because a drag also carries a button number and would otherwise
    // count as another press.
    if (b & 32) {
        e.kind = MouseEvent::Kind::Move;
    } else if (csi.final == 'm') {
        if (bit == 0) return;  // middle button
        e.kind = MouseEvent::Kind::Release;
        // This form names the released button, so another one still held stays set.
        buttons &= ~bit;
    } else {
        if (bit == 0) return;
        e.kind = MouseEvent::Kind::Press;
        buttons |= bit;
    }
    e.buttons = buttons;
    out.push_back(e);
}

// The older mouse report: three bytes, each offset by 32. Cells also count from 1, hence the 33
// below. A byte is at most 255, so the cell is at most 222 and needs no upper clamp.
void EmitX10Mouse(std::uint8_t cb, std::uint8_t cx, std::uint8_t cy, std::uint8_t& buttons,
                  std::vector<InputEvent>& out) {
    const int b = cb - 32;
    if (b < 0 || (b & 64)) return;
    MouseEvent e;
    e.x = static_cast<std::int16_t>(std::max(cx - 33, 0));
    e.y = static_cast<std::int16_t>(std::max(cy - 33, 0));
    e.shift =
        static_cast<std::uint8_t>(((b & 4) ? SHIFT_LEFT : 0) | ((b & 8) ? SHIFT_ALT : 0) | ((b & 16) ? SHIFT_CTRL : 0));
    const int button = b & 3;
    if (b & 32) {
        e.kind = MouseEvent::Kind::Move;
    } else if (button == 3) {  // X10 releases do not say which button
        // With nothing held there is nothing to release; this also swallows the release of a
        // middle button whose press was dropped.
        if (buttons == 0) return;
        e.kind = MouseEvent::Kind::Release;
        buttons = 0;
    } else {
        const std::uint8_t bit = button == 0 ? kButtonLeft : button == 2 ? kButtonRight : 0;
        if (bit == 0) return;
        e.kind = MouseEvent::Kind::Press;
        buttons |= bit;
    }
    e.buttons = buttons;
    out.push_back(e);
}

// The finals that CSI and SS3 share: cursor keys, Home, End and PF1-PF4 (F1-F4).
bool EmitCursorOrPf(char final, int mods, std::vector<InputEvent>& out) {
    // True means that the final was recognised, even if the combination has no code and gave no
    // event; the caller must then stop looking.
    switch (final) {
        case 'A': EmitNamed(Named::Up, mods, 0, out); return true;
        case 'B': EmitNamed(Named::Down, mods, 0, out); return true;
        case 'C': EmitNamed(Named::Right, mods, 0, out); return true;
        case 'D': EmitNamed(Named::Left, mods, 0, out); return true;
        case 'H': EmitNamed(Named::Home, mods, 0, out); return true;
        case 'F': EmitNamed(Named::End, mods, 0, out); return true;
        case 'P':
        case 'Q':
        case 'R':
        case 'S': EmitNamed(Named::F1, mods, final - 'P' + 1, out); return true;
        default: return false;
    }
}

// extraMods is Alt when a second Esc came before the sequence; it is joined with the modifiers in
// the parameters.
void EmitCsi(const Csi& csi, int extraMods, std::uint8_t& buttons, std::vector<InputEvent>& out) {
    if (csi.prefix == '<') {
        if (csi.final == 'M' || csi.final == 'm') EmitSgrMouse(csi, buttons, out);
        return;
    }
    if (csi.prefix != 0) return;  // private replies (device attributes and the like)
    // The modifier is the second field in all the forms below. Esc [ 1 ; 5 C gives 5, so Ctrl, and
    // with final C the result is KEY_CTRL_RIGHT.
    const int mods = ModsOf(Param(csi, 1, 1)) | extraMods;
    if (EmitCursorOrPf(csi.final, mods, out)) return;
    switch (csi.final) {
        // Back-tab implies Shift, which the terminal need not report, so the flag is added. With
        // Ctrl or Alt it has no code.
        case 'Z':
            if (!(mods & (kModAlt | kModMeta | kModCtrl)))
                out.push_back(KeyEvent{KEY_SHIFT_TAB, ShiftFlags(mods | kModShift)});
            return;
        case 'u': {  // CSI code ; mods u
            const int c = Param(csi, 0, -1);
            if (c >= 0) EmitCharacter(static_cast<char32_t>(c), mods, out);
            return;
        }
        case '~': break;
        default: return;
    }
    const int n = Param(csi, 0, -1);
    // The character is in the third field here: 27;5;99 is Ctrl with 'c', code 3.
    if (n == 27) {  // CSI 27 ; mods ; code ~
        const int c = Param(csi, 2, -1);
        if (c >= 0) EmitCharacter(static_cast<char32_t>(c), mods, out);
        return;
    }
    // The function key numbers skip 16 and 22, so the offset grows after each gap: 15 is F5, 17 is
    // F6, 21 is F10, 23 is F11.
    switch (n) {
        case 1:
        case 7: return EmitNamed(Named::Home, mods, 0, out);
        case 2: return EmitNamed(Named::Ins, mods, 0, out);
        case 3: return EmitNamed(Named::Del, mods, 0, out);
        case 4:
        case 8: return EmitNamed(Named::End, mods, 0, out);
        case 5: return EmitNamed(Named::PgUp, mods, 0, out);
        case 6: return EmitNamed(Named::PgDn, mods, 0, out);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return EmitNamed(Named::F1, mods, n - 10, out);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return EmitNamed(Named::F1, mods, n - 11, out);
        case 23:
        case 24: return EmitNamed(Named::F1, mods, n - 12, out);
        default: return;
    }
}

void EmitSs3(char final, int mods, std::vector<InputEvent>& out) {
    if (EmitCursorOrPf(final, mods, out)) return;
    switch (final) {
        case 'M': return EmitCharacter(0x0D, mods, out);  // keypad Enter
        case 'X': return EmitCharacter('=', mods, out);
        default: break;
    }
    // The finals run parallel to ASCII from '*' on: 'p' is 6 after 'j', and '*' + 6 is '0'.
    if (final >= 'j' && final <= 'y') {  // application keypad: * + , - . / 0..9
        return EmitCharacter(static_cast<char32_t>(final - 'j' + '*'), mods, out);
    }
}

// Done and Overlong have moved i forward by at least one byte, so Feed's loop ends. NeedMore
// leaves i at the start of the unit, so that it is decoded again from there when more bytes
// arrive.
enum class Step { Done, NeedMore, Overlong };

}  // namespace

// Decodes the sequence at s[i]; advances i past what it consumed.
static Step DecodeOne(std::string_view s, std::size_t& i, std::uint8_t& buttons, std::vector<InputEvent>& out) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    if (b != 0x1B) {
        if (b < 0x80) {
            EmitByte(b, out);
            ++i;
            return Step::Done;
        }
        const int n = Utf8Length(b);
        if (n == 0) {  // stray byte: no character
            ++i;
            return Step::Done;
        }
        if (s.size() - i < static_cast<std::size_t>(n)) {
            // Wait only while what is there could still be a sequence.
            for (std::size_t k = i + 1; k < s.size(); ++k)
                if ((static_cast<std::uint8_t>(s[k]) & 0xC0) != 0x80) {
                    // Only the lead byte is dropped, so in E2 41 the 'A' is still typed.
                    ++i;
                    return Step::Done;
                }
            return Step::NeedMore;
        }
        if (auto c = DecodeUtf8(s.substr(i, n))) {
            EmitCharacter(*c, 0, out);
            i += n;
        } else {
            // As above, only the lead is skipped and the bytes after it get their own chance.
            ++i;
        }
        return Step::Done;
    }

    // Esc: alone, Alt+key, or the start of a CSI or SS3 sequence (maybe itself after an Esc
    // that means Alt).
    std::size_t j = i + 1;
    // A lone Esc may be the key or the start of a sequence; only more bytes or Flush can tell.
    if (j >= s.size()) return Step::NeedMore;
    int altMods = 0;
    if (s[j] == 0x1B) {
        if (j + 1 >= s.size()) return Step::NeedMore;
        if (s[j + 1] != '[' && s[j + 1] != 'O') {  // Esc Esc: the Esc key, then the rest
            out.push_back(KeyEvent{KEY_ESC, 0});
            // i stops at the second Esc, which may start something of its own.
            i = j;
            return Step::Done;
        }
        altMods = kModAlt;
        ++j;
    }
    const char intro = s[j];
    if (intro == '[') {
        std::size_t k = j + 1;
        if (k >= s.size()) return Step::NeedMore;
        // These three bytes are raw values that may look like finals or control bytes, so they
        // must be taken before the general parser sees them.
        if (s[k] == 'M' && altMods == 0) {  // X10 mouse: three bytes follow
            if (s.size() - k < 4) return Step::NeedMore;
            EmitX10Mouse(s[k + 1], s[k + 2], s[k + 3], buttons, out);
            i = k + 4;
            return Step::Done;
        }
        if (s[k] == '[') {  // Linux console F1..F5: Esc [ [ A..E
            if (k + 1 >= s.size()) return Step::NeedMore;
            const char f = s[k + 1];
            if (f >= 'A' && f <= 'E') EmitNamed(Named::F1, altMods, f - 'A' + 1, out);
            // The byte after the second bracket is consumed even when it names no key.
            i = k + 2;
            return Step::Done;
        }
        Csi csi;
        if (s[k] == '<' || s[k] == '?' || s[k] == '>' || s[k] == '=') csi.prefix = s[k++];
        int value = -1;
        for (;; ++k) {
            // Tested before the end of the data, so that the sequence is given up at the same byte
            // however the input was split.
            if (k - i > kMaxSequence) {  // no terminal sends this: drop it to its end
                i = k;
                return Step::Overlong;
            }
            if (k >= s.size()) return Step::NeedMore;
            const auto c = static_cast<std::uint8_t>(s[k]);
            if (c >= '0' && c <= '9') {
                value = (value < 0 ? 0 : value);
                // A value below 100000 takes one more digit, so it never passes 999999 and cannot
                // overflow; further digits are ignored.
                if (value < 100000) value = value * 10 + (c - '0');
            } else if (c == ';' || c == ':') {
                // An empty field is stored as -1 and keeps its place: 1;;3 gives 1, -1, 3.
                csi.params.push_back(value);
                value = -1;
            } else if (c >= 0x20 && c <= 0x2F) {
                // intermediate bytes: kept out of the parameters
            } else if (c >= 0x40 && c <= 0x7E) {
                csi.params.push_back(value);
                csi.final = static_cast<char>(c);
                i = k + 1;
                EmitCsi(csi, altMods, buttons, out);
                return Step::Done;
            } else {  // not part of a sequence: drop what came before, decode it anew
                // The byte at k is not consumed: an Esc that interrupts a sequence starts the next
                // one.
                i = k;
                return Step::Done;
            }
        }
    }
    if (intro == 'O') {
        std::size_t k = j + 1;
        int mods = altMods;
        // The digit has the same form as the CSI modifier: 5 adds Ctrl to any Alt already found.
        while (k < s.size() && s[k] >= '0' && s[k] <= '9') {  // Esc O 5 P: modifier inline
            mods |= ModsOf(s[k] - '0');
            ++k;
        }
        if (k >= s.size()) return Step::NeedMore;
        EmitSs3(s[k], mods, out);
        i = k + 1;
        return Step::Done;
    }

    // Alt with a single byte or a UTF-8 character.
    const auto next = static_cast<std::uint8_t>(intro);
    if (next >= 0x80) {
        const int n = Utf8Length(next);
        if (n > 0 && s.size() - j < static_cast<std::size_t>(n)) return Step::NeedMore;
        // A byte that cannot lead has length 0; the minimum of 1 keeps i moving.
        i = j + std::max(n, 1);
        return Step::Done;  // Alt with a non-ASCII character: the BIOS gives nothing
    }
    EmitCharacter(next, kModAlt, out);
    i = j + 1;
    return Step::Done;
}

void KeyDecoder::Feed(std::string_view bytes, std::vector<InputEvent>& out) {
    held_.append(bytes);
    // s points into held_, so held_ must stay unchanged until the loop is done; consumed bytes are
    // erased once, after it.
    std::string_view s = held_;
    std::size_t i = 0;
    while (i < s.size()) {
        // The rest of an overlong sequence may arrive in later calls, so this state outlives the
        // call. Bytes 20h to 3Fh are skipped, 40h to 7Eh end it, and any other byte ends it but is
        // decoded normally.
        if (discarding_) {
            const auto c = static_cast<std::uint8_t>(s[i]);
            if (c >= 0x20 && c <= 0x7E) {
                ++i;
                if (c >= 0x40) discarding_ = false;  // its final byte
                continue;
            }
            discarding_ = false;
        }
        const Step step = DecodeOne(s, i, buttons_, out);
        if (step == Step::NeedMore) break;
        if (step == Step::Overlong) discarding_ = true;
    }
    held_.erase(0, i);
}

// To be called when the caller will wait no longer for the rest of a sequence. Afterwards nothing
// is held.
void KeyDecoder::Flush(std::vector<InputEvent>& out) {
    discarding_ = false;
    while (!held_.empty()) {
        std::string rest;
        // held_ is emptied first, since Feed below appends to it. Each round removes at least the
        // leading Esc, so the loop ends even when Feed holds a tail again.
        rest.swap(held_);
        if (rest == "\x1bO") {  // Alt+Shift+O, not the start of an SS3 sequence after all
            EmitCharacter('O', kModAlt, out);
        } else if (rest[0] == 0x1B) {
            // The unfinished sequence was typed after all: Esc [ 1 becomes the keys Esc, '[' and
            // '1'.
            out.push_back(KeyEvent{KEY_ESC, 0});
            Feed(std::string_view(rest).substr(1), out);
        }
        // A partial UTF-8 character is dropped.
    }
}

// Finds the physical key behind a code, without its modifiers; 0 when no key is known for it.
std::uint8_t MakeCodeOf(std::uint16_t code) {
    if (code >= 0x1000) {
        // The library's own codes do not contain their key's scan code, so they must be settled
        // before the low byte is used: KEY_ALT_BS would give 45h.
        switch (code) {
            case KEY_ALT_BS: return MAKE_BACKSPACE;
            case KEY_ALT_DEL:
            case KEY_SHIFT_DEL: return MAKE_DEL;
            case KEY_CTRL_INS:
            case KEY_SHIFT_INS: return MAKE_INS;
            default: break;
        }
        const int low = code & 0xFF;
        if (low >= 0x80 && low <= 0x8C) {  // BIOS codes from 80h on
            // Indexed in the order of the key codes from KEY_ALT_9 (1080h) to KEY_ALT_F12 (108Ch);
            // the two must change together.
            static constexpr std::uint8_t kExtended[13] = {0x0A, 0x0B, 0x0C, 0x0D, 0x49, 0x57, 0x58,
                                                           0x57, 0x58, 0x57, 0x58, 0x57, 0x58};
            return kExtended[low - 0x80];
        }
        const int scan = low - 0x80;
        // Shift, Ctrl and Alt with F1 to F10 are three runs of ten. KEY_CTRL_F3 is scan 60h, 12
        // past 54h, and 12 % 10 = 2 gives 3Dh, the key F3.
        if (scan >= 0x54 && scan <= 0x71) return static_cast<std::uint8_t>(0x3B + (scan - 0x54) % 10);
        // Alt+1 to Alt+8 map to the top row, where '1' is 02h.
        if (scan >= 0x78 && scan <= 0x7F) return static_cast<std::uint8_t>(0x02 + scan - 0x78);
        // Ctrl with a movement key has its own scan code, turned here into that of the plain key:
        // 73h becomes 4Bh, Left. Other scan codes are already the make code.
        switch (scan) {
            case 0x73: return 0x4B;
            case 0x74: return 0x4D;
            case 0x75: return 0x4F;
            case 0x76: return 0x51;
            case 0x77: return 0x47;
            default: return scan >= 0 ? static_cast<std::uint8_t>(scan) : 0;
        }
    }
    // Each row starts with a make code, followed by its keys in keyboard order, so that a key's
    // position gives its code.
    static constexpr std::string_view kRows[] = {
        "\x01"
        "1234567890-=",  // Esc is 01h, '1' 02h ...
        "\x10"
        "qwertyuiop[]",
        "\x1E"
        "asdfghjkl;'`",
        "\x2B"
        "\\zxcvbnm,./",
    };
    // The same keys with Shift; rows and positions must match those of kRows.
    static constexpr std::string_view kShifted[] = {
        "\x01"
        "!@#$%^&*()_+",
        "\x10"
        "QWERTYUIOP{}",
        "\x1E"
        "ASDFGHJKL:\"~",
        "\x2B"
        "|ZXCVBNM<>?",
    };
    // These come before the Ctrl+letter step, because 8, 9, 10 and 13 would otherwise be found as
    // H, I, J and M.
    switch (code) {
        case KEY_ESC: return MAKE_ESC;
        case KEY_BACKSPACE:
        case KEY_CTRL_BS: return MAKE_BACKSPACE;
        case KEY_TAB: return MAKE_TAB;
        case KEY_ENTER:
        case KEY_CTRL_ENTER: return MAKE_ENTER;
        case ' ': return MAKE_SPACE;
        default: break;
    }
    int c = code;
    // Code 3 becomes 'c', at position 3 of the last row: 2Bh + 3 = 2Eh.
    if (c >= 1 && c <= 26) c += 'a' - 1;  // Ctrl+letter
    for (int r = 0; r < 4; ++r) {
        for (const auto* table : {&kRows[r], &kShifted[r]}) {
            const std::string_view row = table->substr(1);
            const std::size_t at = row.find(static_cast<char>(c));
            // The cast in the search cuts the code to one byte, so a larger code could match by
            // chance; only ASCII may count.
            if (c < 0x80 && at != std::string_view::npos) {
                const int base = static_cast<std::uint8_t>((*table)[0]);
                // Row 0 starts with Esc at 01h; the others list their first key's code.
                return static_cast<std::uint8_t>(r == 0 ? base + 1 + at : base + at);
            }
        }
    }
    return 0;
}

}  // namespace veskor::platform
