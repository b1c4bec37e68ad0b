// Baseline RGB TIFF output through libtiff. libtiff's messages for the file go into the
// writer's own report, never to the terminal, which the caller's screen may be using.
#include "tiff_writer.h"

#include <tiffio.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "file_replacement.h"

namespace keldrin {

namespace {

// What libtiff said about one file: its first error, with the system's reason when a call
// had just failed; warnings are dropped.
struct TiffReport {
    std::string message;
    // Zero means errno held nothing at the time of the first error, and Reason() then falls back
    // on the message.
    int systemError = 0;

    // The system's reason wins over libtiff's text: after a full disk the caller reads "No space
    // left on device" even though a message was kept. With neither, the answer is "write error".
    std::string Reason() const {
        if (systemError) return std::strerror(systemError);
        return message.empty() ? "write error" : message;
    }
};

// errno is copied before anything else, since formatting and string building may change it. The
// report arrives through the user pointer, so nothing is shared between two files being written.
int KeepFirstError(TIFF*, void* user, const char* module, const char* format, va_list args) {
    const int systemError = errno;
    auto* report = static_cast<TiffReport*>(user);
    if (report->message.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        report->message = module && *module ? std::string(module) + ": " + text : std::string(text);
        report->systemError = systemError;
    }
    return 1;  // handled: nothing more is printed
}

int DropWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

using OpenOptions = std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)>;

}  // namespace

bool WriteRgbTiff(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
                  double dotsPerInch, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // The signs are tested first, so the cast cannot turn a negative width into a huge one. The
    // cast also makes the product a size_t one: 10 by 10 pixels need 300 bytes.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3)
        return fail("no image to write");
    veskor::platform::FileReplacement file;
    if (const int e = file.Open(path); e != 0) return fail("cannot write " + path + " (" + std::strerror(e) + ")");
    TiffReport report;
    const OpenOptions options(TIFFOpenOptionsAlloc(), &TIFFOpenOptionsFree);
    if (!options) return fail("cannot write " + path + " (out of memory)");
    // The report is declared before the TIFF is opened and outlives it, because libtiff keeps this
    // pointer and may use it until the cleanup.
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), &KeepFirstError, &report);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), &DropWarning, nullptr);
    // Cleared here and before each later writing step, so that KeepFirstError does not take a
    // stale errno for the reason of a new failure.
    errno = 0;
    TIFF* tif = TIFFFdOpenExt(file.Descriptor(), path.c_str(), "w", options.get());
    if (!tif) return fail("cannot write " + path + " (" + report.Reason() + ")");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(dotsPerInch));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(dotsPerInch));
    // This comes after the size, sample and layout fields because libtiff works out its default
    // strip from the length of a row.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        // libtiff takes a non-const buffer, hence the cast. For a width of 10, row 2 starts at
        // byte 60.
        auto* row = const_cast<std::uint8_t*>(rgb.data() + static_cast<std::size_t>(y) * width * 3);
        errno = 0;
        ok = TIFFWriteScanline(tif, row, static_cast<std::uint32_t>(y), 0) == 1;
    }
    errno = 0;
    // Flushing writes the buffered strips and the directory while a failure can still be seen;
    // TIFFCleanup returns nothing. Both come before Commit, so the target is replaced after the
    // last byte has been handed over.
    ok = ok && TIFFFlush(tif) == 1;
    TIFFCleanup(tif);  // the descriptor stays with the writer, which closes it
    // An error that libtiff reported counts as a failure even when the calls themselves returned
    // success.
    ok = ok && report.message.empty();
    if (!ok) return fail("cannot write " + path + " (" + report.Reason() + ")");
    if (const int e = file.Commit(); e != 0) return fail("cannot write " + path + " (" + std::strerror(e) + ")");
    return true;
}

}  // namespace keldrin
