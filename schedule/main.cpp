// kolvaris: reads up to 100 team names from standard input and prints a round-robin
// schedule on standard output.
#include <cstdio>
#include <iostream>

#include "monitor.h"
#include "schedule.h"

int main() {
    kolvaris::Console console(std::cin, std::cout);
    const int status = kolvaris::ScheduleMain(console);
    // A schedule that could not be written is not a success.
    if (!std::cout.flush()) {
        std::fputs("kolvaris: cannot write the schedule\n", stderr);
        return 1;
    }
    return status;
}
