// Talking to the expanded-memory manager: its device and IOCTL, the Windows start-up and
// exit broadcasts, and the virtual-8086 switch entry the start-up broadcast hands back.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

#include "machine.h"

namespace dorvik {

// 0 none recognised, 1 AT-class PC, 2 the second class (known only by its clock call).
int DetectMachine(Machine& machine);

// Opens "EMMXXXX0", else "$MMXXXX0", else "EMMQXXX0"; the handle of the first that opens.
std::optional<std::uint16_t> OpenEmmDevice(Machine& machine);
void CloseDevice(Machine& machine, std::uint16_t handle);

// Asks the device for the import structure's physical address and prints it with the
// version; 0 when the IOCTL read fails (after saying so).
std::uint32_t GetImportStructAddress(Machine& machine, std::uint16_t handle, std::ostream& out);

// The switch entry (0:0 when nobody returned one).
FarPointer WinInitBroadcast(Machine& machine, std::uint16_t windows_version);
void WinExitBroadcast(Machine& machine);

// Off disables interrupts before the call; on enables them only after its call, so that
// everything between the two runs with interrupts off.
void SwitchV86Off(Machine& machine, FarPointer entry);
void SwitchV86On(Machine& machine, FarPointer entry);

}  // namespace dorvik
