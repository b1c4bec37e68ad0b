// The program's struct tm (nine 2-byte ints, 18 bytes) and the time calls' conversions in
// the 16/32-bit model.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "memory.h"

namespace veskor::interp {

inline constexpr std::size_t kProgramTmSize = 18;

// tm_sec, tm_min, tm_hour, tm_mday, tm_mon, tm_year, tm_wday, tm_yday, tm_isdst in order.
std::tm ReadProgramTm(const Memory& memory, ProgramPointer p);
void WriteProgramTm(Memory& memory, ProgramPointer p, const std::tm& t);

// Broken-down time of a 32-bit time value; no value when the host cannot convert it.
std::optional<std::tm> BreakDownTime(std::int32_t seconds, bool local);

// mktime: the calendar time of t (normalised in place), or -1 when it is not representable
// in 32 bits.
std::int32_t MakeProgramTime(std::tm& t);

// asctime's "Www Mmm dd hh:mm:ss yyyy\n"; names out of range read "???" instead of being
// taken from outside the tables.
std::string FormatAscTime(const std::tm& t);

}  // namespace veskor::interp
