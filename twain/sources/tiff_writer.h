// Writes a baseline RGB TIFF file (8 bits per sample, uncompressed) with its resolution.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace keldrin {

// rgb: width * height * 3 bytes, row by row. Written through the platform's replacing writer,
// so a failed write leaves no partial file. FALSE with a reason on error.
bool WriteRgbTiff(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
                  double dotsPerInch, std::string* error);

}  // namespace keldrin
