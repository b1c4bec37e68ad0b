// Fixture of the workbench's dialog tests: the window library's scripted machine with an
// application window, a clean workbench, and helpers that read controls off the screen and
// answer a box once it shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "window.h"
#include "workbench_state.h"

namespace veskor::workbench::testing {

class ToolsTest : public textwin::testing::DialogTest {
protected:
    void SetUp() override {
        ResetWorkbench();
        DialogTest::SetUp();
        Wb().applWnd = textwin::ApplicationWindow();
    }
    void TearDown() override {
        DialogTest::TearDown();
        ResetWorkbench();
    }

    // The characters of a window's cells in one row (window-relative).
    std::string WindowRow(const textwin::Window* w, int row) {
        return Row(w->rect.top + row, w->rect.left, w->rect.right);
    }
    // The cells of a slot's control, its first row.
    std::string ControlText(const textwin::ControlSlot& slot) {
        return slot.window != nullptr ? WindowRow(slot.window, 0) : std::string("<no window>");
    }
    bool ScreenHas(const std::string& text) {
        for (int y = 0; y < 25; ++y)
            if (Row(y, 0, 79).find(text) != std::string::npos) return true;
        return false;
    }

    // Steps taken in order, each the next time the program waits for input while its text is
    // on the screen: `then` runs (it may queue keys). Until then every wait looks again; after
    // very many looks the steps are given up (gaveUp_).
    struct Step {
        std::string text;
        std::function<void()> then;
    };
    void WhenShown(std::vector<Step> steps) {
        steps_ = std::move(steps);
        next_ = 0;
        looks_ = 0;
        gaveUp_ = false;
        backend_.script.push_front(Marker());
        backend_.marker = [this] {
            if (next_ >= steps_.size()) return;
            if (ScreenHas(steps_[next_].text)) {
                steps_[next_++].then();
                if (next_ < steps_.size()) backend_.script.push_back(Marker());
                return;
            }
            if (++looks_ < kMaxLooks)
                backend_.script.push_front(Marker());
            else
                gaveUp_ = true;
        };
    }
    void WhenShown(std::string text, std::function<void()> then) { WhenShown({{std::move(text), std::move(then)}}); }
    // Keys typed once `text` shows.
    Step Type(std::string text, std::vector<textwin::testing::Key> keys) {
        return {std::move(text), [this, keys] { Script(keys); }};
    }
    void TypeWhenShown(std::string text, std::vector<textwin::testing::Key> keys) { WhenShown({Type(text, keys)}); }
    // Whether every step was taken.
    bool AllShown() const { return next_ == steps_.size() && !gaveUp_; }

    bool gaveUp_ = false;

private:
    static veskor::platform::InputEvent Marker() {
        return veskor::platform::KeyEvent{textwin::testing::ScriptedBackend::MARKER, 0};
    }
    static constexpr int kMaxLooks = 5000;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int looks_ = 0;
};

// Keys that type a text.
inline std::vector<textwin::testing::Key> Typed(const std::string& text) {
    std::vector<textwin::testing::Key> keys;
    for (char c : text) keys.push_back({static_cast<textwin::u16>(static_cast<unsigned char>(c))});
    return keys;
}

}  // namespace veskor::workbench::testing
