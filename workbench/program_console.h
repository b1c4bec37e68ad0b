// The interpreted program's console: a teletype over the screen's cells at the hardware
// cursor, the DOS keyboard read without echo, and cooked line input with echo behind the
// program's standard input. Bytes become CP437 cells; nothing goes to the terminal itself.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace veskor::workbench {

class ProgramConsole {
public:
    // The longest line cooked input takes; a key beyond it beeps.
    static constexpr std::size_t kLineLimit = 127;
    static constexpr int kTabWidth = 8;

    ProgramConsole();
    ~ProgramConsole();
    ProgramConsole(ProgramConsole&&) noexcept;
    ProgramConsole& operator=(ProgramConsole&&) noexcept;

    // Teletype output at the cursor: CR to the line's start, LF one line down, BS one column
    // back, TAB to the next multiple of 8, BEL a beep; the right edge wraps to the next line
    // and the last line scrolls the screen up.
    void Write(std::string_view bytes);
    // As the program's text streams write: "\n" is CR LF.
    void WriteText(std::string_view text);
    // The whole screen blank in light grey on black, the cursor at the top left.
    void ClearScreen();
    // Column x, row y from 0, kept on the screen.
    void SetCursorPosition(int x, int y);

    // One byte as the DOS keyboard read without echo gave it: a character, or for a key
    // without one 0 and then, at the next call, its scan code.
    int ReadKey();

    // The program's standard stream n on the console: 0 the cooked, echoed keyboard input, 1
    // and 2 the screen. nullptr for the other streams. Input at end of file reads the
    // keyboard again at the next library call that is handed the stream.
    std::FILE* Stream(int n);

    // Forgets a key half read and input a run left unread: every run starts afresh.
    void Reset();

    struct Device;

private:
    std::unique_ptr<Device> device_;
};

// The stream behind the program's standard stream n in the run under way: the file of "<"
// or ">" when the run's command line redirects it, else the console's (0 to 2); nullptr for
// stdaux and stdprn, which the library opens as devices itself.
std::FILE* ProgramStandardStream(int n);

}  // namespace veskor::workbench
