// Command-line options of the viewer: the option table, its parser and the usage text.
#pragma once

#include <string>
#include <vector>

#include "context.h"

namespace pelmont {

enum class ArgsResult {
    kRun,         // search and show
    kUsage,       // "?" or "-?": the usage was asked for
    kUsageError,  // an argument was not recognised (already reported)
};

// Index (1 to args.size()-1) of the first argument equal to flag, else -1.
int flagset(const std::vector<std::string>& args, const std::string& flag);

// args[0] is the program name.
ArgsResult ProcessArgs(const std::vector<std::string>& args, Context& ctx);

void ShowArgs(Context& ctx);

}  // namespace pelmont
