// Directory listing with DOS attributes and times for a wildcard, and the open searches.
#include "dos_find.h"

#include <algorithm>
#include <ctime>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos_wildcard.h"

namespace veskor::interp {
namespace {

// Hours take the top five bits, minutes the next six, and seconds are halved to fit the last five:
// 13:45:30 becomes 0x6DAF.
std::uint16_t PackTime(const std::tm& t) {
    return static_cast<std::uint16_t>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
}

std::uint16_t PackDate(const std::tm& t) {
    // The year has seven bits, so years before 1980 are stored as 1980 and those after 2107 as
    // 2107.
    const int year = std::clamp(t.tm_year + 1900 - 1980, 0, 127);
    return static_cast<std::uint16_t>(year << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
}

}  // namespace

// Splits the path at its last slash, so "src\*.c" lists "src/" for "*.c" and a bare pattern
// searches the current directory. An empty pattern or a directory that cannot be opened gives an
// empty list.
std::vector<FindEntry> FindEntries(std::string_view path, std::uint8_t attributes) {
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    const std::size_t slash = text.rfind('/');
    std::string directory = slash == std::string::npos ? "." : text.substr(0, slash + 1);
    const std::string pattern = slash == std::string::npos ? text : text.substr(slash + 1);
    std::vector<FindEntry> found;
    if (pattern.empty()) return found;

    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return found;
    if (directory.back() != '/') directory += '/';
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (!platform::MatchDosWildcard(pattern, name)) continue;
        struct stat st {};
        // stat follows symbolic links: a link is listed as its target, and a dangling one is
        // skipped.
        if (::stat((directory + name).c_str(), &st) != 0) continue;
        FindEntry entry;
        entry.name = name;
        const bool isDirectory = S_ISDIR(st.st_mode);
        const bool hidden = name[0] == '.' && name != "." && name != "..";
        if (isDirectory)
            entry.attributes |= kAttrDirectory;
        else
            entry.attributes |= kAttrArchive;
        if (hidden) entry.attributes |= kAttrHidden;
        if (::access((directory + name).c_str(), W_OK) != 0) entry.attributes |= kAttrReadOnly;
        // Directories and hidden names appear only when asked for; devices, sockets and pipes
        // never do. Being read-only is reported but does not filter.
        if (isDirectory && !(attributes & kAttrDirectory)) continue;
        if (!isDirectory && !S_ISREG(st.st_mode)) continue;
        if (hidden && !(attributes & kAttrHidden)) continue;
        std::tm local{};
        const std::time_t mtime = st.st_mtime;
        if (::localtime_r(&mtime, &local) != nullptr) {
            entry.time = PackTime(local);
            entry.date = PackDate(local);
        }
        entry.size = st.st_size > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<std::uint32_t>(st.st_size);
        found.push_back(std::move(entry));
    }
    ::closedir(dir);
    // readdir promises no order; sorting by byte value makes the listing repeatable, with "B"
    // before "a".
    std::sort(found.begin(), found.end(), [](const FindEntry& a, const FindEntry& b) { return a.name < b.name; });
    return found;
}

// Returns 0 when there is nothing to list, so 0 is never a search's id. At the limit the oldest
// search is dropped, and its id then finds nothing.
std::uint16_t FindSearches::Start(std::vector<FindEntry> entries) {
    if (entries.empty()) return 0;
    if (open_.size() == kMaxOpen) open_.pop_front();
    std::uint16_t id = nextId_++;
    // The 16-bit counter wraps from 65535 to 0, which is skipped.
    if (id == 0) id = nextId_++;
    open_.push_back(Search{id, std::move(entries), 0, {}});
    return id;
}

// The entry returned lives inside the search, so use it before calling here again. With two
// entries, the third call drops the search and returns null, as do later calls with that id.
const FindEntry* FindSearches::Next(std::uint16_t id) {
    auto it = std::find_if(open_.begin(), open_.end(), [id](const Search& s) { return s.id == id; });
    if (it == open_.end()) return nullptr;
    if (it->next == it->entries.size()) {
        open_.erase(it);
        return nullptr;
    }
    it->current = std::move(it->entries[it->next++]);
    return &it->current;
}

void FindSearches::Clear() {
    open_.clear();
}

}  // namespace veskor::interp
