// A Windows directory of the test's own (with or without a Source Manager and Sources), a
// headless screen and keyboard, and message boxes answered at once and logged.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headless.h"
#include "machine.h"
#include "winapi/global_memory.h"
#include "winapi/modules.h"
#include "winapi/windows.h"

namespace keldrin::testing {

namespace fs = std::filesystem;

// Each test gets a fresh temporary tree, root_ with windows/twain inside it. Libraries find it
// through the environment, so a test may change a variable after SetUp and before the call that
// reads it.
class WindowsDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/keldrin_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        windir_ = root_ / "windows";
        fs::create_directories(windir_ / "twain");
        ::setenv("VESKOR_WINDIR", windir_.c_str(), 1);
        ::setenv("FAILING_SOURCE_LOG", (root_ / "source.log").c_str(), 1);
        // Environment variables outlive a test in the same process and TearDown leaves these
        // alone, so they are cleared here.
        for (const char* v : {"FAILING_SOURCE_FAIL", "FAILING_SOURCE_RESOLUTIONS", "FAILING_SOURCE_SCAN"})
            ::unsetenv(v);
        machine_ = std::make_unique<veskor::platform::Machine>(backend_);
        win::ResetWindowSystem();
        win::AttachMachine(machine_.get());
        // Without this a box would wait for a key that no test pushes.
        win::SetAutoAnswerMessageBoxes(true);
    }
    void TearDown() override {
        // This runs while machine_ still exists, since members are destroyed only after TearDown.
        win::ResetWindowSystem();
        win::ResetModules();
        ::unsetenv("VESKOR_WINDIR");
        fs::remove_all(root_);
    }

    // create_symlink throws if the link exists, so a second manager needs the first link removed.
    void InstallManager(const char* library) { fs::create_symlink(library, windir_ / "TWAIN.DLL"); }
    void InstallSource(const char* library, const char* name) { fs::create_symlink(library, windir_ / "twain" / name); }

    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        // Reading the log also checks the caption of each box. The log keeps growing until it is
        // cleared, so loops clear it on each pass.
        for (const auto& b : win::MessageBoxLog()) {
            EXPECT_EQ(b.caption, "TWAIN Error");
            out.push_back(b.text);
        }
        return out;
    }
    std::vector<std::string> SourceLog() const {
        std::vector<std::string> lines;
        // With no log file yet, the result is an empty list.
        std::ifstream in(root_ / "source.log");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The first line that begins with `start`, or an empty string. Remove the log between passes,
    // or an earlier pass's line is found.
    std::string SourceLogLine(const std::string& start) const {
        for (const auto& line : SourceLog())
            if (line.rfind(start, 0) == 0) return line;
        return {};
    }

    fs::path root_;
    fs::path windir_;
    // Declared before machine_, which is built on it, so that it is destroyed after it.
    veskor::platform::HeadlessBackend backend_;
    std::unique_ptr<veskor::platform::Machine> machine_;
};

}  // namespace keldrin::testing
