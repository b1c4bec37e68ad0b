// Device, IOCTL, broadcasts and the switch entry, by the machine's interrupts.
#include "emm_manager.h"

#include <array>
#include <cstring>

#include "format.h"
#include "program_data.h"

namespace dorvik {

namespace {

// OpenEmmDevice tries these in order and keeps the first that opens.
constexpr const char* kDeviceNames[] = {"EMMXXXX0", "$MMXXXX0", "EMMQXXX0"};
constexpr std::uint16_t kIoctlRecordSize = 6;

}  // namespace

int DetectMachine(Machine& machine) {
    Registers date;
    date.set_ah(0x04);
    date.cx = 0;
    machine.Interrupt(0x1A, date);
    // The date call answers the century as BCD in CH. CX went in as zero, so a handler that leaves
    // it alone cannot match.
    if (date.ch() == 0x19 || date.ch() == 0x20) return 1;
    Registers second;
    second.set_ah(0x12);
    second.carry = false;
    machine.Interrupt(0x1A, second);
    // Only the carry decides: set means class 0, left clear means class 2.
    return second.carry ? 0 : 2;
}

std::optional<std::uint16_t> OpenEmmDevice(Machine& machine) {
    for (const char* name : kDeviceNames) {
        std::array<std::uint8_t, 16> asciiz{};
        std::memcpy(asciiz.data(), name, std::strlen(name));
        // DOS takes the name through DS:DX, so it must lie in the machine's memory; the zero fill
        // supplies its terminating NUL.
        machine.WriteMemory(kDeviceName.Linear(), asciiz);
        Registers r;
        r.ax = 0x3D00;  // open, read-only
        r.ds = kDeviceName.segment;
        r.dx = kDeviceName.offset;
        machine.Interrupt(0x21, r);
        if (!r.carry) return r.ax;
    }
    return std::nullopt;
}

void CloseDevice(Machine& machine, std::uint16_t handle) {
    Registers r;
    r.set_ah(0x3E);
    r.bx = handle;
    machine.Interrupt(0x21, r);
}

std::uint32_t GetImportStructAddress(Machine& machine, std::uint16_t handle, std::ostream& out) {
    std::array<std::uint8_t, kIoctlRecordSize> record{};
    // The same six bytes carry request and reply: byte 0 goes in as 1 and is overwritten by the
    // answer.
    record[0] = 1;
    machine.WriteMemory(kIoctlRecord.Linear(), record);
    Registers r;
    r.ax = 0x4402;
    r.bx = handle;
    r.cx = kIoctlRecordSize;
    r.ds = kIoctlRecord.segment;
    r.dx = kIoctlRecord.offset;
    machine.Interrupt(0x21, r);
    if (r.carry) {
        out << "emm import struct address get failed\n";
        return 0;
    }
    machine.ReadMemory(kIoctlRecord.Linear(), record);
    // Little-endian: 00 34 12 00 gives 00123400h. Byte 3 is widened first, since shifting it by 24
    // as an int could reach the sign bit.
    const std::uint32_t address = record[0] | record[1] << 8 | record[2] << 16 | std::uint32_t{record[3]} << 24;
    out << Format("emm import structure address:%08lx\n", static_cast<unsigned long>(address));
    out << Format("emm import structure version:%02x%02x\n", record[5], record[4]);
    return address;
}

FarPointer WinInitBroadcast(Machine& machine, std::uint16_t windows_version) {
    Registers r;
    r.ax = 0x1605;
    r.di = windows_version;
    machine.Interrupt(0x2F, r);
    // The registers start at zero, so an unanswered broadcast yields 0:0, which RunDorvik tests
    // with IsNull.
    return {r.ds, r.si};
}

void WinExitBroadcast(Machine& machine) {
    Registers r;
    r.ax = 0x1606;
    machine.Interrupt(0x2F, r);
}

void SwitchV86Off(Machine& machine, FarPointer entry) {
    // Interrupts stay off after this returns; each call must be paired with SwitchV86On, which
    // enables them again.
    machine.DisableInterrupts();
    Registers r;
    r.ax = 0;
    machine.CallFar(entry, r, false);
}

void SwitchV86On(Machine& machine, FarPointer entry) {
    Registers r;
    r.ax = 1;
    machine.CallFar(entry, r, false);
    machine.EnableInterrupts();
}

}  // namespace dorvik
