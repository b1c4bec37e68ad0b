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

namespace {

constexpr int kFailure = 255;  // -1 as an exit status

void PutMessage(const std::string& text) { std::fputs(text.c_str(), stderr); }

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

int Run(const char* inputPath, const char* outputPath) {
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
        return Fail(std::string("ERROR: Not an uncompressed 24-bit true-color Targa file: ") +
                    inputPath + " (" + e.reason + ")\n");
    } catch (const median::IoError& e) {
        return Fail(WithReason("ERROR: Could not read input file: ", inputPath, e.error));
    }
    if (SameFile(inputStat, outputPath))
        return Fail(std::string("ERROR: Input and output are the same file: ") + outputPath + "\n");

    // The result goes to a new file beside the output, which it replaces only when it is
    // complete: a failed run leaves an existing output as it was.
    veskor::platform::FileReplacement output;
    if (output.Open(outputPath) != 0)
        return Fail(std::string("ERROR: Could not open output file: ") + outputPath);

    PutMessage("Median-Cut Color Quantization.\n");
    PutMessage(std::string(inputPath) + " -> " + outputPath + "\nPlease wait...\n");

    std::string failure;
    try {
        FileSink sink(output.Descriptor());
        QuantizeImage(source, layout, sink, [](int boxes) {
            if (boxes % 10 == 0) PutMessage(".");
        });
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
    return Run(argv[1], argv[2]);
}
