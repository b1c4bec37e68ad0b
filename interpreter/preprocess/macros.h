// Macros of one preprocessing pass: the table of #define'd names with their encoded bodies,
// and the expander that replaces a word (and its arguments) by its full expansion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace veskor::interp {

inline constexpr std::size_t kMaxWordLength = 2047;      // 60 beyond
inline constexpr std::size_t kMaxParams = 10;            // 33 beyond
inline constexpr std::size_t kMaxParamName = 79;         // 33 beyond
inline constexpr std::size_t kMaxArgument = 79;          // 18 beyond
inline constexpr std::size_t kMaxExpansion = 2047;       // 34 beyond (a 2048-byte area)
inline constexpr std::size_t kMaxBody = 65533;           // 34 beyond
inline constexpr std::size_t kMaxMacros = 32767;         // 34 beyond
inline constexpr std::size_t kMaxExpansionNesting = 64;  // 32 beyond
inline constexpr std::size_t kMaxExpansionSteps = 4096;  // 32 beyond, per word

// In the body of a macro with parameters, parameter k is the single byte 0x80 + k.
inline constexpr unsigned char kParamByte = 0x80;

struct MacroDef {
    std::string name;
    std::string body;
    bool hasParams = false;  // the name was directly followed by a list, "()" included
    std::uint8_t paramCount = 0;
};

class MacroTable {
public:
    // Defines a macro from the pieces of a #define line. paramText runs from "(" to ")"
    // inclusive when the name was directly followed by a list. Raises 62 when the name is
    // taken, 33 for a bad parameter list or an unclosed literal in a body with parameters,
    // 86 for a "#" that is followed by neither "#" nor a parameter, 34 when full. A body that
    // equals the name defines nothing.
    void Define(std::string_view name, std::optional<std::string_view> paramText, std::string_view body);
    // Removes the macro; a name that is no macro is ignored.
    void Undefine(std::string_view name);
    const MacroDef* Find(std::string_view name) const;
    std::size_t Count() const { return macros_.size(); }
    void Clear() { macros_.clear(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, MacroDef, Hash, std::equal_to<>> macros_;
};

// Expands the word at text[pos]. pos moves past the word and past any macro arguments read
// from text (which ends at its first newline). The result is the word itself when it is no
// macro, and so is the name of a function-like macro with no "(" after it on the line
// (blanks may stand between). Bodies are rescanned for further macros; an object-like macro
// is not expanded again inside its own expansion. Arguments of a function-like macro named
// at the very end of an expansion are read from what follows in text. Raises 18 and 71 for bad calls, 32 for
// expansions nested too deep, 34 when the result outgrows its area, 60 for an overlong word.
std::string ExpandIdentifier(const MacroTable& macros, std::string_view text, std::size_t& pos,
                             int* expansions = nullptr);

}  // namespace veskor::interp
