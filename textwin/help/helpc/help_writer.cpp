// The help file's Huffman code, bit stream and index.
#include "help_writer.h"

#include <algorithm>
#include <array>
#include <queue>

#include "decomp.h"

namespace textwin::helpc {

namespace {

// Counts the bytes of every topic's text, builds one Huffman tree from the counts, and lays out
// header, node table, bit stream, index and index offset in a single byte vector. WriteHelpFile
// walks the topics once to count and again to encode. Both walks must feed the same bytes, because
// a byte that was never counted gets no code and Put writes nothing for it. Where each topic
// starts is noted during encoding and goes into the index afterwards.
constexpr int LEAVES = 256;
constexpr const char* TOPIC_END = "<>\n";

// The code is the low `length` bits of `bits`; length 0 marks a byte without a code.
struct Code {
    std::uint64_t bits = 0;  // most significant first
    int length = 0;
};

class BitWriter {
public:
    void Put(const Code& c) {
        for (int i = c.length - 1; i >= 0; --i) {
            current_ = static_cast<std::uint8_t>(current_ << 1 | ((c.bits >> i) & 1));
            if (++used_ == 8) Flush();
        }
    }
    // The byte holding the next bit and how many of its bits are taken.
    std::pair<std::size_t, int> Position() const { return {bytes_.size(), used_}; }
    // Pads the last byte with zero bits on the right, so its used bits stay at the top: a leftover
    // 101 becomes 10100000. The bytes are moved out, so call it once, after the last Put.
    std::vector<std::uint8_t> Finish() {
        if (used_ > 0) {
            current_ = static_cast<std::uint8_t>(current_ << (8 - used_));
            Flush();
        }
        return std::move(bytes_);
    }

private:
    void Flush() {
        bytes_.push_back(current_);
        current_ = 0;
        used_ = 0;
    }
    std::vector<std::uint8_t> bytes_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
}
void PutS32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
// The length leaves out the closing NUL, and an empty text is the zero length alone: "Help" takes
// 2 + 4 + 1 bytes, "" takes 2.
void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
    PutU16(out, static_cast<std::uint32_t>(text.size()));
    if (text.empty()) return;
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// Internal node k is code 256 + k; children[k] = {code on 1, code on 0}.
struct Tree {
    std::vector<std::array<std::uint16_t, 2>> children;
    std::uint16_t root = 0;
};

Tree BuildTree(const std::array<std::uint64_t, LEAVES>& counts) {
    using Item = std::pair<std::uint64_t, std::uint16_t>;
    // Smallest count on top; equal counts go by the lower code, so the same input always gives the
    // same tree.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    for (int b = 0; b < LEAVES; ++b)
        if (counts[b] > 0) queue.push({counts[b], static_cast<std::uint16_t>(b)});
    // A tree needs an internal root: with fewer than two bytes in use, unused ones join.
    for (std::uint16_t b = 0; queue.size() < 2; ++b)
        if (counts[b] == 0) queue.push({0, b});
    Tree tree;
    while (queue.size() > 1) {
        // The lighter item goes on 0. Counts a 5, b 2, c 1 give node 256 = {b, c} with weight 3,
        // then node 257 = {a, 256}, hence the codes a = 1, b = 01, c = 00.
        const Item zero = queue.top();
        queue.pop();
        const Item one = queue.top();
        queue.pop();
        const auto code = static_cast<std::uint16_t>(LEAVES + tree.children.size());
        tree.children.push_back({one.second, zero.second});
        queue.push({zero.first + one.first, code});
    }
    tree.root = queue.top().second;
    return tree;
}

// Walks down from the root, adding one bit per level; as the root is an internal node, each leaf
// reached has at least one bit.
void AssignCodes(const Tree& tree, std::uint16_t code, Code prefix, std::array<Code, LEAVES>& codes) {
    if (code < LEAVES) {
        codes[code] = prefix;
        return;
    }
    const auto& node = tree.children[code - LEAVES];
    AssignCodes(tree, node[0], Code{prefix.bits << 1 | 1, prefix.length + 1}, codes);
    AssignCodes(tree, node[1], Code{prefix.bits << 1, prefix.length + 1}, codes);
}

// The columns a coded line takes on screen: its keywords' markup and targets take none, a
// plain '[' or "<...>" of the text takes its own width.
std::int16_t ShownWidth(const std::string& line) {
    const ShownHelpLine shown = MarkHelpKeywords(line, 0, 0);
    // The colour switch (3 bytes) and reset (1 byte) around a keyword take no column.
    return static_cast<std::int16_t>(shown.text.size() - 4 * shown.keywords.size());
}

}  // namespace

std::vector<std::uint8_t> WriteHelpFile(const std::vector<HelpTopicSource>& topics) {
    std::array<std::uint64_t, LEAVES> counts{};
    auto count = [&](const std::string& text) {
        for (unsigned char c : text) ++counts[c];
    };
    for (const auto& t : topics) {
        for (const auto& line : t.lines) count(line + "\n");
        count(TOPIC_END);
    }
    const Tree tree = BuildTree(counts);
    std::array<Code, LEAVES> codes{};
    AssignCodes(tree, tree.root, Code{}, codes);

    std::vector<std::uint8_t> out;
    PutU16(out, 0);
    PutU16(out, static_cast<std::uint32_t>(LEAVES + tree.children.size()));
    PutU16(out, tree.root);
    for (const auto& node : tree.children) {
        PutU16(out, node[0]);
        PutU16(out, node[1]);
    }
    const std::size_t streamStart = out.size();
    BitWriter bits;
    std::vector<std::pair<std::size_t, int>> starts;
    for (const auto& t : topics) {
        // Taken before the topic's first bit; topics are not byte-aligned, so one may start inside
        // the byte that ends the previous one.
        starts.push_back(bits.Position());
        auto put = [&](const std::string& text) {
            for (unsigned char c : text) bits.Put(codes[c]);
        };
        for (const auto& line : t.lines) put(line + "\n");
        put(TOPIC_END);
    }
    const auto stream = bits.Finish();
    out.insert(out.end(), stream.begin(), stream.end());

    const std::size_t index = out.size();
    PutU16(out, static_cast<std::uint32_t>(topics.size()));
    for (std::size_t i = 0; i < topics.size(); ++i) {
        const auto& t = topics[i];
        PutText(out, t.name);
        PutText(out, t.comment);
        // Positions count from the start of the stream, the index needs them from the start of the
        // file.
        PutS32(out, static_cast<std::uint32_t>(streamStart + starts[i].first));
        PutU16(out, static_cast<std::uint32_t>(starts[i].second));
        // The title is not counted, and the test keeps an empty topic from wrapping 0 - 1.
        const auto textLines = t.lines.empty() ? 0 : t.lines.size() - 1;
        std::int16_t width = 0;
        for (std::size_t l = 1; l < t.lines.size(); ++l) width = std::max(width, ShownWidth(t.lines[l]));
        PutU16(out, static_cast<std::uint32_t>(textLines));
        PutU16(out, static_cast<std::uint16_t>(width));
        // A link of -1 is stored as 0xFFFF.
        PutU16(out, static_cast<std::uint16_t>(t.next));
        PutU16(out, static_cast<std::uint16_t>(t.prev));
    }
    // Must stay last: the reader finds the index through the file's final four bytes.
    PutS32(out, static_cast<std::uint32_t>(index));
    return out;
}

}  // namespace textwin::helpc
