// Parsing and checking the help source.
#include "help_source.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "decomp.h"

namespace textwin::helpc {

namespace {

struct PendingTarget {
    std::string file;
    int line;
    std::string name;
};

struct ParsedTopic {
    HelpTopicSource topic;
    std::string chain;
    std::string file;
    int line = 0;
    std::vector<PendingTarget> targets;
    std::size_t keywords = 0;
};

bool IsForbiddenByte(unsigned char c) {
    // Control bytes would drive the screen; 0xAE and 0xAF are the library's colour markup.
    return c < 0x20 || c == 0x7F || c == 0xAE || c == 0xAF;
}

// One source line of text in its coded form.
std::string CodeLine(const std::string& file, const std::string& source, int lineNumber, ParsedTopic& topic) {
    std::string out;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(source[i]);
        if (IsForbiddenByte(c))
            throw HelpSourceError(
                file, lineNumber, "a byte the help text cannot hold (0x" + [&] {
                    const char* hex = "0123456789ABCDEF";
                    return std::string{hex[c >> 4], hex[c & 15]};
                }() + ")");
        if (c == '[' && i + 1 < source.size() && (source[i + 1] == '.' || source[i + 1] == '*'))
            throw HelpSourceError(file, lineNumber,
                                  "\"[" + std::string(1, source[i + 1]) + "\" would be read as a keyword");
        if (c != '{') {
            out += static_cast<char>(c);
            continue;
        }
        if (i + 1 < source.size() && source[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (i + 1 >= source.size() || (source[i + 1] != '.' && source[i + 1] != '*'))
            throw HelpSourceError(file, lineNumber, "\"{\" starts no keyword (write \"{{\" for a brace)");
        const std::size_t bar = source.find('|', i + 2);
        const std::size_t close = source.find('}', i + 2);
        if (bar == std::string::npos || close == std::string::npos || close < bar)
            throw HelpSourceError(file, lineNumber, "a keyword needs the form {.text|Target} or {*text|Target}");
        const std::string text = source.substr(i + 2, bar - i - 2);
        const std::string target = source.substr(bar + 1, close - bar - 1);
        if (text.empty() || text.find_first_of("[]<>{") != std::string::npos)
            throw HelpSourceError(file, lineNumber, "a keyword's text must be non-empty and hold no [ ] < > {");
        if (target.empty() || target.size() > HELP_NAME_LIMIT || target.find_first_of("<>") != std::string::npos)
            throw HelpSourceError(file, lineNumber, "a keyword's target must be a topic name of 1 to 79 characters");
        if (++topic.keywords > HELP_KEYWORD_LIMIT)
            throw HelpSourceError(file, lineNumber, "more than 50 keywords in one topic");
        out += '[';
        out += source[i + 1];
        out += ' ';
        out += text;
        out += "]<" + target + ">";
        topic.targets.push_back({file, lineNumber, target});
        i = close;
    }
    if (out.size() > HELP_LINE_BYTES - 2)
        throw HelpSourceError(file, lineNumber,
                              "the line is " + std::to_string(out.size()) + " bytes coded, at most " +
                                  std::to_string(HELP_LINE_BYTES - 2));
    if (!out.empty() && out.front() == '<')
        throw HelpSourceError(file, lineNumber, "a text line may not start with \"<\"");
    return out;
}

std::string Argument(const std::string& line, std::size_t directive) {
    std::string value = line.substr(std::min(line.size(), directive));
    const auto first = value.find_first_not_of(' ');
    value = first == std::string::npos ? "" : value.substr(first);
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
}

// Adds the topics of one source file to those of the files before it.
void ParseOneSource(const HelpSourceText& source, std::vector<ParsedTopic>& topics) {
    const std::string& file = source.file;
    std::istringstream in(source.text);
    std::string line;
    int number = 0;
    bool expectTitle = false;
    // Topics of earlier files do not take this file's text.
    const std::size_t firstTopic = topics.size();
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("@topic", 0) == 0) {
            const std::string name = Argument(line, 6);
            if (name.empty() || name.size() > HELP_NAME_LIMIT || name.find_first_of("<>[]{}") != std::string::npos)
                throw HelpSourceError(file, number, "a topic name must be 1 to 79 characters without < > [ ] { }");
            for (const auto& t : topics)
                if (HelpNamesMatch(t.topic.name, name))
                    throw HelpSourceError(file, number, "topic \"" + name + "\" is defined twice");
            ParsedTopic t;
            t.topic.name = name;
            t.file = file;
            t.line = number;
            topics.push_back(std::move(t));
            expectTitle = true;
            continue;
        }
        if (topics.size() == firstTopic) {
            if (line.empty() || line.front() == '#') continue;
            throw HelpSourceError(file, number, "text before the first @topic");
        }
        ParsedTopic& t = topics.back();
        if (expectTitle && line.rfind("@comment", 0) == 0) {
            t.topic.comment = Argument(line, 8);
            continue;
        }
        if (expectTitle && line.rfind("@chain", 0) == 0) {
            t.chain = Argument(line, 6);
            continue;
        }
        if (expectTitle && !line.empty() && line.front() == '#') continue;
        if (!line.empty() && line.front() == '@') {
            if (line.rfind("@@", 0) != 0) throw HelpSourceError(file, number, "unknown directive \"" + line + "\"");
            line.erase(0, 1);
        }
        t.topic.lines.push_back(CodeLine(file, line, number, t));
        expectTitle = false;
    }
}

}  // namespace

bool HelpNamesMatch(const std::string& a, const std::string& b) {
    if (a.size() != b.size() || a.empty()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == '?' || b[i] == '?') continue;
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::vector<HelpTopicSource> ParseHelpSource(const std::string& text) {
    return ParseHelpSources({{"", text}});
}

std::vector<HelpTopicSource> ParseHelpSources(const std::vector<HelpSourceText>& sources) {
    std::vector<ParsedTopic> topics;
    for (const auto& source : sources) ParseOneSource(source, topics);
    for (auto& t : topics) {
        while (t.topic.lines.size() > 1 && t.topic.lines.back().empty()) t.topic.lines.pop_back();
        if (t.topic.lines.empty()) throw HelpSourceError(t.file, t.line, "topic \"" + t.topic.name + "\" has no title");
        for (const auto& target : t.targets) {
            const bool found = std::any_of(topics.begin(), topics.end(), [&](const ParsedTopic& o) {
                return HelpNamesMatch(o.topic.name, target.name);
            });
            if (!found) throw HelpSourceError(target.file, target.line, "no topic \"" + target.name + "\"");
        }
    }
    if (topics.size() > 32767)
        throw HelpSourceError(topics.back().file, topics.back().line, "more topics than an index holds");
    std::map<std::string, std::int16_t> lastOfChain;
    std::vector<HelpTopicSource> out;
    for (std::size_t i = 0; i < topics.size(); ++i) {
        HelpTopicSource topic = topics[i].topic;
        if (!topics[i].chain.empty()) {
            const auto last = lastOfChain.find(topics[i].chain);
            if (last != lastOfChain.end()) {
                topic.prev = last->second;
                out[static_cast<std::size_t>(last->second)].next = static_cast<std::int16_t>(i);
            }
            lastOfChain[topics[i].chain] = static_cast<std::int16_t>(i);
        }
        out.push_back(std::move(topic));
    }
    return out;
}

}  // namespace textwin::helpc
