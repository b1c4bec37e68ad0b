// Process runner and scratch directories for the command-line tests.
#include "run_tool.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace {

// Runs a program through the shell: the command line is built from quoted words, its streams are
// redirected to files, and those are read back once it has ended. A file that cannot be opened
// reads back as empty text. Scratch objects remove or close what they created on destruction, so
// their paths must not outlive them.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

std::string Quote(const std::string& s) {
    std::string q = "'";
    // A quote inside the word closes it, adds an escaped quote and reopens it: a'b becomes
    // 'a'\''b'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

RunResult RunPelmont(const std::string& dir, const std::vector<std::string>& args, const std::string& stdout_path) {
    // Captures live apart from `dir`, which may be read-only or walked by the run itself.
    const ScratchDir capture;
    const std::string out = stdout_path.empty() ? capture.path() + "/out" : stdout_path;
    const std::string err = capture.path() + "/err";
    std::string cmd = "cd " + Quote(dir) + " && timeout 20 " + Quote(PELMONT_BIN);
    for (const std::string& a : args) cmd += " " + Quote(a);
    // The redirections bind to the timeout command, not to cd, so a relative stdout_path is
    // resolved inside `dir`.
    cmd += " >" + Quote(out) + " 2>" + Quote(err);
    const int raw = std::system(cmd.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (stdout_path.empty()) r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
}

ScratchDir::ScratchDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "pelmont-XXXXXX").string();
    // mkdtemp rewrites the X's in place; on failure path_ stays empty and the destructor removes
    // nothing.
    if (::mkdtemp(templ.data()) != nullptr) path_ = templ;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string ScratchDir::Put(const std::string& name, const fixtures::Bytes& bytes) const {
    const std::string full = path_ + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    fixtures::WriteFile(full, bytes);
    return full;
}

std::string Section(const std::string& text, const std::string& from, const std::string& to) {
    std::size_t start = text.find(from);
    if (start == std::string::npos) return "";
    std::size_t end = to.empty() ? std::string::npos : text.find("\n" + to, start + from.size());
    // Keeps the newline before `to`: in "A\nx\nB\n", from "A" to "B", end is 3 and four characters
    // return.
    return text.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

ScratchStream::~ScratchStream() {
    if (fp_ != nullptr) std::fclose(fp_);
}

std::string ScratchStream::Text() const {
    std::string s;
    if (fp_ == nullptr) return s;
    std::fflush(fp_);
    std::rewind(fp_);
    for (int c; (c = std::fgetc(fp_)) != EOF;) s += static_cast<char>(c);
    return s;
}

std::string Right40(const std::string& label) {
    // The size test also keeps the unsigned subtraction from wrapping.
    return label.size() >= 40 ? label : std::string(40 - label.size(), ' ') + label;
}

}  // namespace testing_support
