// The console of the card programs' run time: a DOS text screen (80 columns, 1-based rows and
// columns) with a cursor, PRINT-style output with print zones and numbers, reading a character
// back from the screen, and line input. The screen's cells are kept here; a device shows them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace cardload {

inline constexpr int kScreenColumns = 80;
inline constexpr int kPrintZone = 14;

// Where the screen is shown and lines are typed.
class ConsoleDevice {
public:
    virtual ~ConsoleDevice() = default;
    virtual int Rows() const = 0;
    // The cursor's row and column when the program started (1-based).
    virtual int StartRow() const = 0;
    virtual int StartColumn() const = 0;
    virtual void Put(int row, int column, std::string_view text) = 0;
    virtual void ScrollUp() = 0;  // the whole screen one line up, a blank bottom line
    virtual void Clear() = 0;
    virtual void MoveCursor(int row, int column) = 0;
    // One typed line without its end; false at the end of input. The typing is echoed at the
    // cursor as the device shows it.
    virtual bool ReadLine(std::string& line) = 0;
    // The program ends; `rows` is the screen as it was left, `wrapped` tells for each row
    // whether its text ran on into the next one at the right edge.
    virtual void Finish(const std::vector<std::string>& rows, const std::vector<bool>& wrapped, int cursorRow,
                        int cursorColumn) = 0;
};

class Console {
public:
    explicit Console(ConsoleDevice& device);

    int Row() const { return row_; }
    int Column() const { return column_; }
    int Rows() const { return static_cast<int>(cells_.size()); }
    void Locate(int row, int column);
    // Text at the cursor, no line end; it wraps at the right edge and scrolls at the bottom.
    void Print(std::string_view text);
    // An integer as PRINT shows it: a blank or "-", the digits, a blank.
    void PrintNumber(long long value);
    // The comma separator: blanks up to the next print zone, or a new line past the last one.
    void NextZone();
    void NewLine();
    void Clear();
    // The character code shown at a cell (blank where nothing was written).
    std::uint8_t CharacterAt(int row, int column) const;
    // Reads a typed line at the cursor; the cursor goes to the start of the next line.
    bool ReadLine(std::string& line);
    void Finish();

    // For tests: what the screen holds before the program starts.
    void Seed(int row, int column, std::string_view text);

private:
    void PutCells(std::string_view text);
    void Scroll();
    void DropTopRow();

    ConsoleDevice& device_;
    std::vector<std::string> cells_;
    std::vector<bool> wrapped_;  // per row: its text continues on the next row
    int row_ = 1;
    int column_ = 1;
};

// A device for output that is not a terminal: nothing is shown while the program runs; at the
// end the screen rows from the first to the last written one (from the top after a clear)
// are printed as lines, trailing blanks cut, and rows that wrapped at the right edge joined
// into one line. Lines are read from `in`.
class StreamDevice : public ConsoleDevice {
public:
    StreamDevice(std::istream& in, std::ostream& out, int rows = 25, int startRow = 1, int startColumn = 1)
        : in_(in), out_(out), rows_(rows), startRow_(startRow), startColumn_(startColumn) {}
    int Rows() const override { return rows_; }
    int StartRow() const override { return startRow_; }
    int StartColumn() const override { return startColumn_; }
    void Put(int row, int column, std::string_view text) override;
    void ScrollUp() override;
    void Clear() override {
        firstWritten_ = 1;
        lastWritten_ = std::max(lastWritten_, 1);
    }
    void MoveCursor(int, int) override {}
    bool ReadLine(std::string& line) override;
    void Finish(const std::vector<std::string>& rows, const std::vector<bool>& wrapped, int cursorRow,
                int cursorColumn) override;

private:
    std::istream& in_;
    std::ostream& out_;
    int rows_;
    int startRow_;
    int startColumn_;
    int firstWritten_ = 0;  // 0 until something is written
    int lastWritten_ = 0;
};

}  // namespace cardload
