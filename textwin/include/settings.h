// The settings in force, the library's and the workbench's: what an application reads of them
// and how it changes them (the configuration file reads and writes the same values).
#pragma once
#include <string>
#include <string_view>

#include "config.h"
#include "types.h"

namespace textwin {

const LibraryConfig& CurrentConfig();
void SetConfig(const LibraryConfig& config);
void SetTabStopWidth(s16 width);
void SetColorTable(const ColorTable& table);
// The printer port chosen, at most four characters; "" when none is.
std::string PrinterPort();
// Keeps the first four characters of `port`.
void SetPrinterPort(std::string_view port);

const WorkbenchOptions& CurrentOptions();
void SetOptions(const WorkbenchOptions& options);

}  // namespace textwin
