// Test doubles for the card programs: a port that keeps its writes, a console device that keeps
// what was shown, scripted keys and a speaker that keeps its tunes.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console.h"
#include "printer_port.h"
#include "terminal_io.h"
#include "tune.h"

namespace cardload::testing {

// Stands in for the hardware, the screen, the keyboard and the speaker, so that the programs run
// without waiting and tests can inspect what they did. Output calls append to public vectors or
// counters, or to a vector the test owns; input calls hand out scripted items in order and report
// the end of input when none are left. PortWrite and Shown compare by value, so a test can check a
// whole sequence at once.
struct PortWrite {
    char reg;  // 'C' control, 'D' data
    int value;
    bool operator==(const PortWrite&) const = default;
};

// Writes go to the caller's vector, which must outlive the port. That lets the writes be read
// after the program has destroyed its port.
class RecordingPort : public PrinterPort {
public:
    explicit RecordingPort(std::vector<PortWrite>& writes) : writes_(writes) {}
    void WriteData(std::uint8_t v) override { writes_.push_back({'D', v}); }
    void WriteControl(std::uint8_t v) override { writes_.push_back({'C', v}); }

private:
    std::vector<PortWrite>& writes_;
};

struct Shown {
    int row, column;
    std::string text;
    bool operator==(const Shown&) const = default;
};

// Keeps each Put as its own entry and draws nothing itself; the finished screen is the one the
// console passes to Finish, and finalRows stays empty until then. Cursor moves are dropped.
class RecordingDevice : public ConsoleDevice {
public:
    RecordingDevice(int startRow, int startColumn, std::deque<std::string> lines = {})
        : startRow_(startRow), startColumn_(startColumn), lines_(std::move(lines)) {}
    int Rows() const override { return 25; }
    int StartRow() const override { return startRow_; }
    int StartColumn() const override { return startColumn_; }
    void Put(int row, int column, std::string_view text) override { shown.push_back({row, column, std::string(text)}); }
    void ScrollUp() override { ++scrolls; }
    void Clear() override { ++clears; }
    void MoveCursor(int, int) override {}
    bool ReadLine(std::string& line) override {
        // With no lines left, line is not touched and false stands for the end of input.
        if (lines_.empty()) return false;
        line = lines_.front();
        lines_.pop_front();
        return true;
    }
    void Finish(const std::vector<std::string>& rows, const std::vector<bool>&, int, int) override { finalRows = rows; }

    std::vector<Shown> shown;
    std::vector<std::string> finalRows;
    int scrolls = 0;
    int clears = 0;

private:
    int startRow_, startColumn_;
    std::deque<std::string> lines_;
};

class ScriptedKeyboard : public Keyboard {
public:
    explicit ScriptedKeyboard(std::deque<std::string> keys) : keys_(std::move(keys)) {}
    // Once the script is used up, every further call returns nullopt at once instead of waiting.
    std::optional<std::string> WaitKey() override {
        if (keys_.empty()) return std::nullopt;
        auto key = keys_.front();
        keys_.pop_front();
        return key;
    }
    // Returns immediately and keeps the requested ticks, so timing is checked without spending it.
    void Sleep(int ticks) override { sleeps.push_back(ticks); }
    std::vector<int> sleeps;

private:
    std::deque<std::string> keys_;
};

class KeptSpeaker : public Speaker {
public:
    void Play(const std::vector<Tone>& tones) override { tunes.push_back(tones); }
    // One entry for each Play call, holding that call's whole tone list.
    std::vector<std::vector<Tone>> tunes;
};

}  // namespace cardload::testing
