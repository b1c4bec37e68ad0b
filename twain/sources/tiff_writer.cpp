// Baseline RGB TIFF output through libtiff.
#include "tiff_writer.h"

#include <tiffio.h>

#include <cstring>

#include "file_replacement.h"

namespace keldrin {

bool WriteRgbTiff(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
                  double dotsPerInch, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3)
        return fail("no image to write");
    veskor::platform::FileReplacement file;
    if (const int e = file.Open(path); e != 0) return fail("cannot create " + path + " (" + std::strerror(e) + ")");
    TIFFSetWarningHandler(nullptr);
    TIFF* tif = TIFFFdOpen(file.Descriptor(), path.c_str(), "w");
    if (!tif) return fail("cannot create " + path);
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
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        auto* row = const_cast<std::uint8_t*>(rgb.data() + static_cast<std::size_t>(y) * width * 3);
        ok = TIFFWriteScanline(tif, row, static_cast<std::uint32_t>(y), 0) == 1;
    }
    ok = ok && TIFFFlush(tif) == 1;
    TIFFCleanup(tif);  // the descriptor stays with the writer, which closes it
    if (!ok) return fail("cannot write " + path);
    if (const int e = file.Commit(); e != 0) return fail("cannot write " + path + " (" + std::strerror(e) + ")");
    return true;
}

}  // namespace keldrin
