// The help file: a file written here bit by bit with a code tree chosen by hand (so that the
// reader's bit and child order is checked apart from the compiler), damaged files, the
// compiler's files read back, the compiler's refusals, and keyword markup.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "decomp.h"
#include "help_source.h"
#include "help_writer.h"

namespace textwin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first: 261, which is 0x0105, becomes 05 01. Bits above the sixteenth are dropped by the
// casts.
void U16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, so that all four bytes run from lowest to highest.
void S32(Bytes& b, std::uint32_t v) {
    U16(b, v & 0xFFFF);
    U16(b, v >> 16);
}

// Codes by hand: a 1, b 01, newline 001, '<' 0001, CR 00001, c 00000.
const char* CodeOf(char c) {
    // No code begins another, so a run of bits splits in just one way. Whatever is not listed gets
    // the code of c, so a hand-made text may use these six characters and no others.
    switch (c) {
        case 'a': return "1";
        case 'b': return "01";
        case '\n': return "001";
        case '<': return "0001";
        case '\r': return "00001";
        default: return "00000";  // c
    }
}

// The file with the place of its second topic, kept so that a test can seek there without reading
// the index.
struct HandFile {
    Bytes bytes;
    std::size_t secondOffset = 0;
    unsigned secondBit = 0;
};

// Lays the file out in order: three header words, the nodes, the bit stream, the index, and in the
// last four bytes the offset of the index. DamagedFilesGiveNoHelp patches fields by their
// position, so a change of layout or of the first topic's strings must be carried over there.
HandFile MakeHandFile() {
    HandFile f;
    Bytes& b = f.bytes;
    U16(b, 0);
    U16(b, 261);  // codes: 256 leaves and 5 nodes
    U16(b, 256);  // the root
    // Node i has the number 256 + i, and values below 256 are letters. Each 0 bit goes one node
    // further down: '<' is 0001, through 257, 258 and 259, where the 1 bit gives the letter. At
    // node 260 both ways end in a letter.
    const unsigned nodes[5][2] = {{'a', 257}, {'b', 258}, {'\n', 259}, {'<', 260}, {'\r', 'c'}};
    for (const auto& n : nodes) {
        U16(b, n[0]);  // on a 1 bit
        U16(b, n[1]);  // on a 0 bit
    }
    // 6 header bytes and 5 nodes of 4 bytes put the stream at byte 26.
    const std::size_t stream = b.size();
    std::string bits;
    // The codes take 1+2+5+3+5+1+3+4+3 = 27 bits, which is no multiple of 8, so the second topic
    // starts inside a byte. A change to this text must keep that, as the decoding test asserts it.
    for (char c : std::string("ab\r\nca\n<\n")) bits += CodeOf(c);
    const std::size_t second = bits.size();
    for (char c : std::string("ba\nc\n<\n")) bits += CodeOf(c);
    while (bits.size() % 8) bits += '0';
    // The first bit of the stream is the highest bit of its byte: "ab\r" gives 1 01 00001, the
    // byte 0xA1.
    for (std::size_t i = 0; i < bits.size(); i += 8)
        b.push_back(static_cast<std::uint8_t>(std::stoi(bits.substr(i, 8), nullptr, 2)));
    // With 27 bits before it, the second topic is at byte 26 + 3 = 29, bit 3, counted from the
    // high end.
    f.secondOffset = stream + second / 8;
    f.secondBit = second % 8;
    // Both topics together fill 48 bits, six whole bytes, so the index starts at byte 32.
    const std::size_t index = b.size();
    U16(b, 3);
    // "First", comment "one": at the stream's first bit.
    U16(b, 5);
    for (char c : std::string("First")) b.push_back(static_cast<std::uint8_t>(c));
    // The length before a string leaves out this closing zero: 5 for "First", though six bytes
    // follow.
    b.push_back(0);
    U16(b, 3);
    for (char c : std::string("one")) b.push_back(static_cast<std::uint8_t>(c));
    b.push_back(0);
    S32(b, static_cast<std::uint32_t>(stream));
    U16(b, 0);
    // Two sizes, then the next and the previous topic by their number in the index. 0xFFFF stands
    // for none and reads back as -1.
    U16(b, 1), U16(b, 2), U16(b, 1), U16(b, 0xFFFF);
    // "Second", no comment: inside a byte.
    U16(b, 6);
    for (char c : std::string("Second")) b.push_back(static_cast<std::uint8_t>(c));
    b.push_back(0);
    // An empty string is its zero length alone, with no closing byte after it.
    U16(b, 0);
    S32(b, static_cast<std::uint32_t>(f.secondOffset));
    U16(b, f.secondBit);
    U16(b, 1), U16(b, 1), U16(b, 0xFFFF), U16(b, 0);
    // No name: never found.
    U16(b, 0);
    U16(b, 0);
    S32(b, static_cast<std::uint32_t>(stream));
    // 8 is the highest bit number the reader takes; the damaged files include one with 9.
    U16(b, 8);
    U16(b, 0), U16(b, 0), U16(b, 0xFFFF), U16(b, 0xFFFF);
    S32(b, static_cast<std::uint32_t>(index));
    return f;
}

class HelpFileTest : public ::testing::Test {
protected:
    // Each call in a process uses the same path and overwrites the file before it, so a test has
    // one file at a time. The process number keeps test programs that run side by side apart. The
    // stream closes on return, so the caller opens a complete file.
    std::string Write(const Bytes& bytes) {
        const std::string path =
            std::filesystem::temp_directory_path() / ("textwin_help_" + std::to_string(::getpid()) + ".hlp");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        paths_.push_back(path);
        return path;
    }
    void TearDown() override {
        // A path is listed once for each Write; after the first removal the others find nothing,
        // and their result is ignored.
        for (const auto& p : paths_) std::remove(p.c_str());
    }
    std::vector<std::string> paths_;
};

TEST_F(HelpFileTest, AFileWrittenByHandDecodes) {
    const HandFile hand = MakeHandFile();
    CompressedHelp help;
    ASSERT_TRUE(help.OpenCompressedHelp(Write(hand.bytes)));
    std::vector<HelpTopicEntry> topics;
    ASSERT_TRUE(help.LoadIndex(topics));
    ASSERT_EQ(topics.size(), 3u);
    EXPECT_EQ(topics[0].name, "First");
    EXPECT_EQ(topics[0].comment, "one");
    EXPECT_EQ(topics[1].comment, "");
    EXPECT_EQ(topics[1].prevTopic, 0);
    EXPECT_EQ(topics[2].name, "");
    // The carriage return never shows; the topic ends at the line starting '<'.
    EXPECT_EQ(help.ReadTopic(topics[0]), (std::vector<std::string>{"ab", "ca"}));
    // A topic that starts inside a byte, its codes running across byte boundaries.
    ASSERT_NE(hand.secondBit, 0u);
    EXPECT_EQ(help.ReadTopic(topics[1]), (std::vector<std::string>{"ba", "c"}));
    // Bit 8 and bit 0 at the same offset are the same place.
    EXPECT_EQ(help.ReadTopic(topics[2]), help.ReadTopic(topics[0]));
    // HelpTell gives back the place the decoder stands.
    help.SeekHelpBit(static_cast<std::int32_t>(hand.secondOffset), static_cast<std::uint16_t>(hand.secondBit));
    std::string line;
    EXPECT_TRUE(help.DecodeHelpLine(line));
    // DecodeHelpLine leaves the newline on the line, where ReadTopic takes it off.
    EXPECT_EQ(line, "ba\n");
    std::int32_t offset;
    std::uint16_t bit;
    help.HelpTell(offset, bit);
    // After the 6 bits of "ba\n" the decoder stands at bit 33 of the stream, bit 1 of byte 30.
    // Being off by a single bit here would turn the next codes into other letters.
    help.SeekHelpBit(offset, bit);
    EXPECT_TRUE(help.DecodeHelpLine(line));
    EXPECT_EQ(line, "c\n");
}

TEST_F(HelpFileTest, DamagedFilesGiveNoHelp) {
    const Bytes good = MakeHandFile().bytes;
    // The bytes replace those at the position, so the file keeps its length and the fields around
    // the damage stay where they were.
    struct Case {
        const char* what;
        std::size_t at;
        std::vector<std::uint8_t> bytes;
    };
    // Two of the four offset bytes are enough, as the hand-made file is far shorter than 64 KB.
    const std::size_t index = good[good.size() - 4] | good[good.size() - 3] << 8;
    // Positions 2, 4 and 6 are the code count, the root and the first node's 1 child; the later
    // ones add up the fields of the first topic. Values are low byte first: {0x10, 0x01} is 272,
    // past the 261 codes, and {0xFF, 0x00} is 255, one short of a code for each byte.
    const Case cases[] = {
        {"fewer codes than bytes", 2, {0xFF, 0x00}},
        {"a root past the codes", 4, {0x10, 0x01}},
        // A root that is a byte decodes that byte from no bits at all, for ever.
        {"a root that is a letter", 4, {'A', 0x00}},
        {"a root that is the newline", 4, {'\n', 0x00}},
        {"a root that is a carriage return", 4, {'\r', 0x00}},
        {"a child past the codes", 6, {0x20, 0x02}},
        {"a node reached twice", 10, {0x00, 0x01}},  // node 257's 1 child back to the root
        {"an index past the end", good.size() - 4, {0xF0, 0xFF, 0x00, 0x00}},
        {"an index inside the tree", good.size() - 4, {0x08, 0x00, 0x00, 0x00}},
        {"more topics than bytes", index, {0xFF, 0x7F}},
        {"a name without its end", index + 2 + 2 + 5, {'x'}},
        {"a bit past 8", index + 2 + 2 + 6 + 2 + 4 + 4, {9, 0}},
        {"a next past the topics", index + 2 + 2 + 6 + 2 + 4 + 4 + 2 + 4, {7, 0}},
    };
    for (const auto& c : cases) {
        Bytes bad = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<std::ptrdiff_t>(c.at));
        CompressedHelp help;
        std::vector<HelpTopicEntry> topics;
        // Either step may be the one that refuses. The topic list must be empty in both cases, so
        // a refusal halfway through the index may not leave the entries read so far.
        const bool read = help.OpenCompressedHelp(Write(bad)) && help.LoadIndex(topics);
        EXPECT_FALSE(read) << c.what;
        EXPECT_TRUE(topics.empty()) << c.what;
    }
    // Every cut of the file: no help, or what can be read, never a crash.
    for (std::size_t n = 0; n < good.size(); ++n) {
        CompressedHelp help;
        std::vector<HelpTopicEntry> topics;
        // After a cut the last four bytes are no longer the index offset but whatever stood before
        // them, so the reader follows arbitrary offsets. The empty file is among the cuts. Nothing
        // is expected of the result; getting through the loop is the test.
        if (help.OpenCompressedHelp(Write(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)))) &&
            help.LoadIndex(topics))
            for (const auto& t : topics) help.ReadTopic(t);
    }
    CompressedHelp missing;
    EXPECT_FALSE(missing.OpenCompressedHelp("/nonexistent/Veskor.hlp"));
    // A whole file of 36 bytes with the letter A as its root and a topic T in its index.
    const Bytes leafRoot = {0x00, 0x00, 0x01, 0x01, 0x41, 0x00, 0x0a, 0x00, 0x0d, 0x00, 0x01, 0x00,
                            0x01, 0x00, 0x54, 0x00, 0x00, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0x01, 0x00, 0x01, 0x00, 0xff, 0xff, 0xff, 0xff, 0x0a, 0x00, 0x00, 0x00};
    CompressedHelp leaf;
    // The open itself must refuse this file, before an index is asked for.
    EXPECT_FALSE(leaf.OpenCompressedHelp(Write(leafRoot)));
}

TEST_F(HelpFileTest, ATopicIsReadNoFurtherThanATextBoxHolds) {
    // Both codes of the one node are the newline: every bit of the stream is an empty line,
    // and no line starts with '<'.
    Bytes b;
    U16(b, 0), U16(b, 257), U16(b, 256), U16(b, '\n'), U16(b, '\n');
    const std::size_t stream = b.size();
    // 800,000 one bits, each a complete empty line. A reader that stopped just at '<' or at the
    // end of the stream would return them all.
    b.insert(b.end(), 100000, 0xFF);
    const std::size_t index = b.size();
    U16(b, 1);
    U16(b, 1);
    b.push_back('T');
    b.push_back(0);
    U16(b, 0);
    S32(b, static_cast<std::uint32_t>(stream));
    U16(b, 0);
    U16(b, 1), U16(b, 0), U16(b, 0xFFFF), U16(b, 0xFFFF);
    // The index lies at byte 100,010, above 65,535, so the high half of the offset counts here,
    // unlike in the hand-made file.
    S32(b, static_cast<std::uint32_t>(index));
    CompressedHelp help;
    ASSERT_TRUE(help.OpenCompressedHelp(Write(b)));
    std::vector<HelpTopicEntry> topics;
    ASSERT_TRUE(help.LoadIndex(topics));
    ASSERT_EQ(topics.size(), 1u);
    const auto lines = help.ReadTopic(topics[0]);
    std::size_t bytes = 0;
    // A line costs its text and one byte more; without that byte these empty lines would add up to
    // nothing.
    for (const auto& line : lines) bytes += line.size() + 1;
    // The limit must shorten the topic, not refuse it, hence a lower bound as well.
    EXPECT_GT(lines.size(), 1000u);
    EXPECT_LE(bytes, HELP_TOPIC_BYTES);
}

TEST_F(HelpFileTest, AnEmptyIndexLoadsAndHoldsNoTopic) {
    Bytes b;
    U16(b, 0), U16(b, 257), U16(b, 256), U16(b, 'a'), U16(b, 'b');
    const std::size_t index = b.size();
    U16(b, 0);
    S32(b, static_cast<std::uint32_t>(index));
    CompressedHelp help;
    ASSERT_TRUE(help.OpenCompressedHelp(Write(b)));
    // The list starts with an entry in it, so the test sees that loading clears what was there. An
    // empty index counts as success, unlike a damaged one, though both leave no topics.
    std::vector<HelpTopicEntry> topics{HelpTopicEntry{}};
    EXPECT_TRUE(help.LoadIndex(topics));
    EXPECT_TRUE(topics.empty());
}

TEST_F(HelpFileTest, TheCompilersFileReadsBack) {
    // Exercises the escapes, "{{" for a brace and "@@" for an at sign at the start of a line, a
    // character of two bytes, both kinds of keyword, and blank lines before a directive, which are
    // not part of the topic. Index and Keys share a chain; Word is in none.
    const std::string source =
        "@topic Index\n@comment all of it\n@chain c\nThe index\nSee {.the keys|Keys} and {*a word|Word}.\n\n"
        "@topic Keys\n@chain c\nKeys\nF1 \xC3\xA9 help {{braces}\n@@ at the start\n\n"
        "@topic Word\nA word\n" +
        std::string(150, 'w') + "\n";
    const auto topics = helpc::ParseHelpSource(source);
    CompressedHelp help;
    ASSERT_TRUE(help.OpenCompressedHelp(Write(helpc::WriteHelpFile(topics))));
    std::vector<HelpTopicEntry> index;
    ASSERT_TRUE(help.LoadIndex(index));
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(help.ReadTopic(index[0]),
              (std::vector<std::string>{"The index", "See [. the keys]<Keys> and [* a word]<Word>."}));
    EXPECT_EQ(help.ReadTopic(index[1]),
              (std::vector<std::string>{"Keys", "F1 \xC3\xA9 help {braces}", "@ at the start"}));
    EXPECT_EQ(help.ReadTopic(index[2])[1], std::string(150, 'w'));
    EXPECT_EQ(index[0].comment, "all of it");
    EXPECT_EQ(index[0].nextTopic, 1);
    EXPECT_EQ(index[1].prevTopic, 0);
    EXPECT_EQ(index[2].nextTopic, -1);
    // The height leaves out the title: two lines are read back, and one is counted.
    EXPECT_EQ(index[0].height, 1);
    // The width is that of the text as shown, 24 columns here, without the brackets and targets of
    // the keywords.
    EXPECT_EQ(index[0].width, static_cast<std::int16_t>(std::string("See the keys and a word.").size()));
}

TEST_F(HelpFileTest, TheCompilerRefusesWhatTheReaderCannotTake) {
    struct Case {
        std::string source;
        int line;
        const char* says;
    };
    std::string manyKeywords = "@topic T\nTitle\n";
    for (int i = 0; i < 51; ++i) manyKeywords += "{.k|T}\n";
    // Each source breaks one rule. The line expected is that of the offending text: for a topic
    // defined twice the second definition, with T and t the same name, and for a link to nowhere
    // the link itself, although all topics must be known before it can be judged.
    const Case cases[] = {
        {"@topic T\nTitle\n" + std::string(159, 'x') + "\n", 3, "at most 158"},
        {manyKeywords, 53, "more than 50 keywords"},
        {"@topic T\nTitle\nbad \xAE byte\n", 3, "0xAE"},
        {"@topic T\nTitle\ntab\there\n", 3, "0x09"},
        {"@topic T\nTitle\nan [.odd] text\n", 3, "read as a keyword"},
        {"@topic T\nTitle\n{.link|Nowhere}\n", 3, "no topic \"Nowhere\""},
        {"@topic T\nTitle\n@topic t\nAgain\n", 3, "defined twice"},
        {"@topic " + std::string(80, 'n') + "\nTitle\n", 1, "1 to 79"},
        {"@topic T\nTitle\n<not text\n", 3, "may not start"},
        {"before\n@topic T\nTitle\n", 1, "before the first"},
        {"@topic T\nTitle\n{brace\n", 3, "starts no keyword"},
    };
    for (const auto& c : cases) {
        try {
            helpc::ParseHelpSource(c.source);
            ADD_FAILURE() << "accepted: " << c.says;
        } catch (const helpc::HelpSourceError& e) {
            EXPECT_EQ(e.Line(), c.line) << e.what();
            // Looking for a fragment shows that the source was refused for the reason meant, and
            // leaves the rest of the wording free to change.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST_F(HelpFileTest, SeveralSourcesMakeOneFileWithLinksAndChainsAcrossThem) {
    // Index links to a topic that comes only in the second file, so links must be resolved after
    // all sources are read. The line starting '#' is a comment and may stand before the first
    // topic, where other text is refused.
    const auto topics = helpc::ParseHelpSources({
        {"first.txt", "@topic Index\n@chain c\nIndex\nSee {.while|while}.\n"},
        {"second.txt", "# the loop\n@topic while\n@chain c\nwhile\nBack to {.the index|Index}.\n"},
    });
    ASSERT_EQ(topics.size(), 2u);
    // Topic numbers run on through the files, and chain c joins topic 0 of one to topic 1 of the
    // other.
    EXPECT_EQ(topics[0].next, 1);
    EXPECT_EQ(topics[1].prev, 0);
    // A topic of the first file does not take the text before the second file's first topic.
    EXPECT_THROW(helpc::ParseHelpSources({{"a.txt", "@topic A\nA\n"}, {"b.txt", "stray\n"}}), helpc::HelpSourceError);

    struct Case {
        std::vector<helpc::HelpSourceText> sources;
        const char* file;
        int line;
    };
    const Case cases[] = {
        {{{"a.txt", "@topic A\nA\n"}, {"b.txt", "@topic B\nB\n\nline {.x|Missing}\n"}}, "b.txt", 4},
        {{{"a.txt", "@topic A\nA\n{.b|B}\n"}, {"b.txt", "@topic B\nB\n"}, {"c.txt", "\n@topic a\nA\n"}}, "c.txt", 2},
        {{{"a.txt", "@topic A\nA\n" + std::string(159, 'x') + "\n"}, {"b.txt", "@topic B\nB\n"}}, "a.txt", 3},
    };
    for (const auto& c : cases) {
        try {
            helpc::ParseHelpSources(c.sources);
            ADD_FAILURE() << "accepted an error of " << c.file;
        } catch (const helpc::HelpSourceError& e) {
            EXPECT_EQ(e.File(), c.file) << e.what();
            EXPECT_EQ(e.Line(), c.line) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind(std::string(c.file) + ": line " + std::to_string(c.line), 0), 0u)
                << e.what();
        }
    }
}

TEST_F(HelpFileTest, TheIndexWidthCountsPlainBracketsOfTheText) {
    const std::string code = "    #include <stdio.h>  int a[10];";
    const auto topics = helpc::ParseHelpSource("@topic T\nTitle\n" + code + " {.see|T}\n");
    CompressedHelp help;
    ASSERT_TRUE(help.OpenCompressedHelp(Write(helpc::WriteHelpFile(topics))));
    std::vector<HelpTopicEntry> index;
    ASSERT_TRUE(help.LoadIndex(index));
    ASSERT_EQ(index.size(), 1u);
    // The 34 columns of code count in full, <stdio.h> and [10] included; the keyword adds a space
    // and "see", 4 more, which makes 38.
    EXPECT_EQ(index[0].width, static_cast<std::int16_t>(code.size() + 4));
}

TEST(HelpKeywords, KeywordsBecomeColourMarkupWithTheirColumnsAndTargets) {
    const auto shown = MarkHelpKeywords("Go [. to]<Keys> or [* see]<Word> now", 0x0F, 0x01);
    // A keyword is opened by 0xAE and two colour bytes, the colours given with their top bit set
    // (0x0F becomes 0x8F), and closed by 0xAF. A hex escape in a literal swallows any hex digits
    // after it, so a keyword starting with a letter from a to f would need the literal split.
    EXPECT_EQ(shown.text, "Go \xAE\x8F\x81to\xAF or \xAE\x8F\x81see\xAF now");
    ASSERT_EQ(shown.keywords.size(), 2u);
    EXPECT_EQ(shown.keywords[0].target, "Keys");
    EXPECT_FALSE(shown.keywords[0].isDefinition);
    // Columns count what is shown, not the markup bytes, and the end is one past the last letter:
    // "Go " takes 0 to 2, "to" 3 and 4. The second keyword is thus at 9 to 12, though its bytes
    // lie further on.
    EXPECT_EQ(shown.keywords[0].startColumn, 3);
    EXPECT_EQ(shown.keywords[0].endColumn, 5);
    EXPECT_TRUE(shown.keywords[1].isDefinition);
    EXPECT_EQ(shown.keywords[1].startColumn, 9);
    EXPECT_EQ(shown.keywords[1].endColumn, 12);
    // Other brackets are text; a keyword without a target ends the scan of its line.
    EXPECT_EQ(MarkHelpKeywords("[x] and [. k] [. j]<T>", 1, 2).keywords.size(), 1u);
    EXPECT_EQ(HelpLineWidth("Go [. to]<Keys> or [* see]<Word> now"), 16);
}

}  // namespace
}  // namespace textwin
