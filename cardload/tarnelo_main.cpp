// tarnelo FILE: downloads FILE into the card on the printer port.
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

#include "download.h"
#include "simulated_card.h"
#include "terminal_io.h"

namespace {

// Joins the arguments into one command tail, gathers the console, speaker, port opener and card
// size, and hands them to the download. The size is read first, so a bad setting ends the run
// before the terminal is touched.
int Run(int argc, char** argv) {
    using namespace cardload;
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    std::size_t capacity = 0;
    try {
        capacity = CardCapacityFromEnvironment();
    } catch (const PortError& error) {
        std::fprintf(stderr, "tarnelo: %s\n", error.what());
        return 1;
    }
    std::unique_ptr<ConsoleDevice> device;
    // Both ends must be terminals; if either is redirected, plain streams are used.
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO))
        device = std::make_unique<TerminalDevice>(STDIN_FILENO, STDOUT_FILENO);
    else
        device = std::make_unique<StreamDevice>(std::cin, std::cout);
    Console console(*device);
    const auto speaker = SpeakerFromEnvironment(STDOUT_FILENO);
    const std::string setting = PortSettingFromEnvironment();
    // The port is opened when the download calls this, not here. The setup holds references, so
    // the locals above must outlive DownloadMain.
    DownloadSetup setup{console, *speaker, [&] { return OpenPort(setting); }, capacity};
    const int status = DownloadMain(setup, tail);
    console.Finish();
    std::cout.flush();
    // Failed output turns even a status of 0 into 1.
    if (!std::cout) {
        std::fprintf(stderr, "tarnelo: cannot write the output\n");
        return 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // A write past the file-size limit fails (EFBIG) and is reported, instead of ending the run.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarnelo: %s\n", error.what());
        return 1;
    }
}
