// The round-robin schedule: team names typed one per line, then one day after another
// by the circle method (team 1 stays, the others turn one place a day).
#pragma once

#include "monitor.h"

namespace kolvaris {

inline constexpr int kMaxTeams = 100;
inline constexpr std::size_t kNameWidth = 25;
inline constexpr char kEndMarker = '*';

inline constexpr int kInputFailed = 1;  // exit status when the names could not be read

// The whole program: dialogue and listing on `console`; returns the exit status. No
// schedule is printed when the input could not be read.
int ScheduleMain(Console& console);

}  // namespace kolvaris
