// The compressed help file: a static Huffman code tree at the start, the topics' bit stream,
// and a topic index found through the file's last four bytes. The reader checks every field,
// so that a damaged or foreign file means no help, never a crash, a hang or a huge allocation.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace textwin {

// The decoding buffer holds a line, its newline and a NUL in this many bytes.
inline constexpr std::size_t HELP_LINE_BYTES = 160;
// Keywords of one topic, and the longest target name.
inline constexpr std::size_t HELP_KEYWORD_LIMIT = 50;
inline constexpr std::size_t HELP_NAME_LIMIT = 79;
// A topic is read no further than a text box holds: its lines with their newlines.
inline constexpr std::size_t HELP_TOPIC_BYTES = 65520;

struct HelpTopicEntry {
    std::string name;  // empty: the entry has no name and is never found
    std::string comment;
    std::int32_t textOffset = 0;
    std::uint16_t textBit = 0;
    std::int16_t height = 0;
    std::int16_t width = 0;
    std::int16_t nextTopic = -1;
    std::int16_t prevTopic = -1;
};

class CompressedHelp {
public:
    // Opens the file and reads its code tree; false when it cannot be opened or the tree is
    // not a proper tree of the byte values.
    bool OpenCompressedHelp(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    // The topic index; false when the file holds none that can be read whole.
    bool LoadIndex(std::vector<HelpTopicEntry>& topics);

    void SeekHelpBit(std::int32_t offset, std::uint16_t bit);
    // One line, its newline included (carriage returns dropped); false at the end of the file,
    // the partial line dropped. A line longer than the decoding buffer is cut there.
    bool DecodeHelpLine(std::string& out);
    void HelpTell(std::int32_t& offset, std::uint16_t& bit) const;
    // The topic's lines from its title on, up to the end of the file, a line starting '<' or
    // HELP_TOPIC_BYTES; without their newlines.
    std::vector<std::string> ReadTopic(const HelpTopicEntry& topic);

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    bool NextBit(int& bit);

    std::unique_ptr<std::FILE, Closer> file_;
    long size_ = 0;
    std::vector<std::uint16_t> tree_;  // two codes per internal node: on 1, on 0
    std::uint16_t root_ = 0;
    std::uint16_t bitBuffer_ = 0;
    std::uint16_t bitCount_ = 8;
};

// A keyword of a coded line: '[', its kind ('.' a link, '*' a definition), one more byte, the
// visible text, ']', then the target's name in angle brackets.
struct HelpKeyword {
    bool isDefinition = false;
    std::size_t byteOffset = 0;    // of the colour markup in the shown line
    std::int16_t startColumn = 0;  // display column of its first character
    std::int16_t endColumn = 0;    // just behind its last
    std::string target;            // empty: none
};

// A coded line made ready to show: each keyword's three leading bytes become the colour
// switch (0xAE, fg | 0x80, bg | 0x80), its ']' the reset (0xAF), and its "<target>" is removed.
struct ShownHelpLine {
    std::string text;
    std::vector<HelpKeyword> keywords;
};
ShownHelpLine MarkHelpKeywords(std::string_view line, std::uint8_t fg, std::uint8_t bg);
// The display width of a coded line.
std::int16_t HelpLineWidth(std::string_view line);

}  // namespace textwin
