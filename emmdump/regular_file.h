// Whole-file reads of the simulated PC's inputs: only a regular file is read, and only when
// its size is within a limit, so that a device, a FIFO or a huge file is refused at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dorvik {

struct FileBytes {
    std::vector<std::uint8_t> bytes;
    std::string refusal;  // empty when the bytes were read; else why not ("is not a regular file")
};

// The bytes of the regular file at `path` when it holds at most `limit` bytes; `limit_text`
// names the limit in the refusal ("64 KB").
FileBytes ReadRegularFile(const std::string& path, std::uintmax_t limit, const char* limit_text);

}  // namespace dorvik
