// One preprocessing pass: reads the source text and its includes line by line, carries out
// the directives, drops skipped groups and comments, reduces blanks, expands macros and
// writes a line marker before every line that produces text.
#include "preprocessor.h"

#include <array>
#include <fstream>
#include <optional>
#include <system_error>

#include "errors.h"
#include "if_expression.h"
#include "macros.h"
#include "preprocessor_chars.h"

namespace veskor::interp {
namespace {

using pp::IsBlank;
using pp::IsDigit;
using pp::IsLetter;
using pp::IsQuote;
using pp::IsWordChar;

enum class Directive { kDefine, kElse, kElif, kEndif, kError, kIf, kIfdef, kIfndef, kInclude, kUndef };

constexpr std::array<std::pair<std::string_view, Directive>, 10> kDirectives = {{
    {"define", Directive::kDefine},
    {"elif", Directive::kElif},
    {"else", Directive::kElse},
    {"endif", Directive::kEndif},
    {"error", Directive::kError},
    {"if", Directive::kIf},
    {"ifdef", Directive::kIfdef},
    {"ifndef", Directive::kIfndef},
    {"include", Directive::kInclude},
    {"undef", Directive::kUndef},
}};

std::optional<Directive> FindDirective(std::string_view name) {
    for (const auto& [text, code] : kDirectives)
        if (text == name) return code;
    return std::nullopt;
}

std::size_t SkipBlanks(std::string_view s, std::size_t i) {
    while (i < s.size() && IsBlank(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && IsBlank(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool AtLineEnd(std::string_view s, std::size_t i) {
    return i >= s.size() || s[i] == '\n';
}

// End (past the closing quote) of the literal opening at s[i] when it closes on this line.
// A backslash takes the next character into the literal.
std::optional<std::size_t> LiteralEndOnLine(std::string_view s, std::size_t i) {
    const char quote = s[i++];
    while (!AtLineEnd(s, i)) {
        if (s[i] == '\\') {
            ++i;
            if (AtLineEnd(s, i)) return std::nullopt;
            ++i;
        } else if (s[i++] == quote) {
            return i;
        }
    }
    return std::nullopt;
}

// Two operator characters that a blank keeps apart: written together they would read as
// another token (a - -b is not a--b) or open a comment.
bool WouldJoin(int left, int right) {
    static constexpr std::string_view kPairs[] = {"++", "--", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=",
                                                  "->", "&&", "||", "<<", ">>", "==", "!=", "<=", ">=", "/*"};
    for (std::string_view pair : kPairs)
        if (left == static_cast<unsigned char>(pair[0]) && right == static_cast<unsigned char>(pair[1])) return true;
    return false;
}

bool IsIncludeNameChar(unsigned char c) {
    return IsLetter(c) || IsDigit(c) || c == '.' || c == '$' || c == '_' || c == '\\' || c == '/';
}

}  // namespace

struct Preprocessor::Pass final : IfMacroHost {
    Pass(Preprocessor& owner, std::string_view source) : pp(owner), text(source) {}

    Preprocessor& pp;
    std::string out;
    std::string_view text;   // the text being read: the source or an included file
    std::size_t cursor = 0;  // next unread character of text
    std::int32_t linesRead = 0;
    std::string line;  // the current line, its newline included
    int ifLevel = 0;
    std::array<bool, kMaxIfLevel + 1> skipping{};  // entry 0 never skips
    std::array<bool, kMaxIfLevel + 1> taken{};
    int includeDepth = 0;
    int lastOut = 0;  // last character written since the line's marker

    bool IsMacro(std::string_view name) const override { return pp.macros_->Find(name) != nullptr; }
    std::string Expand(std::string_view s, std::size_t& pos) override { return ExpandIdentifier(*pp.macros_, s, pos); }

    bool Skipping() const { return skipping[ifLevel]; }

    // Reads the next line into `line`; false at the end of the text (a NUL ends it too).
    bool ReadSourceLine() {
        if (cursor >= text.size() || text[cursor] == '\0') {
            pp.curline_ = linesRead + 1;
            return false;
        }
        pp.curline_ = ++linesRead;
        const std::size_t stop = text.find_first_of(std::string_view("\n\0", 2), cursor);
        const std::size_t length = (stop == std::string_view::npos ? text.size() : stop) - cursor;
        const bool newline = stop != std::string_view::npos && text[stop] == '\n';
        if (length > kMaxLineLength) RaiseError(kLineTooLong);
        line.assign(text.substr(cursor, length + (newline ? 1 : 0)));
        cursor += length + (newline ? 1 : 0);
        if (!newline) line += '\n';  // a last line without its newline still ends there
        return true;
    }

    void Emit(char c) {
        out += c;
        lastOut = static_cast<unsigned char>(c);
        if (out.size() >= pp.options_.outputArea) RaiseError(kOutOfMemory);
    }

    void EmitBlank() {
        if (lastOut != ' ') Emit(' ');
    }

    // A blank before c when c written straight after the last character would join them.
    void KeepApart(int c) {
        if (WouldJoin(lastOut, c)) Emit(' ');
    }

    void EmitLineMarker() {
        for (char c : "\n/*" + std::to_string(pp.curfile_) + ":" + std::to_string(pp.curline_) + "*/") Emit(c);
        lastOut = 0;
    }

    // Writes an expansion; blank runs survive as one blank only between two words or after
    // a single quote, literals are copied unchanged.
    void EmitText(std::string_view s) {
        int prev = 0;
        std::size_t i = 0;
        while (i < s.size()) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (IsQuote(c)) {
                const char quote = s[i];
                Emit(s[i++]);
                while (i < s.size()) {
                    const char ch = s[i++];
                    Emit(ch);
                    if (ch == '\\' && i < s.size()) {
                        Emit(s[i++]);
                    } else if (ch == quote) {
                        break;
                    }
                }
                prev = c;
            } else if (IsBlank(c)) {
                i = SkipBlanks(s, i);
                if (prev == '\'' || (prev != 0 && IsWordChar(static_cast<unsigned char>(prev)) && i < s.size() &&
                                     IsWordChar(static_cast<unsigned char>(s[i])))) {
                    EmitBlank();
                } else if (i < s.size()) {
                    KeepApart(static_cast<unsigned char>(s[i]));
                }
            } else {
                if (i == 0) KeepApart(c);  // the expansion's first character
                Emit(static_cast<char>(c));
                prev = c;
                ++i;
            }
        }
    }

    // Moves past the comment whose "/*" stands at line[i - 2], reading further lines when it
    // goes on; returns the index after its "*/" in the (possibly new) current line.
    std::size_t SkipComment(std::size_t i) {
        for (;;) {
            const std::size_t end = line.find("*/", i);
            if (end != std::string::npos) return end + 2;
            if (!ReadSourceLine()) RaiseError(kUnterminatedComment);
            i = 0;
        }
    }

    // The rest of a directive line from i, with every comment turned into one blank and the
    // newline dropped. A comment that goes on joins the text after its end to this line.
    std::string DirectiveRest(std::size_t i) {
        std::string rest;
        while (!AtLineEnd(line, i)) {
            const auto c = static_cast<unsigned char>(line[i]);
            if (IsQuote(c)) {
                // A quote that does not close on the line (an apostrophe in #error) is text.
                const std::size_t end = LiteralEndOnLine(line, i).value_or(i + 1);
                rest.append(line, i, end - i);
                i = end;
            } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
                i = SkipComment(i + 2);
                rest += ' ';
            } else {
                rest += static_cast<char>(c);
                ++i;
            }
        }
        return rest;
    }

    void PreProcessLines() {
        while (ReadSourceLine()) {
            if (pp.options_.dispatchWhileBusy) pp.options_.dispatchWhileBusy();
            std::size_t p = SkipBlanks(line, 0);
            if (line[p] != '#') {
                if (!Skipping()) CopySourceLine(p);
                continue;
            }
            p = SkipBlanks(line, p + 1);
            const std::size_t start = p;
            while (p < line.size() &&
                   (IsLetter(static_cast<unsigned char>(line[p])) || IsDigit(static_cast<unsigned char>(line[p]))))
                ++p;
            if (p == start) continue;  // a lone "#" does nothing
            const std::optional<Directive> directive = FindDirective(std::string_view(line).substr(start, p - start));
            if (!directive) RaiseError(kInvalidDirective);
            RunDirective(*directive, DirectiveRest(p));
        }
        EmitLineMarker();
    }

    void RunDirective(Directive directive, const std::string& rest) {
        switch (directive) {
            case Directive::kDefine:
                if (!Skipping()) ParseDefine(rest);
                break;
            case Directive::kUndef:
                if (!Skipping()) pp.macros_->Undefine(Word(rest, SkipBlanks(rest, 0)));
                break;
            case Directive::kInclude:
                if (!Skipping()) IncludeFile(rest);
                break;
            case Directive::kError:
                if (!Skipping()) ErrorDirective(rest);
                break;
            case Directive::kIf:
                if (PushIf()) SetBranch(Condition(rest));
                break;
            case Directive::kIfdef:
            case Directive::kIfndef:
                if (PushIf()) {
                    const bool defined = IsMacro(Word(rest, SkipBlanks(rest, 0)));
                    SetBranch(directive == Directive::kIfdef ? defined : !defined);
                }
                break;
            case Directive::kElif:
                if (ifLevel == 0) RaiseError(kElifWithoutIf);
                if (taken[ifLevel]) {
                    skipping[ifLevel] = true;
                } else {
                    SetBranch(Condition(rest));
                }
                break;
            case Directive::kElse:
                if (ifLevel == 0) RaiseError(kHashElseWithoutIf);
                skipping[ifLevel] = taken[ifLevel];
                break;
            case Directive::kEndif:
                if (ifLevel == 0) RaiseError(kEndifWithoutIf);
                skipping[ifLevel] = taken[ifLevel] = false;
                --ifLevel;
                break;
        }
    }

    static std::string Word(std::string_view s, std::size_t i) {
        const std::size_t start = i;
        while (i < s.size() && IsWordChar(static_cast<unsigned char>(s[i]))) ++i;
        if (i - start > kMaxWordLength) RaiseError(kLineTooLong);
        return std::string(s.substr(start, i - start));
    }

    // Opens a group. In a skipped group the new one counts as taken, so that its #elif and
    // #else keep skipping; returns whether the enclosing level is active.
    bool PushIf() {
        if (ifLevel == kMaxIfLevel) RaiseError(kIfsTooDeep);
        ++ifLevel;
        skipping[ifLevel] = skipping[ifLevel - 1];
        taken[ifLevel] = skipping[ifLevel];
        return !skipping[ifLevel - 1];
    }

    void SetBranch(bool condition) {
        taken[ifLevel] = condition;
        skipping[ifLevel] = !condition;
    }

    bool Condition(const std::string& rest) { return EvaluateIfExpression(rest, *this) != 0; }

    void ParseDefine(std::string_view rest) {
        std::size_t p = SkipBlanks(rest, 0);
        const std::string name = Word(rest, p);
        if (name.empty()) RaiseError(kDefineError);
        p += name.size();
        if (IsMacro(name)) RaiseError(kMacroRedefinition);
        std::optional<std::string_view> params;
        if (p < rest.size() && rest[p] == '(') {
            const std::size_t close = rest.find(')', p);
            if (close == std::string_view::npos) RaiseError(kDefineError);
            params = rest.substr(p, close - p + 1);
            p = close + 1;
        }
        std::string body(TrimBlanks(rest.substr(p)));
        // A body ending in a backslash goes on with the next line, without a blank between.
        while (!body.empty() && body.back() == '\\') {
            body.pop_back();
            while (!body.empty() && IsBlank(static_cast<unsigned char>(body.back()))) body.pop_back();
            if (!ReadSourceLine()) break;
            body += TrimBlanks(DirectiveRest(SkipBlanks(line, 0)));
            if (body.size() > kMaxBody) RaiseError(kOutOfMemory);
        }
        // The parameter list points into rest, which continuation lines do not touch.
        pp.macros_->Define(name, params, body);
    }

    void ErrorDirective(std::string_view rest) {
        std::string text(TrimBlanks(rest));
        if (text.size() > kErrorTextArea - 2) text.resize(kErrorTextArea - 2);
        pp.directiveErrorText_ = text + " ";
        RaiseError(kErrorDirective);
    }

    void IncludeFile(std::string_view rest) {
        if (includeDepth == kMaxIncludeDepth) RaiseError(kIncludesTooDeep);
        std::size_t p = SkipBlanks(rest, 0);
        if (p >= rest.size() || (rest[p] != '"' && rest[p] != '<')) RaiseError(kInvalidDirective);
        const char close = rest[p] == '"' ? '"' : '>';
        const std::size_t start = ++p;
        while (p < rest.size() && IsIncludeNameChar(static_cast<unsigned char>(rest[p]))) ++p;
        const std::string name(rest.substr(start, p - start));
        if (p >= rest.size() || rest[p] != close || name.size() > kMaxIncludeName) RaiseError(kInvalidDirective);
        if (pp.includes_.size() >= static_cast<std::size_t>(kMaxFileNumber)) RaiseError(kIncludesTooDeep);

        const std::string contents = ReadIncludeFile(IncludePath(name, close == '>'));

        ++includeDepth;
        pp.includes_.push_back(name);
        const std::string_view savedText = text;
        const std::size_t savedCursor = cursor;
        const std::int32_t savedLines = linesRead;
        const std::int32_t savedFile = pp.curfile_;
        text = contents;
        cursor = 0;
        linesRead = 0;
        pp.curfile_ = static_cast<std::int32_t>(pp.includes_.size());
        pp.curline_ = 0;
        PreProcessLines();
        text = savedText;
        cursor = savedCursor;
        linesRead = savedLines;
        pp.curfile_ = savedFile;
        pp.curline_ = savedLines;
        --includeDepth;
    }

    std::filesystem::path IncludePath(std::string name, bool angle) const {
        for (char& c : name)
            if (c == '\\') c = '/';
        if (angle) {
            std::string dir = pp.options_.programDirectory.string();
            if (!dir.empty() && dir.back() != '/') dir += '/';
            return dir + name;
        }
        if (pp.options_.currentDirectory.empty()) return name;
        return pp.options_.currentDirectory / name;
    }

    // The whole file with each carriage return before a newline dropped. Only regular files
    // are read, so that a device or a pipe cannot stall the pass.
    static std::string ReadIncludeFile(const std::filesystem::path& path) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) RaiseError(kIncludeNotFound);
        const auto size = std::filesystem::file_size(path, ec);
        if (ec) RaiseError(kIncludeNotFound);
        if (size > kMaxIncludeFileSize) RaiseError(kOutOfMemory);
        std::ifstream in(path, std::ios::binary);
        if (!in) RaiseError(kIncludeNotFound);
        std::string raw(static_cast<std::size_t>(size), '\0');
        in.read(raw.data(), static_cast<std::streamsize>(raw.size()));
        raw.resize(static_cast<std::size_t>(in.gcount()));
        std::string contents;
        contents.reserve(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i)
            if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) contents += raw[i];
        return contents;
    }

    // A line that is no directive, at an active level.
    void CopySourceLine(std::size_t p) {
        if (AtLineEnd(line, p)) return;
        EmitLineMarker();
        int prev = 0;            // after an expansion, counts as a word character
        bool blank = false;      // blanks or a comment since prev
        bool expansion = false;  // prev ended an expansion, which never joins what follows
        while (!AtLineEnd(line, p)) {
            const auto c = static_cast<unsigned char>(line[p]);
            if (IsBlank(c)) {
                ++p;
                blank = true;
                continue;
            }
            if (c == '/' && p + 1 < line.size() && line[p + 1] == '*') {
                p = SkipComment(p + 2);
                blank = true;  // a comment separates words as a blank does
                continue;
            }
            if (IsWordChar(c)) {
                if ((blank && prev != 0 && IsWordChar(static_cast<unsigned char>(prev))) ||
                    (expansion && lastOut != 0 && IsWordChar(static_cast<unsigned char>(lastOut))))
                    EmitBlank();
                EmitText(ExpandIdentifier(*pp.macros_, line, p));
                prev = 'a';
                expansion = true;
            } else {
                if (blank || expansion) KeepApart(c);
                if (IsQuote(c)) {
                    CopyLiteral(p);
                } else {
                    Emit(static_cast<char>(c));
                    ++p;
                }
                prev = c;
                expansion = false;
            }
            blank = false;
        }
    }

    // Copies the literal opening at line[p] unchanged; p moves past its closing quote.
    void CopyLiteral(std::size_t& p) {
        const char quote = line[p];
        const ErrorNumber error = quote == '"' ? kUnterminatedString : kUnterminatedChar;
        Emit(line[p++]);
        for (;;) {
            if (AtLineEnd(line, p)) RaiseError(error);
            const char ch = line[p++];
            Emit(ch);
            if (ch == quote) return;
            if (ch == '\\') {
                if (AtLineEnd(line, p)) RaiseError(error);
                Emit(line[p++]);
            }
        }
    }
};

Preprocessor::Preprocessor(PreprocessOptions options)
    : options_(std::move(options)), macros_(std::make_unique<MacroTable>()) {}

Preprocessor::~Preprocessor() = default;

std::string Preprocessor::PreProcess(std::string_view source) {
    macros_->Clear();
    includes_.clear();
    curfile_ = 0;
    curline_ = 0;
    directiveErrorText_.clear();
    struct FreeMacros {
        MacroTable& macros;
        ~FreeMacros() { macros.Clear(); }
    } freeMacros{*macros_};

    Pass pass(*this, source);
    pass.PreProcessLines();
    if (pass.ifLevel > 0) RaiseError(kIfWithoutEndif);
    return std::move(pass.out);
}

std::string Preprocessor::SourceFileName(std::int32_t n) const {
    if (n >= 1 && static_cast<std::size_t>(n) <= includes_.size()) return includes_[n - 1];
    return options_.editedFileName;
}

void Preprocessor::CleanUp() {
    macros_->Clear();
    includes_.clear();
}

}  // namespace veskor::interp
