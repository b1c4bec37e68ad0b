// kolvaris: reads up to 100 team names from standard input and prints a round-robin
// schedule on standard output.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>

#include "fd_input.h"
#include "monitor.h"
#include "schedule.h"

int main() {
    kolvaris::FdInputBuffer input_buffer(STDIN_FILENO);
    std::istream input(&input_buffer);
    kolvaris::Console console(input, std::cout);
    int status = kolvaris::ScheduleMain(console);
    // A schedule that could not be written is not a success.
    if (!std::cout.flush()) {
        std::fputs("kolvaris: cannot write the schedule\n", stderr);
        status = 1;
    }
    if (input_buffer.error() != 0) {
        std::fprintf(stderr, "kolvaris: cannot read the team names: %s\n", std::strerror(input_buffer.error()));
        status = 1;
    }
    return status;
}
