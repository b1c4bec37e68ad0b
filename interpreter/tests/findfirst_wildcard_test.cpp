// findfirst and findnext in a program run by interp_run: the names they give for each row of
// the wildcard table that the file dialogs and pelmont agree on.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dos_wildcard_table.h"

namespace {

namespace fs = std::filesystem;

// Writes a small C program to a temporary directory and runs it under the interpreter through a
// shell, once for each row of the shared table. The program prints one found name per line, the
// output goes to a file, and the test reads the lines back. Both lists are sorted before they are
// compared, so the order of the names does not count, while a missing or doubled name still fails.
constexpr const char* kLister =
    "#include <stdio.h>\n"
    "#include <dir.h>\n"
    "int main(int argc, char **argv)\n"
    "{\n"
    "    struct ffblk f;\n"
    "    int done;\n"
    "    for (done = findfirst(argv[1], &f, 0); !done; done = findnext(&f))\n"
    "        printf(\"%s\\n\", f.ff_name);\n"
    "    return 0;\n"
    "}\n";

// A quote inside the text closes the string, adds an escaped quote and opens it again: a'b becomes
// 'a'\''b'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

TEST(FindfirstWildcards, AgreeWithTheSharedTable) {
    char name[] = "/tmp/veskor-findfirst-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const fs::path root(name);
    // The subdirectory keeps lister.c and the output file, which lie in the root, out of the
    // listing.
    fs::create_directory(root / "files");
    for (const std::string& file : veskor::platform::testing::kWildcardDirectory)
        std::ofstream(root / "files" / file) << "x";
    std::ofstream(root / "lister.c") << kLister;
    for (const auto& row : veskor::platform::testing::kWildcardTable) {
        SCOPED_TRACE(row.pattern);
        const std::string out = (root / "out").string();
        const std::string cmd = "cd " + Quote((root / "files").string()) + " && timeout 60 " + Quote(INTERP_RUN_BIN) +
                                " ../lister.c " + Quote(row.pattern) + " >" + Quote(out) + " 2>&1";
        // The result is a wait status, so it needs the WIFEXITED macros; a run cut off by timeout
        // exits nonzero and fails there.
        const int raw = std::system(cmd.c_str());
        std::ifstream in(out);
        std::vector<std::string> names;
        for (std::string line; std::getline(in, line);) names.push_back(line);
        ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << (names.empty() ? "" : names.front());
        std::vector<std::string> expected = row.matches;
        std::sort(expected.begin(), expected.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected);
    }
    fs::remove_all(root);
}

}  // namespace
