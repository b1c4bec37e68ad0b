// Printing the edited text on the printer device with margins, line wrap and page breaks,
// and the Printer setup dialog.
#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dialog.h"
#include "workbench_state.h"

namespace veskor::workbench {

// The device names the setup dialog offers, in its order.
inline constexpr std::array<const char*, 7> kPrinterPorts = {"Lpt1", "Lpt2", "Lpt3", "Com1", "Com2", "Com3", "Com4"};
inline constexpr s16 kPrintBarLength = 20;

// Where the printer stands on its page: lines ended on the page and the column of the next
// character, the left margin included.
struct PrintPage {
    s16 printedLines = 0;
    s16 printColumn = 0;
};

// Prints one character with the page layout of the configuration's margins. The stream gets
// the bytes a DOS text-mode stream would send: every line feed goes out after a carriage return.
void PrintChar(PrintPage& page, std::FILE* stream, char c);

// The file behind a device name (one of kPrinterPorts, any case): VESKOR_LPT1 and the like
// when set and not empty, else /dev/lp0..2 and /dev/ttyS0..3. No value for any other name.
struct PrinterPath {
    std::string path;
    bool overridden = false;  // named by the environment: a plain file may be created
};
std::optional<PrinterPath> PrinterDevicePath(std::string_view port);

// The text as the editor shows it: every tab as blanks up to the next tab stop.
std::string ExpandTabs(std::string_view text, s16 tabWidth);

// Prints the text on the stream, calling `report` with every new percentage (of the bytes
// printed) until it answers false; a run that ends without having reported 100 reports it.
void PrintWithProgress(std::string_view text, std::FILE* stream, const std::function<bool(s16 percent)>& report);

// Prints the text on the configured device with the progress box and the form-feed question.
void PrintText(std::string_view text);
// Prints the edited text.
void PrintSource();

s16 PrintSetupHandler(Window* w, u16 message, textwin::Param p1, textwin::Param p2);
// The Printer Setup dialog; OK keeps the port typed or chosen.
void PrinterSetup();
textwin::DialogTemplate& PrintSetupTemplate();

}  // namespace veskor::workbench
