// The interpreted program's console device: teletype output into the screen's cells, the
// keyboard read without echo, and the cooked line editor behind the standard input stream.
// The program's standard streams are stdio streams of our own whose reads and writes come
// here, so the library's stream calls need nothing of the process's terminal.
#include "program_console.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <stdio_ext.h>

#include "bios.h"
#include "console.h"
#include "context_switch.h"
#include "files.h"
#include "keys.h"
#include "sys.h"
#include "workbench_state.h"

namespace veskor::workbench {

namespace bios = textwin::bios;

namespace {

constexpr std::uint8_t kAttribute = 0x07;  // light grey on black, as DOS writes
constexpr std::uint8_t kCtrlC = 3;
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kReturn = 13;
constexpr std::uint8_t kCtrlZ = 26;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kDelete = 127;  // Ctrl+Backspace: erases like Backspace

// The BIOS scan codes of the keys for which the library has codes of its own.
struct OwnKeyScan {
    textwin::u16 key;
    std::uint8_t scan;
};
constexpr OwnKeyScan kOwnKeyScans[] = {
    {textwin::KEY_ALT_BS, 0x0E},    {textwin::KEY_ALT_DEL, 0xA3},   {textwin::KEY_CTRL_INS, 0x92},
    {textwin::KEY_SHIFT_DEL, 0x53}, {textwin::KEY_SHIFT_INS, 0x52},
};

// A key code without a character (0x1080 | scan, masked with 0x10FF) back to its scan code.
// The mask gives scan codes s and s + 80h the same low byte; of the BIOS's extended keys only
// 80h..8Ch lie above 7Fh, so every other low byte stands for the scan code below 80h.
std::uint8_t ScanCodeOf(textwin::u16 key) {
    for (const OwnKeyScan& k : kOwnKeyScans)
        if (k.key == key) return k.scan;
    const std::uint8_t low = key & 0xFF;
    return low >= 0x80 && low <= 0x8C ? low : static_cast<std::uint8_t>(low & 0x7F);
}

enum class LineEnd { Enter, EndOfInput, Break };

// One typed character of the line being edited and the cells its echo took.
struct Typed {
    std::uint8_t c;
    int width;
};

}  // namespace

struct ProgramConsole::Device {
    int pendingScan = -1;  // the second byte of an extended key, -1 for none
    std::string unread;    // a cooked line not yet taken by the input stream
    std::uint32_t lastPollTick = 0;
    // The streams hold this record as their cookie: it never moves.
    interp::FileHandle input, output, error;

    Device() = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // ---- teletype
    struct Place {
        int x, y, width, height;
    };

    Place Cursor() const {
        textwin::s16 x = 0, y = 0;
        bios::GetCursorPosition(&x, &y);
        const int width = bios::ScreenWidth(), height = bios::ScreenHeight();
        return {std::clamp<int>(x, 0, width - 1), std::clamp<int>(y, 0, height - 1), width, height};
    }

    static void LineFeed(Place& p) {
        if (p.y + 1 < p.height) {
            ++p.y;
            return;
        }
        const textwin::Rect screen{0, 0, static_cast<textwin::s16>(p.width - 1),
                                   static_cast<textwin::s16>(p.height - 1)};
        bios::ScrollRect(screen, true, kAttribute);
    }

    static void Put(Place& p, std::uint8_t c) {
        bios::WriteCell(static_cast<textwin::s16>(p.x), static_cast<textwin::s16>(p.y),
                        static_cast<textwin::u16>(kAttribute << 8 | c));
        if (++p.x >= p.width) {
            p.x = 0;
            LineFeed(p);
        }
    }

    void Teletype(std::string_view bytes) {
        Place p = Cursor();
        for (const char ch : bytes) {
            const auto c = static_cast<std::uint8_t>(ch);
            switch (c) {
                case kReturn: p.x = 0; break;
                case kLineFeed: LineFeed(p); break;
                case kBackspace:
                    if (p.x > 0) --p.x;
                    break;
                case kTab:
                    do Put(p, ' ');
                    while (p.x % kTabWidth != 0);
                    break;
                case kBell: bios::Beep(); break;
                default: Put(p, c); break;
            }
        }
        bios::SetCursorPosition(static_cast<textwin::s16>(p.x), static_cast<textwin::s16>(p.y));
        PollWhenDue();
    }

    // Output shows up once a tick while the program writes, not at every call.
    void PollWhenDue() {
        const std::uint32_t now = bios::Ticks();
        if (now == lastPollTick) return;
        lastPollTick = now;
        bios::Poll();
    }

    void WriteText(std::string_view text) {
        std::string bytes;
        bytes.reserve(text.size() + 8);
        for (const char c : text) {
            if (c == '\n') bytes += '\r';
            bytes += c;
        }
        Teletype(bytes);
    }

    // ---- the line editor
    // Echoes a typed character; answers the cells it took.
    int Echo(std::uint8_t c) {
        const int before = Cursor().x;
        if (c == kTab) {
            const int width = kTabWidth - before % kTabWidth;
            Teletype(std::string(static_cast<std::size_t>(width), ' '));
            return width;
        }
        if (c < 0x20) {
            const char shown[] = {'^', static_cast<char>(c + '@')};
            Teletype(std::string_view(shown, 2));
            return 2;
        }
        const char shown = static_cast<char>(c);
        Teletype(std::string_view(&shown, 1));
        return 1;
    }

    // Takes back the last `cells` cells of the echo, across a wrap to the line above.
    void Erase(int cells) {
        Place p = Cursor();
        for (int i = 0; i < cells; ++i) {
            if (p.x > 0) {
                --p.x;
            } else if (p.y > 0) {
                --p.y;
                p.x = p.width - 1;
            } else {
                break;
            }
            bios::WriteCell(static_cast<textwin::s16>(p.x), static_cast<textwin::s16>(p.y),
                            static_cast<textwin::u16>(kAttribute << 8 | ' '));
        }
        bios::SetCursorPosition(static_cast<textwin::s16>(p.x), static_cast<textwin::s16>(p.y));
    }

    // One line as DOS's buffered input edits it. Enter ends it with "\n"; a Ctrl+Z in it ends
    // the text there (no line end), and at its start means the end of input. Esc starts the
    // line again; Ctrl+C abandons it.
    LineEnd EditLine(std::string& text) {
        std::vector<Typed> typed;
        for (;;) {
            const textwin::u16 key = bios::ReadKey();
            if (key == 0 || key > 0xFF) continue;  // keys without a character edit nothing
            const auto c = static_cast<std::uint8_t>(key);
            switch (c) {
                case kReturn: {
                    Teletype("\r\n");
                    text.clear();
                    for (const Typed& t : typed) {
                        if (t.c == kCtrlZ) return text.empty() ? LineEnd::EndOfInput : LineEnd::Enter;
                        text += static_cast<char>(t.c);
                    }
                    text += '\n';
                    return LineEnd::Enter;
                }
                case kBackspace:
                case kDelete:
                    if (!typed.empty()) {
                        Erase(typed.back().width);
                        typed.pop_back();
                    }
                    break;
                case kCtrlC: Teletype("^C\r\n"); return LineEnd::Break;
                case kEscape:
                    Teletype("\\\r\n");
                    typed.clear();
                    break;
                default:
                    if (typed.size() >= kLineLimit) {
                        bios::Beep();
                        break;
                    }
                    typed.push_back({c, Echo(c)});
                    break;
            }
        }
    }

    // The input stream's reads: a line at a time from the editor. The break key ends the
    // library call with 0 unless the program is being stepped; then the line starts again.
    // The library's break leaves through the C library's stream call, which glibc builds to
    // be unwound through: the stream's lock is given back and its buffer stays empty.
    std::size_t ReadInput(char* buffer, std::size_t size) {
        while (unread.empty()) {
            std::string line;
            const LineEnd end = EditLine(line);
            if (end == LineEnd::EndOfInput) return 0;
            if (end == LineEnd::Break) {
                ProgramBreak();
                if (!Wb().control.Stepping()) throw interp::LibraryBreak{};
                continue;
            }
            unread = std::move(line);
        }
        const std::size_t n = std::min(size, unread.size());
        std::memcpy(buffer, unread.data(), n);
        unread.erase(0, n);
        return n;
    }

    static ssize_t ReadCookie(void* cookie, char* buffer, std::size_t size) {
        return static_cast<ssize_t>(static_cast<Device*>(cookie)->ReadInput(buffer, size));
    }
    static ssize_t WriteCookie(void* cookie, const char* buffer, std::size_t size) {
        static_cast<Device*>(cookie)->WriteText(std::string_view(buffer, size));
        return static_cast<ssize_t>(size);
    }

    // fflush on the input asks to move back over what it has buffered: the console drops it
    // instead, as fflush(stdin) did on DOS. The console has no other positions.
    static int SeekCookie(void* cookie, off64_t* offset, int whence) {
        if (whence != SEEK_CUR) {
            errno = ESPIPE;
            return -1;
        }
        static_cast<Device*>(cookie)->unread.clear();
        *offset = 0;
        return 0;
    }

    interp::FileHandle OpenInput() {
        const cookie_io_functions_t functions{ReadCookie, nullptr, SeekCookie, nullptr};
        return interp::FileHandle(::fopencookie(this, "r", functions));
    }
    interp::FileHandle OpenOutput() {
        const cookie_io_functions_t functions{nullptr, WriteCookie, nullptr, nullptr};
        interp::FileHandle f(::fopencookie(this, "w", functions));
        if (f) std::setvbuf(f.get(), nullptr, _IONBF, 0);  // the screen shows every call at once
        return f;
    }
};

ProgramConsole::ProgramConsole() : device_(std::make_unique<Device>()) {}
ProgramConsole::~ProgramConsole() = default;
ProgramConsole::ProgramConsole(ProgramConsole&&) noexcept = default;
ProgramConsole& ProgramConsole::operator=(ProgramConsole&&) noexcept = default;

void ProgramConsole::Write(std::string_view bytes) {
    device_->Teletype(bytes);
}

void ProgramConsole::WriteText(std::string_view text) {
    device_->WriteText(text);
}

void ProgramConsole::ClearScreen() {
    textwin::ClearScreen();
    device_->PollWhenDue();
}

void ProgramConsole::SetCursorPosition(int x, int y) {
    const int width = bios::ScreenWidth(), height = bios::ScreenHeight();
    bios::SetCursorPosition(static_cast<textwin::s16>(std::clamp(x, 0, width - 1)),
                            static_cast<textwin::s16>(std::clamp(y, 0, height - 1)));
}

int ProgramConsole::ReadKey() {
    Device& d = *device_;
    if (d.pendingScan >= 0) return std::exchange(d.pendingScan, -1);
    const textwin::u16 key = bios::ReadKey();
    if (key > 0 && key <= 0xFF) return key;
    d.pendingScan = key == 0 ? 0x03 : ScanCodeOf(key);  // a NUL character is Ctrl+2's
    return 0;
}

std::FILE* ProgramConsole::Stream(int n) {
    Device& d = *device_;
    switch (n) {
        case 0:
            if (!d.input) d.input = d.OpenInput();
            if (d.input) std::clearerr(d.input.get());
            return d.input.get();
        case 1:
            if (!d.output) d.output = d.OpenOutput();
            return d.output.get();
        case 2:
            if (!d.error) d.error = d.OpenOutput();
            return d.error.get();
        default: return nullptr;
    }
}

void ProgramConsole::Reset() {
    Device& d = *device_;
    d.pendingScan = -1;
    d.unread.clear();
    if (d.input) {
        __fpurge(d.input.get());
        std::clearerr(d.input.get());
    }
}

std::FILE* ProgramStandardStream(int n) {
    WorkbenchState& wb = Wb();
    if (std::FILE* file = wb.redirection.Stream(n)) return file;
    return wb.console.Stream(n);
}

}  // namespace veskor::workbench
