// Fixture of the dialog tests: a headless machine whose user types the next scripted key or
// mouse event each time the program waits for input, so that modal loops read a script one
// event at a time; the help topics asked for are logged.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "config.h"
#include "dialog.h"
#include "headless.h"
#include "help_window.h"
#include "keys.h"
#include "library.h"
#include "machine.h"
#include "message_system.h"
#include "settings.h"

namespace textwin::testing {

class ScriptedBackend : public veskor::platform::HeadlessBackend {
public:
    ScriptedBackend() : HeadlessBackend({80, 25}, true) {}
    std::deque<veskor::platform::InputEvent> script;
    // Run in place of a scripted key MARKER, when the program waits for it.
    std::function<void()> marker;
    static constexpr std::uint16_t MARKER = 0xFFFF;
    // With feedOnRead the user also types while the program is busy: every look at the input
    // takes the next scripted event, not only a wait.
    bool feedOnRead = false;
    void WaitForInput(std::chrono::nanoseconds timeout) override {
        if (script.empty()) return HeadlessBackend::WaitForInput(timeout);
        Feed();
    }
    void ReadInput(std::vector<veskor::platform::InputEvent>& out) override {
        if (feedOnRead && !script.empty()) Feed();
        HeadlessBackend::ReadInput(out);
    }

private:
    void Feed() {
        const auto event = script.front();
        script.pop_front();
        if (const auto* key = std::get_if<veskor::platform::KeyEvent>(&event); key && key->code == MARKER) {
            if (marker) marker();
            return;
        }
        if (const auto* key = std::get_if<veskor::platform::KeyEvent>(&event))
            PushKey(key->code, key->shift);
        else
            PushMouse(std::get<veskor::platform::MouseEvent>(event));
    }
};

struct Key {
    u16 code;
    u8 shift = 0;
};
inline Key Alt(char c) {
    return Key{c >= '0' && c <= '9' ? AltKeys[26 + (c - '0')] : AltKeys[c - 'a'], SHIFT_ALT};
}

class DialogTest : public ::testing::Test {
protected:
    DialogTest() : machine_(backend_), installed_(machine_) {}
    void SetUp() override {
        ResetLibrary();
        SetColorTable(ColorScheme);
        SetTimeOfDaySource([](int& h, int& m) { h = 10, m = 5; });
        StartMessaging();
        DiscardQueuedMessages();
        CreateWindow(APPLICATION, nullptr, 0, 0, -1, -1, nullptr, nullptr, nullptr, 0);
        SetHelpTopicHandler([this](Window*, const char* topic) -> s16 {
            helpAsked_.push_back(topic);
            return knownTopics_.count(topic) ? TRUE : FALSE;
        });
    }
    void TearDown() override { ResetLibrary(); }

    void Script(std::initializer_list<Key> keys) {
        for (const Key& k : keys) backend_.script.push_back(veskor::platform::KeyEvent{k.code, k.shift});
    }
    void Script(const std::vector<Key>& keys) {
        for (const Key& k : keys) backend_.script.push_back(veskor::platform::KeyEvent{k.code, k.shift});
    }
    void Click(s16 x, s16 y) {
        using veskor::platform::MouseEvent;
        backend_.script.push_back(MouseEvent{MouseEvent::Kind::Press, x, y, 1, 0});
        backend_.script.push_back(MouseEvent{MouseEvent::Kind::Release, x, y, 0, 0});
    }
    std::string Row(int y, int from, int to) {
        std::string out;
        for (int x = from; x <= to; ++x) out.push_back(static_cast<char>(machine_.Video().Read(x, y) & 0xFF));
        return out;
    }
    u8 Attr(int x, int y) { return static_cast<u8>(machine_.Video().Read(x, y) >> 8); }
    int Beeps() const { return backend_.BeepCount(); }
    // Runs dispatch passes until the script and the rings have stayed empty for a few passes
    // (a key fed by the last wait is collected by the pass after it).
    void Drain(int n = 50) {
        int quiet = 0;
        for (int i = 0; i < n && quiet < 3; ++i) {
            const bool idle = backend_.script.empty() && QueuedMessageCount() == 0 && QueuedEventCount() == 0;
            quiet = idle ? quiet + 1 : 0;
            DispatchEvents();
        }
    }

    ScriptedBackend backend_;
    veskor::platform::Machine machine_;
    veskor::platform::MachineInstallation installed_;
    std::vector<std::string> helpAsked_;
    std::set<std::string> knownTopics_;
};

}  // namespace textwin::testing
