// median: reduces a true-colour Targa image to 256 colours by median cut and writes a
// colour-mapped Targa image. Messages go to standard error; exit status 255 on error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "byte_stream.h"
#include "file_replacement.h"
#include "quantize.h"
#include "stop_signals.h"

namespace {

constexpr int kFailure = 255;  // -1 as an exit status

void PutMessage(const std::string& text) {
    std::fputs(text.c_str(), stderr);
}

int Fail(const std::string& text) {
    PutMessage(text);
    return kFailure;
}

bool SameFile(const struct stat& input, const char* outputPath) {
    struct stat output {};
    if (::stat(outputPath, &output) != 0) return false;
    return output.st_dev == input.st_dev && output.st_ino == input.st_ino;
}

std::string WithReason(const std::string& text, const char* path, int error) {
    return text + path + " (" + std::strerror(error) + ")\n";
}

// A stop signal caught while the image is read or written.
struct Stopped {
    int signal;
};

// The run's source and sink, which end it at the next chunk once a stop signal is caught.
class StoppableSource final : public median::ByteSource {
public:
    StoppableSource(median::ByteSource& inner, const veskor::platform::StopSignals& stop)
        : inner_(inner), stop_(stop) {}
    std::size_t Read(std::uint8_t* buffer, std::size_t size) override {
        Check();
        return inner_.Read(buffer, size);
    }
    void Seek(std::uint64_t offset) override { inner_.Seek(offset); }
    std::uint64_t Size() override { return inner_.Size(); }
    void Check() const {
        if (const int signal = stop_.Pending()) throw Stopped{signal};
    }

private:
    median::ByteSource& inner_;
    const veskor::platform::StopSignals& stop_;
};

class StoppableSink final : public median::ByteSink {
public:
    StoppableSink(median::ByteSink& inner, const StoppableSource& check) : inner_(inner), check_(check) {}
    void Write(const std::uint8_t* data, std::size_t size) override {
        check_.Check();
        inner_.Write(data, size);
    }

private:
    median::ByteSink& inner_;
    const StoppableSource& check_;
};

int Run(const char* inputPath, const char* outputPath, const veskor::platform::StopSignals& stop) {
    using namespace median;
    FileDescriptor input(::open(inputPath, O_RDONLY | O_CLOEXEC));
    struct stat inputStat {};
    if (!input.IsOpen() || ::fstat(input.Get(), &inputStat) != 0)
        return Fail(std::string("ERROR: Could not open input file: ") + inputPath);
    if (!S_ISREG(inputStat.st_mode))
        return Fail(std::string("ERROR: Input is not a regular file: ") + inputPath + "\n");

    // Everything that can be known about the input is checked before the output is
    // created, so that a bad input never truncates an existing file.
    FileSource source(input.Get());
    ImageLayout layout;
    try {
        layout = ReadImageLayout(source);
    } catch (const InputError& e) {
        if (e.kind == InputError::Kind::UnexpectedEof) return Fail("ERROR: Unexpected EOF\n");
        return Fail(std::string("ERROR: Not an uncompressed 24-bit true-color Targa file: ") + inputPath + " (" +
                    e.reason + ")\n");
    } catch (const median::IoError& e) {
        return Fail(WithReason("ERROR: Could not read input file: ", inputPath, e.error));
    }
    if (SameFile(inputStat, outputPath))
        return Fail(std::string("ERROR: Input and output are the same file: ") + outputPath + "\n");

    // The result goes to a new file beside the output, which it replaces only when it is
    // complete: a failed run leaves an existing output as it was.
    veskor::platform::FileReplacement output;
    if (output.Open(outputPath) != 0) return Fail(std::string("ERROR: Could not open output file: ") + outputPath);

    // Once a stop signal is caught no more is said: a standard error that blocks (a pipe
    // nobody reads) must not keep the run from ending.
    auto progressMessage = [&stop](const std::string& text) {
        if (!stop.Pending()) PutMessage(text);
    };
    progressMessage("Median-Cut Color Quantization.\n");
    progressMessage(std::string(inputPath) + " -> " + outputPath + "\nPlease wait...\n");

    std::string failure;
    try {
        FileSink sink(output.Descriptor());
        StoppableSource stoppableSource(source, stop);
        StoppableSink stoppableSink(sink, stoppableSource);
        QuantizeImage(stoppableSource, layout, stoppableSink, [&](int boxes) {
            if (boxes % 10 == 0) progressMessage(".");
        });
        stoppableSource.Check();
        sink.Flush();
        if (const int error = output.Commit(); error != 0) throw IoError{error, true};
        return 0;
    } catch (const InputError&) {
        failure = "ERROR: Unexpected EOF\n";
    } catch (const IoError& e) {
        failure = e.writing ? WithReason("ERROR: Could not write output file: ", outputPath, e.error)
                            : WithReason("ERROR: Could not read input file: ", inputPath, e.error);
    }
    return Fail(failure);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        PutMessage("Usage: MEDIAN infile outfile\n\n");
        PutMessage("infile is a true-color Targa type 2 file\n");
        PutMessage("outfile is a color-mapped Targa type 1 file\n");
        return kFailure;
    }
    // On a stop signal the temporary output is removed (as Run unwinds) before the process
    // ends by that signal.
    veskor::platform::StopSignals stop;
    try {
        return Run(argv[1], argv[2], stop);
    } catch (const Stopped& stopped) {
        stop.Resend(stopped.signal);
    }
}
