// The Twain object: construction inside the library, the string table, the Source Manager
// and Source operations on the object's flags, and the "TWAIN Error" box.
#include "twain.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "library_state.h"
#include "winapi/modules.h"
#include "winapi/windows.h"

namespace keldrin {

namespace detail {
// The static is built on the first call and then lives until the process ends, so the constructor,
// the destructor and the operations work on one and the same LibraryState whatever order they run
// in.
LibraryState& State() {
    static LibraryState state;
    return state;
}
}  // namespace detail

using namespace detail;

namespace {

// Maps a condition code to its text; condition 5 (the Source told the user) has none.
int ConditionText(std::uint16_t condition) {
    // The returned numbers are string table ids for ExplainError to load, not condition codes. A
    // code without its own case gets the general text 6, so no input is left without an id.
    switch (condition) {
        case TWCC_SUCCESS: return 5;
        case TWCC_LOWMEMORY: return 7;
        case TWCC_NODS: return 8;
        case TWCC_MAXCONNECTIONS: return 9;
        case TWCC_BADCAP: return 10;
        case TWCC_BADPROTOCOL: return 11;
        case TWCC_BADVALUE: return 12;
        case TWCC_SEQERROR: return 13;
        case TWCC_BADDEST: return 14;
        default: return 6;  // TWCC_BUMMER, 7, 8 and everything above 12
    }
}

// Taking the field as a reference to char[34] keeps its size in the type, so sizeof gives 34 here;
// through a plain pointer it would give the pointer's size.
void LoadInto(win::HINSTANCE instance, int id, char (&field)[34]) {
    win::LoadString(instance, static_cast<win::UINT>(id), field, sizeof field);
}

}  // namespace

// Because this is noexcept, a new expression tests the result and yields null instead of
// constructing at address zero. Memory comes from malloc, so it has to go back through the
// matching delete below, which calls free.
void* Twain::operator new(std::size_t size) noexcept {
    return std::malloc(size);
}
void Twain::operator delete(void* object) noexcept {
    std::free(object);
}

Twain::Twain() {
    // The object built last becomes the current one, replacing an earlier one that may still
    // exist.
    State().CurrentTwain = this;
    // Must precede the LoadInto calls, which read their strings from this instance.
    hDLLInstance = State().LibraryInstance;
    std::memset(&AppIdentity, 0, sizeof AppIdentity);
    std::memset(&SourceIdentity, 0, sizeof SourceIdentity);
    AppIdentity.Id = 0;
    AppIdentity.Version.MajorNum = 1;
    AppIdentity.Version.MinorNum = 0;
    AppIdentity.Version.Language = TWLG_USA;
    AppIdentity.Version.Country = TWCY_USA;
    LoadInto(hDLLInstance, kStrInfo, AppIdentity.Version.Info);
    AppIdentity.ProtocolMajor = 1;
    AppIdentity.ProtocolMinor = 5;
    AppIdentity.SupportedGroups = DG_CONTROL | DG_IMAGE;
    LoadInto(hDLLInstance, kStrManufacturer, AppIdentity.Manufacturer);
    LoadInto(hDLLInstance, kStrFamily, AppIdentity.ProductFamily);
    LoadInto(hDLLInstance, kStrProduct, AppIdentity.ProductName);
    // The starting state is all closed: the flags guard the order Source Manager, Source, enabled,
    // and a null lpDSM_Entry means there is nothing to call.
    DSMOpen = DSOpen = DSEnabled = ScanResults = FALSE;
    hAppWindow = hBackgroundWindow = 0;
    hDSMDLL = 0;
    XferMechanism = 0;
    lpDSM_Entry = nullptr;
    lpFileName = nullptr;
    FileNameCapacity = 0;
}

Twain::~Twain() {
    // With objects A and B built in that order, deleting A leaves B current; only deleting B
    // clears the pointer.
    if (State().CurrentTwain == this) State().CurrentTwain = nullptr;
}

TW_BOOL Twain::OpenDSM(win::HWND parent) {
    // A repeated call succeeds without side effects, and hAppWindow keeps the window given to the
    // call that opened.
    if (DSMOpen) return TRUE;
    hAppWindow = parent;
    char dsmName[34];
    win::LoadString(hDLLInstance, kStrDsmFile, dsmName, sizeof dsmName);
    char windowsDir[160];
    const win::UINT length = win::GetWindowsDirectory(windowsDir, sizeof windowsDir);
    std::string path = windowsDir;
    // Adds a separator only where one is missing: "/win" becomes "/win/", while "/win/" stays as
    // it is.
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    path += dsmName;
    // A directory name too long for the buffer is no directory to look in.
    const bool exists = length < sizeof windowsDir && win::OpenFile(path.c_str(), win::OF_EXIST) != -1;
    if (exists) {
        const win::HINSTANCE module = win::LoadLibrary(dsmName);
        // LoadLibrary reports failure as a value of 32 or less, so only larger values are module
        // handles that may be kept and freed.
        if (module > 32) {
            hDSMDLL = module;
            lpDSM_Entry = reinterpret_cast<DSMENTRYPROC>(win::GetProcAddress(module, "DSM_ENTRY"));
            if (!lpDSM_Entry) {
                win::FreeLibrary(module);
                hDSMDLL = 0;
            }
        }
    }
    // One test covers three failures: no such file, a module that did not load, and a module
    // lacking DSM_ENTRY. The explicit string id is needed since there is no entry point to ask for
    // a status.
    if (!lpDSM_Entry) {
        ExplainError(parent, "OpenDSM - ", kStrNoDsm);
        return FALSE;
    }
    win::HWND parentHandle = parent;
    if (lpDSM_Entry(&AppIdentity, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &parentHandle) == TWRC_SUCCESS) {
        DSMOpen = TRUE;
    } else {
        DSMOpen = FALSE;
        // The error is explained before unloading because id 0 makes ExplainError call through
        // lpDSM_Entry, which lives in that module.
        ExplainError(parent, "OpenDSM - ", 0);
        // Nothing is left loaded by a Source Manager that would not open.
        win::FreeLibrary(hDSMDLL);
        hDSMDLL = 0;
        lpDSM_Entry = nullptr;
    }
    return DSMOpen;
}

TW_BOOL Twain::CloseDSM() {
    if (!DSMOpen) return TRUE;
    win::HWND parentHandle = hAppWindow;
    // On failure the flag, module and entry point stay untouched, so the Source Manager still
    // counts as open and the call can be repeated.
    if (lpDSM_Entry(&AppIdentity, nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &parentHandle) != TWRC_SUCCESS) {
        ExplainError(hAppWindow, "CloseDSM - ", 0);
        return FALSE;
    }
    DSMOpen = FALSE;
    if (hDSMDLL) {
        win::FreeLibrary(hDSMDLL);
        hDSMDLL = 0;
    }
    lpDSM_Entry = nullptr;
    hAppWindow = 0;
    return TRUE;
}

TW_BOOL Twain::OpenDS() {
    if (DSOpen) return TRUE;
    if (!DSMOpen) return FALSE;
    SourceIdentity.Id = 0;
    // Opens whatever SourceIdentity holds: the Source last chosen in SelectDS, or the zeroed
    // identity from the constructor. The null destination addresses the Source Manager itself.
    if (lpDSM_Entry(&AppIdentity, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &SourceIdentity) == TWRC_SUCCESS)
        DSOpen = TRUE;
    else
        ExplainError(hAppWindow, "OpenDS - ", 0);
    return DSOpen;
}

TW_BOOL Twain::CloseDS() {
    if (!DSOpen) return TRUE;
    if (lpDSM_Entry(&AppIdentity, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &SourceIdentity) != TWRC_SUCCESS) {
        ExplainError(hAppWindow, "CloseDS - ", 0);
        return FALSE;
    }
    DSOpen = FALSE;
    return TRUE;
}

TW_BOOL Twain::EnableDS() {
    if (!DSOpen) return FALSE;
    DC_USERINTERFACE ui{TRUE, 0, hAppWindow};
    // Here the destination is the Source, so the Source Manager passes the request on to it; this
    // needs the identity that OpenDS had filled in.
    if (lpDSM_Entry(&AppIdentity, &SourceIdentity, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui) == TWRC_SUCCESS) {
        DSEnabled = TRUE;
        return TRUE;
    }
    ExplainError(hAppWindow, "EnableDS - ", 0);
    return FALSE;
}

TW_BOOL Twain::DisableDS() {
    // Unlike the close calls, which return TRUE when there is nothing to do, this returns FALSE if
    // the Source is not enabled.
    if (!DSOpen || !DSEnabled) return FALSE;
    DC_USERINTERFACE ui{FALSE, 0, hAppWindow};
    if (lpDSM_Entry(&AppIdentity, &SourceIdentity, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui) == TWRC_SUCCESS) {
        DSEnabled = FALSE;
        return TRUE;
    }
    ExplainError(hAppWindow, "DisableDS - ", 0);
    return FALSE;
}

TW_BOOL Twain::SelectDS() {
    if (DSOpen) {
        ExplainError(hAppWindow, "SelectDS - ", kStrSourceOpen);
        return FALSE;
    }
    if (!DSMOpen) return FALSE;
    DC_IDENTITY chosen;
    std::memset(&chosen, 0, sizeof chosen);
    // The result is ignored on purpose of the flow: the default only preselects an entry, and the
    // user's choice below decides.
    lpDSM_Entry(&AppIdentity, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &chosen);
    const std::uint16_t rc = lpDSM_Entry(&AppIdentity, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen);
    if (rc == TWRC_SUCCESS) {
        // Copied only on success, so a cancelled or failed selection keeps the previously chosen
        // Source.
        SourceIdentity = chosen;
        return TRUE;
    }
    if (rc == TWRC_CANCEL) return TRUE;
    ExplainError(hAppWindow, "SelectDS - ", 0);
    return FALSE;
}

TW_BOOL Twain::SelectSource(win::HWND parent) {
    // Not while an acquisition runs: closing the Source Manager under it would strand it.
    if (hBackgroundWindow) return FALSE;
    if (!OpenDSM(parent)) return FALSE;
    // The outcome is not passed on: TRUE means that the Source Manager opened, even if the user
    // cancelled. The choice outlives CloseDSM in SourceIdentity.
    SelectDS();
    CloseDSM();
    return TRUE;
}

void Twain::ExplainError(win::HWND owner, const char* prefix, int stringId) {
    constexpr std::size_t kBufferSize = 256;
    // Cutting the prefix to 255 characters leaves room for at least the terminator. "OpenDSM - "
    // has 10 characters, so the message gets a buffer of 246 bytes and the whole text stays within
    // 255 characters.
    std::string text = prefix ? std::string(prefix).substr(0, kBufferSize - 1) : std::string();
    int id = stringId;
    if (id == 0) {
        if (!lpDSM_Entry) {
            id = kStrNoDsm;
        } else {
            DC_STATUS status{0, 0};
            if (lpDSM_Entry(&AppIdentity, nullptr, DG_CONTROL, DAT_STATUS, MSG_GET, &status) != TWRC_SUCCESS) {
                id = kStrNoStatus;
            } else {
                // The user has already seen the Source's own message, so no second box follows.
                if (status.ConditionCode == TWCC_OPERATIONERROR) return;
                id = ConditionText(status.ConditionCode);
            }
        }
    }
    char message[kBufferSize];
    win::LoadString(hDLLInstance, static_cast<win::UINT>(id), message, static_cast<int>(kBufferSize - text.size()));
    text += message;
    win::MessageBox(owner, text.c_str(), "TWAIN Error", win::MB_OK);
}

}  // namespace keldrin
