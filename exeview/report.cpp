// Failure lines naming their file, runs of one failure counted, bytes escaped for the terminal.
#include "report.h"

#include <cstdarg>
#include <cstdlib>
#include <vector>

namespace pelmont {

// Builds failure lines and folds repeated ones. ReportFailure writes a line to ctx.out, copies it
// to ctx.failure_record when one is set, and marks the run failed. FailureRuns relies on that
// record: Held swaps both pointers for its own while one entry loads, and Release puts them back
// before Settle shows or counts the entry.
std::string Printable(std::string_view bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b <= 0x7E) {
            text += c;
        } else {
            text += "\\x";
            text += kHex[b >> 4];
            text += kHex[b & 0xF];
        }
    }
    return text;
}

void ReportFailure(Context& ctx, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    // The first pass only measures. It uses up args, so the second pass needs the copy.
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string line;
    if (n > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        line.assign(buffer.data(), static_cast<std::size_t>(n));
    }
    va_end(again);
    if (!ctx.file.empty()) line.insert(0, ctx.file + ": ");
    if (line.empty() || line.back() != '\n') line += '\n';
    std::fputs(line.c_str(), ctx.out);
    if (ctx.failure_record != nullptr) *ctx.failure_record += line;
    ctx.failed = true;
}

FailureRuns::Held::Held(Context& ctx) : ctx_(ctx), real_out_(ctx.out), real_record_(ctx.failure_record) {
    stream_ = ::open_memstream(&buffer_, &size_);
    // Without a memory stream the entry is shown as it goes, and never counted.
    if (stream_ == nullptr) return;
    ctx_.out = stream_;
    ctx_.failure_record = &failures_;
}

FailureRuns::Held::~Held() {
    std::string output, failures;
    Release(output, failures);
}

void FailureRuns::Held::Release(std::string& output, std::string& failures) {
    if (stream_ == nullptr) return;
    // Closing comes before the buffer is read, because open_memstream brings the pointer and size
    // up to date only on a flush or close.
    std::fclose(stream_);
    stream_ = nullptr;
    output.assign(buffer_ != nullptr ? buffer_ : "", size_);
    std::free(buffer_);
    buffer_ = nullptr;
    failures.swap(failures_);
    ctx_.out = real_out_;
    ctx_.failure_record = real_record_;
    // An enclosing record receives the lines too, even when Settle then hides the entry.
    if (real_record_ != nullptr) *real_record_ += failures;
}

void FailureRuns::Settle(Held& held) {
    std::string output, failures;
    held.Release(output, failures);
    if (!failures.empty() && failures == last_failures_) {
        ++repeats_;
        return;
    }
    // The count of the old run has to appear before the new entry's output. Three equal failures
    // give one shown entry and "2 more".
    EndRun();
    std::fwrite(output.data(), 1, output.size(), ctx_.out);
    last_failures_ = failures;
}

void FailureRuns::EndRun() {
    if (repeats_ == 0) return;
    ReportFailure(ctx_, "the same failure for %lu more %s%s", repeats_, entry_, repeats_ == 1 ? "" : "s");
    repeats_ = 0;
}

}  // namespace pelmont
