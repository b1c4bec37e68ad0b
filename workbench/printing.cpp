// Printing the edited text on the printer device with margins, line wrap and page breaks,
// and the Printer setup dialog.
#include "printing.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "combobox.h"
#include "editor_window.h"
#include "message_box.h"
#include "messages.h"
#include "progress_box.h"
#include "settings.h"

namespace veskor::workbench {

using textwin::CurrentConfig;
using textwin::Param;
using textwin::PrinterPort;

namespace {

constexpr char kFormFeed = 0x0C;
constexpr s16 kPortLength = 4;  // characters of a device name kept by the setup dialog

// unique_ptr doesn't call its deleter for a null pointer, so fclose gets only streams that were
// opened.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using PrinterStream = std::unique_ptr<std::FILE, FileCloser>;

// A DOS text-mode stream sends a line feed as carriage return and line feed.
void PutDeviceChar(std::FILE* stream, char c) {
    if (c == '\n') std::fputc('\r', stream);
    std::fputc(static_cast<unsigned char>(c), stream);
}

void PutDeviceText(std::FILE* stream, std::string_view text) {
    for (char c : text) PutDeviceChar(stream, c);
}

// Opens the device for writing without waiting for a port's carrier; only a file named by
// the environment may be created, so a missing /dev entry stays missing.
PrinterStream OpenPrinter(const PrinterPath& device) {
    // O_APPEND makes a file named by the environment grow with each print instead of being
    // overwritten. O_NOCTTY keeps a serial port from becoming the controlling terminal of the
    // process.
    const int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (device.overridden ? O_CREAT : 0);
    const int fd = ::open(device.path.c_str(), flags, 0644);
    if (fd < 0) return {};
    // Non-blocking mode was wanted for the open alone. Left on, writes to a busy printer would
    // fail with EAGAIN instead of waiting.
    if (const int status = ::fcntl(fd, F_GETFL); status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    std::FILE* stream = ::fdopen(fd, "a");
    // Until fdopen succeeds nothing owns the descriptor, so it has to be closed by hand;
    // afterwards fclose closes it along with the stream.
    if (stream == nullptr) {
        ::close(fd);
        return {};
    }
    return PrinterStream(stream);
}

void ShowPrintError(const char* text) {
    textwin::ShowMessageDialog(nullptr, "Error", text, 1, textwin::ErrorDialogHandler, "   OK   ", nullptr,
                               textwin::ID_OK, textwin::ID_CANCEL, textwin::TRUE);
}

// The seven names in their own spelling, whatever case the user typed them in.
std::string CanonicalPort(std::string_view typed) {
    // The lengths are compared first because std::equal takes its length from typed alone and
    // could otherwise run past the end of port.
    for (const char* port : kPrinterPorts)
        if (typed.size() == std::strlen(port) && std::equal(typed.begin(), typed.end(), port, [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return port;
    // An unlisted name comes back as typed; PrinterDevicePath is where it gets refused.
    return std::string(typed);
}

textwin::DialogTemplate MakePrintSetup() {
    using namespace textwin;
    DialogTemplate t;
    t.helpName = "PrintSetup";
    t.title = "Printer Setup";
    t.height = 8;
    t.width = 32;
    const ControlSlot slots[] = {
        MakeSlot(TEXT, 4, 1, 1, 5, ID_PRINTERPORT, "ID_PRINTERPORT", "~Port:"),
        MakeSlot(COMBOBOX, 12, 1, 8, 9, ID_PRINTERPORT, "ID_PRINTERPORT"),
        MakeSlot(BUTTON, 1, 4, 1, 8, ID_OK, "ID_OK", "   ~OK   ", 1),
        MakeSlot(BUTTON, 11, 4, 1, 8, ID_CANCEL, "ID_CANCEL", " ~Cancel ", 1),
        MakeSlot(BUTTON, 21, 4, 1, 8, ID_HELP, "ID_HELP", "  ~Help  ", 1),
    };
    std::copy(std::begin(slots), std::end(slots), t.controls.begin());
    return t;
}

}  // namespace

void PrintChar(PrintPage& page, std::FILE* stream, char c) {
    const textwin::LibraryConfig& config = CurrentConfig();
    // The wrap waits for the next character, so a line that exactly fills the width and then ends
    // in '\n' gives one line end, not two. printColumn includes the left margin: with margins 5
    // and 70 a line holds 65 characters.
    if (c == '\n' || page.printColumn >= config.rightMargin) {
        PutDeviceText(stream, "\r\n");
        // The page turns on equality, so the count has to start below bottomLine. After a form
        // feed it restarts at topMargin, counting the blank lines just sent: with topMargin 3 and
        // bottomLine 55 the new page takes 52 lines of text.
        if (++page.printedLines == config.bottomLine) {
            std::fputc(kFormFeed, stream);
            for (s16 i = 0; i < config.topMargin; ++i) PutDeviceChar(stream, '\n');
            page.printedLines = config.topMargin;
        }
        page.printColumn = 0;
        // A newline is used up by the line end. A character that caused a wrap goes on and becomes
        // the first one of the new line.
        if (c == '\n') return;
    }
    // The margin is written only when a line gets its first character, so empty lines carry no
    // trailing blanks.
    if (page.printColumn == 0)
        for (s16 i = 0; i < config.leftMargin; ++i, ++page.printColumn) std::fputc(' ', stream);
    ++page.printColumn;
    // Bytes from 0x80 on print as blanks.
    std::fputc(static_cast<unsigned char>(c) >= 0x80 ? ' ' : c, stream);
}

std::optional<PrinterPath> PrinterDevicePath(std::string_view port) {
    const std::string name = CanonicalPort(port);
    const auto known =
        std::find_if(kPrinterPorts.begin(), kPrinterPorts.end(), [&](const char* p) { return name == p; });
    if (known == kPrinterPorts.end()) return std::nullopt;
    // Relies on every listed name having its digit at index 3. Ports count from 1 and Linux
    // devices from 0, so "Lpt1" leads to /dev/lp0.
    const char unit = name[3];
    const bool parallel = name.starts_with("Lpt");
    std::string variable = "VESKOR_" + name;
    std::transform(variable.begin(), variable.end(), variable.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    // For "Lpt1" the variable is VESKOR_LPT1. A value that isn't empty replaces the device path,
    // and the true flag lets OpenPrinter create that file; an empty value counts as unset.
    if (const char* value = std::getenv(variable.c_str()); value != nullptr && *value != '\0')
        return PrinterPath{value, true};
    return PrinterPath{std::string(parallel ? "/dev/lp" : "/dev/ttyS") + static_cast<char>(unit - 1), false};
}

std::string ExpandTabs(std::string_view text, s16 tabWidth) {
    // A width of 0 would divide by zero in the modulo below, so anything under 1 counts as 1.
    const int width = std::max<int>(tabWidth, 1);
    std::string out;
    out.reserve(text.size());
    int column = 0;
    for (char c : text) {
        if (c == '\t') {
            // The test comes last so that a tab gives at least one blank. With width 4, a tab at
            // column 2 adds two blanks and one at column 4 adds four.
            do {
                out.push_back(' ');
                ++column;
            } while (column % width != 0);
            continue;
        }
        out.push_back(c);
        column = c == '\n' ? 0 : column + 1;
    }
    return out;
}

void PrintWithProgress(std::string_view text, std::FILE* stream, const std::function<bool(s16 percent)>& report) {
    PrintPage page;
    // No percentage equals the one before the first, so that even a text of one character
    // reports 100 (which closes the progress box).
    s16 last = -1;
    bool goingOn = true;
    const std::int64_t n = static_cast<std::int64_t>(text.size());
    for (std::int64_t count = 0; goingOn && count < n;) {
        PrintChar(page, stream, text[static_cast<std::size_t>(count)]);
        ++count;
        // Computed in 64 bits, so count * 100 doesn't overflow on a long text. Three characters
        // report 33, 66 and 100; in a text of 200 only every second character brings a new
        // percentage and a call.
        const s16 percent = static_cast<s16>(count * 100 / n);
        if (percent != last) {
            last = percent;
            goingOn = report(percent);
        }
    }
    // The last character of a text brings the percentage to 100 inside the loop, so this call
    // serves the empty text, for which the loop and its division by n never run.
    if (goingOn && last < 100) report(100);
}

void PrintText(std::string_view text) {
    const std::string port = PrinterPort();
    if (port.empty()) {
        ShowPrintError("No printer selected");
        return;
    }
    const auto device = PrinterDevicePath(port);
    PrinterStream stream = device ? OpenPrinter(*device) : PrinterStream{};
    if (!stream) {
        ShowPrintError("Cannot open printer file");
        return;
    }
    // Tested after the port is opened, so a missing printer is reported even when there is nothing
    // to print.
    if (text.empty()) return;

    const Window* editor = Wb().editWnd;
    const char* title = editor != nullptr && editor->title ? editor->title->c_str() : nullptr;
    Window* bar = textwin::OpenProgressBox(kPrintBarLength, title, "Printing");
    // The report of 100 closes the box, so bar must not be used after this call. A zero from
    // ReportProgress stops the printing.
    PrintWithProgress(text, stream.get(), [bar](s16 percent) { return textwin::ReportProgress(bar, percent) != 0; });
    // Asked after a stopped print as well, when a partly filled page may be in the printer. The
    // stream is flushed and closed when the function returns.
    if (textwin::AskYesNo("Form Feed?")) std::fputc(kFormFeed, stream.get());
}

void PrintSource() {
    // Tabs have to go first: PrintChar counts one column for each character, so a raw tab would
    // upset the line wrap.
    PrintText(ExpandTabs(SourceText(), CurrentConfig().tabWidth));
}

textwin::DialogTemplate& PrintSetupTemplate() {
    auto& t = Wb().printSetupDialog;
    if (!t) t = std::make_unique<textwin::DialogTemplate>(MakePrintSetup());
    return *t;
}

s16 PrintSetupHandler(Window* w, u16 message, Param p1, Param p2) {
    using namespace textwin;
    switch (message) {
        case CREATED: {
            // The base handler runs before the port's text and list are filled in, and its result
            // is returned from here so that it doesn't handle CREATED a second time below.
            const s16 result = DialogHandler(w, message, p1, p2);
            SetControlText(w, ID_PRINTERPORT, PrinterPort().c_str());
            for (const char* port : kPrinterPorts) AddComboListLine(w, ID_PRINTERPORT, port);
            return result;
        }
        case COMMAND:
            if (p1 == ID_OK && p2 == 0) {
                // One byte longer than the limit and zeroed, so the text stays terminated even
                // when all kPortLength characters are filled.
                char typed[kPortLength + 1] = {};
                GetControlText(w, ID_PRINTERPORT, typed, kPortLength);
                const std::string port = CanonicalPort(typed).substr(0, kPortLength);
                SetPrinterPort(port);
            }
            // OK still goes on to DialogHandler below, after the port has been stored.
            break;
        default: break;
    }
    return DialogHandler(w, message, p1, p2);
}

void PrinterSetup() {
    textwin::RunDialog(Wb().applWnd, &PrintSetupTemplate(), textwin::TRUE, PrintSetupHandler);
}

}  // namespace veskor::workbench
