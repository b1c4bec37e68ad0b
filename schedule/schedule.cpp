// Reads the names into the fixed-width table, then prints each day's pairings and turns
// the table one place, entry 1 held fixed.
#include "schedule.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace kolvaris {

namespace {

// Entries 1..kMaxTeams; index 0 is unused so that the numbering is the listing's.
using TeamTable = std::vector<TextField>;

// Returns the number of names, or nothing when the input could not be read. A line
// starting with the end marker, or the end of the input, ends the list; the marker line
// stays in the table behind the names.
std::optional<int> ReadTeamNames(Console& console, TeamTable& table) {
    console.Display("Enter Teams Names... Ends with *");
    int teamCount = 1;
    for (;;) {
        if (!console.Accept(table[teamCount])) {
            if (console.InputFailed()) return std::nullopt;
            table[teamCount].Assign(std::string(1, kEndMarker));
            return SubtractOne(teamCount);
        }
        if (table[teamCount].FirstCharacter() == kEndMarker) return SubtractOne(teamCount);
        if (Compare(teamCount, kMaxTeams) >= 0) return teamCount;
        teamCount = AddOne(teamCount);
    }
}

// With an odd count the entry behind the last name joins as the partner of the team
// that rests.
int ComputeEvenCount(int teamCount) {
    return 2 * IntegerPart(AddOne(teamCount), 2);
}

void PrintDay(Console& console, const TeamTable& table, int dayNumber, int evenCount) {
    char day[8];
    std::snprintf(day, sizeof day, "%3d", dayNumber);
    console.Display("Day ", LineEnd::Continue);
    console.Display(day);
    for (int k = 1, l = evenCount; Compare(k, l) <= 0; k = AddOne(k), l = SubtractOne(l)) {
        console.Display(table[k].Text(), LineEnd::Continue);
        console.Display(" .VS. ", LineEnd::Continue);
        console.Display(table[l].Text());
    }
}

void RotateTeams(TeamTable& table, int evenCount) {
    const TextField holdName = table[evenCount];
    for (int m = evenCount; Compare(m, 3) >= 0; m = SubtractOne(m)) table[m] = table[m - 1];
    table[2] = holdName;
}

}  // namespace

int ScheduleMain(Console& console) {
    TeamTable table(kMaxTeams + 1, TextField(kNameWidth));
    const std::optional<int> teamCount = ReadTeamNames(console, table);
    if (!teamCount) return kInputFailed;  // a schedule of part of the list would be wrong
    const int evenCount = ComputeEvenCount(*teamCount);
    for (int dayNumber = 1; Compare(dayNumber, SubtractOne(evenCount)) <= 0; dayNumber = AddOne(dayNumber)) {
        PrintDay(console, table, dayNumber, evenCount);
        RotateTeams(table, evenCount);
    }
    return 0;
}

}  // namespace kolvaris
