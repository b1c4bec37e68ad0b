// The dumper's steps: options, machine class, the manager's device and address, the
// start-up broadcast, the copy around the virtual-8086 switch, the listing, the exit broadcast.
#include "dorvik.h"

#include <array>

#include "block_move.h"
#include "emm_manager.h"
#include "format.h"
#include "import_listing.h"
#include "options.h"
#include "program_data.h"

namespace dorvik {

namespace {

constexpr int kFailure = 1;
constexpr int kUsageError = 2;

// Says why a copy failed; true when it did.
bool ReportCopy(MoveResult result, std::ostream& out) {
    switch (result) {
        case MoveResult::kDone: return false;
        case MoveResult::kFailed: out << "block move failed\n"; return true;
        case MoveResult::kOutOfReach:
            out << "import structure above 16 MB: out of the block move's reach\n";
            return true;
    }
    return true;
}

void DumpBuffer(Machine& machine, FarPointer buffer, std::uint32_t address, const Options& o, std::ostream& out) {
    std::array<std::uint8_t, kCopySize> copy{};
    machine.ReadMemory(buffer.Linear(), copy);
    out << DumpImportStruct(copy, address, o.raw_dump, o.detailed);
}

}  // namespace

int RunDorvik(const std::vector<std::string>& args, Machine& machine, std::ostream& out) {
    const auto options = ParseOptions(args);
    if (!options) {
        out << kUsage;
        return kUsageError;
    }
    const int machine_class = DetectMachine(machine);
    if (machine_class == 0) {
        out << "unknown machine\n";
        return kFailure;
    }
    BlockMover mover(machine, machine_class);
    if (options->use_rom_entry) mover.UseRomInt15Entry();

    const auto device = OpenEmmDevice(machine);
    if (!device) {
        out << "can't open emm\n";
        return kFailure;
    }
    const std::uint32_t address = GetImportStructAddress(machine, *device, out);
    CloseDevice(machine, *device);
    if (address == 0) return kFailure;

    const FarPointer entry = WinInitBroadcast(machine, options->windows_version);
    out << Format("v86/prot switch entry:%08lx\n", static_cast<unsigned long>(entry.Packed()));
    if (entry.IsNull()) {
        out << "illegal entry\n";
        WinExitBroadcast(machine);
        return kFailure;
    }

    // With the ROM entry the copy is made while the manager is off; otherwise it is made
    // afterwards, through the manager.
    MoveResult copied;
    FarPointer buffer;
    if (options->use_rom_entry) {
        SwitchV86Off(machine, entry);
        copied = mover.CopyPhysical(address, kFirstBuffer, kCopySize);
        SwitchV86On(machine, entry);
        buffer = kFirstBuffer;
    } else {
        SwitchV86Off(machine, entry);
        SwitchV86On(machine, entry);
        copied = mover.CopyPhysical(address, kSecondBuffer, kCopySize);
        buffer = kSecondBuffer;
    }
    if (ReportCopy(copied, out)) {
        WinExitBroadcast(machine);
        return kFailure;
    }
    DumpBuffer(machine, buffer, address, *options, out);
    WinExitBroadcast(machine);
    return 0;
}

}  // namespace dorvik
