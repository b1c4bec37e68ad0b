// The application framework app is built on: an application object that runs the message
// loop, and window objects that receive menu commands by command identifier, with the
// framework's standard exit command. Only as much as the sample program uses.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "winapi/win_types.h"

namespace framework {

// The framework's standard exit command.
inline constexpr win::UINT CM_EXIT = 24340;

// The message record handed to command handlers.
struct TMessage {
    win::HWND Receiver = 0;
    win::UINT Message = 0;
    win::WPARAM WParam = 0;
    win::LPARAM LParam = 0;
    win::LRESULT Result = 0;
};

// A menu resource: top-level items, each a pop-up of items or a command of its own.
struct MenuItemResource {
    const char* text;
    win::UINT id;  // 0 for a separator
};
struct MenuPopupResource {
    const char* text;
    win::UINT id;                         // used when items is empty: a top-level command
    std::vector<MenuItemResource> items;  // a pop-up's items
};
void RegisterMenuResource(const std::string& name, std::vector<MenuPopupResource> menu);

class TWindow {
public:
    TWindow(TWindow* parent, const char* title);
    virtual ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    // The menu resource of that name becomes the window's menu when it is created.
    bool AssignMenu(const char* menuName);
    // Creates the window (overlapped, captioned, with its menu). FALSE when it cannot.
    virtual bool Create();
    // Asked before the window closes (the exit command, Alt+F4).
    virtual bool CanClose() { return true; }
    // Closes the window when CanClose agrees.
    void CloseWindow();

    win::HWND HWindow = 0;
    std::string Title;

protected:
    using CommandHandler = void (TWindow::*)(TMessage&);
    // Binds a command identifier to a method of the derived window.
    template <typename Derived>
    void BindCommand(win::UINT id, void (Derived::*handler)(TMessage&)) {
        commands_[id] = static_cast<CommandHandler>(handler);
    }

private:
    static win::LRESULT WindowProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
    TWindow* parent_;
    std::string menuName_;
    std::map<win::UINT, CommandHandler> commands_;
};

class TApplication {
public:
    TApplication(const char* name, win::HINSTANCE instance, win::HINSTANCE previous, const char* commandLine,
                 int showCommand);
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Creates MainWindow; the derived application's own.
    virtual void InitMainWindow();
    // Creates and shows the main window and runs the message loop until it closes.
    int Run();

    std::string Name;
    win::HINSTANCE hInstance;
    win::HINSTANCE hPrevInstance;
    std::string CommandLine;
    int nCmdShow;
    int Status = 0;
    TWindow* MainWindow = nullptr;
};

}  // namespace framework
