// Replacing a file whole: the new bytes go to a temporary file in the same directory, which is
// synced and renamed over the old one only when every byte is written, so that a failed or
// stopped write leaves the old file as it was and nothing half-written under its name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veskor::platform {

class FileReplacement {
public:
    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    // Not committed: the temporary file is removed, the old file stays as it was.
    ~FileReplacement();

    // Prepares writing `path`: 0, or the errno of the step that failed. A symbolic link is
    // followed, so that its target gets the new contents and the link stays. A name that
    // resolves to something other than a regular file (a device, a pipe, a terminal) is
    // written directly. The new file keeps the old one's permissions, or gets those a newly
    // created file would have.
    int Open(const std::string& path);
    // The descriptor to write to; -1 before Open.
    int Descriptor() const { return fd_; }
    // Writes all of `bytes`: 0, or the errno of the failed write.
    int Write(std::string_view bytes);
    // Makes the written bytes the file's contents: 0, or the errno of the step that failed
    // (the old file is then untouched, unless it is written directly).
    int Commit();
    // Gives up: the temporary file is removed at once.
    void Abandon();
    // True when the name is written in place (a device or pipe), with no temporary file.
    bool WritesDirectly() const { return fd_ >= 0 && temporary_.empty(); }

private:
    int CloseDescriptor();

    int fd_ = -1;
    std::string target_;     // the file that the name resolves to
    std::string temporary_;  // the new file beside it; empty when written directly
};

// Replaces the file at `path` with `bytes` as above: 0, or the errno of the step that failed.
int ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace veskor::platform
