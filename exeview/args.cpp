// Option parsing: an option may stand anywhere and more than once; its first occurrence counts.
#include "args.h"

#include <cstdio>

namespace pelmont {

namespace {

struct CmdArg {
    const char* argstring;
    bool Context::*flag;   // or null
    bool takes_file_name;  // "-f": the next argument is the pattern
    int numargs;
    const char* helpstring;
};

const CmdArg kCmdArgs[] = {
    {"-v", &Context::verbose, false, 0, "\tProduce all possible diagnostic output."},
    {"-dumpsegs", &Context::dump_segs, false, 0, "\tProduce formatted hex dump of all segments/pages."},
    {"-r", &Context::recurse, false, 0, "\tRecurse through all subdirectories."},
    {"-f", nullptr, true, 1, "<filename>\tShow file <filename>."},
    {"-type", &Context::type_only, false, 0, "\tOnly show exe/dll type (MZ,NE,LE,LX,PE)."},
};

const CmdArg* FindArg(const std::string& text) {
    for (const CmdArg& row : kCmdArgs)
        if (text == row.argstring) return &row;
    return nullptr;
}

}  // namespace

int flagset(const std::vector<std::string>& args, const std::string& flag) {
    for (std::size_t i = 1; i < args.size(); ++i)
        if (args[i] == flag) return static_cast<int>(i);
    return -1;
}

ArgsResult ProcessArgs(const std::vector<std::string>& args, Context& ctx) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "?" || args[i] == "-?") return ArgsResult::kUsage;
        const CmdArg* row = FindArg(args[i]);
        if (row == nullptr) {
            std::fprintf(ctx.err, "Argument %s not recognized\n", args[i].c_str());
            return ArgsResult::kUsageError;
        }
        i += static_cast<std::size_t>(row->numargs);
    }
    // Every argument is looked at again, option arguments included: "-f -r" sets the
    // pattern "-r" and also turns recursion on.
    for (const CmdArg& row : kCmdArgs) {
        const int k = flagset(args, row.argstring);
        if (row.takes_file_name) {
            if (k > 0 && static_cast<std::size_t>(k) + 1 < args.size()) {
                ctx.pattern = args[static_cast<std::size_t>(k) + 1];
                ctx.has_pattern = true;
            }
        } else if (row.flag != nullptr) {
            ctx.*row.flag = k > 0;
        }
    }
    return ArgsResult::kRun;
}

void ShowArgs(Context& ctx) {
    for (const CmdArg& row : kCmdArgs) std::fprintf(ctx.err, "\t%s %s\n", row.argstring, row.helpstring);
}

}  // namespace pelmont
