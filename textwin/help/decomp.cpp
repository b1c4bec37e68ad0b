// Reading the compressed help file: the code tree, the index, the bit stream and keywords.
#include "decomp.h"

#include <algorithm>

namespace textwin {

namespace {

// Reads help text stored as a bit stream coded by a binary tree. OpenCompressedHelp must succeed
// first: it loads the tree and checks it, so that decoding needs no further range tests. LoadIndex
// then finds the topic entries through the offset in the file's last four bytes, and ReadTopic
// seeks to an entry's bit position and decodes line by line. All reading shares one file position
// and one bit buffer, so a seek must come before decoding. The keyword and width functions work on
// decoded lines alone.
constexpr std::uint16_t LEAF_CODES = 256;
// The 18 bytes an entry takes when its name and comment are both empty, hence the least any entry
// can occupy.
constexpr std::size_t ENTRY_FIXED_BYTES = 2 + 2 + 4 + 2 + 2 + 2 + 2 + 2;  // with both lengths

// Little-endian reads from a byte range, failing at its end.
class ByteCursor {
public:
    // Only a reference is kept, so the vector must outlive the cursor.
    ByteCursor(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    bool U16(std::uint16_t& v) {
        if (left() < 2) return false;
        v = static_cast<std::uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
        at_ += 2;
        return true;
    }
    bool S16(std::int16_t& v) {
        std::uint16_t u;
        if (!U16(u)) return false;
        v = static_cast<std::int16_t>(u);
        return true;
    }
    bool S32(std::int32_t& v) {
        if (left() < 4) return false;
        v = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(bytes_[at_]) | static_cast<std::uint32_t>(bytes_[at_ + 1]) << 8 |
            static_cast<std::uint32_t>(bytes_[at_ + 2]) << 16 | static_cast<std::uint32_t>(bytes_[at_ + 3]) << 24);
        at_ += 4;
        return true;
    }
    // A text of `length` bytes and its NUL.
    bool Text(std::uint16_t length, std::string& out) {
        // A zero length has no NUL behind it: nothing is consumed and `out` keeps its value.
        if (length == 0) return true;
        if (left() < static_cast<std::size_t>(length) + 1 || bytes_[at_ + length] != 0) return false;
        out.assign(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += static_cast<std::size_t>(length) + 1;
        return true;
    }
    // Cannot wrap below zero, since at_ moves only after a check that enough bytes remain.
    std::size_t left() const { return bytes_.size() - at_; }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

bool ReadAt(std::FILE* f, long offset, std::size_t n, std::vector<std::uint8_t>& out) {
    // A short read counts as failure, though `out` then already has the full size.
    out.resize(n);
    if (std::fseek(f, offset, SEEK_SET) != 0) return false;
    return std::fread(out.data(), 1, n, f) == n;
}

}  // namespace

bool CompressedHelp::OpenCompressedHelp(const std::string& path) {
    file_.reset(std::fopen(path.c_str(), "rb"));
    tree_.clear();
    if (!file_) return false;
    std::FILE* f = file_.get();
    // The least size is 6 header bytes plus the 4-byte index offset at the end. In these returns
    // the comma closes the file before yielding false, so a failed open leaves no file to read.
    if (std::fseek(f, 0, SEEK_END) != 0 || (size_ = std::ftell(f)) < 10) return file_.reset(), false;
    std::vector<std::uint8_t> header;
    if (!ReadAt(f, 0, 6, header)) return file_.reset(), false;
    const std::uint16_t count = static_cast<std::uint16_t>(header[2] | header[3] << 8);
    root_ = static_cast<std::uint16_t>(header[4] | header[5] << 8);
    // A root that is a byte would decode it from no bits at all, without end.
    if (count < LEAF_CODES || root_ < LEAF_CODES || root_ >= count) return file_.reset(), false;
    const std::size_t nodes = count - LEAF_CODES;
    // The table, four bytes per node, must end before the last four bytes. With count 258 there
    // are 2 nodes and 8 table bytes, so the file needs at least 18 bytes.
    if (6 + 4 * nodes > static_cast<std::size_t>(size_ - 4)) return file_.reset(), false;
    std::vector<std::uint8_t> table;
    if (!ReadAt(f, 6, 4 * nodes, table)) return file_.reset(), false;
    tree_.resize(2 * nodes);
    for (std::size_t i = 0; i < tree_.size(); ++i) {
        tree_[i] = static_cast<std::uint16_t>(table[2 * i] | table[2 * i + 1] << 8);
        // Codes below 256 are bytes and code 256 + k is node k, whose children sit at 2k and 2k +
        // 1. Keeping each child below count keeps those indexes inside tree_.
        if (tree_[i] >= count) return file_.reset(), false;
    }
    // Every internal node is reached once at most from the root: decoding a byte then ends
    // within `nodes` bits.
    std::vector<bool> seen(nodes, false);
    std::vector<std::uint16_t> pending{root_};
    while (!pending.empty()) {
        const std::uint16_t code = pending.back();
        pending.pop_back();
        if (code < LEAF_CODES) continue;
        const std::size_t k = code - LEAF_CODES;
        // A second visit means a loop or a shared branch; either is refused.
        if (seen[k]) return file_.reset(), false;
        seen[k] = true;
        pending.push_back(tree_[2 * k]);
        pending.push_back(tree_[2 * k + 1]);
    }
    // Eight bits used means the buffer is empty, so the next bit fetches a byte.
    bitCount_ = 8;
    return true;
}

bool CompressedHelp::LoadIndex(std::vector<HelpTopicEntry>& topics) {
    topics.clear();
    if (!file_) return false;
    std::FILE* f = file_.get();
    std::vector<std::uint8_t> trailer;
    if (!ReadAt(f, size_ - 4, 4, trailer)) return false;
    const std::int32_t at = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(trailer[0]) | static_cast<std::uint32_t>(trailer[1]) << 8 |
        static_cast<std::uint32_t>(trailer[2]) << 16 | static_cast<std::uint32_t>(trailer[3]) << 24);
    const long treeEnd = 6 + 2 * static_cast<long>(tree_.size());
    // The index may not overlap the tree and needs room for its two-byte count before the trailer.
    if (at < treeEnd || at > size_ - 6) return false;
    std::vector<std::uint8_t> index;
    if (!ReadAt(f, at, static_cast<std::size_t>(size_ - 4 - at), index)) return false;
    ByteCursor in(index);
    std::uint16_t count = 0;
    // Checked before the vector is allocated, so a large count in a small file costs no memory: 3
    // entries need at least 54 bytes.
    if (!in.U16(count) || count * ENTRY_FIXED_BYTES > in.left()) return false;
    // Entries go into a local vector, so `topics` stays empty if any of them is bad.
    std::vector<HelpTopicEntry> read(count);
    for (HelpTopicEntry& t : read) {
        std::uint16_t length = 0, commentLength = 0;
        if (!in.U16(length) || !in.Text(length, t.name) || !in.U16(commentLength) ||
            !in.Text(commentLength, t.comment) || !in.S32(t.textOffset) || !in.U16(t.textBit) || !in.S16(t.height) ||
            !in.S16(t.width) || !in.S16(t.nextTopic) || !in.S16(t.prevTopic))
            return false;
        // A link is -1 or the index of an entry in this same list.
        const bool linked = t.nextTopic >= -1 && t.nextTopic < count && t.prevTopic >= -1 && t.prevTopic < count;
        if (t.textOffset < 0 || t.textOffset >= size_ || t.textBit > 8 || t.height < 0 || t.width < 0 || !linked)
            return false;
    }
    topics = std::move(read);
    return true;
}

// `bit` is how many bits of the byte at `offset` are already used; 8 means reading starts with
// that whole byte. For bit 3 and byte 0xB5 the shift drops 101, and the next bit read is the
// following 1.
void CompressedHelp::SeekHelpBit(std::int32_t offset, std::uint16_t bit) {
    bitCount_ = 8;
    if (!file_ || offset < 0 || std::fseek(file_.get(), offset, SEEK_SET) != 0) return;
    bitCount_ = std::min<std::uint16_t>(bit, 8);
    if (bitCount_ < 8) {
        const int byte = std::fgetc(file_.get());
        if (byte == EOF) {
            bitCount_ = 8;
            return;
        }
        bitBuffer_ = static_cast<std::uint16_t>((byte << bitCount_) & 0xFFFF);
    }
}

bool CompressedHelp::NextBit(int& bit) {
    if (bitCount_ == 8) {
        const int byte = std::fgetc(file_.get());
        if (byte == EOF) return false;
        bitBuffer_ = static_cast<std::uint16_t>(byte);
        bitCount_ = 0;
    }
    // Bits come highest first; whatever shifts above bit 7 is ignored.
    bit = (bitBuffer_ >> 7) & 1;
    bitBuffer_ = static_cast<std::uint16_t>((bitBuffer_ << 1) & 0xFFFF);
    ++bitCount_;
    return true;
}

// Needs the file placed by SeekHelpBit or by the line before. The result ends in a newline; at the
// end of the file a partial line is discarded and false returned.
bool CompressedHelp::DecodeHelpLine(std::string& out) {
    out.clear();
    if (!file_ || tree_.empty()) return false;
    for (;;) {
        std::uint16_t code = root_;
        while (code >= LEAF_CODES) {
            int bit;
            if (!NextBit(bit)) {
                out.clear();
                return false;
            }
            const std::size_t k = code - LEAF_CODES;
            // A set bit takes the first child, a clear bit the second.
            code = bit ? tree_[2 * k] : tree_[2 * k + 1];
        }
        if (code == '\r') continue;
        if (code == '\n') {
            out += '\n';
            return true;
        }
        // Bytes past the limit are dropped but still decoded, so the stream stays in step for the
        // next line. The newline always fits.
        if (out.size() < HELP_LINE_BYTES - 2) out += static_cast<char>(code);
    }
}

void CompressedHelp::HelpTell(std::int32_t& offset, std::uint16_t& bit) const {
    offset = file_ ? static_cast<std::int32_t>(std::ftell(file_.get())) : 0;
    // A partly used byte has already been read, so the file stands one past it. After 3 bits of
    // byte 100 the result is 100 and 3, which SeekHelpBit takes back to the same place.
    if (bitCount_ < 8) --offset;
    bit = bitCount_;
}

std::vector<std::string> CompressedHelp::ReadTopic(const HelpTopicEntry& topic) {
    std::vector<std::string> lines;
    SeekHelpBit(topic.textOffset, topic.textBit);
    std::string line;
    std::size_t bytes = 0;
    while (DecodeHelpLine(line)) {
        // The topic's own first line may begin with '<'; a later one that does ends the topic.
        // front() is valid because a decoded line holds at least its newline.
        if (!lines.empty() && line.front() == '<') break;
        bytes += line.size();
        // The line that would pass the limit is left out whole.
        if (bytes > HELP_TOPIC_BYTES) break;
        line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Replaces each keyword's brackets with colour markup and records its columns and target. "See
// [..File]<files> now" shows as "See File now", with startColumn 4, endColumn 8 (one past the
// label) and target "files".
ShownHelpLine MarkHelpKeywords(std::string_view line, std::uint8_t fg, std::uint8_t bg) {
    ShownHelpLine shown;
    std::string& out = shown.text;
    std::size_t i = 0;
    int visible = 0;
    while (i < line.size()) {
        const char c = line[i];
        const bool keyword = c == '[' && i + 1 < line.size() && (line[i + 1] == '.' || line[i + 1] == '*');
        // Past the keyword limit a '[' is copied like any other character.
        if (!keyword || shown.keywords.size() >= HELP_KEYWORD_LIMIT) {
            out += c;
            ++visible;
            ++i;
            continue;
        }
        HelpKeyword k;
        k.isDefinition = line[i + 1] == '*';
        // byteOffset counts the markup bytes already in the text while startColumn does not, so
        // the two drift apart after the first keyword.
        k.byteOffset = out.size();
        k.startColumn = static_cast<std::int16_t>(visible);
        out += static_cast<char>(0xAE);
        // The high bit keeps both colour bytes from being zero.
        out += static_cast<char>(fg | 0x80);
        out += static_cast<char>(bg | 0x80);
        // Skips '[' and two more characters; the clamp matters for a line ending in "[.", where
        // substr would otherwise throw.
        i = std::min(i + 3, line.size());
        const std::size_t close = line.find(']', i);
        const std::size_t end = close == std::string_view::npos ? line.size() : close;
        out.append(line.substr(i, end - i));
        visible += static_cast<int>(end - i);
        k.endColumn = static_cast<std::int16_t>(visible);
        out += static_cast<char>(0xAF);
        i = close == std::string_view::npos ? line.size() : close + 1;
        const std::size_t open = line.find('<', i);
        if (open == std::string_view::npos) {
            out.append(line.substr(i));  // no target: the rest of the line is plain
            shown.keywords.push_back(k);
            break;
        }
        // The text up to the '<' stays; the scan goes on behind the target (or at a '<'
        // that has no '>').
        const std::size_t shut = line.find('>', open);
        const std::string_view between = line.substr(i, open - i);
        out.append(between);
        visible += static_cast<int>(between.size());
        i = open;
        if (shut != std::string_view::npos) {
            // A long name is cut to the limit, but the scan still resumes behind the '>'.
            k.target = std::string(line.substr(open + 1, std::min(shut - open - 1, HELP_NAME_LIMIT)));
            i = shut + 1;
        }
        shown.keywords.push_back(k);
    }
    return shown;
}

std::int16_t HelpLineWidth(std::string_view line) {
    int width = static_cast<int>(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Four characters go unseen for each keyword: both brackets and the two behind the first.
        // For "See [..File]<files> now", 23 less 4 less 7 gives 12.
        if (line[i] == '[') width -= 4;
        if (line[i] == '<') {
            const std::size_t shut = line.find('>', i);
            if (shut == std::string_view::npos) break;
            width -= static_cast<int>(shut - i + 1);
            i = shut;
        }
    }
    return static_cast<std::int16_t>(std::max(width, 0));
}

}  // namespace textwin
