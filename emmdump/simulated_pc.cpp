// The simulated PC's services and its call log.
#include "simulated_pc.h"

#include <algorithm>
#include <cerrno>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "regular_file.h"

namespace dorvik {

namespace {

// Answers the interrupts and far calls of a program from a parsed machine description and writes a
// line of log for each. Interrupt picks a service by vector and CallFar by target address; both
// work on the caller's Registers, which bring the arguments in and take the results out. The block
// moves fetch their descriptor table from the same PhysicalMemory that they copy within. The
// interrupt flag and the v86 state are shared by all services and open every log line, so a
// service that changes one must take the state for its line beforehand. LoadSimulatedPc builds the
// whole from files and throws at the first failure.
constexpr FarPointer kRomInt15Entry{0xF000, 0xF859};
constexpr std::size_t kTableSize = 48;
// The table is six descriptors of 8 bytes; the third names the source and the fourth the
// destination. The others are logged but have no effect on a move.
constexpr std::size_t kSourceDescriptor = 16, kDestinationDescriptor = 24;
// The limit texts "64 MB" and "64 KB" in LoadSimulatedPc repeat these two values by hand, so
// change them together.
constexpr std::uintmax_t kLargestImage = 64u << 20;
constexpr std::uintmax_t kLargestMachineFile = 64u << 10;  // a text of a few lines

// `digits` is a minimum width: 5 with 4 digits gives "0005", while a wider value is printed in
// full.
std::string Hex(unsigned value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, value);
    return buf;
}

std::string Far(std::uint16_t segment, std::uint16_t offset) {
    return Hex(segment, 4) + ":" + Hex(offset, 4);
}

// The lengths must agree too, so a prefix does not match. The casts are needed because toupper is
// undefined for a negative char.
bool SameName(const std::string& a, const std::string& b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

// Little-endian: the bytes 34 12 give 0x1234.
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
// The low three bytes of a descriptor's base: 00 34 12 gives 0x123400.
std::uint32_t U24(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | std::uint32_t{p[2]} << 16;
}

}  // namespace

// v86_active_ is set from the member description_, not from the parameter, which has been moved
// from by then; this relies on description_ being declared before it. A machine with at least one
// device starts with v86 on.
SimulatedPc::SimulatedPc(MachineDescription description, PhysicalMemory memory, std::unique_ptr<std::ostream> log)
    : description_(std::move(description)),
      memory_(std::move(memory)),
      log_(std::move(log)),
      v86_active_(!description_.devices.empty()) {}

// "on " is padded to the width of "off" so that the calls line up in the log; the tests compare
// this spacing exactly.
std::string SimulatedPc::State() const {
    return std::string("if=") + (interrupts_enabled_ ? "1" : "0") + " v86=" + (v86_active_ ? "on " : "off");
}

void SimulatedPc::Log(const std::string& call, const std::string& answer) {
    LogAs(State(), call, answer);
}

// Takes the state as text because CallFar changes it before the answer is known. Without a log, or
// after one failed line, it does nothing.
void SimulatedPc::LogAs(const std::string& state, const std::string& call, const std::string& answer) {
    if (!log_ || log_error_ != 0) return;
    // Cleared so that an error left by some earlier call is not taken for a failure of this line.
    errno = 0;
    *log_ << state << " " << call;
    if (!answer.empty()) *log_ << " -> " << answer;
    *log_ << "\n" << std::flush;
    // The flush above makes a failed write show up at the line that caused it. EIO stands in when
    // the stream failed without setting errno, since 0 would mean that all went well.
    if (!*log_) log_error_ = errno != 0 ? errno : EIO;
}

void SimulatedPc::DisableInterrupts() {
    // Logged before the flag changes, so a cli made with interrupts on reads if=1 and the sti
    // after it reads if=0.
    Log("cli");
    interrupts_enabled_ = false;
}

void SimulatedPc::EnableInterrupts() {
    Log("sti");
    interrupts_enabled_ = true;
}

void SimulatedPc::ReadMemory(std::uint32_t address, std::span<std::uint8_t> out) {
    memory_.Read(address, out);
}

void SimulatedPc::WriteMemory(std::uint32_t address, std::span<const std::uint8_t> in) {
    memory_.Write(address, in);
}

// A vector without a service only sets the carry; the other registers come back as they were.
void SimulatedPc::Interrupt(std::uint8_t vector, Registers& regs) {
    switch (vector) {
        case 0x1A: Clock(regs); return;
        case 0x21: Dos(regs); return;
        case 0x2F: Multiplex(regs); return;
        case 0x15: MoveByInt15("int 15h", regs); return;
        case 0x1F: MoveByInt1F(regs); return;
        default: Log("int " + Hex(vector, 2) + "h ax=" + Hex(regs.ax, 4), "no service"); regs.carry = true;
    }
}

// Class 1 keeps a date in its clock; class 2 answers AH=12h and leaves the carry clear.
void SimulatedPc::Clock(Registers& regs) {
    // The call's text is built first because the answer goes into the same registers.
    const std::string call =
        "int 1Ah ah=" + Hex(regs.ah(), 2) + "h cx=" + Hex(regs.cx, 4) + " cf=" + (regs.carry ? "1" : "0");
    if (regs.ah() == 0x04 && description_.machine_class == 1) {
        // The century lands in CH: 0x20 gives CX=2026h, logged as ch=20h.
        regs.cx = static_cast<std::uint16_t>(description_.century << 8 | 0x26);
        regs.dx = 0x1226;
        regs.carry = false;
    } else if (regs.ah() == 0x12 && description_.machine_class == 2) {
        regs.carry = false;
    } else {
        // Reached also by the right function on the wrong class, such as AH=04h on class 2. CX is
        // left alone, so the log then shows the caller's own CH.
        regs.carry = true;
    }
    Log(call, "ch=" + Hex(regs.ch(), 2) + "h cf=" + (regs.carry ? "1" : "0"));
}

// Three services: open (AH=3Dh), an IOCTL read (AX=4402h) and close (AH=3Eh). The IOCTL is matched
// on the whole of AX, so its other subfunctions end in the last branch.
void SimulatedPc::Dos(Registers& regs) {
    if (regs.ah() == 0x3D) {
        std::array<std::uint8_t, 128> raw{};
        memory_.Read(FarPointer{regs.ds, regs.dx}.Linear(), raw);
        // The name ends at the first zero byte; without one in the 128 bytes read, all of them are
        // the name.
        const std::string name(raw.begin(), std::find(raw.begin(), raw.end(), 0));
        const std::string call = "int 21h ah=3Dh al=" + Hex(regs.al(), 2) + "h name=\"" + name + "\"";
        const bool present =
            std::ranges::any_of(description_.devices, [&](const std::string& d) { return SameName(d, name); });
        if (present) {
            // Handles count up from 5 and closing does not give one back to the next open: after 5
            // is opened and closed, the next is 6.
            regs.ax = next_handle_++;
            open_devices_[regs.ax] = name;
            regs.carry = false;
        } else {
            regs.ax = 2;
            regs.carry = true;
        }
        Log(call, std::string("cf=") + (regs.carry ? "1" : "0") + " ax=" + Hex(regs.ax, 4));
    } else if (regs.ax == 0x4402) {
        const FarPointer buffer{regs.ds, regs.dx};
        // The request is read before the reply overwrites the same buffer. It is only logged and
        // does not affect the answer.
        std::uint8_t request = 0;
        memory_.Read(buffer.Linear(), {&request, 1});
        const std::string call = "int 21h ax=4402h bx=" + Hex(regs.bx, 4) + " cx=" + Hex(regs.cx, 4) +
                                 " ds:dx=" + Far(regs.ds, regs.dx) + " request=" + Hex(request, 2);
        // The handle is checked first, so a handle that is not open gives 6 even on a machine
        // whose IOCTL would fail with 1.
        if (!open_devices_.contains(regs.bx)) {
            regs.ax = 6;
            regs.carry = true;
        } else if (!description_.ioctl) {
            regs.ax = 1;
            regs.carry = true;
        } else {
            const auto& reply = *description_.ioctl;
            // Address, then version, both little-endian: 0x00123400 and 0x0123 give 00 34 12 00 23
            // 01.
            const std::uint8_t record[6] = {
                static_cast<std::uint8_t>(reply.address),       static_cast<std::uint8_t>(reply.address >> 8),
                static_cast<std::uint8_t>(reply.address >> 16), static_cast<std::uint8_t>(reply.address >> 24),
                static_cast<std::uint8_t>(reply.version),       static_cast<std::uint8_t>(reply.version >> 8)};
            // CX caps the reply: 4 yields the address alone, and more than 6 still yields 6. AX
            // returns the count written.
            const std::size_t n = std::min<std::size_t>(regs.cx, sizeof record);
            memory_.Write(buffer.Linear(), {record, n});
            regs.ax = static_cast<std::uint16_t>(n);
            regs.carry = false;
        }
        Log(call, std::string("cf=") + (regs.carry ? "1" : "0") + " ax=" + Hex(regs.ax, 4));
    } else if (regs.ah() == 0x3E) {
        const std::string call = "int 21h ah=3Eh bx=" + Hex(regs.bx, 4);
        // erase returns the number of entries removed, so 0 means that the handle was not open.
        regs.carry = open_devices_.erase(regs.bx) == 0;
        if (regs.carry) regs.ax = 6;
        Log(call, std::string("cf=") + (regs.carry ? "1" : "0"));
    } else {
        // Logged before AX is overwritten, so that the line shows the function asked for.
        Log("int 21h ax=" + Hex(regs.ax, 4), "no service");
        regs.ax = 1;
        regs.carry = true;
    }
}

void SimulatedPc::Multiplex(Registers& regs) {
    // Only this broadcast can change registers, and only DS:SI. Without an entry DS:SI comes back
    // as it was passed; other calls, such as 1606h, are just logged.
    if (regs.ax == 0x1605) {
        const std::string call = "int 2Fh ax=1605h di=" + Hex(regs.di, 4) + " es:bx=" + Far(regs.es, regs.bx) +
                                 " ds:si=" + Far(regs.ds, regs.si) + " cx=" + Hex(regs.cx, 4) +
                                 " dx=" + Hex(regs.dx, 4);
        if (!description_.entry.IsNull()) {
            regs.ds = description_.entry.segment;
            regs.si = description_.entry.offset;
        }
        Log(call, "ds:si=" + Far(regs.ds, regs.si) + " cx=" + Hex(regs.cx, 4));
    } else {
        Log("int 2Fh ax=" + Hex(regs.ax, 4) + "h dx=" + Hex(regs.dx, 4));
    }
}

void SimulatedPc::CallFar(FarPointer target, Registers& regs, bool push_flags) {
    const std::string call = std::string("call ") + Far(target.segment, target.offset) + (push_flags ? " pushf" : "");
    // The null check keeps a call to 0000:0000 from matching a machine that has no entry.
    if (!description_.entry.IsNull() && target.Packed() == description_.entry.Packed()) {
        const std::string before = State();
        // AX=0 switches v86 off and 1 switches it on; another value, or a machine whose switch
        // does not work, leaves it unchanged. The answer logs the state that really results.
        if (description_.switch_works && (regs.ax == 0 || regs.ax == 1)) v86_active_ = regs.ax == 1;
        LogAs(before, call + " ax=" + Hex(regs.ax, 4), std::string("v86=") + (v86_active_ ? "on" : "off"));
    } else if (target.Packed() == kRomInt15Entry.Packed() && push_flags) {
        // The ROM entry is an interrupt handler, which returns by popping flags as well, so it
        // answers only a call that pushed them. Without them the call falls through to "nothing
        // there".
        MoveByInt15(call.c_str(), regs);
    } else {
        Log(call + " ax=" + Hex(regs.ax, 4), "nothing there");
        regs.carry = true;
    }
}

std::string SimulatedPc::DescriptorTableText(FarPointer table) {
    std::array<std::uint8_t, kTableSize> bytes{};
    memory_.Read(table.Linear(), bytes);
    std::string text;
    // A dot goes between descriptors, none before the first.
    for (std::size_t i = 0; i < bytes.size(); ++i) text += (i % 8 == 0 && i ? "." : "") + Hex(bytes[i], 2);
    return text;
}

// The AT BIOS block move: 24-bit bases, CX words, the table at ES:SI.
void SimulatedPc::MoveByInt15(const char* how, Registers& regs) {
    const FarPointer at{regs.es, regs.si};
    const std::string call = std::string(how) + " ah=" + Hex(regs.ah(), 2) + "h cx=" + Hex(regs.cx, 4) +
                             " es:si=" + Far(regs.es, regs.si) + " table=" + DescriptorTableText(at);
    std::array<std::uint8_t, kTableSize> table{};
    memory_.Read(at.Linear(), table);
    const std::uint8_t* src = &table[kSourceDescriptor];
    const std::uint8_t* dst = &table[kDestinationDescriptor];
    // Widened before doubling: CX=8000h means 65536 bytes, which would be 0 in 16 bits.
    const std::size_t bytes = std::size_t{regs.cx} * 2;
    if (description_.machine_class != 1 || regs.ah() != 0x87) {
        // The wrong class or function is refused before the table is looked at.
        regs.set_ah(0x86);
        regs.carry = true;
    } else if (description_.move_fails || src[5] != 0x93 || dst[5] != 0x93 || std::size_t{U16(src)} + 1 < bytes ||
               std::size_t{U16(dst)} + 1 < bytes) {
        // A limit is the last valid offset, so it covers limit + 1 bytes: 0FFFh allows CX=0800h
        // (4096 bytes) but not 0801h (4098).
        regs.set_ah(0x03);
        regs.carry = true;
    } else {
        // The source is read whole before anything is written, so overlapping ranges copy
        // correctly. CX=0 copies nothing and succeeds.
        std::vector<std::uint8_t> data(bytes);
        memory_.Read(U24(src + 2), data);
        memory_.Write(U24(dst + 2), data);
        regs.set_ah(0);
        regs.carry = false;
    }
    Log(call, std::string("cf=") + (regs.carry ? "1" : "0") + " ah=" + Hex(regs.ah(), 2) + "h");
}

// The second class's block move: 32-bit bases (bytes 2 to 4 and 7), CX bytes, the table at ES:BX.
void SimulatedPc::MoveByInt1F(Registers& regs) {
    const FarPointer at{regs.es, regs.bx};
    const std::string call = "int 1Fh ah=" + Hex(regs.ah(), 2) + "h cx=" + Hex(regs.cx, 4) +
                             " es:bx=" + Far(regs.es, regs.bx) + " si=" + Hex(regs.si, 4) + " di=" + Hex(regs.di, 4) +
                             " cf=" + (regs.carry ? "1" : "0") + " table=" + DescriptorTableText(at);
    std::array<std::uint8_t, kTableSize> table{};
    memory_.Read(at.Linear(), table);
    const std::uint8_t* src = &table[kSourceDescriptor];
    const std::uint8_t* dst = &table[kDestinationDescriptor];
    if (description_.machine_class != 2 || regs.ah() != 0x90 || description_.move_fails || src[5] != 0x93 ||
        dst[5] != 0x93 || std::size_t{U16(src)} + 1 < regs.cx || std::size_t{U16(dst)} + 1 < regs.cx) {
        // Every refusal looks alike here: carry set and no code in AH, unlike INT 15h.
        regs.carry = true;
    } else {
        std::vector<std::uint8_t> data(regs.cx);
        // Byte 7 supplies the top 8 bits of the base: 00 00 80 in bytes 2 to 4 and 01 in byte 7
        // give 0x01800000.
        memory_.Read(U24(src + 2) | std::uint32_t{src[7]} << 24, data);
        memory_.Write(U24(dst + 2) | std::uint32_t{dst[7]} << 24, data);
        regs.carry = false;
    }
    Log(call, std::string("cf=") + (regs.carry ? "1" : "0"));
}

std::unique_ptr<SimulatedPc> LoadSimulatedPc(const std::string& path) {
    auto fail = [&](const std::string& what) -> MachineFileError {
        return MachineFileError("machine file " + path + ": " + what);
    };
    FileBytes text = ReadRegularFile(path, kLargestMachineFile, "64 KB");
    // Does not go through fail, because the refusal reads on from the path without a colon:
    // "machine file x is a directory".
    if (!text.refusal.empty()) throw MachineFileError("machine file " + path + " " + text.refusal);
    MachineDescription description;
    try {
        description = ParseMachineFile(std::string(text.bytes.begin(), text.bytes.end()),
                                       std::filesystem::path(path).parent_path().string());
    } catch (const MachineFileError& e) {
        throw fail(e.what());
    }
    PhysicalMemory memory;
    for (const auto& image : description.images) {
        FileBytes bytes = ReadRegularFile(image.path, kLargestImage, "64 MB");
        if (!bytes.refusal.empty()) throw fail("memory image " + image.path + " " + bytes.refusal);
        // Loaded in the order of the description, which decides what is seen where images overlap:
        // the later one.
        memory.Load(image.address, std::move(bytes.bytes));
    }
    std::unique_ptr<std::ostream> log;
    if (!description.log_path.empty()) {
        // Opened last because it truncates: a load that fails on an image leaves an existing log
        // untouched.
        auto file = std::make_unique<std::ofstream>(description.log_path, std::ios::trunc);
        if (!*file) throw fail("log " + description.log_path + " cannot be written");
        log = std::move(file);
    }
    return std::make_unique<SimulatedPc>(std::move(description), std::move(memory), std::move(log));
}

}  // namespace dorvik
