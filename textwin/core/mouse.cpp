// Mouse driver calls. The driver stand-in works in cells, so no pixel conversion is needed.
#include "mouse.h"

#include "bios.h"

namespace textwin {

// Each call below asks this first, so without a mouse nothing but the presence query reaches the
// driver.
s16 IsMousePresent() {
    return bios::MousePresent() ? TRUE : FALSE;
}

void ResetMouseDriver() {
    if (IsMousePresent()) bios::MouseReset();
}
void ShowMousePointer() {
    if (IsMousePresent()) bios::MouseShow();
}
void HideMousePointer() {
    if (IsMousePresent()) bios::MouseHide();
}
// Only the two low bits are kept, so the result is 0 to 3; it is 0 without a mouse.
s16 ReadMouseButtons() {
    return IsMousePresent() ? static_cast<s16>(bios::MouseButtons() & 3) : 0;
}

// Both outputs are set before the driver is asked, so without a mouse the caller reads -1, -1.
void ReadMousePosition(s16* x, s16* y) {
    *x = *y = -1;
    if (IsMousePresent()) bios::MousePosition(x, y);
}

void SetMousePosition(s16 x, s16 y) {
    if (IsMousePresent()) bios::MouseSetPosition(x, y);
}

s16 CountButtonReleases() {
    return IsMousePresent() ? static_cast<s16>(bios::MouseTakeReleases()) : 0;
}

void SetMouseTravel(s16 left, s16 right, s16 top, s16 bottom) {
    if (IsMousePresent()) bios::MouseSetTravel(left, right, top, bottom);
}

}  // namespace textwin
