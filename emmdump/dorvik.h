// The dumper's run from the command line to the exit status, over any machine.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "machine.h"

namespace dorvik {

// `args` are the arguments after the program name. Returns the exit status: 0 after the
// listing, 1 when the machine, the manager or the copy fails, 2 for a usage error.
int RunDorvik(const std::vector<std::string>& args, Machine& machine, std::ostream& out);

}  // namespace dorvik
