// Fuzz entry: any bytes as a help file; the index and every topic are read within bounds.
// The file lives in memory, reached through its descriptor's path, so no run leaves one behind.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "decomp.h"

namespace {

// One anonymous in-memory file for the whole run; each input replaces its contents.
class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("textwin_help_fuzz", 0)) {
        if (fd_ < 0) std::abort();
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    void Replace(const std::uint8_t* data, std::size_t size) {
        if (::ftruncate(fd_, 0) != 0) std::abort();
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) std::abort();
            done += static_cast<std::size_t>(n);
        }
    }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    file.Replace(data, size);
    textwin::CompressedHelp help;
    std::vector<textwin::HelpTopicEntry> topics;
    if (help.OpenCompressedHelp(file.Path()) && help.LoadIndex(topics))
        for (const auto& t : topics)
            for (const auto& line : help.ReadTopic(t)) textwin::MarkHelpKeywords(line, 1, 2);
    return 0;
}
