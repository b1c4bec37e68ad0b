// The card programs' text screen and its stream device.
#include "console.h"

#include <algorithm>

namespace cardload {

// At least one row is kept even if the device reports none, so row_ - 1 is a valid index from the
// start. wrapped_ takes its size from cells_, which must therefore be declared first.
Console::Console(ConsoleDevice& device)
    : device_(device),
      cells_(static_cast<std::size_t>(std::max(device.Rows(), 1)), std::string(kScreenColumns, ' ')),
      wrapped_(cells_.size(), false) {
    row_ = std::clamp(device.StartRow(), 1, Rows());
    column_ = std::clamp(device.StartColumn(), 1, kScreenColumns);
}

// Positions off the screen are pulled to the nearest edge: with 25 rows, (30, 0) becomes (25, 1).
void Console::Locate(int row, int column) {
    row_ = std::clamp(row, 1, Rows());
    column_ = std::clamp(column, 1, kScreenColumns);
    device_.MoveCursor(row_, column_);
}

// Cells and wrap marks must shift together, or a mark would end up on another row. The number of
// rows stays the same.
void Console::DropTopRow() {
    cells_.erase(cells_.begin());
    cells_.emplace_back(kScreenColumns, ' ');
    wrapped_.erase(wrapped_.begin());
    wrapped_.push_back(false);
}

void Console::Scroll() {
    DropTopRow();
    device_.ScrollUp();
}

// On the bottom row the text moves up and row_ stays. No wrap mark is set here, so a plain line
// end keeps the rows separate.
void Console::NewLine() {
    column_ = 1;
    if (row_ == Rows())
        Scroll();
    else
        ++row_;
    device_.MoveCursor(row_, column_);
}

// The text must fit between the cursor and the right edge, so that the row keeps its 80 cells.
// Afterwards column_ may be 81, which Print() resolves.
void Console::PutCells(std::string_view text) {
    auto& line = cells_[static_cast<std::size_t>(row_ - 1)];
    line.replace(static_cast<std::size_t>(column_ - 1), text.size(), text);
    device_.Put(row_, column_, text);
    column_ += static_cast<int>(text.size());
}

void Console::Print(std::string_view text) {
    // Text that reaches the right edge goes on at the start of the next row.
    auto wrap = [this] {
        // Marked before NewLine(), which changes row_ or, at the bottom, moves the mark up along
        // with its row.
        wrapped_[static_cast<std::size_t>(row_ - 1)] = true;
        NewLine();
    };
    // Ten characters at column 75: six fill the row, column_ becomes 81, the wrap follows and the
    // other four leave the cursor at column 5.
    while (!text.empty()) {
        if (column_ > kScreenColumns) wrap();
        const auto room = static_cast<std::size_t>(kScreenColumns - column_ + 1);
        const auto part = text.substr(0, room);
        PutCells(part);
        text.remove_prefix(part.size());
    }
    // A row filled exactly wraps at once, so the cursor is never left beyond column 80.
    if (column_ > kScreenColumns) wrap();
}

void Console::PrintNumber(long long value) {
    std::string text = value < 0 ? "-" : " ";
    // Negated as unsigned, because the smallest long long has no positive counterpart and negating
    // it would overflow.
    const unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    text += std::to_string(magnitude);
    text += ' ';
    Print(text);
}

void Console::NextZone() {
    // Zones start at 1, 15, 29 and so on. From column 20 this gives 29, so nine blanks are
    // printed; from column 60 it gives 71, where a full zone would end at 84, so a new line starts
    // instead.
    const int next = ((column_ - 1) / kPrintZone + 1) * kPrintZone + 1;
    if (next + kPrintZone - 1 > kScreenColumns) {
        NewLine();
        return;
    }
    Print(std::string(static_cast<std::size_t>(next - column_), ' '));
}

void Console::Clear() {
    for (auto& line : cells_) line.assign(kScreenColumns, ' ');
    wrapped_.assign(cells_.size(), false);
    device_.Clear();
    Locate(1, 1);
}

std::uint8_t Console::CharacterAt(int row, int column) const {
    if (row < 1 || row > Rows() || column < 1 || column > kScreenColumns) return ' ';
    // The cast keeps codes above 127 from turning negative where char is signed.
    return static_cast<std::uint8_t>(cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]);
}

bool Console::ReadLine(std::string& line) {
    const bool got = device_.ReadLine(line);
    // The echo is on the screen now; keep the cells in step with it.
    auto echoed = std::string_view(line).substr(0, static_cast<std::size_t>(kScreenColumns - column_ + 1));
    // The device has shown the typing itself, so only the cells are updated, without Put(). What
    // does not fit on the row is left out here but stays in `line`.
    cells_[static_cast<std::size_t>(row_ - 1)].replace(static_cast<std::size_t>(column_ - 1), echoed.size(), echoed);
    column_ = 1;
    if (row_ == Rows()) {
        // Scroll() would also tell the device to move; here only the stored rows do.
        DropTopRow();
    } else {
        ++row_;
    }
    return got;
}

void Console::Finish() {
    device_.Finish(cells_, wrapped_, row_, column_);
}

// Neither the cursor nor the device is touched, and text beyond the right edge is cut, not
// wrapped.
void Console::Seed(int row, int column, std::string_view text) {
    if (row < 1 || row > Rows() || column < 1 || column > kScreenColumns) return;
    auto& line = cells_[static_cast<std::size_t>(row - 1)];
    const auto room = static_cast<std::size_t>(kScreenColumns - column + 1);
    const auto part = text.substr(0, room);
    line.replace(static_cast<std::size_t>(column - 1), part.size(), part);
}

// Only the range of rows is noted, since Finish() receives the text itself.
void StreamDevice::Put(int row, int, std::string_view) {
    if (firstWritten_ == 0 || row < firstWritten_) firstWritten_ = row;
    lastWritten_ = std::max(lastWritten_, row);
}

void StreamDevice::ScrollUp() {
    // The range follows its text: rows 24 to 25 become 23 to 24. It stops at row 1, and 0 still
    // means nothing written.
    if (firstWritten_ > 1) --firstWritten_;
    if (lastWritten_ > 1) --lastWritten_;
}

bool StreamDevice::ReadLine(std::string& line) {
    if (!std::getline(in_, line)) {
        line.clear();
        return false;
    }
    // Drops the carriage return of input with CR LF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

void StreamDevice::Finish(const std::vector<std::string>& rows, const std::vector<bool>& wrapped, int, int) {
    if (firstWritten_ == 0) return;
    const int last = std::min(lastWritten_, static_cast<int>(rows.size()));
    std::string text;
    for (int row = firstWritten_; row <= last; ++row) {
        const auto at = static_cast<std::size_t>(row - 1);
        text += rows[at];
        // A wrapped row is joined uncut, as its trailing blanks may separate words. The last row
        // always ends the line, even if marked.
        if (row < last && at < wrapped.size() && wrapped[at]) continue;
        // On a blank row nothing is found, npos + 1 is 0 and the whole text is erased, so an empty
        // line is printed.
        text.erase(text.find_last_not_of(' ') + 1);
        out_ << text << '\n';
        text.clear();
    }
    out_.flush();
}

}  // namespace cardload
