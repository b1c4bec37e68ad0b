// POSIX directory enumeration.
#include "dir_search.h"

#include <cerrno>
#include <fcntl.h>
#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace pelmont {

int ListDirectory(const std::string& path, std::vector<DirEntry>& entries) {
    entries.clear();
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), ::closedir);
    if (!dir) return errno != 0 ? errno : EIO;
    // Entries are looked at relative to the open directory, so that a name whose full path
    // is too long for the system is still classified (and then reported when it is opened).
    const int fd = ::dirfd(dir.get());
    while (const dirent* d = ::readdir(dir.get())) {
        const std::string name = d->d_name;
        if (name == "." || name == "..") continue;
        DirEntry e;
        e.name = name;
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(st.st_mode)) {
                e.is_directory = true;
            } else if (S_ISREG(st.st_mode)) {
                e.is_file = true;
            } else if (S_ISLNK(st.st_mode)) {
                struct stat target {};
                e.is_file = ::fstatat(fd, name.c_str(), &target, 0) == 0 && S_ISREG(target.st_mode);
            }
        }
        entries.push_back(std::move(e));
    }
    return 0;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

}  // namespace pelmont
