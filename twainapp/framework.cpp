// The application framework: window objects over the Windows stand-in, command dispatch by
// identifier, the exit command, and the application's message loop.
#include "framework.h"

#include "winapi/windows.h"

namespace framework {
namespace {

constexpr const char* kWindowClass = "FrameworkWindow";

std::map<std::string, std::vector<MenuPopupResource>>& MenuResources() {
    static std::map<std::string, std::vector<MenuPopupResource>> resources;
    return resources;
}

// Window objects by handle, for the window procedure.
std::map<win::HWND, TWindow*>& Objects() {
    static std::map<win::HWND, TWindow*> objects;
    return objects;
}

// The handle is not known until CreateWindow returns, but WM_CREATE arrives before that.
// WindowProc uses this pointer to tie the new handle to its object.
TWindow* Creating = nullptr;  // the object whose window is being created

win::HMENU BuildMenu(const std::vector<MenuPopupResource>& resource) {
    const win::HMENU bar = win::CreateMenu();
    for (const MenuPopupResource& top : resource) {
        // An entry without items is a command on the bar itself and sends its own id.
        if (top.items.empty()) {
            win::AppendMenu(bar, win::MF_STRING, top.id, top.text);
            continue;
        }
        const win::HMENU popup = win::CreatePopupMenu();
        // An item with id 0 becomes a separator, so 0 cannot serve as a command.
        for (const MenuItemResource& item : top.items)
            win::AppendMenu(popup, item.id ? win::MF_STRING : win::MF_SEPARATOR, item.id, item.text);
        win::AppendMenu(bar, win::MF_POPUP, popup, top.text);
    }
    return bar;
}

}  // namespace

// Registering a name again replaces the menu. Windows already created keep theirs, since the menu
// is built in Create.
void RegisterMenuResource(const std::string& name, std::vector<MenuPopupResource> menu) {
    MenuResources()[name] = std::move(menu);
}

TWindow::TWindow(TWindow* parent, const char* title) : Title(title ? title : ""), parent_(parent) {}

TWindow::~TWindow() {
    if (HWindow && win::IsWindow(HWindow)) {
        // Unlinked first, so that WM_DESTROY finds no object and goes to DefWindowProc. The
        // half-destroyed object is not called, and no quit message is posted.
        Objects().erase(HWindow);
        win::DestroyWindow(HWindow);
    }
}

// Keeps only the name, so it has to be called before Create to have an effect. An unknown name
// leaves the earlier choice in place.
bool TWindow::AssignMenu(const char* menuName) {
    if (!menuName || !MenuResources().count(menuName)) return false;
    menuName_ = menuName;
    return true;
}

bool TWindow::Create() {
    // The class is shared by all window objects and registered once, on the first call.
    static bool registered = false;
    if (!registered) {
        win::WNDCLASS wc;
        wc.lpfnWndProc = &TWindow::WindowProc;
        wc.hbrBackground = win::WHITE_BRUSH;
        wc.lpszClassName = kWindowClass;
        win::RegisterClass(&wc);
        registered = true;
    }
    const win::HMENU menu = menuName_.empty() ? 0 : BuildMenu(MenuResources()[menuName_]);
    Creating = this;
    // During WM_CREATE the member does not yet hold the new handle; it is assigned only when the
    // call returns.
    HWindow =
        win::CreateWindow(kWindowClass, Title.c_str(), win::WS_OVERLAPPEDWINDOW, win::CW_USEDEFAULT, win::CW_USEDEFAULT,
                          win::CW_USEDEFAULT, win::CW_USEDEFAULT, parent_ ? parent_->HWindow : 0, menu, 0, nullptr);
    Creating = nullptr;
    return HWindow != 0;
}

// Both WM_CLOSE and the exit command come through here, so CanClose can refuse either.
void TWindow::CloseWindow() {
    if (CanClose() && HWindow) win::DestroyWindow(HWindow);
}

win::LRESULT TWindow::WindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (message == win::WM_CREATE && Creating) Objects()[window] = Creating;
    auto it = Objects().find(window);
    TWindow* self = it == Objects().end() ? nullptr : it->second;
    if (!self) return win::DefWindowProc(window, message, wParam, lParam);
    switch (message) {
        case win::WM_COMMAND: {
            // Tested before the bound commands, so a handler bound to this identifier is never
            // reached.
            if (wParam == CM_EXIT) {
                self->CloseWindow();
                return 0;
            }
            auto handler = self->commands_.find(wParam);
            if (handler != self->commands_.end()) {
                // The result starts at 0, which is what the sender gets unless the handler sets
                // another.
                TMessage msg{window, message, wParam, lParam, 0};
                (self->*(handler->second))(msg);
                return msg.Result;
            }
            return 0;
        }
        case win::WM_CLOSE: self->CloseWindow(); return 0;
        case win::WM_DESTROY: {
            // A window without parent or owner counts as a main window, and its end ends the
            // message loop. GetParent still works because the record is erased only after this
            // message.
            const bool main = !win::GetParent(window);
            Objects().erase(window);
            // Keeps the destructor and CloseWindow from destroying the window a second time.
            self->HWindow = 0;
            if (main) win::PostQuitMessage(0);
            return 0;
        }
        default: return win::DefWindowProc(window, message, wParam, lParam);
    }
}

TApplication::TApplication(const char* name, win::HINSTANCE instance, win::HINSTANCE previous, const char* commandLine,
                           int showCommand)
    : Name(name ? name : ""),
      hInstance(instance),
      hPrevInstance(previous),
      CommandLine(commandLine ? commandLine : ""),
      nCmdShow(showCommand) {}

TApplication::~TApplication() {
    delete MainWindow;
}

void TApplication::InitMainWindow() {
    MainWindow = new TWindow(nullptr, Name.c_str());
}

int TApplication::Run() {
    InitMainWindow();
    // A window that cannot be created ends the run with status 1, before any message is read.
    if (!MainWindow || !MainWindow->Create()) return Status = 1;
    win::ShowWindow(MainWindow->HWindow, nCmdShow);
    win::MSG msg;
    while (win::GetMessage(&msg, 0, 0, 0)) {
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
    // GetMessage returned FALSE with WM_QUIT in msg, whose wParam is the exit code: 0 after the
    // main window closes.
    Status = static_cast<int>(msg.wParam);
    return Status;
}

}  // namespace framework
