// Parser of the machine file that describes a simulated PC.
#include "machine_file.h"

#include <charconv>
#include <sstream>

namespace dorvik {

namespace {

// Throws, so callers may rely on nothing after it running, as ParseFar does before it uses
// `colon`.
[[noreturn]] void Fail(int line, const std::string& what) {
    throw MachineFileError("line " + std::to_string(line) + ": " + what);
}

std::uint64_t Hex(const std::string& word, std::uint64_t max, int line) {
    std::uint64_t value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value, 16);
    // from_chars takes no sign, blank or 0x prefix: "0x10" stops at the x and is refused. The
    // `max` check makes the callers' narrowing casts lossless.
    if (word.empty() || ec != std::errc() || ptr != end || value > max)
        Fail(line, "bad hexadecimal value \"" + word + "\"");
    return value;
}

std::string Relative(const std::string& folder, const std::string& name) {
    if (name.empty() || name[0] == '/' || folder.empty()) return name;
    return folder + "/" + name;
}

FarPointer ParseFar(const std::string& word, int line) {
    const std::size_t colon = word.find(':');
    if (colon == std::string::npos) Fail(line, "entry is SEGMENT:OFFSET or none");
    // The split is at the first colon, so C800:0100 gives C800h and 0100h, and a second colon
    // fails as a bad hex digit.
    return {static_cast<std::uint16_t>(Hex(word.substr(0, colon), 0xFFFF, line)),
            static_cast<std::uint16_t>(Hex(word.substr(colon + 1), 0xFFFF, line))};
}

}  // namespace

MachineDescription ParseMachineFile(const std::string& text, const std::string& folder) {
    MachineDescription m;
    std::istringstream in(text);
    std::string raw;
    // Blank and comment lines are counted too, so the number in an error matches the file.
    for (int line = 1; std::getline(in, raw); ++line) {
        std::istringstream words(raw);
        std::string key;
        // '#' counts only at the start of the first word; later in a line it is part of a value.
        if (!(words >> key) || key[0] == '#') continue;
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        auto need = [&](std::size_t n) {
            if (args.size() != n) Fail(line, "\"" + key + "\" takes " + std::to_string(n) + " value(s)");
        };
        // True for the first word, false for the second; anything else throws.
        auto choice = [&](const char* yes, const char* no) {
            need(1);
            if (args[0] != yes && args[0] != no) Fail(line, "\"" + key + "\" is " + yes + " or " + no);
            return args[0] == yes;
        };
        if (key == "class") {
            need(1);
            if (args[0] != "0" && args[0] != "1" && args[0] != "2") Fail(line, "class is 0, 1 or 2");
            // The check above leaves a single digit, so the subtraction gives 0 to 2.
            m.machine_class = args[0][0] - '0';
        } else if (key == "century") {
            need(1);
            // Reading the digits as hex yields BCD directly: "19" becomes 19h, the form
            // DetectMachine compares.
            m.century = static_cast<std::uint8_t>(Hex(args[0], 0xFF, line));
        } else if (key == "device") {
            need(1);
            m.devices.push_back(args[0]);
        } else if (key == "ioctl") {
            if (args.size() == 1 && args[0] == "fail") {
                // Drops the reply of an earlier ioctl line; the last such line wins.
                m.ioctl.reset();
            } else {
                need(2);
                m.ioctl = MachineDescription::Ioctl{static_cast<std::uint32_t>(Hex(args[0], 0xFFFFFFFF, line)),
                                                    static_cast<std::uint16_t>(Hex(args[1], 0xFFFF, line))};
            }
        } else if (key == "entry") {
            need(1);
            // "none" is stored as 0:0, the null pointer that RunDorvik rejects.
            m.entry = args[0] == "none" ? FarPointer{} : ParseFar(args[0], line);
        } else if (key == "switch") {
            m.switch_works = choice("toggles", "ignored");
        } else if (key == "move") {
            m.move_fails = !choice("ok", "fail");
        } else if (key == "memory") {
            need(2);
            // Images add up in file order, whereas a repeated single setting replaces the earlier
            // one. The file itself is not opened here.
            m.images.push_back({Relative(folder, args[0]), static_cast<std::uint32_t>(Hex(args[1], 0xFFFFFFFF, line))});
        } else if (key == "log") {
            need(1);
            m.log_path = Relative(folder, args[0]);
        } else {
            // A misspelt key is an error, so it cannot silently leave a default in force.
            Fail(line, "unknown setting \"" + key + "\"");
        }
    }
    return m;
}

}  // namespace dorvik
