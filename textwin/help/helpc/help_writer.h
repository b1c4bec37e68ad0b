// Writes a help file: an optimal Huffman code over the bytes of every topic's text, its node
// table, the topics' bit stream (each topic closed by a line starting with '<') and the index.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace textwin::helpc {

struct HelpTopicSource {
    std::string name;
    std::string comment;
    std::vector<std::string> lines;  // the title first; coded text without newlines
    std::int16_t next = -1, prev = -1;
};

std::vector<std::uint8_t> WriteHelpFile(const std::vector<HelpTopicSource>& topics);

}  // namespace textwin::helpc
