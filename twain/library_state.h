// The library's data shared by all its clients: its instance, the object the backdrop window
// serves, and the backdrop window's two flags.
#pragma once

#include "twain.h"

namespace keldrin::detail {

struct LibraryState {
    win::HINSTANCE LibraryInstance = 0;
    Twain* CurrentTwain = nullptr;
    bool EnableSourcePending = false;
    win::HWND SourceDialogWindow = 0;
    bool ClosingOnRequest = false;  // the Source asked to close: the closes ran already
};

LibraryState& State();

inline constexpr const char* kBackDropClass = "TWAINBackDropWindow";

// String ids.
enum StringId : int {
    kStrInfo = 0,
    kStrManufacturer = 1,
    kStrFamily = 2,
    kStrProduct = 3,
    kStrDsmFile = 4,
    kStrNoStatus = 15,
    kStrNoDsm = 16,
    kStrSourceOpen = 17,
    kStrBadValue = 12,
};

}  // namespace keldrin::detail
