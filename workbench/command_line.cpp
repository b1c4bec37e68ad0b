// Splitting the run's command line.
#include "command_line.h"

namespace veskor::workbench {
namespace {

// White space as C's isspace takes it in the C locale.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The characters from `at` up to white space or the end.
std::string_view WordAt(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && !IsSpace(text[at])) ++at;
    return text.substr(start, at - start);
}

}  // namespace

RunCommandLine SplitCommandLine(std::string_view commandText, std::string_view sourceName) {
    RunCommandLine line;
    line.arguments.emplace_back(sourceName);
    std::size_t at = 0;
    while (at < commandText.size() && line.arguments.size() < kMaxArguments) {
        while (at < commandText.size() && IsSpace(commandText[at])) ++at;
        if (at == commandText.size()) break;
        const char c = commandText[at];
        if (c == '<' || c == '>') {
            ++at;
            while (at < commandText.size() && IsSpace(commandText[at])) ++at;
            (c == '<' ? line.inputName : line.outputName) = std::string(WordAt(commandText, at));
            continue;
        }
        line.arguments.emplace_back(WordAt(commandText, at));
    }
    return line;
}

}  // namespace veskor::workbench
