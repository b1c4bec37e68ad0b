// Entry point of pelmont, the executable header viewer.
#include <string>
#include <vector>

#include "pelmont.h"

int main(int argc, char** argv) {
    pelmont::Context ctx;
    const std::vector<std::string> args(argv, argv + argc);
    return pelmont::RunPelmont(args, ctx);
}
