// A port that records every register write in a text file: "control NN" or "data NN", the
// value in two hexadecimal digits, one write a line.
#include <cstdio>
#include <fstream>

#include "printer_port.h"

namespace cardload {

namespace {

class TracePort : public PrinterPort {
public:
    explicit TracePort(const std::string& path) : out_(path, std::ios::trunc), path_(path) {
        if (!out_) throw PortError("Printer port trace: cannot create " + path);
    }
    void WriteData(std::uint8_t value) override { Record("data", value); }
    void WriteControl(std::uint8_t value) override { Record("control", value); }

private:
    void Record(const char* reg, std::uint8_t value) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", value);
        out_ << reg << ' ' << hex << std::endl;  // flushed: the trace is read while the program runs
        if (!out_) throw PortError("Printer port trace: cannot write " + path_);
    }
    std::ofstream out_;
    std::string path_;
};

}  // namespace

std::unique_ptr<PrinterPort> OpenTrace(const std::string& path) {
    return std::make_unique<TracePort>(path);
}

}  // namespace cardload
