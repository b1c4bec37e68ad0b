// Where dorvik's own data sits in conventional memory, as DOS would have loaded it: the
// machine's services read and write it there through far pointers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine.h"

namespace dorvik {

inline constexpr std::uint16_t kDataSegment = 0x1000;
inline constexpr FarPointer kDeviceName{kDataSegment, 0x0000};       // ASCIIZ, 16 bytes
inline constexpr FarPointer kIoctlRecord{kDataSegment, 0x0010};      // 6 bytes
inline constexpr FarPointer kDescriptorTable{kDataSegment, 0x0020};  // 48 bytes
inline constexpr FarPointer kFirstBuffer{kDataSegment, 0x0100};      // copied with v86 off
inline constexpr FarPointer kSecondBuffer{kDataSegment, 0x1100};     // copied with v86 on
inline constexpr std::size_t kCopySize = 4096;

}  // namespace dorvik
