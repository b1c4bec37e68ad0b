// The modal acquisition: Twain::ScanImage with its backdrop window and message loop, the
// event path to the Source, the file transfer, the capability settings (transfer mechanism,
// pixel type, resolution), and the library's start-up and exit routines.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "library_state.h"
#include "winapi/global_memory.h"
#include "winapi/modules.h"
#include "winapi/windows.h"

namespace keldrin {

using namespace detail;

namespace {

// GetCompleteImage sends this to the backdrop after a transfer call, with wParam 1 for a finished
// file and 0 otherwise. BackDropWndProc turns it into ScanResults.
constexpr win::UINT kTransferNotice = win::WM_USER + 100;
// Sizes both ResolutionList and the fixes array in SetResolution, so the copy between them cannot
// run past the array.
constexpr int kResolutionSlots = 10;
// A Source that answers a file transfer with neither done, cancel nor failure is asked again,
// but not for ever.
constexpr int kTransferAttempts = 16;

// RegisterStringTable receives the array and its length but no ids, so an entry is identified by
// its position. Inserting or reordering texts shifts the ones behind them.
const char* const kStrings[] = {
    "Lumivar Scan 1.0",
    "Drevanti",
    "Oskaleth",
    "Lumivar",
    "TWAIN.DLL",
    "Operation was successful",
    "Failure due to unknown cause. Possibly no Source(s) found.",
    "Not enough memory to perform operation",
    "No TWAIN Source(s) found in the TWAIN directory. Please reinstall software.",
    "TWAIN Source already in use.",
    "Unknown capability requested.",
    "Unrecognized MSG DG DAT combination",
    "Parameter out of range.",
    "DG DAT MSG out of expected sequence.",
    "Unknown destination App/Src in DSM_Entry",
    "Could not get detailed Error Code.",
    "Could not find the TWAIN Source Manager (TWAIN.DLL). Please reinstall software.",
    "Source already open. Close it before selecting another.",
};

const win::VersionString kVersion[] = {
    {"FileVersion", "1.00"},
    {"ProductVersion", "1.00"},
    {"FileDescription", "Keldrin DLL for image scanning"},
    {"Comments", "This is the Keldrin DLL for scanning acquisition"},
    {"InternalName", "Keldrin.DLL"},
    {"OriginalFilename", "Keldrin.DLL"},
    {"CompanyName", "Drevanti"},
    {"ProductName", "Lumivar"},
};

// Frees a container the Source returned or the library built, whatever happens.
struct ContainerGuard {
    // A reference, not a copy: the destructor sees the handle as it stands at scope exit,
    // including one the Source stored after the guard was made.
    DC_CAPABILITY& cap;
    ~ContainerGuard() {
        if (cap.hContainer) win::GlobalFree(cap.hContainer);
        cap.hContainer = 0;
    }
};

// Keeps the last kResolutionSlots values collected: the ones nearest the request when a Source
// offers more below it than there are slots.
struct ResolutionList {
    std::vector<float> values;
    // Drops the oldest value once the slots are full: after twelve calls the third to the twelfth
    // value remain, in the order they were added.
    void Add(float v) {
        values.push_back(v);
        if (values.size() > kResolutionSlots) values.erase(values.begin());
    }
};

std::uint16_t ReadU16(const void* p) {
    std::uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

// ---- start-up and exit

int LibraryInit(win::HINSTANCE instance, win::WORD dataSegment, win::WORD heapSize, const char* commandLine) {
    (void)dataSegment;
    (void)heapSize;
    (void)commandLine;
    // Runs when the library is loaded, so the backdrop class is registered before ScanImage can
    // ask for a window of it. The class takes a plain function, which is why BackDropWndProc looks
    // up its object through State().CurrentTwain.
    State().LibraryInstance = instance;
    win::RegisterStringTable(instance, kStrings, static_cast<int>(std::size(kStrings)));
    win::RegisterVersionInfo(instance, "040904E4", kVersion, static_cast<int>(std::size(kVersion)));
    win::WNDCLASS wc;
    wc.style = win::CS_VREDRAW | win::CS_HREDRAW | win::CS_BYTEALIGNWINDOW;
    wc.lpfnWndProc = &Twain::BackDropWndProc;
    wc.hInstance = instance;
    wc.hCursor = win::IDC_ARROW;
    wc.hbrBackground = win::WHITE_BRUSH;
    wc.lpszClassName = kBackDropClass;
    win::RegisterClass(&wc);
    return 1;
}

int LibraryExit(int exitCode) {
    (void)exitCode;
    return 1;
}

extern "C" int WEP(int exitCode) {
    LibraryExit(exitCode);
    return 1;
}

namespace {
// The constructor attribute makes the loader call this when the module is loaded. The function
// passes its own address so that ModuleOfAddress can find the module containing it.
__attribute__((constructor)) void LoadLibraryStartup() {
    LibraryInit(win::ModuleOfAddress(reinterpret_cast<const void*>(&LoadLibraryStartup)), 0, 0, "");
}
__attribute__((destructor)) void UnloadLibraryExit() {
    WEP(0);
}
}  // namespace

// ---- the acquisition

TW_BOOL Twain::ScanImage(char* fileName, std::size_t capacity) {
    // One acquisition at a time: a second call from inside the first one's loop is refused.
    if (hBackgroundWindow || !fileName) return FALSE;
    // Must be set before CreateWindow, which sends WM_CREATE before it returns. Without it
    // BackDropWndProc would hand that message to DefWindowProc and the Source would not be opened.
    State().CurrentTwain = this;
    // The caller's buffer is kept by pointer, and SetupFileTransfer writes the final name back
    // into it.
    lpFileName = fileName;
    FileNameCapacity = capacity;
    State().ClosingOnRequest = false;
    ScanResults = FALSE;
    const win::HWND window = win::CreateWindow(kBackDropClass, "", win::WS_POPUP | win::WS_BORDER, 0, 0,
                                               win::CW_USEDEFAULT, win::CW_USEDEFAULT, 0, 0, hDLLInstance, nullptr);
    // WM_CREATE has already stored the handle. This assignment matters when creation fails, as it
    // replaces the stored handle with 0.
    hBackgroundWindow = window;
    if (window) {
        win::ShowWindow(window, win::SW_SHOWMAXIMIZED);
        win::SendMessage(window, win::WM_SYSCOMMAND, win::SC_MAXIMIZE, 0);
    }
    win::MSG msg;
    while (win::GetMessage(&msg, 0, 0, 0)) {
        // While a Source is open it sees each message first. One it claims must not be translated
        // or dispatched as well, or it would be handled twice.
        if (DSOpen && ProcessDCMessage(&msg, hBackgroundWindow)) continue;
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
    // Reopens the check at the top, so the next ScanImage call is accepted.
    hBackgroundWindow = 0;
    return ScanResults;
}

win::LRESULT Twain::BackDropWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    Twain* t = State().CurrentTwain;
    if (!t) return win::DefWindowProc(window, message, wParam, lParam);
    switch (message) {
        // Opens the Source Manager and then the Source, and negotiates 250 dots per inch and the
        // file transfer. Negotiation comes before EnableDS because TWAIN takes capability settings
        // while the Source is open but not yet enabled. Returning -1 makes CreateWindow fail.
        case win::WM_CREATE: {
            t->hBackgroundWindow = window;
            bool ok = t->OpenDSM(window);
            const bool opened = ok && t->OpenDS();
            ok = opened && t->SetResolution(250) && t->SetupFileTransfer(t->lpFileName, t->FileNameCapacity);
            if (!ok) {
                // CloseDS is called just when OpenDS succeeded; a failure in SetResolution or
                // SetupFileTransfer therefore closes both levels, Source first.
                if (opened) t->CloseDS();
                t->CloseDSM();
                return -1;
            }
            State().SourceDialogWindow = 0;
            // Enabling waits for the first WM_PAINT, by which time the backdrop is being shown and
            // the Source's dialog can come up over it.
            State().EnableSourcePending = true;
            return 0;
        }
        // Works in two passes. The first paint enables the Source and invalidates the window to
        // cause another paint; a later paint finds the dialog through the focus window's parent
        // and centres it. A 400 by 300 dialog on a 1024 by 768 screen goes to (312, 234).
        case win::WM_PAINT: {
            win::PAINTSTRUCT ps;
            win::BeginPaint(window, &ps);
            if (State().EnableSourcePending) {
                // Cleared before EnableDS, so a paint that arrives while that call is running does
                // not enable the Source a second time.
                State().EnableSourcePending = false;
                t->EnableDS();
                // Has to follow BeginPaint, which validates the update region; the new invalid
                // region then brings the next WM_PAINT.
                win::InvalidateRect(window, nullptr, win::FALSE);
            } else {
                State().SourceDialogWindow = win::GetParent(win::GetFocus());
                win::RECT r;
                if (State().SourceDialogWindow && win::GetWindowRect(State().SourceDialogWindow, &r)) {
                    const int width = r.right - r.left, height = r.bottom - r.top;
                    win::SetWindowPos(State().SourceDialogWindow, 0,
                                      (win::GetSystemMetrics(win::SM_CXSCREEN) - width) / 2,
                                      (win::GetSystemMetrics(win::SM_CYSCREEN) - height) / 2, 0, 0,
                                      win::SWP_NOSIZE | win::SWP_NOZORDER);
                }
            }
            win::EndPaint(window, &ps);
            return 0;
        }
        // Passes the focus on to the Source's dialog once a paint has found it, so clicking the
        // backdrop does not take the keyboard away from it.
        case win::WM_SETFOCUS:
            if (State().SourceDialogWindow) win::SetFocus(State().SourceDialogWindow);
            return 0;
        case win::WM_SYSCOMMAND:
            // Windows uses the low four bits of wParam internally, so they are masked off: 0xF012
            // becomes 0xF010, SC_MOVE. Swallowing the command keeps the backdrop from being
            // dragged.
            if ((wParam & 0xFFF0) == win::SC_MOVE) return 0;
            return win::DefWindowProc(window, message, wParam, lParam);
        case kTransferNotice:
            // A notice with wParam 0 leaves the result alone, so one finished image is enough for
            // ScanImage to return TRUE even if a later one fails.
            if (wParam) t->ScanResults = TRUE;
            return win::DefWindowProc(window, message, wParam, lParam);
        case win::WM_DESTROY:
            // Closed by the user (after a failed enable, say): nothing stays open behind it.
            if (!State().ClosingOnRequest) {
                t->DisableDS();
                t->CloseDS();
                t->CloseDSM();
            }
            // Posted on both closing paths; the WM_QUIT it queues makes GetMessage return 0 and
            // ends ScanImage's loop.
            win::PostQuitMessage(0);
            return 0;
        default: return win::DefWindowProc(window, message, wParam, lParam);
    }
}

TW_BOOL Twain::ProcessDCMessage(win::MSG* message, win::HWND backdrop) {
    if (!DSMOpen || !DSOpen) return FALSE;
    // Starting from MSG_NULL means that a Source which leaves TWMessage untouched triggers neither
    // a transfer nor a close.
    DC_EVENT event{message, MSG_NULL};
    const std::uint16_t rc =
        lpDSM_Entry(&AppIdentity, &SourceIdentity, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
    switch (event.TWMessage) {
        case MSG_XFERREADY: TransferImage(backdrop); break;
        case MSG_CLOSEDSREQ:
            // Set before DestroyWindow, which sends WM_DESTROY synchronously; the handler then
            // knows that the Source is closed already and does not repeat the three calls below.
            // Their order undoes the opening: disable, close the Source, close the Source Manager.
            State().ClosingOnRequest = true;
            DisableDS();
            CloseDS();
            CloseDSM();
            win::DestroyWindow(hBackgroundWindow);
            break;
        default: break;
    }
    // Tells ScanImage whether the Source consumed the message. The request in TWMessage has been
    // served above whatever this code is.
    return rc == TWRC_DSEVENT;
}

std::uint16_t Twain::TransferImage(win::HWND backdrop) {
    DC_IMAGEINFO info;
    std::memset(&info, 0, sizeof info);
    // The details are not used further; the call serves as a gate, and if it does not succeed no
    // transfer is started.
    std::uint16_t rc = lpDSM_Entry(&AppIdentity, &SourceIdentity, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info);
    if (rc != TWRC_SUCCESS) return rc;
    DC_PENDINGXFERS pending{0, 0};
    // MSG_XFERREADY announces at least one image, hence the test at the end. MSG_ENDXFER reports
    // how many remain: with three images Count reads 2, 1 and then 0. A failing MSG_ENDXFER forces
    // 0, since Count could not be relied on to end the loop.
    do {
        GetCompleteImage(backdrop);
        rc = lpDSM_Entry(&AppIdentity, &SourceIdentity, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
        if (rc != TWRC_SUCCESS) pending.Count = 0;
    } while (pending.Count != 0);
    return rc;
}

TW_BOOL Twain::GetCompleteImage(win::HWND backdrop) {
    for (int attempt = 0; attempt < kTransferAttempts; ++attempt) {
        // The data pointer is null because the Source got its file name earlier, from
        // SetupFileTransfer.
        const std::uint16_t rc =
            lpDSM_Entry(&AppIdentity, &SourceIdentity, DG_IMAGE, DAT_IMAGEFILEXFER, MSG_GET, nullptr);
        if (rc == TWRC_XFERDONE) {
            // SendMessage returns after the handler has run, so ScanResults is up to date before
            // this method returns.
            win::SendMessage(backdrop, kTransferNotice, 1, 0);
            return TRUE;
        }
        win::SendMessage(backdrop, kTransferNotice, 0, 0);
        if (rc == TWRC_CANCEL || rc == TWRC_FAILURE) return FALSE;
    }
    return FALSE;
}

// ---- capabilities

TW_BOOL Twain::SetXferMechanism(std::uint16_t mechanism) {
    if (!DSOpen) return FALSE;
    DC_CAPABILITY cap{ICAP_XFERMECH, 0, 0};
    if (!BuildUpOneValue(&cap, TWTY_UINT16, mechanism)) return FALSE;
    std::uint16_t rc;
    {
        // The inner scope frees the container before a failure is explained to the user.
        ContainerGuard guard{cap};
        rc = lpDSM_Entry(&AppIdentity, &SourceIdentity, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &cap);
    }
    if (rc != TWRC_SUCCESS) {
        ExplainError(hAppWindow, "SetXferMechanism - ", 0);
        return FALSE;
    }
    // Recorded after the Source has accepted the mechanism, so a refused request leaves the
    // previous value.
    XferMechanism = mechanism;
    return TRUE;
}

TW_BOOL Twain::SetupFileTransfer(char* fileName, std::size_t capacity) {
    // The mechanism comes first: the file name has a meaning for the Source once transfers go to a
    // file.
    if (!SetXferMechanism(TWSX_FILE)) return FALSE;
    // The extension of the file's own name becomes ".tif"; dots in directory names stay.
    std::string name = fileName ? std::string(fileName, strnlen(fileName, capacity)) : std::string();
    const std::size_t base = name.find_last_of("/\\");
    const std::size_t dot = name.rfind('.');
    // The dot counts just when it follows the last separator: "scan.bmp" becomes "scan.tif", while
    // "/a.b/scan" keeps its directory and becomes "/a.b/scan.tif".
    if (dot != std::string::npos && (base == std::string::npos || dot > base)) name.erase(dot);
    name += ".tif";
    DC_SETUPFILEXFER setup;
    std::memset(&setup, 0, sizeof setup);
    // The extra 1 is the terminating NUL. The name may have grown, so it must fit both the
    // caller's buffer and the record: "page" becomes "page.tif", which needs 9 bytes and is
    // refused for a capacity of 8.
    if (!fileName || name.size() + 1 > capacity || name.size() + 1 > sizeof setup.FileName) {
        ExplainError(hAppWindow, "SetupFileTransfer - ", kStrBadValue);
        return FALSE;
    }
    // Gives the caller the name the file will really have. This happens before the Source is
    // asked, so the buffer stays changed even when the request fails.
    std::memcpy(fileName, name.c_str(), name.size() + 1);
    std::memcpy(setup.FileName, name.c_str(), name.size() + 1);
    setup.Format = TWFF_TIFF;
    setup.VRefNum = 0;
    if (lpDSM_Entry(&AppIdentity, &SourceIdentity, DG_CONTROL, DAT_SETUPFILEXFER, MSG_SET, &setup) != TWRC_SUCCESS) {
        ExplainError(hAppWindow, "SetupFileTransfer - ", 0);
        return FALSE;
    }
    return TRUE;
}

TW_BOOL Twain::RestrictToRGB() {
    if (!DSOpen) return FALSE;
    DC_CAPABILITY cap{ICAP_PIXELTYPE, 0, 0};
    // An enumeration with one item, index 0 being both current and default, leaves the Source no
    // pixel type to offer but RGB.
    const DC_ENUMERATION descriptor{TWTY_UINT16, 1, 0, 0};
    const std::uint16_t rgb = TWPT_RGB;
    if (!BuildUpEnumerationType(&cap, &descriptor, &rgb)) return FALSE;
    std::uint16_t rc;
    {
        ContainerGuard guard{cap};
        rc = lpDSM_Entry(&AppIdentity, &SourceIdentity, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &cap);
    }
    if (rc != TWRC_SUCCESS) {
        ExplainError(hAppWindow, "RestrictToRGB - ", 0);
        return FALSE;
    }
    return TRUE;
}

// Reads the resolutions the Source offers, keeps those up to the first one that reaches the
// request, and sends them back as a shorter enumeration.
TW_BOOL Twain::SetResolution(int dotsPerInch) {
    if (!DSOpen) return FALSE;
    const float wanted = static_cast<float>(dotsPerInch);
    ResolutionList list;
    {
        DC_CAPABILITY cap{ICAP_XRESOLUTION, 0, 0};
        ContainerGuard guard{cap};
        if (lpDSM_Entry(&AppIdentity, &SourceIdentity, DG_CONTROL, DAT_CAPABILITY, MSG_GET, &cap) != TWRC_SUCCESS)
            return FALSE;
        // Only FIX32 resolutions are understood; anything else is refused without a box.
        const void* header = win::GlobalLock(cap.hContainer);
        const bool fix32 = header && win::GlobalSize(cap.hContainer) >= 2 && ReadU16(header) == TWTY_FIX32;
        if (header) win::GlobalUnlock(cap.hContainer);
        if (!fix32) return FALSE;
        if (cap.ConType == TWON_ENUMERATION) {
            DC_FIX32 item;
            // Extraction fails for an index past the last item, which ends the loop without a
            // separate count. For a request of 250, the items 100, 200, 300, 600 leave 100, 200
            // and 300 in the list.
            for (int i = 0; ExtractEnumerationValue(&cap, &item, i); ++i) {
                const float value = FIX32ToFloat(item);
                list.Add(value);
                if (!(wanted > value)) break;
            }
            // An enumeration without one readable item (its block too small for what it
            // claims) is refused.
            if (list.values.empty()) return FALSE;
        } else if (cap.ConType == TWON_RANGE) {
            DC_RANGE range;
            if (!ExtractRange(&cap, &range)) return FALSE;
            // ExtractRange delivers raw little-endian 32-bit fields. A FIX32 stores Whole first,
            // so Whole is the low half and Frac the high half: 1.5 arrives as 0x80000001.
            auto fix = [](std::uint32_t v) {
                return DC_FIX32{static_cast<std::int16_t>(v & 0xFFFF), static_cast<std::uint16_t>(v >> 16)};
            };
            const float low = FIX32ToFloat(fix(range.MinValue));
            const float high = FIX32ToFloat(fix(range.MaxValue));
            const float step = FIX32ToFloat(fix(range.StepSize));
            // Values low + k * step up to and including the first not below the request or the
            // maximum; only the last slots' worth are computed. A step of zero gives low alone.
            long last = 0;
            if (step > 0) {
                const double limit = std::min<double>(wanted, high);
                // Rounds up to the step that reaches the limit: with low 100, step 100 and a
                // request of 250, 1.5 becomes 2 and the last value is 300.
                last = limit > low ? static_cast<long>(std::ceil((limit - low) / step)) : 0;
            }
            // With low 50, step 10 and a request of 250, last is 20, so k runs from 11 to 20 and
            // yields 160 to 250. Starting late avoids computing values the list would drop again.
            for (long k = std::max(0L, last - (kResolutionSlots - 1)); k <= last; ++k)
                list.Add(static_cast<float>(low + k * static_cast<double>(step)));
        } else {
            return FALSE;
        }
    }
    DC_FIX32 fixes[kResolutionSlots];
    std::memset(fixes, 0, sizeof fixes);
    // Counts the entries really stored, as values of 0.1 or less are skipped; the descriptor must
    // announce this number and not the list's length.
    std::uint32_t count = 0;
    for (float value : list.values)
        if (value > 0.1f) fixes[count++] = FloatToFIX32(value);
    DC_CAPABILITY cap{ICAP_XRESOLUTION, TWON_ENUMERATION, 0};
    const DC_ENUMERATION descriptor{TWTY_FIX32, count, 0, 0};
    if (!BuildUpEnumerationType(&cap, &descriptor, fixes)) return FALSE;
    std::uint16_t rc;
    {
        // The earlier guard has released the Source's container by now; this one owns the
        // container built here.
        ContainerGuard guard{cap};
        rc = lpDSM_Entry(&AppIdentity, &SourceIdentity, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &cap);
    }
    if (rc != TWRC_SUCCESS) {
        ExplainError(hAppWindow, "SetResolution - ", 0);
        return FALSE;
    }
    return TRUE;
}

}  // namespace keldrin
