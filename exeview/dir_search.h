// Directory search over POSIX in place of the system's find-first/find-next: entries of
// one directory in the file system's order (the names are matched by the platform's DOS
// wildcard matcher).
#pragma once

#include <string>
#include <vector>

namespace pelmont {

struct DirEntry {
    std::string name;
    bool is_directory = false;  // a real directory (symbolic links to directories are not)
    bool is_file = false;       // a regular file, or a symbolic link to one
};

// Entries of a directory in the order the file system gives them, "." and ".." left out;
// hidden entries are included. Entries that are neither (FIFOs, devices, sockets, dangling
// links, links to directories) come with both flags clear. 0 when it was read, else the
// error number of the failure.
int ListDirectory(const std::string& path, std::vector<DirEntry>& entries);

// Joins a directory path and a name with one "/".
std::string JoinPath(const std::string& dir, const std::string& name);

}  // namespace pelmont
