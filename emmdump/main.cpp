// dorvik: lists the expanded-memory manager's import structure. It runs on the Linux host,
// or on the simulated PC described by the machine file that DORVIK_MACHINE names.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "dorvik.h"
#include "format.h"
#include "linux_host.h"
#include "simulated_pc.h"

namespace {

// Messages name files and quote the machine file's words: shown escaped.
int Refuse(const std::string& message) {
    std::cerr << "dorvik: " << dorvik::Escaped(message) << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<dorvik::Machine> machine;
    const dorvik::SimulatedPc* simulated = nullptr;
    if (const char* file = std::getenv("DORVIK_MACHINE"); file != nullptr && *file != '\0') {
        try {
            auto pc = dorvik::LoadSimulatedPc(file);
            simulated = pc.get();
            machine = std::move(pc);
        } catch (const dorvik::MachineFileError& e) {
            return Refuse(e.what());
        }
    } else {
        machine = std::make_unique<dorvik::LinuxHost>();
    }
    int status = dorvik::RunDorvik({argv + (argc > 0 ? 1 : 0), argv + argc}, *machine, std::cout);
    std::cout.flush();
    if (!std::cout) status = Refuse("the listing could not be written");
    if (simulated != nullptr && simulated->LogWriteError() != 0)
        status = Refuse("call log " + simulated->LogPath() +
                        " could not be written: " + std::strerror(simulated->LogWriteError()));
    return status;
}
