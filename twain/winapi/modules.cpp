// Module table over dlopen: handles, reference counts and string resources.
#include "modules.h"

#include <dirent.h>
#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

namespace win {
namespace {

// Maps integer handles to shared objects. A load resolves a name to a real path, reuses the entry
// already registered for that path, or else opens the library and adds an entry with one
// reference. String and version tables are attached later by handle and kept as pointers, so the
// arrays must live as long as the entry. Libraries that the dynamic linker loaded itself are
// registered by address without a dlopen handle, and their entries are never closed or removed.
constexpr HINSTANCE kFirstModule = 0x100;
constexpr HINSTANCE kFileNotFound = 2, kInvalidFormat = 11;

struct Module {
    std::string path;
    void* dl = nullptr;  // null for a library the dynamic linker loaded itself
    int references = 0;
    const char* const* strings = nullptr;
    int stringCount = 0;
    std::string translation;
    const VersionString* versions = nullptr;
    int versionCount = 0;
};

struct ModuleTable {
    std::map<HINSTANCE, Module> modules;
    HINSTANCE next = kFirstModule;
};

ModuleTable& Table() {
    static ModuleTable table;
    return table;
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Compares the text exactly, so callers pass paths through realpath first; otherwise one library
// could get two entries.
HINSTANCE FindByPath(const std::string& path) {
    for (auto& [handle, module] : Table().modules)
        if (module.path == path) return handle;
    return 0;
}

HINSTANCE Register(const std::string& path, void* dl) {
    ModuleTable& t = Table();
    while (t.modules.count(t.next) || t.next <= 32) t.next = static_cast<HINSTANCE>(t.next + 1);
    // Values up to 32 are passed over when the counter wraps, because callers must be able to tell
    // a handle from LoadLibrary's error codes 2 and 11.
    const HINSTANCE handle = t.next++;
    Module m;
    m.path = path;
    m.dl = dl;
    m.references = 1;
    t.modules.emplace(handle, m);
    return handle;
}

}  // namespace

// Tries the path as given, then searches its directory for the last component regardless of case.
// Directory names must match exactly: "LIB\TWAIN.DLL" finds "LIB/twain.dll" but not
// "lib/twain.dll". The result is empty when no regular file matches.
std::string ResolveDosPath(const std::string& dosPath) {
    std::string path = dosPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty()) return {};
    if (IsFile(path)) return path;
    const auto slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string found;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            if (::strcasecmp(e->d_name, name.c_str()) == 0) {
                std::string candidate = (slash == std::string::npos ? "" : dir) + e->d_name;
                if (IsFile(candidate)) {
                    found = candidate;
                    break;
                }
            }
        }
        ::closedir(d);
    }
    return found;
}

std::string ExecutableDirectory() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    // readlink writes no terminating zero, so the length has to come from its result.
    std::string path(buffer, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    // A program in the root directory would otherwise give an empty string.
    return slash == 0 ? "/" : path.substr(0, slash);
}

namespace {
std::string WindowsDirectory() {
    const char* setting = std::getenv("VESKOR_WINDIR");
    return setting && *setting ? std::string(setting) : ExecutableDirectory();
}
std::string Joined(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}
}  // namespace

// Returns the full length even when the copy is cut, so a caller can detect truncation: a
// 20-character path in a 10-byte buffer stores 9 characters and returns 20.
UINT GetWindowsDirectory(char* buffer, UINT size) {
    const std::string dir = WindowsDirectory();
    if (buffer && size > 0) {
        const std::size_t n = std::min<std::size_t>(dir.size(), size - 1u);
        std::memcpy(buffer, dir.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<UINT>(dir.size());
}

int OpenFile(const char* path, UINT style) {
    // Only the existence test is supported. The 1 returned on success is no descriptor, and there
    // is nothing to close.
    if (!(style & OF_EXIST) || !path) return -1;
    return ResolveDosPath(path).empty() ? -1 : 1;
}

HINSTANCE LoadLibrary(const char* name) {
    if (!name || !*name) return kFileNotFound;
    std::string wanted = name;
    std::replace(wanted.begin(), wanted.end(), '\\', '/');
    std::string path;
    if (wanted.find('/') != std::string::npos) {
        path = ResolveDosPath(wanted);
    } else {
        // A bare name is looked for in the Windows directory first, so a library there wins over
        // one of the same name beside the program.
        for (const std::string& dir : {WindowsDirectory(), ExecutableDirectory()}) {
            path = ResolveDosPath(Joined(dir, wanted));
            if (!path.empty()) break;
        }
    }
    if (path.empty()) return kFileNotFound;
    char real[PATH_MAX];
    if (::realpath(path.c_str(), real)) path = real;
    // A repeated load only raises the table's own count. There is one dlopen per entry, matched by
    // one dlclose when the count runs out.
    if (HINSTANCE known = FindByPath(path)) {
        ++Table().modules[known].references;
        return known;
    }
    void* dl = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) return kInvalidFormat;
    return Register(path, dl);
}

BOOL FreeLibrary(HINSTANCE handle) {
    auto it = Table().modules.find(handle);
    if (it == Table().modules.end()) return FALSE;
    // An entry without a dlopen handle stays in the table whatever its count, and the call still
    // succeeds.
    if (--it->second.references > 0 || !it->second.dl) return TRUE;
    void* dl = it->second.dl;
    // Erased before dlclose, whose library destructors may call back into this table. The pointer
    // is copied first because the erase ends the entry.
    Table().modules.erase(it);
    ::dlclose(dl);
    return TRUE;
}

FARPROC GetProcAddress(HINSTANCE handle, const char* name) {
    auto it = Table().modules.find(handle);
    if (it == Table().modules.end() || !name) return nullptr;
    // RTLD_NOLOAD yields a handle only if the library is already in memory. It is closed again
    // after the lookup, which drops just the extra reference.
    void* dl = it->second.dl ? it->second.dl : ::dlopen(it->second.path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!dl) return nullptr;
    void* symbol = ::dlsym(dl, name);
    if (!it->second.dl) ::dlclose(dl);
    return reinterpret_cast<FARPROC>(symbol);
}

HINSTANCE ModuleOfAddress(const void* address) {
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_fname) return 0;
    std::string path = info.dli_fname;
    char real[PATH_MAX];
    if (::realpath(path.c_str(), real)) path = real;
    // Finding a known module this way does not raise its reference count, so it needs no matching
    // FreeLibrary.
    if (HINSTANCE known = FindByPath(path)) return known;
    return Register(path, nullptr);
}

std::string ModuleFileName(HINSTANCE handle) {
    auto it = Table().modules.find(handle);
    return it == Table().modules.end() ? std::string() : it->second.path;
}

void RegisterStringTable(HINSTANCE handle, const char* const* strings, int count) {
    auto it = Table().modules.find(handle);
    if (it == Table().modules.end()) return;
    it->second.strings = strings;
    it->second.stringCount = count;
}

void RegisterVersionInfo(HINSTANCE handle, const char* translation, const VersionString* strings, int count) {
    auto it = Table().modules.find(handle);
    if (it == Table().modules.end()) return;
    it->second.translation = translation ? translation : "";
    it->second.versions = strings;
    it->second.versionCount = count;
}

std::string VerQueryValue(HINSTANCE handle, const std::string& path) {
    auto it = Table().modules.find(handle);
    if (it == Table().modules.end()) return {};
    const Module& m = it->second;
    // With translation "T", the path "\StringFileInfo\T\Name" looks up "Name". The comparison is
    // case-sensitive, and a path under another translation gives an empty string.
    const std::string prefix = "\\StringFileInfo\\" + m.translation + "\\";
    if (path.compare(0, prefix.size(), prefix) != 0) return {};
    const std::string name = path.substr(prefix.size());
    for (int i = 0; i < m.versionCount; ++i)
        if (name == m.versions[i].name) return m.versions[i].value;
    return {};
}

int LoadString(HINSTANCE handle, UINT id, char* buffer, int bufferMax) {
    if (!buffer || bufferMax <= 0) return 0;
    buffer[0] = '\0';
    auto it = Table().modules.find(handle);
    // A module without a string table has a count of 0, so even id 0 stops here and the null array
    // is not read.
    if (it == Table().modules.end() || static_cast<int>(id) >= it->second.stringCount) return 0;
    const char* text = it->second.strings[id];
    // One byte is kept for the terminator: "Cancel" with a bufferMax of 5 becomes "Canc", and 4 is
    // returned.
    const std::size_t n = std::min<std::size_t>(std::strlen(text), static_cast<std::size_t>(bufferMax - 1));
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

void ResetModules() {
    ModuleTable& t = Table();
    for (auto it = t.modules.begin(); it != t.modules.end();) {
        // Closes opened libraries whatever their reference count. Linker-loaded ones keep their
        // handles and tables, since they stay in memory.
        if (it->second.dl) {
            ::dlclose(it->second.dl);
            it = t.modules.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace win
