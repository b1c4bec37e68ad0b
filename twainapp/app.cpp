// app: the sample program. One maximised window whose menu selects a TWAIN Source and
// acquires one image into the fixed file, through Keldrin's Twain object.
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "framework.h"
#include "machine.h"
#include "terminal.h"
#include "twain.h"
#include "winapi/modules.h"
#include "winapi/windows.h"

namespace {

using framework::TMessage;

// Turns menu choices into calls on one keldrin::Twain object held by the main window. main
// attaches a terminal machine to the window system, then WinMain registers the menu and runs the
// application object. The menu has to be registered first, because the window's constructor looks
// it up by name. A chosen command reaches the window procedure as WM_COMMAND and is looked up
// among the handlers bound in that constructor.
constexpr win::UINT CM_SELECTSOURCE = 100, CM_ACQUIRE = 101, CM_HELP = 102;
constexpr const char* kAppName = "Sample TWAIN Application Program";

// The fixed file: $KELDRIN_SCAN_FILE, else scanimg.tif in the home directory.
std::string FixedFile() {
    // A variable that is set but empty counts as unset. With HOME empty as well, the result is
    // "./scanimg.tif".
    if (const char* setting = std::getenv("KELDRIN_SCAN_FILE"); setting && *setting) return setting;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/scanimg.tif";
}

class TAppWindow : public framework::TWindow {
public:
    TAppWindow(TWindow* parent, const char* title) : TWindow(parent, title) {
        AssignMenu("CmdMenu");
        TwainClassPtr = new keldrin::Twain;
        BindCommand(CM_SELECTSOURCE, &TAppWindow::CMSelectSource);
        BindCommand(CM_ACQUIRE, &TAppWindow::CMAcquire);
        BindCommand(CM_HELP, &TAppWindow::CMHelp);
    }
    // HWindow is 0 if the window was closed normally, so the base destructor that runs next then
    // has no window to destroy.
    ~TAppWindow() override { delete TwainClassPtr; }

    void CMSelectSource(TMessage&) { TwainClassPtr->SelectSource(HWindow); }

    void CMAcquire(TMessage&) {
        // The program's own writable copy of the fixed name, with room for the extension.
        const std::string name = FixedFile();
        std::vector<char> buffer(name.begin(), name.end());
        // The five extra zero bytes hold four more characters and the terminator: "/tmp/scan" has
        // 9 characters, so the buffer is 14 bytes.
        buffer.resize(name.size() + 5, '\0');
        TwainClassPtr->ScanImage(buffer.data(), buffer.size());
    }

    void CMHelp(TMessage&) {
        win::MessageBox(HWindow, "Sample TWAIN Application: acquires one image through Keldrin.",
                        "Sample TWAIN Application", win::MB_OK);
    }

    bool CanClose() override { return true; }

    keldrin::Twain* TwainClassPtr;
};

class TSampleTWAINApp : public framework::TApplication {
public:
    using TApplication::TApplication;
    // Called from Run rather than from a constructor, so this override takes effect. The base
    // class deletes MainWindow.
    void InitMainWindow() override { MainWindow = new TAppWindow(nullptr, Name.c_str()); }
};

int WinMain(win::HINSTANCE instance, win::HINSTANCE previous, const char* commandLine, int) {
    framework::RegisterMenuResource(
        "CmdMenu",
        {{"&File",
          0,
          {{"&Select Source...", CM_SELECTSOURCE}, {"&Acquire...", CM_ACQUIRE}, {"E&xit", framework::CM_EXIT}}},
         {"&Help", CM_HELP, {}}});
    TSampleTWAINApp app(kAppName, instance, previous, commandLine, win::SW_SHOWMAXIMIZED);
    return app.Run();
}

}  // namespace

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    // A write past the file-size limit fails (and is reported) instead of ending the program
    // with the screen in use and a half-written file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        auto backend = veskor::platform::OpenTerminalBackend();
        veskor::platform::Machine machine(*backend);
        win::AttachMachine(&machine);
        const int status = WinMain(win::ModuleOfAddress(reinterpret_cast<const void*>(&WinMain)), 0,
                                   commandLine.c_str(), win::SW_SHOWNORMAL);
        win::AttachMachine(nullptr);
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "app: %s\n", e.what());
        return 1;
    }
}
