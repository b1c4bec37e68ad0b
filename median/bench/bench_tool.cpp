// Helpers for the median benchmark: a photograph-like true-colour Targa image made from
// a formula (its number of 15-bit colours printed), and the mean squared error between two binary PPM images.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The picture depends only on width and height, so repeated runs give the same file. Returns the
// process exit status.
int MakePhoto(int width, int height, const char* path) {
    // Each dimension is split into two bytes, low one first: a width of 640 (0x280) is stored as
    // 0x80, 0x02. Values up to 65535 fit.
    std::vector<std::uint8_t> bytes = {0,
                                       0,
                                       2,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       static_cast<std::uint8_t>(width & 0xFF),
                                       static_cast<std::uint8_t>(width >> 8),
                                       static_cast<std::uint8_t>(height & 0xFF),
                                       static_cast<std::uint8_t>(height >> 8),
                                       24,
                                       0x20};
    // One flag for each colour at 5 bits a channel: 32 * 32 * 32 = 32768.
    std::vector<bool> seen(32768);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            // Unsigned arithmetic wraps modulo 2^32, which the generator relies on; the fixed seed
            // makes the grain repeatable.
            noise = noise * 1103515245u + 12345u;
            // The remainder 0 to 32 becomes -16 to 16. One value serves all three channels, so the
            // grain changes brightness more than hue.
            const double grain = double((noise >> 16) % 33) - 16.0;
            // A sky-like gradient, a lit round shape and some structure, with grain.
            const double shape = std::exp(-((u - 0.6) * (u - 0.6) + (v - 0.45) * (v - 0.45)) * 18.0);
            const double r = 60 + 150 * v + 90 * shape + 25 * std::sin(40 * u * v) + grain;
            const double g = 90 + 80 * std::cos(3 * u) + 60 * shape + 20 * std::sin(25 * v) + grain;
            const double b = 200 - 120 * v + 40 * std::sin(9 * u + 4 * v) - 50 * shape + grain;
            // Targa stores blue, green, red. The formulas can leave the byte range, so each value
            // is clamped before rounding and narrowing.
            for (double c : {b, g, r})
                bytes.push_back(static_cast<std::uint8_t>(std::lround(std::fmin(255, std::fmax(0, c)))));
            // Taken after the three appends, since growing the vector may move its bytes.
            const std::uint8_t* p = &bytes[bytes.size() - 3];
            // The top 5 bits of each byte form the index: 255, 0, 8 gives 31 << 10 | 0 << 5 | 1 =
            // 31745.
            seen[(p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)] = true;
        }
    }
    std::printf("%zu\n", static_cast<std::size_t>(std::count(seen.begin(), seen.end(), true)));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that couldn't be opened leaves the stream failed, which gives 1.
    return out ? 0 : 1;
}

bool ReadPpm(const char* path, int& w, int& h, std::vector<std::uint8_t>& pixels) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    if (!(in >> magic >> w >> h >> maxval) || magic != "P6" || maxval != 255) return false;
    // Skips the single whitespace byte after the maximum value; left in, it would shift every
    // sample by one.
    in.get();
    pixels.resize(std::size_t(w) * h * 3);
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    // A file with too few samples sets the fail state, so it returns false.
    return bool(in);
}

int MeanSquaredError(const char* a, const char* b) {
    int wa, ha, wb, hb;
    std::vector<std::uint8_t> pa, pb;
    // The order matters: the sizes are compared only once both reads have succeeded and set them.
    if (!ReadPpm(a, wa, ha, pa) || !ReadPpm(b, wb, hb, pb) || wa != wb || ha != hb) {
        std::cerr << "cannot compare " << a << " and " << b << "\n";
        return 1;
    }
    double sum = 0;
    for (std::size_t i = 0; i < pa.size(); ++i) {
        const double d = double(pa[i]) - pb[i];
        sum += d * d;
    }
    // The mean is over channel samples, not pixels: a one-pixel image differing by 3 in one
    // channel gives 9 / 3 = 3.000.
    std::printf("%.3f\n", sum / double(pa.size()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    // The argument count must match exactly, else control falls through to the usage text and
    // status 2.
    if (mode == "photo" && argc == 5) return MakePhoto(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    if (mode == "mse" && argc == 4) return MeanSquaredError(argv[2], argv[3]);
    std::cerr << "usage: median_bench_tool photo WIDTH HEIGHT OUT.tga | mse A.ppm B.ppm\n";
    return 2;
}
