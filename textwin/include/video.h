// Screen output: the video state, raw cell and rectangle transfers, the visibility test of a
// cell against the window tree, and the two routines every window writes through.
#pragma once
#include <vector>

#include "types.h"
#include "window.h"

namespace textwin {

// Text markup bytes inside drawn strings.
constexpr unsigned char MARKUP_COLOR = 0xAE;  // then fg | 0x80, bg | 0x80
constexpr unsigned char MARKUP_RESET = 0xAF;
constexpr unsigned char TAB_BYTE = 0x8C;
constexpr unsigned char TAB_FILL = 0x89;

void ReadVideoState();
void ReadScreenRect(Rect r, u16* cells);
void WriteScreenRect(Rect r, const u16* cells);
u16 ReadScreenCell(s16 x, s16 y);
void WriteScreenCell(s16 x, s16 y, u16 cell);
s16 IsCellVisible(const Window* w, s16 x, s16 y);
void WindowPutChar(Window* w, char c, s16 x, s16 y);
void WindowPutString(Window* w, const char* text, s16 x, s16 y);
void ScrollScreenRect(Window* w, Rect r, s16 up);

inline u16 MakeAttribute(int fg, int bg) {
    return static_cast<u16>(((bg & 0x0F) << 4) | (fg & 0x0F));
}

// Raises overlap testing for the lifetime of the guard when `on`.
class OverlapTestingScope {
public:
    explicit OverlapTestingScope(bool on);
    ~OverlapTestingScope();
    OverlapTestingScope(const OverlapTestingScope&) = delete;
    OverlapTestingScope& operator=(const OverlapTestingScope&) = delete;

private:
    bool on_;
};

}  // namespace textwin
