// dorvik: lists the expanded-memory manager's import structure. It runs on the Linux host,
// or on the simulated PC described by the machine file that DORVIK_MACHINE names.
#include <cstdlib>
#include <iostream>
#include <memory>

#include "dorvik.h"
#include "linux_host.h"
#include "simulated_pc.h"

int main(int argc, char** argv) {
    std::unique_ptr<dorvik::Machine> machine;
    if (const char* file = std::getenv("DORVIK_MACHINE"); file != nullptr && *file != '\0') {
        try {
            machine = dorvik::LoadSimulatedPc(file);
        } catch (const dorvik::MachineFileError& e) {
            std::cerr << "dorvik: " << e.what() << "\n";
            return 1;
        }
    } else {
        machine = std::make_unique<dorvik::LinuxHost>();
    }
    const int status = dorvik::RunDorvik({argv + (argc > 0 ? 1 : 0), argv + argc}, *machine, std::cout);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "dorvik: the listing could not be written\n";
        return 1;
    }
    return status;
}
