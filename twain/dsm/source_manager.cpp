// The TWAIN Source Manager (twain.dll): exports DSM_ENTRY, finds the Sources (*.ds) in the
// "twain" folder of the Windows directory, shows the user a list to choose one from, opens
// and closes Sources and passes the application's triplets on to the open one. A failing
// Source's condition code becomes the Source Manager's, so that the application's status
// query names the reason.
#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dc.h"
#include "winapi/modules.h"
#include "winapi/windows.h"

using namespace keldrin;

namespace {

// DSM_ENTRY takes each call: with a destination it passes the triplet to the open Source of that
// Id, without one ToManager answers it. Both work on the one SourceManager object, which holds the
// open Sources, the list being walked and the condition code of the last failure. MSG_OPENDSM has
// to come first, and the manager closes only when no Source is open. Sources are loaded briefly to
// learn their names and loaded again to be opened, so between the two only path and identity are
// kept.
constexpr int kListId = 100;

struct SourceFile {
    std::string path;
    DC_IDENTITY identity;
};

// Holds one LoadLibrary reference on module, released by CloseDS; entry points into that module
// and is valid only until then. A copy of the struct takes no further reference.
struct OpenSource {
    win::HINSTANCE module = 0;
    DSMENTRYPROC entry = nullptr;
    DC_IDENTITY identity;
};

struct SourceManager {
    bool open = false;
    win::HWND parent = 0;
    // One counter numbers applications and Sources alike: if opening the manager gives the
    // application 1, the first Source opened gets 2. It starts at 1 because identities that are
    // listed but not open carry Id 0.
    std::uint32_t nextId = 1;
    // Successful calls leave this as it is; only a status query or a successful MSG_OPENDSM sets
    // it back.
    std::uint16_t condition = TWCC_SUCCESS;
    std::map<std::uint32_t, OpenSource> sources;  // by the identity's Id
    std::vector<SourceFile> list;                 // as last found, for GETFIRST and GETNEXT
    std::size_t nextInList = 0;
};

SourceManager& Manager() {
    static SourceManager manager;
    return manager;
}

// Records the reason and returns the failure code in one step, so that no failure path leaves an
// older reason standing.
std::uint16_t Fail(std::uint16_t condition) {
    Manager().condition = condition;
    return TWRC_FAILURE;
}

// The slash is added only where there is none: "/win" and "/win/" both give "/win/twain".
std::string SourceFolder() {
    char dir[4096];
    win::GetWindowsDirectory(dir, sizeof dir);
    std::string folder = dir;
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + "twain";
}

DSMENTRYPROC EntryOf(win::HINSTANCE module) {
    return reinterpret_cast<DSMENTRYPROC>(win::GetProcAddress(module, "DS_Entry"));
}

// Every Source in the folder that loads and names itself, sorted by file name.
std::vector<SourceFile> FindSources() {
    std::vector<std::string> paths;
    const std::string folder = SourceFolder();
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::size_t n = std::strlen(e->d_name);
            // The length test keeps the pointer inside the name and skips a file called just
            // ".ds"; the comparison ignores case, so "SCAN.DS" counts.
            if (n > 3 && ::strcasecmp(e->d_name + n - 3, ".ds") == 0) paths.push_back(folder + "/" + e->d_name);
        }
        ::closedir(d);
    }
    // readdir promises no order. Sorting fixes which Source comes first, and the first one is the
    // default.
    std::sort(paths.begin(), paths.end());
    std::vector<SourceFile> found;
    for (const std::string& path : paths) {
        const win::HINSTANCE module = win::LoadLibrary(path.c_str());
        // By the Windows convention a value up to 32 is an error code, not a module, so there is
        // nothing to free.
        if (module <= 32) continue;
        if (DSMENTRYPROC entry = EntryOf(module)) {
            SourceFile file;
            file.path = path;
            // Fields the Source leaves alone stay zero, so an empty ProductName afterwards means
            // that it gave no name.
            std::memset(&file.identity, 0, sizeof file.identity);
            DC_IDENTITY none{};
            if (entry(&none, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GET, &file.identity) == TWRC_SUCCESS &&
                file.identity.ProductName[0]) {
                file.identity.ProductName[sizeof file.identity.ProductName - 1] = '\0';
                found.push_back(file);
            }
        }
        win::FreeLibrary(module);
    }
    return found;
}

// The Source for an identity: by product name, or the first one when the name is empty.
const SourceFile* Choose(const std::vector<SourceFile>& sources, const DC_IDENTITY& wanted) {
    // This test has to come first, because front() needs at least one element.
    if (sources.empty()) return nullptr;
    if (!wanted.ProductName[0]) return &sources.front();
    for (const SourceFile& s : sources)
        if (std::strncmp(s.identity.ProductName, wanted.ProductName, sizeof wanted.ProductName) == 0) return &s;
    return nullptr;
}

// Starts on the Source named in identity, or on the first if none matches. On Cancel identity
// stays untouched; on Select it gets the chosen one with Id 0, which OpenDS can then find by
// product name.
std::uint16_t UserSelect(DC_IDENTITY* identity) {
    const std::vector<SourceFile> sources = FindSources();
    if (sources.empty()) return Fail(TWCC_NODS);
    constexpr int kWidth = 44, kListRows = 6;
    const int height = kListRows + 7;
    const win::HWND dialog =
        win::CreateDialogWindow(Manager().parent, "Select Source", kWidth, height,
                                {{"STATIC", "&Sources:", -1, 2, 1, kWidth - 6, 1, 0},
                                 {"LISTBOX", "", kListId, 2, 2, kWidth - 6, kListRows, 0},
                                 {"BUTTON", "&Select", win::IDOK, 6, kListRows + 3, 12, 1, win::BS_DEFPUSHBUTTON},
                                 {"BUTTON", "&Cancel", win::IDCANCEL, kWidth - 20, kListRows + 3, 12, 1, 0}},
                                nullptr, 0);
    if (!dialog) return Fail(TWCC_LOWMEMORY);
    const win::HWND list = win::GetDlgItem(dialog, kListId);
    int start = 0;
    // Rows are added in the order of sources, since the number of the selected row is used below
    // as an index into that vector.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        win::SendMessage(list, win::LB_ADDSTRING, 0, reinterpret_cast<win::LPARAM>(sources[i].identity.ProductName));
        if (identity->ProductName[0] && std::strncmp(sources[i].identity.ProductName, identity->ProductName, 34) == 0)
            start = static_cast<int>(i);
    }
    win::SendMessage(list, win::LB_SETCURSEL, static_cast<win::WPARAM>(start), 0);
    win::SetFocus(list);
    const int answer = win::RunModalDialog(dialog);
    // The selection must be read before DestroyWindow, which takes the list box with it. A
    // negative answer means no row is selected and counts as Cancel.
    const int chosen = static_cast<int>(win::SendMessage(list, win::LB_GETCURSEL, 0, 0));
    win::DestroyWindow(dialog);
    if (answer != win::IDOK || chosen < 0 || chosen >= static_cast<int>(sources.size())) return TWRC_CANCEL;
    *identity = sources[chosen].identity;
    identity->Id = 0;
    return TWRC_SUCCESS;
}

// The Source's own condition code after it failed.
void TakeSourceCondition(OpenSource& source, DC_IDENTITY* origin) {
    // Preset for a Source that reports success without filling in a code; set again below when the
    // query itself fails.
    DC_STATUS status{TWCC_BUMMER, 0};
    if (source.entry(origin, nullptr, DG_CONTROL, DAT_STATUS, MSG_GET, &status) != TWRC_SUCCESS)
        status.ConditionCode = TWCC_BUMMER;
    Manager().condition = status.ConditionCode;
}

std::uint16_t OpenDS(DC_IDENTITY* origin, DC_IDENTITY* identity) {
    SourceManager& m = Manager();
    const std::vector<SourceFile> sources = FindSources();
    if (sources.empty()) return Fail(TWCC_NODS);
    const SourceFile* file = Choose(sources, *identity);
    if (!file) return Fail(TWCC_NODS);
    // A product can be open once only. Names are compared, not paths, so two files that give the
    // same product name count as one Source.
    for (const auto& [id, open] : m.sources)
        if (std::strncmp(open.identity.ProductName, file->identity.ProductName, 34) == 0)
            return Fail(TWCC_MAXCONNECTIONS);
    OpenSource source;
    source.module = win::LoadLibrary(file->path.c_str());
    if (source.module <= 32) return Fail(TWCC_NODS);
    source.entry = EntryOf(source.module);
    if (!source.entry) {
        win::FreeLibrary(source.module);
        return Fail(TWCC_NODS);
    }
    source.identity = file->identity;
    // The Id is given before MSG_OPENDS so that the Source already sees it; an open that fails
    // uses the number up.
    source.identity.Id = m.nextId++;
    if (source.entry(origin, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source.identity) != TWRC_SUCCESS) {
        // The Source has to be asked before FreeLibrary, because its entry lies in the module
        // being released.
        TakeSourceCondition(source, origin);
        win::FreeLibrary(source.module);
        return TWRC_FAILURE;
    }
    *identity = source.identity;
    // From here the map entry owns the module reference.
    m.sources[source.identity.Id] = source;
    return TWRC_SUCCESS;
}

// Finds the Source by Id alone. One that refuses to close stays loaded and in the map, so the
// application can go on using it or try again.
std::uint16_t CloseDS(DC_IDENTITY* origin, DC_IDENTITY* identity) {
    SourceManager& m = Manager();
    auto it = m.sources.find(identity->Id);
    if (it == m.sources.end()) return Fail(TWCC_BADDEST);
    if (it->second.entry(origin, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, identity) != TWRC_SUCCESS) {
        TakeSourceCondition(it->second, origin);
        return TWRC_FAILURE;
    }
    win::FreeLibrary(it->second.module);
    m.sources.erase(it);
    return TWRC_SUCCESS;
}

// The order of the tests matters: the status query is answered even while the manager is closed,
// so a failed MSG_OPENDSM can be explained, and everything after the open test needs an open
// manager.
std::uint16_t ToManager(DC_IDENTITY* origin, std::uint32_t dg, std::uint16_t dat, std::uint16_t msg, void* data) {
    SourceManager& m = Manager();
    if (dg != DG_CONTROL || !origin) return Fail(TWCC_BADPROTOCOL);
    if (dat == DAT_STATUS && msg == MSG_GET) {
        if (!data) return Fail(TWCC_BADVALUE);
        auto* status = static_cast<DC_STATUS*>(data);
        status->ConditionCode = m.condition;
        status->Reserved = 0;
        // Reading clears the code: a second query in a row gives TWCC_SUCCESS.
        m.condition = TWCC_SUCCESS;
        return TWRC_SUCCESS;
    }
    if (dat == DAT_PARENT && msg == MSG_OPENDSM) {
        if (!data) return Fail(TWCC_BADVALUE);
        if (m.open) return Fail(TWCC_SEQERROR);
        m.open = true;
        m.parent = *static_cast<win::HWND*>(data);
        origin->Id = m.nextId++;
        m.condition = TWCC_SUCCESS;
        return TWRC_SUCCESS;
    }
    if (!m.open) return Fail(TWCC_SEQERROR);
    if (dat == DAT_PARENT && msg == MSG_CLOSEDSM) {
        if (!m.sources.empty()) return Fail(TWCC_SEQERROR);
        m.open = false;
        m.parent = 0;
        return TWRC_SUCCESS;
    }
    if (dat != DAT_IDENTITY || !data) return Fail(TWCC_BADPROTOCOL);
    auto* identity = static_cast<DC_IDENTITY*>(data);
    switch (msg) {
        case MSG_GETDEFAULT: {
            const std::vector<SourceFile> sources = FindSources();
            if (sources.empty()) return Fail(TWCC_NODS);
            *identity = sources.front().identity;
            identity->Id = 0;
            return TWRC_SUCCESS;
        }
        // Takes a fresh list, then falls through to hand out its first entry. With two Sources,
        // MSG_GETFIRST gives entry 0, MSG_GETNEXT entry 1 and the next MSG_GETNEXT TWRC_ENDOFLIST,
        // which sets no condition code. MSG_GETNEXT before any MSG_GETFIRST meets an empty list
        // and ends at once.
        case MSG_GETFIRST:
            m.list = FindSources();
            m.nextInList = 0;
            [[fallthrough]];
        case MSG_GETNEXT:
            if (m.nextInList >= m.list.size()) return TWRC_ENDOFLIST;
            *identity = m.list[m.nextInList++].identity;
            identity->Id = 0;
            return TWRC_SUCCESS;
        case MSG_USERSELECT: return UserSelect(identity);
        case MSG_OPENDS: return OpenDS(origin, identity);
        case MSG_CLOSEDS: return CloseDS(origin, identity);
        default: return Fail(TWCC_BADPROTOCOL);
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) std::uint16_t DSM_ENTRY(DC_IDENTITY* origin, DC_IDENTITY* destination,
                                                                          std::uint32_t dg, std::uint16_t dat,
                                                                          std::uint16_t msg, void* data) {
    if (!destination) return ToManager(origin, dg, dat, msg, data);
    SourceManager& m = Manager();
    auto it = m.sources.find(destination->Id);
    if (!m.open || it == m.sources.end()) return Fail(TWCC_BADDEST);
    const std::uint16_t rc = it->second.entry(origin, nullptr, dg, dat, msg, data);
    // Only TWRC_FAILURE has a reason to fetch; other codes, such as TWRC_CANCEL or
    // TWRC_NOTDSEVENT, go back unchanged.
    if (rc == TWRC_FAILURE) TakeSourceCondition(it->second, origin);
    return rc;
}
