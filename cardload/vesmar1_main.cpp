// vesmar1: the printer-port line tester.
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <unistd.h>

#include "line_test.h"

namespace {

// Opens the port named by the environment, picks the screen and keyboard, runs the line tester and
// turns the outcome into an exit status. The port comes first, so a bad setting is reported before
// the screen is touched. With a terminal at both ends the full-screen device and raw keys are
// used, otherwise plain streams. Run reports port errors itself; main catches other exceptions.
int Run() {
    using namespace cardload;
    std::unique_ptr<PrinterPort> port;
    try {
        port = OpenPort(PortSettingFromEnvironment());
    } catch (const PortError& error) {
        std::fprintf(stderr, "vesmar1: %s\n", error.what());
        return 1;
    }
    const bool terminal = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
    // The device is declared before the keyboard and so destroyed after it: the resize callbacks
    // held by the keyboard refer to the screen.
    std::unique_ptr<ConsoleDevice> device;
    std::unique_ptr<Keyboard> keyboard;
    if (terminal) {
        auto screen = std::make_unique<TerminalDevice>(STDIN_FILENO, STDOUT_FILENO, true);
        auto keys = std::make_unique<TerminalKeyboard>(STDIN_FILENO);
        // The reference stays good after the move below, since moving a unique_ptr does not move
        // the object it owns.
        TerminalDevice& shown = *screen;
        keys->FollowResizes([&shown] { shown.Refresh(); }, [&shown] { return shown.ShowsSizeNotice(); });
        device = std::move(screen);
        keyboard = std::move(keys);
    } else {
        device = std::make_unique<StreamDevice>(std::cin, std::cout);
        keyboard = std::make_unique<StreamKeyboard>(std::cin);
    }
    Console console(*device);
    int status = 0;
    try {
        status = PortTestMain(console, *keyboard, *port);
        // Closed inside the try, so that a port error raised by closing is reported like one from
        // a write.
        port->Close();
    } catch (const PortError& error) {
        // The screen is finished and the keyboard released first, so the message comes after the
        // program's own output.
        console.Finish();
        keyboard.reset();
        std::fprintf(stderr, "vesmar1: %s\n", error.what());
        return 1;
    }
    std::cout.flush();
    // A failed write of the output shows in the stream's state after the flush and turns success
    // into status 1.
    return std::cout ? status : 1;
}

}  // namespace

int main() {
    // A write past the file-size limit fails (EFBIG) and is reported, instead of ending the run.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vesmar1: %s\n", error.what());
        return 1;
    }
}
