// Stand-alone driver for a fuzz entry point (LLVMFuzzerTestOneInput), so that fuzz targets
// run inside CTest with g++ and the sanitizers, without libFuzzer. It feeds each seed file,
// then a fixed number of deterministic mutations of them (bit flips, byte sets, cuts,
// insertions, splices). Usage: TARGET [-runs=N] [-seed=S] SEED_FILE_OR_DIR...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Collects seed inputs from the command line, passes each one unchanged to the entry point, then
// passes it mutated copies. Every mutation starts from a seed, not from an earlier mutation, so
// damage does not pile up over a long run. One generator serves the whole run, so a given input
// depends on the seed number, the order of the seeds and all the draws before it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened yields an empty vector, which still counts as a seed.
Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The error_code overloads keep a missing path from throwing; such a path adds nothing.
void AddSeeds(const std::filesystem::path& path, std::vector<Bytes>& seeds) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ec))
            if (entry.is_regular_file(ec)) seeds.push_back(ReadFile(entry.path()));
    } else if (std::filesystem::is_regular_file(path, ec)) {
        seeds.push_back(ReadFile(path));
    }
}

// Needs at least one seed, since the index is taken modulo seeds.size(). Applies one to eight
// edits to a copy.
Bytes Mutate(const std::vector<Bytes>& seeds, std::mt19937& rng) {
    Bytes data = seeds[rng() % seeds.size()];
    const int steps = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < steps; ++i) {
        // Drawn anew for each edit because the size may have changed. Empty data gives 0, which is
        // still a valid place to insert.
        const std::size_t pos = data.empty() ? 0 : rng() % data.size();
        switch (rng() % 6) {
            case 0:
                if (!data.empty()) data[pos] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
                break;
            case 1: {
                static const std::uint8_t kInteresting[] = {0, 1, 0x7F, 0x80, 0xFF, 0x20, 0x0A};
                if (!data.empty()) data[pos] = kInteresting[rng() % sizeof kInteresting];
                break;
            }
            case 2:
                if (!data.empty()) data.resize(pos);
                break;
            case 3: data.insert(data.begin() + static_cast<long>(pos), static_cast<std::uint8_t>(rng())); break;
            case 4: {
                const Bytes& other = seeds[rng() % seeds.size()];
                if (other.empty()) break;
                const std::size_t from = rng() % other.size();
                // Keeps the slice inside the other seed: with 10 bytes and from = 8 the limit is
                // 2, so len is 1 or 2.
                const std::size_t len = 1 + rng() % std::min<std::size_t>(64, other.size() - from);
                data.insert(data.begin() + static_cast<long>(pos), other.begin() + static_cast<long>(from),
                            other.begin() + static_cast<long>(from + len));
                break;
            }
            default:
                if (data.size() >= 2) data[pos] = data[rng() % data.size()];
                break;
        }
    }
    return data;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 10000;
    unsigned seed = 1;
    std::vector<Bytes> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-runs=", 0) == 0)
            runs = std::strtol(arg.c_str() + 6, nullptr, 10);
        else if (arg.rfind("-seed=", 0) == 0)
            seed = static_cast<unsigned>(std::strtoul(arg.c_str() + 6, nullptr, 10));
        else
            AddSeeds(arg, seeds);
    }
    // With no seeds found, a single empty input stands in, so that Mutate has something to pick.
    if (seeds.empty()) seeds.emplace_back();
    for (const Bytes& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());
    std::mt19937 rng(seed);
    for (long i = 0; i < runs; ++i) {
        const Bytes data = Mutate(seeds, rng);
        LLVMFuzzerTestOneInput(data.data(), data.size());
    }
    std::printf("%zu seeds, %ld mutations: no crash\n", seeds.size(), runs);
    return 0;
}
