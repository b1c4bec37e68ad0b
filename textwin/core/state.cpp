// The library state object and its reset.
#include "state.h"

#include <algorithm>

#include "classes.h"
#include "dialog.h"
#include "system_menu.h"
#include "clipboard.h"

namespace textwin {

LibraryState::LibraryState() {
    DummyWindow.classId = DUMMY;
    DummyWindow.handler = NormalHandler;
    hooks.openSystemMenu = OpenSystemMenu;
    menus.SystemMenu = MakeSystemMenu();
    hooks.freeClipboard = FreeClipboard;
}

namespace {
std::unique_ptr<LibraryState>& Instance() {
    static std::unique_ptr<LibraryState> state = std::make_unique<LibraryState>();
    return state;
}
}  // namespace

LibraryState& Lib() {
    return *Instance();
}

void ResetLibrary() {
    // Records left in the tree go with the old state, without messages: no handler runs
    // during a reset.
    Instance() = std::make_unique<LibraryState>();
}

}  // namespace textwin
