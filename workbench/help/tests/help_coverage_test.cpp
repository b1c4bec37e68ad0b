// The help file as built against the interpreter it documents: every keyword, directive,
// library function and call-like header macro finds its own topic, every link and chain holds,
// every topic is reached from the index, and every example prints under the interpreter what
// it shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "decomp.h"
#include "help_source.h"
#include "library_functions.h"
#include "names.h"
#include "display_dialog.h"
#include "file_dialog.h"
#include "keys.h"
#include "menus.h"
#include "message_box.h"
#include "progress_box.h"
#include "search_replace.h"
#include "system_menu.h"
#include "window.h"
#include "commands.h"
#include "examine_dialog.h"
#include "function_lists.h"
#include "main_menu.h"
#include "memory_options.h"
#include "printing.h"

namespace textwin {
namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

struct Topic {
    HelpTopicEntry entry;
    std::vector<std::string> lines;  // the title first
};

// An example of a topic: the indented block after "Example:", what it reads after "Input:"
// and what it prints after "Output:".
struct Example {
    std::string topic;
    std::string program;
    std::string input;
    std::string output;
    bool hasOutput = false;
};

class HelpCoverage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        topics_ = new std::vector<Topic>;
        CompressedHelp help;
        if (!help.OpenCompressedHelp(Env("VESKOR_HELP_FILE"))) return;
        std::vector<HelpTopicEntry> index;
        if (!help.LoadIndex(index)) return;
        for (const auto& entry : index) topics_->push_back({entry, help.ReadTopic(entry)});
    }
    static void TearDownTestSuite() {
        delete topics_;
        topics_ = nullptr;
    }
    void SetUp() override { ASSERT_FALSE(Topics().empty()) << "no help file at VESKOR_HELP_FILE"; }

    static const std::vector<Topic>& Topics() { return *topics_; }

    // The first topic in index order whose name matches, as the help window looks it up.
    static const Topic* Find(const std::string& name) {
        for (const auto& t : Topics())
            if (helpc::HelpNamesMatch(t.entry.name, name)) return &t;
        return nullptr;
    }

    static std::vector<Example> Examples(const Topic& t) {
        std::vector<Example> out;
        std::string* block = nullptr;
        for (std::size_t i = 1; i < t.lines.size(); ++i) {
            const std::string& line = t.lines[i];
            if (line == "Example:") {
                out.push_back({t.entry.name, "", "", "", false});
                block = &out.back().program;
            } else if (!out.empty() && block != nullptr && line == "Input:") {
                block = &out.back().input;
            } else if (!out.empty() && block != nullptr && line == "Output:") {
                out.back().hasOutput = true;
                block = &out.back().output;
            } else if (block != nullptr && line.rfind("    ", 0) == 0) {
                *block += line.substr(4) + "\n";
            } else {
                block = nullptr;
            }
        }
        return out;
    }

private:
    static std::vector<Topic>* topics_;
};

std::vector<Topic>* HelpCoverage::topics_ = nullptr;

std::vector<std::string> DialectNames() {
    std::vector<std::string> names;
    for (const auto& row : veskor::interp::KeywordTable()) names.emplace_back(row.name);
    for (const auto& row : veskor::interp::DirectiveTable()) names.push_back("#" + std::string(row.name));
    for (const auto& row : veskor::interp::LibraryFunctions()) names.emplace_back(row.name);
    return names;
}

// The macros of the interpreter's headers that are written like calls (isdigit, toupper):
// F1 on them asks for their names as it does for a function's.
std::vector<std::string> HeaderCallMacros() {
    std::vector<std::string> names;
    const fs::path dir = Env("VESKOR_INCLUDE_DIR");
    if (!fs::is_directory(dir)) return names;
    for (const auto& file : fs::directory_iterator(dir)) {
        if (file.path().extension() != ".h") continue;
        std::ifstream in(file.path());
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("#define ", 0) != 0) continue;
            const std::size_t start = line.find_first_not_of(' ', 8);
            const std::size_t end = line.find_first_of(" (", start);
            if (end != std::string::npos && line[end] == '(') names.push_back(line.substr(start, end - start));
        }
    }
    return names;
}

TEST_F(HelpCoverage, EveryKeywordDirectiveLibraryFunctionAndCallMacroHasItsTopic) {
    auto names = DialectNames();
    ASSERT_EQ(names.size(), 31u + 10u + 77u);
    const auto macros = HeaderCallMacros();
    ASSERT_FALSE(macros.empty()) << "no headers at VESKOR_INCLUDE_DIR";
    names.insert(names.end(), macros.begin(), macros.end());
    for (const auto& name : names) {
        const Topic* t = Find(name);
        if (t == nullptr) {
            ADD_FAILURE() << "no topic for " << name;
            continue;
        }
        // The first match is the name's own topic, not one that merely matches it.
        EXPECT_EQ(t->entry.name, name);
        EXPECT_FALSE(Examples(*t).empty()) << name << " has no example";
        EXPECT_TRUE(t->entry.nextTopic >= 0 || t->entry.prevTopic >= 0) << name << " is in no chain";
    }
}

// The help names of dialog templates: the template's own (the Help button, and F1 where a
// control has no topic) and those of its controls other than labels ("0" is none).
void AddTemplateHelpNames(const DialogTemplate& t, std::vector<std::string>& names) {
    if (t.helpName) names.emplace_back(t.helpName);
    for (const ControlSlot& slot : t.controls) {
        if (slot.classId == 0) break;
        if (slot.classId != TEXT && slot.helpName && std::string(slot.helpName) != "0")
            names.emplace_back(slot.helpName);
    }
}

// The names the window library asks help for: its window classes (F1 on a window), its
// dialog templates and their controls.
std::vector<std::string> LibraryHelpNames() {
    std::vector<std::string> names(std::begin(ClassNames), std::end(ClassNames));
    const DialogTemplate* templates[] = {&FileOpenTemplate(),    &SaveAsTemplate(),    &MsgBoxTemplate(),
                                         &InputBoxTemplate(),    &SliderBoxTemplate(), &SearchTextTemplate(),
                                         &ReplaceTextTemplate(), &DisplayTemplate()};
    for (const DialogTemplate* t : templates) AddTemplateHelpNames(*t, names);
    return names;
}

// The interpreter's headers: F1 on the name in "#include <stdio.h>" asks for "stdio.h".
TEST_F(HelpCoverage, EveryHeaderHasItsTopic) {
    const fs::path dir = Env("VESKOR_INCLUDE_DIR");
    ASSERT_TRUE(fs::is_directory(dir)) << "no headers at VESKOR_INCLUDE_DIR";
    int headers = 0;
    for (const auto& file : fs::directory_iterator(dir)) {
        if (file.path().extension() != ".h") continue;
        ++headers;
        const std::string name = file.path().filename().string();
        const Topic* t = Find(name);
        if (t == nullptr) {
            ADD_FAILURE() << "no topic for " << name;
            continue;
        }
        EXPECT_EQ(t->entry.name, name);
    }
    EXPECT_GT(headers, 0);
}

TEST_F(HelpCoverage, EveryWindowClassTemplateAndControlOfTheLibraryHasItsTopic) {
    for (const auto& name : LibraryHelpNames()) EXPECT_NE(Find(name), nullptr) << "no topic for " << name;
}

// The help names the workbench asks for that no menu holds: the fixed topics, the help
// command of the editor and of the application window, its dialog templates and their fields.
const char* const FixedWorkbenchHelpNames[] = {
    "HelpHelp",
    "ExtHelp",
    "KeysHelp",
    "HelpIndex",
    "Veskor",
    // Printer Setup
    "PrintSetup",
    "ID_PRINTERPORT",
    // Function List and Function History
    "FunctionStackDB",
    "ID_FUNCSTACK",
    // Memory Options: the limits, what a paused program uses of them, the free heap
    "MemoryDB",
    "ID_PROGSIZE",
    "ID_DATASPACE",
    "ID_SYMBOLTABLE",
    "ID_VARIABLES",
    "ID_FUNCTIONS",
    "ID_STACK",
    "ID_PSUSED",
    "ID_DSUSED",
    "ID_SYUSED",
    "ID_VAUSED",
    "ID_FNUSED",
    "ID_STUSED",
    "ID_HEAPLEFT",
    // Examine
    "ExamineDB",
    "ID_EXAMINE",
    "ID_VALUE",
    "ID_CHANGE",
    // the input boxes of the command line and of a watch variable
    "InputBoxDB",
    "ID_INPUTTEXT",
};

// The menu titles of the workbench's menu bar as the menus write them.
const char* const WorkbenchMenuTitles[] = {"~File", "~Edit", "~View", "~Run", "~Debug", "~Search", "~Options", "~Help"};

// A help name as the help window looks it up: without its "~".
std::string WithoutTilde(const char* name) {
    std::string out;
    for (const char* c = name; *c; ++c)
        if (*c != '~') out += *c;
    return out;
}

// The help names a menu bar asks for: its titles (F1 on the bar) and the help names of its
// items (F1 in a pop-down); separators have none.
std::vector<std::string> MenuHelpNames(const MenuBarDef& bar) {
    std::vector<std::string> names;
    for (const PopDownDef& popDown : bar.popDowns) {
        if (popDown.title) names.push_back(WithoutTilde(popDown.title));
        for (const MenuItemDef& item : popDown.items)
            if (item.title && !IsSeparator(item.title) && item.helpName) names.push_back(WithoutTilde(item.helpName));
    }
    return names;
}

class WorkbenchHelpNames : public HelpCoverage {
protected:
    // The name's own topic: found, and not merely matched by another one first.
    static void ExpectOwnTopic(const std::string& name) {
        const Topic* t = Find(name);
        if (t == nullptr) {
            ADD_FAILURE() << "no topic for " << name;
            return;
        }
        EXPECT_EQ(t->entry.name, name) << "the help for " << name << " finds " << t->entry.name;
        EXPECT_GT(t->lines.size(), 1u) << name << " has only a title";
    }

    // Whether a topic's text (title included) names the key, as a word of its own: "Del"
    // is not found in "Shift+Del".
    static bool NamesKey(const Topic& t, const std::string& key) {
        const auto boundary = [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '+'; };
        for (const std::string& line : t.lines) {
            for (std::size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1)) {
                const std::size_t end = at + key.size();
                if ((at == 0 || boundary(line[at - 1])) && (end == line.size() || boundary(line[end]))) return true;
            }
        }
        return false;
    }

    // A command's key is named in the command's topic and in the keys topic.
    static void ExpectKeyDocumented(const std::string& helpName, const std::string& key) {
        const Topic* keys = Find("KeysHelp");
        ASSERT_NE(keys, nullptr);
        EXPECT_TRUE(NamesKey(*keys, key)) << "the keys topic does not name " << key;
        if (const Topic* t = Find(helpName)) {
            EXPECT_TRUE(NamesKey(*t, key)) << helpName << " does not name its key " << key;
        }
    }

    static void ExpectKeysDocumented(const MenuBarDef& bar) {
        for (const PopDownDef& popDown : bar.popDowns)
            for (const MenuItemDef& item : popDown.items) {
                if (item.accelerator == 0 || item.helpName == nullptr) continue;
                const char* key = KeyName(item.accelerator);
                ASSERT_NE(key, nullptr) << item.helpName << " has a key without a name";
                ExpectKeyDocumented(item.helpName, key);
            }
    }
};

TEST_F(WorkbenchHelpNames, EveryFixedTopicTemplateAndFieldHasItsTopic) {
    for (const char* name : FixedWorkbenchHelpNames) ExpectOwnTopic(name);
}

TEST_F(WorkbenchHelpNames, EveryMenuTitleAndCommandHasItsTopicAndNamesItsKey) {
    for (const char* title : WorkbenchMenuTitles) ExpectOwnTopic(WithoutTilde(title));
    for (const veskor::workbench::CommandRow& c : veskor::workbench::Commands()) {
        ASSERT_NE(c.helpTopic, nullptr) << c.title;
        ExpectOwnTopic(c.helpTopic);
        if (c.accelerator == 0) continue;
        const char* key = KeyName(c.accelerator);
        ASSERT_NE(key, nullptr) << c.helpTopic << " has a key without a name";
        ExpectKeyDocumented(c.helpTopic, key);
    }
}

TEST_F(WorkbenchHelpNames, TheSystemMenuIsCoveredWithItsKeys) {
    const MenuBarDef bar = MakeSystemMenu();
    const auto names = MenuHelpNames(bar);
    ASSERT_FALSE(names.empty());
    // The bar's title is never asked for: the system menu opens without the menu bar.
    for (std::size_t i = 1; i < names.size(); ++i) ExpectOwnTopic(names[i]);
    ExpectKeysDocumented(bar);
}

// The menu bar the workbench really builds: a title or item added there without a topic,
// or a key without its mention, fails here.
TEST_F(WorkbenchHelpNames, EveryHelpNameOfTheWorkbenchMenuBarHasItsTopic) {
    const MenuBarDef& bar = veskor::workbench::MainMenu();
    const auto names = MenuHelpNames(bar);
    ASSERT_FALSE(names.empty()) << "the workbench's menu bar is empty";
    for (const auto& name : names) ExpectOwnTopic(name);
    ExpectKeysDocumented(bar);
}

// The dialog templates the workbench really builds.
TEST_F(WorkbenchHelpNames, EveryHelpNameOfTheWorkbenchDialogsHasItsTopic) {
    using namespace veskor::workbench;
    const DialogTemplate* templates[] = {&PrintSetupTemplate(), &FunctionStackTemplate(), &MemoryTemplate(),
                                         &ExamineDB()};
    std::vector<std::string> names;
    for (const DialogTemplate* t : templates) {
        const std::size_t before = names.size();
        AddTemplateHelpNames(*t, names);
        EXPECT_GT(names.size(), before + 1) << (t->title ? t->title : "a template") << " has no help names";
    }
    for (const auto& name : names) ExpectOwnTopic(name);
}

TEST_F(HelpCoverage, EveryLinkLeadsToATopic) {
    for (const auto& t : Topics())
        for (std::size_t i = 1; i < t.lines.size(); ++i)
            for (const auto& k : MarkHelpKeywords(t.lines[i], 0, 0).keywords) {
                EXPECT_FALSE(k.target.empty()) << t.entry.name << ": a keyword without a target";
                EXPECT_NE(Find(k.target), nullptr) << t.entry.name << ": no topic " << k.target;
            }
}

TEST_F(HelpCoverage, PrevAndNextChainsAgree) {
    const auto count = static_cast<std::int16_t>(Topics().size());
    for (std::int16_t i = 0; i < count; ++i) {
        const auto& e = Topics()[static_cast<std::size_t>(i)].entry;
        if (e.nextTopic != -1) {
            ASSERT_TRUE(e.nextTopic >= 0 && e.nextTopic < count) << e.name;
            EXPECT_EQ(Topics()[static_cast<std::size_t>(e.nextTopic)].entry.prevTopic, i) << e.name << "'s next";
        }
        if (e.prevTopic != -1) {
            ASSERT_TRUE(e.prevTopic >= 0 && e.prevTopic < count) << e.name;
            EXPECT_EQ(Topics()[static_cast<std::size_t>(e.prevTopic)].entry.nextTopic, i) << e.name << "'s prev";
        }
    }
    // Each chain has a first topic: Next never runs in a circle.
    for (const auto& t : Topics()) {
        std::int16_t at = t.entry.nextTopic;
        for (std::int16_t steps = 0; at != -1 && steps <= count; ++steps)
            at = Topics()[static_cast<std::size_t>(at)].entry.nextTopic;
        EXPECT_EQ(at, -1) << "the chain through " << t.entry.name << " has no end";
    }
}

TEST_F(HelpCoverage, NoTopicShowsACommentOfTheSource) {
    // A "#" line of the source belongs to the text unless it follows an @topic line; a
    // section comment placed between two topics would show at the end of the first.
    for (const auto& t : Topics())
        for (const auto& line : t.lines) EXPECT_NE(line.rfind('#', 0), 0u) << t.entry.name << ": " << line;
}

TEST_F(HelpCoverage, EveryTopicFitsTheSmallestScreen) {
    // The help box is the text's width + 6 columns wide; the screen has 80 at least.
    for (const auto& t : Topics()) EXPECT_LE(t.entry.width, 74) << t.entry.name;
}

TEST_F(HelpCoverage, EveryTopicIsReachedFromTheIndex) {
    std::set<std::string> reached;
    std::vector<const Topic*> todo;
    if (const Topic* index = Find("HelpIndex")) todo.push_back(index);
    ASSERT_FALSE(todo.empty()) << "no HelpIndex";
    while (!todo.empty()) {
        const Topic* t = todo.back();
        todo.pop_back();
        if (!reached.insert(t->entry.name).second) continue;
        for (std::size_t i = 1; i < t->lines.size(); ++i)
            for (const auto& k : MarkHelpKeywords(t->lines[i], 0, 0).keywords)
                if (const Topic* target = Find(k.target)) todo.push_back(target);
    }
    for (const auto& t : Topics()) EXPECT_TRUE(reached.count(t.entry.name)) << t.entry.name << " is not reached";
}

// Runs interp_run on prog.c in dir with input on standard input; its exit status, standard
// output and standard error.
struct RunResult {
    int status = -1;
    std::string out, err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

RunResult RunExample(const fs::path& dir, const std::string& interp) {
    const std::string in = (dir / "input").string(), out = (dir / "stdout").string(), err = (dir / "stderr").string();
    std::vector<std::string> env = {"TZ=UTC", "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = interp, source = "prog.c";
    char* argv[] = {program.data(), source.data(), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        const int i = open(in.c_str(), O_RDONLY);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (i < 0 || o < 0 || e < 0 || chdir(dir.c_str()) != 0) _exit(126);
        dup2(i, 0), dup2(o, 1), dup2(e, 2);
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    RunResult run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
}

TEST_F(HelpCoverage, EveryExampleRunsWithTheOutputItShows) {
    const std::string interp = Env("VESKOR_INTERP_RUN");
    ASSERT_TRUE(fs::exists(interp)) << "no interpreter at VESKOR_INTERP_RUN";
    std::string pattern = (fs::temp_directory_path() / "help-example-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    int count = 0;
    for (const auto& t : Topics())
        for (const auto& example : Examples(t)) {
            SCOPED_TRACE("the example of " + example.topic + ":\n" + example.program);
            ASSERT_TRUE(example.hasOutput) << "no Output block";
            // Each example in a directory of its own: the files it makes meet no other's.
            const fs::path dir = root / std::to_string(++count);
            fs::create_directory(dir);
            std::ofstream(dir / "prog.c", std::ios::binary) << example.program;
            std::ofstream(dir / "input", std::ios::binary) << example.input;
            const RunResult run = RunExample(dir, interp);
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.out, example.output);
        }
    fs::remove_all(root);
    EXPECT_GE(count, 31 + 10 + 77);
}

}  // namespace
}  // namespace textwin
