// Failure lines of the readers and listings, and bytes from the file made safe to show.
// Every failure line names the file being examined; a run of entries of one table that
// fail alike is shown once, followed by the number of further entries.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "context.h"

namespace pelmont {

// Bytes from the file as they may go to a terminal: printable ASCII as it is, every other
// byte (controls, DEL, 0x80 to 0xFF) as \xHH.
std::string Printable(std::string_view bytes);

// Prints the formatted text as one line on ctx.out, "<file>: " in front when a file is
// being examined and a newline added when the text has none, and marks the run failed.
void ReportFailure(Context& ctx, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Thrown where a damaged file ends the whole run at once: `line` is reported for the file
// once the output held back for its table has been let go, and no count line follows.
struct RunEnded {
    const char* line;
};

// Loads the entries of one table one at a time with their output held back. An entry that
// fails with the same failure lines as the entry before it is counted instead of shown,
// its progress lines included; the count is printed when the run ends.
class FailureRuns {
public:
    // `entry` names one entry in the count line ("segment"); it takes an "s" for more.
    FailureRuns(Context& ctx, const char* entry) : ctx_(ctx), entry_(entry) {}
    FailureRuns(const FailureRuns&) = delete;
    FailureRuns& operator=(const FailureRuns&) = delete;
    ~FailureRuns() { EndRun(); }

    template <typename Load>
    void Entry(Load&& load) {
        Held held(ctx_);
        load();
        Settle(held);
    }

private:
    // Redirects ctx.out and collects the entry's failure lines until it goes.
    class Held {
    public:
        explicit Held(Context& ctx);
        ~Held();
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        // The output and the failure lines of the entry; ctx.out is the real stream again.
        void Release(std::string& output, std::string& failures);

    private:
        Context& ctx_;
        std::FILE* real_out_;
        std::string* real_record_;
        std::string failures_;
        char* buffer_ = nullptr;
        std::size_t size_ = 0;
        std::FILE* stream_ = nullptr;
    };

    void Settle(Held& held);
    void EndRun();

    Context& ctx_;
    const char* entry_;
    std::string last_failures_;  // failure lines of the entry before, empty when it loaded
    unsigned long repeats_ = 0;
};

}  // namespace pelmont
