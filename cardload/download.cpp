// The card download program's steps.
#include "download.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <vector>

namespace cardload {

namespace {

struct OutputPosition {
    int row;
    int column;
};

// The screen line the command was typed on, and the column behind the program's name there.
// The command stands on the line above the cursor; when the name is not found there the output
// stays on the cursor's own line (never over a line that holds something else).
OutputPosition FindCommandLinePosition(const Console& console, bool& nameFound) {
    const int row = console.Row();
    const int column = console.Column();
    const std::string own = kOwnName;
    nameFound = false;
    if (row > 1) {
        std::string line;
        for (int c = 1; c <= 40; ++c) line += static_cast<char>(std::toupper(console.CharacterAt(row - 1, c)));
        const auto found = line.find(own);
        if (found != std::string::npos) {
            nameFound = true;
            return {row - 1, static_cast<int>(found) + 1 + static_cast<int>(own.size()) + 1};
        }
    }
    return {row, column};
}

void Fail(DownloadSetup& setup, const std::string& text) {
    setup.console.Print(text);
    PlayTune(setup.speaker, kFailureTune);
}

// False when the file cannot be opened or read to its end (a directory among them).
bool ReadWholeFile(const std::string& name, std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::uint8_t chunk[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    if (!ok) bytes.clear();
    return ok;
}

int DownloadFile(DownloadSetup& setup, const std::string& name) {
    Console& console = setup.console;
    std::vector<std::uint8_t> bytes;
    // The file is only read: a missing file is reported, not created.
    if (!ReadWholeFile(name, bytes) || bytes.empty()) {
        Fail(setup, "Could not open file \"" + name + "\" - 0 bytes downloaded.");
        return 1;
    }
    if (bytes.size() > setup.cardCapacity) {
        Fail(setup, "File \"" + name + "\" is too large for the card (" + std::to_string(bytes.size()) +
                        " bytes, at most " + std::to_string(setup.cardCapacity) + ") - 0 bytes downloaded.");
        return 1;
    }
    std::unique_ptr<PrinterPort> port;
    try {
        port = setup.openPort();
    } catch (const PortError& error) {
        Fail(setup, std::string(error.what()) + " - 0 bytes downloaded.");
        return 1;
    }

    const long long fileSize = static_cast<long long>(bytes.size());
    console.Print("Downloading ");
    console.PrintNumber(fileSize);
    console.Print(" bytes. ");
    long long byteIndex = 0;
    try {
        port->WriteControl(kCtlStart);
        console.Print("Address: 0");
        const int noteRow = console.Row();
        const int noteColumn = console.Column() - 1;
        int progressCounter = 0;
        for (; byteIndex < fileSize; ++byteIndex) {
            if (++progressCounter > kProgressStep) {
                progressCounter = 0;
                console.Locate(noteRow, noteColumn);
                console.PrintNumber(byteIndex);
            }
            port->WriteData(bytes[static_cast<std::size_t>(byteIndex)]);
            for (std::uint8_t control : {kCtlIdle, kCtlWrite, kCtlIdle, kCtlClockLow, kCtlIdle})
                port->WriteControl(control);
        }
        if (progressCounter != 0) {
            console.Locate(noteRow, noteColumn);
            console.PrintNumber(byteIndex);
        }
        port->WriteControl(kCtlRelease);
        port->Close();
    } catch (const PortError& error) {
        console.NewLine();
        Fail(setup, std::string(error.what()) + " - stopped after " + std::to_string(byteIndex) + " bytes.");
        return 1;
    }
    port.reset();
    PlayTune(setup.speaker, kSuccessTune);
    console.Print("-Done.-");
    return 0;
}

}  // namespace

std::string CommandTailName(const std::string& tail) {
    std::string name = tail.substr(std::min(tail.find_first_not_of(' '), tail.size()));
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

int DownloadMain(DownloadSetup& setup, const std::string& commandTail) {
    Console& console = setup.console;
    bool nameFound = false;
    OutputPosition at = FindCommandLinePosition(console, nameFound);
    console.Locate(at.row, at.column);

    // Linux names are case-sensitive: the name is opened as typed; the upper-cased tail only
    // measures how far the typed command reaches.
    std::string name = commandTail.substr(std::min(commandTail.find_first_not_of(' '), commandTail.size()));
    if (!name.empty()) {
        if (nameFound) {
            at.column += static_cast<int>(CommandTailName(commandTail).size()) + 1;
            console.Locate(at.row, at.column);
        } else {
            console.Print(name + " ");  // the command is not on the screen: show what is loaded
        }
    } else {
        console.Print("Enter filename to download ? ");
        console.ReadLine(name);
        // A blank name is reported on the line below the prompt, which stays as it was.
        if (name.find_first_not_of(' ') == std::string::npos) {
            console.Print("Bad file name");
            return 1;
        }
        console.Locate(at.row, at.column);
        console.Print(name + " ");
    }
    return DownloadFile(setup, name);
}

}  // namespace cardload
