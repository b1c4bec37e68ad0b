// The help source: plain text with a few directives and a markup for keywords, turned into
// the topics of a help file; anything the help reader cannot take is refused with its line.
//
//   @topic NAME          starts a topic; the next line is its title
//   @comment TEXT        the topic's comment
//   @chain NAME          topics of one chain are linked by Prev and Next in source order
//   {.text|Target}       a link to topic Target, shown as "text"
//   {*text|Target}       a definition of Target, shown as "text" in a pop-up
//   {{                   a literal "{"; "@@" at the start of a line is a literal "@"
//   # ...                a comment line (outside the text: "#" needs a topic line after @topic)
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "help_writer.h"

namespace textwin::helpc {

class HelpSourceError : public std::runtime_error {
public:
    HelpSourceError(const std::string& file, int line, const std::string& message)
        : std::runtime_error((file.empty() ? "" : file + ": ") + "line " + std::to_string(line) + ": " + message),
          file_(file),
          line_(line) {}
    const std::string& File() const { return file_; }
    int Line() const { return line_; }

private:
    std::string file_;
    int line_;
};

// One source file: its name (for messages) and its text.
struct HelpSourceText {
    std::string file;
    std::string text;
};

// Several sources make one help file: topics in the order of the files, links and chains
// reaching across them.
std::vector<HelpTopicSource> ParseHelpSources(const std::vector<HelpSourceText>& sources);
std::vector<HelpTopicSource> ParseHelpSource(const std::string& text);

// Names match as the help window matches them: same length, each character equal without
// regard to case, or a '?' in either.
bool HelpNamesMatch(const std::string& a, const std::string& b);

}  // namespace textwin::helpc
