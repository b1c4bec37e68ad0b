// Reading and writing the program's struct tm, and the host's calendar conversions.
#include "program_time.h"

#include <cstdio>

namespace veskor::interp {
namespace {

// The pointers stand in the program's field order, so index i is the 2-byte int at byte 2 * i.
// Nothing checks i; both callers keep it within 0 to 8.
int* Field(std::tm& t, int i) {
    int* fields[] = {&t.tm_sec,  &t.tm_min,  &t.tm_hour, &t.tm_mday, &t.tm_mon,
                     &t.tm_year, &t.tm_wday, &t.tm_yday, &t.tm_isdst};
    return fields[i];
}

}  // namespace

std::tm ReadProgramTm(const Memory& memory, ProgramPointer p) {
    const auto bytes = memory.View(p, kProgramTmSize);
    std::tm t{};
    // The int16_t cast keeps negative fields negative: bytes FF FF become -1, not 65535, which
    // matters for a tm_isdst of -1.
    for (int i = 0; i < 9; ++i) *Field(t, i) = static_cast<std::int16_t>(GetU16(bytes.data() + 2 * i));
    return t;
}

void WriteProgramTm(Memory& memory, ProgramPointer p, const std::tm& t) {
    std::uint8_t bytes[kProgramTmSize];
    std::tm copy = t;
    for (int i = 0; i < 9; ++i) PutU16(bytes + 2 * i, static_cast<std::uint16_t>(*Field(copy, i)));
    memory.Write(p, bytes);
}

std::optional<std::tm> BreakDownTime(std::int32_t seconds, bool local) {
    const std::time_t value = seconds;
    std::tm t{};
    if ((local ? ::localtime_r(&value, &t) : ::gmtime_r(&value, &t)) == nullptr) return std::nullopt;
    return t;
}

std::int32_t MakeProgramTime(std::tm& t) {
    // mktime rewrites its argument, so it gets a copy; t changes only when the result is accepted.
    std::tm work = t;
    const std::time_t value = std::mktime(&work);
    if (value == static_cast<std::time_t>(-1) || value < INT32_MIN || value > INT32_MAX) return -1;
    t = work;
    return static_cast<std::int32_t>(value);
}

std::string FormatAscTime(const std::tm& t) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* day = t.tm_wday >= 0 && t.tm_wday < 7 ? kDays[t.tm_wday] : "???";
    const char* month = t.tm_mon >= 0 && t.tm_mon < 12 ? kMonths[t.tm_mon] : "???";
    char text[80];
    // With tm_wday 0, tm_mon 8, tm_mday 9, the time 1:46:40 and tm_year 101 this gives "Sun Sep  9
    // 01:46:40 2001"; %3d pads the one-digit day.
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", day, month, t.tm_mday, t.tm_hour, t.tm_min,
                  t.tm_sec, 1900 + t.tm_year);
    return text;
}

}  // namespace veskor::interp
