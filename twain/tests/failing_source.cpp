// A Source for the tests: fails the triplet it is told to (with the condition code it is
// told), offers the resolutions it is told, and logs what the application set. Without a
// dialog: enabling it leads straight to an image ready (or to a close request).
//   FAILING_SOURCE_FAIL         "dg,dat,msg,condition[,capability]" (decimal)
//   FAILING_SOURCE_RESOLUTIONS  "enum:75,100", "range:50,600,50", "one:300", "enum16:75",
//                               "short:3" (an enumeration claiming 3 items with room for 1)
//   FAILING_SOURCE_SCAN         "scan" (default), "cancel", "xfercancel"
//   FAILING_SOURCE_LOG          file the Source appends its log lines to
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dc.h"
#include "winapi/global_memory.h"
#include "winapi/windows.h"

using namespace keldrin;

namespace {

// What has to survive from one DS_Entry call to the next. The condition waits for a status query,
// the pending message for the next event, the parent window comes from enabling and the file name
// from the transfer's setup.
struct SourceState {
    std::uint16_t condition = TWCC_SUCCESS;
    win::HWND parent = 0;
    std::uint16_t pending = MSG_NULL;
    std::string fileName;
};

SourceState& State() {
    static SourceState state;
    return state;
}

// Read anew at each use, so a changed variable takes effect on the next call. Unset and empty mean
// the same.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The file is opened and closed for each line, so a test can read the log while the Source is
// still loaded.
void Log(const std::string& line) {
    const std::string path = Env("FAILING_SOURCE_LOG");
    if (path.empty()) return;
    std::ofstream(path, std::ios::app) << line << "\n";
}

// "75,100" gives 75 and 100, and empty text gives no numbers. atof turns a part that is no number
// into 0.
std::vector<double> Numbers(const std::string& text) {
    std::vector<double> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) out.push_back(std::atof(part.c_str()));
    return out;
}

// Besides answering, a match stores the condition code that the next status query will report.
// With fewer than four numbers nothing is made to fail.
bool ShouldFail(std::uint32_t dg, std::uint16_t dat, std::uint16_t msg, void* data) {
    const auto v = Numbers(Env("FAILING_SOURCE_FAIL"));
    if (v.size() < 4) return false;
    if (v[0] != dg || v[1] != dat || v[2] != msg) return false;
    // The fifth number narrows a capability failure to one capability; for other data types it is
    // ignored.
    if (v.size() >= 5 && dat == DAT_CAPABILITY && data &&
        static_cast<DC_CAPABILITY*>(data)->Cap != static_cast<std::uint16_t>(v[4]))
        return false;
    State().condition = static_cast<std::uint16_t>(v[3]);
    return true;
}

void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low byte first, as the containers store their numbers.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
std::uint32_t Fix(double v) {
    const auto whole = static_cast<std::uint16_t>(static_cast<int>(v));
    const auto frac = static_cast<std::uint16_t>((v - static_cast<int>(v)) * 65536);
    return static_cast<std::uint32_t>(whole) | static_cast<std::uint32_t>(frac) << 16;
}
// The top byte is made unsigned before the shift, as a promoted int could be shifted into its sign
// bit.
std::uint32_t Read32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
// The reverse of Fix: 0x80000048 gives 72 + 32768 / 65536 = 72.5. The whole half is signed, the
// fraction is not.
double Unfix(std::uint32_t v) {
    return static_cast<std::int16_t>(v & 0xFFFF) + (v >> 16) / 65536.0;
}

// Answers a MSG_GET for whatever capability was asked with the configured resolutions. The
// container is built as bytes and then copied to a global block, which this Source never frees;
// that is left to the application.
std::uint16_t Answer(DC_CAPABILITY* cap) {
    std::string spec = Env("FAILING_SOURCE_RESOLUTIONS");
    if (spec.empty()) spec = "enum:75,100,150,200,300,400,600";
    const std::string kind = spec.substr(0, spec.find(':'));
    const auto values = Numbers(spec.substr(spec.find(':') + 1));
    std::vector<std::uint8_t> b;
    if (kind == "enum" || kind == "enum16" || kind == "short") {
        cap->ConType = TWON_ENUMERATION;
        Put16(b, kind == "enum16" ? TWTY_UINT16 : TWTY_FIX32);
        // "short:3" writes the count 3 but adds one item below, so the block has 18 bytes where 26
        // are claimed.
        Put32(b, kind == "short" ? static_cast<std::uint32_t>(values[0]) : static_cast<std::uint32_t>(values.size()));
        // Current and default index are both 0, the first value.
        Put32(b, 0);
        Put32(b, 0);
        if (kind == "short") Put32(b, Fix(75));
        for (double v : values)
            if (kind == "enum16")
                Put16(b, static_cast<std::uint16_t>(v));
            else if (kind == "enum")
                Put32(b, Fix(v));
    } else if (kind == "range") {
        cap->ConType = TWON_RANGE;
        Put16(b, TWTY_FIX32);
        // The order is minimum, maximum, step, default, current. "range:50,600,50" therefore
        // starts with 50 as both default and current value; three numbers are needed.
        Put32(b, Fix(values[0]));
        Put32(b, Fix(values[1]));
        Put32(b, Fix(values[2]));
        Put32(b, Fix(values[0]));
        Put32(b, Fix(values[0]));
    } else {
        // Any other kind ends here, "one" included; without a number it offers 300.
        cap->ConType = TWON_ONEVALUE;
        Put16(b, TWTY_FIX32);
        Put32(b, Fix(values.empty() ? 300 : values[0]));
    }
    cap->hContainer = win::GlobalAlloc(win::GHND, static_cast<win::DWORD>(b.size()));
    std::memcpy(win::GlobalLock(cap->hContainer), b.data(), b.size());
    win::GlobalUnlock(cap->hContainer);
    return TWRC_SUCCESS;
}

void LogSet(const DC_CAPABILITY* cap) {
    const auto* p = static_cast<const std::uint8_t*>(win::GlobalLock(cap->hContainer));
    if (!p) return;
    std::ostringstream line;
    line << "SET " << cap->Cap << " type " << cap->ConType;
    if (cap->ConType == TWON_ENUMERATION && cap->Cap == ICAP_XRESOLUTION) {
        const std::uint32_t n = Read32(p + 2);
        line << " current " << Read32(p + 6) << " default " << Read32(p + 10) << " items";
        // The count is not relied on alone: the loop also ends where the block does. In 18 bytes
        // item 0 fits exactly, and item 1 would need 22.
        for (std::uint32_t i = 0; i < n && 14 + 4 * (i + 1) <= win::GlobalSize(cap->hContainer); ++i)
            line << " " << Unfix(Read32(p + 14 + 4 * i));
    } else {
        // The 16 bits after the item type. In a one-value container that is the low half of the
        // value, in a list the low half of the count.
        line << " first " << (p[2] | p[3] << 8);
    }
    win::GlobalUnlock(cap->hContainer);
    Log(line.str());
}

// The message is stored before the post, since the empty WM_NULL merely gives the application an
// event to pass back through MSG_PROCESSEVENT. There is one slot, so a second message before that
// replaces the first.
void Notify(std::uint16_t message) {
    State().pending = message;
    win::PostMessage(State().parent, win::WM_NULL, 0, 0);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) std::uint16_t DS_Entry(DC_IDENTITY* origin, DC_IDENTITY*,
                                                                         std::uint32_t dg, std::uint16_t dat,
                                                                         std::uint16_t msg, void* data) {
    (void)origin;
    SourceState& s = State();
    // Reading the condition resets it, so a second query reports success.
    if (dg == DG_CONTROL && dat == DAT_STATUS && msg == MSG_GET) {
        static_cast<DC_STATUS*>(data)->ConditionCode = s.condition;
        s.condition = TWCC_SUCCESS;
        return TWRC_SUCCESS;
    }
    if (dg == DG_CONTROL && dat == DAT_IDENTITY && msg == MSG_GET) {
        auto* id = static_cast<DC_IDENTITY*>(data);
        std::strcpy(id->ProductName, "Failing Source");
        std::strcpy(id->Manufacturer, "Veskor tests");
        id->ProtocolMajor = 1;
        id->SupportedGroups = DG_CONTROL | DG_IMAGE;
        return TWRC_SUCCESS;
    }
    if (dg == DG_CONTROL && dat == DAT_EVENT && msg == MSG_PROCESSEVENT) {
        auto* event = static_cast<DC_EVENT*>(data);
        // Hands over the stored message once. The news is in TWMessage alone: the return code is
        // the same with or without one.
        event->TWMessage = s.pending;
        s.pending = MSG_NULL;
        return TWRC_NOTDSEVENT;
    }
    // Placed after status, identity and event handling, so these keep working whatever triplet is
    // set to fail; otherwise the failure could not be reported.
    if (ShouldFail(dg, dat, msg, data)) {
        Log("FAIL " + std::to_string(dg) + "/" + std::to_string(dat) + "/" + std::to_string(msg));
        // A transfer that went wrong ends the session, as a user's Cancel would.
        if (dg == DG_IMAGE || dat == DAT_PENDINGXFERS) Notify(MSG_CLOSEDSREQ);
        return TWRC_FAILURE;
    }
    const std::string scan = Env("FAILING_SOURCE_SCAN");
    if (dg == DG_CONTROL) {
        switch (dat) {
            case DAT_IDENTITY: Log(msg == MSG_OPENDS ? "OPENDS" : "CLOSEDS"); return TWRC_SUCCESS;
            case DAT_CAPABILITY: {
                auto* cap = static_cast<DC_CAPABILITY*>(data);
                if (msg == MSG_GET) return Answer(cap);
                LogSet(cap);
                return TWRC_SUCCESS;
            }
            case DAT_SETUPFILEXFER:
                s.fileName = static_cast<DC_SETUPFILEXFER*>(data)->FileName;
                Log("SETUPFILEXFER " + s.fileName);
                return TWRC_SUCCESS;
            case DAT_USERINTERFACE:
                if (msg == MSG_ENABLEDS) {
                    // The window is kept before Notify is called, because Notify posts to it.
                    s.parent = static_cast<DC_USERINTERFACE*>(data)->hParent;
                    Log("ENABLEDS");
                    Notify(scan == "cancel" ? MSG_CLOSEDSREQ : MSG_XFERREADY);
                } else {
                    Log("DISABLEDS");
                }
                return TWRC_SUCCESS;
            case DAT_PENDINGXFERS:
                // No image is left after the first, so the request to close follows at once.
                static_cast<DC_PENDINGXFERS*>(data)->Count = 0;
                Log("ENDXFER");
                Notify(MSG_CLOSEDSREQ);
                return TWRC_SUCCESS;
            default: break;
        }
    }
    if (dg == DG_IMAGE && dat == DAT_IMAGEINFO) {
        auto* info = static_cast<DC_IMAGEINFO*>(data);
        info->ImageWidth = 10;
        info->ImageLength = 10;
        info->SamplesPerPixel = 3;
        info->PixelType = TWPT_RGB;
        return TWRC_SUCCESS;
    }
    if (dg == DG_IMAGE && dat == DAT_IMAGEFILEXFER) {
        // A cancelled transfer writes no file and no log line, yet still asks to be closed.
        if (scan == "xfercancel") {
            Notify(MSG_CLOSEDSREQ);
            return TWRC_CANCEL;
        }
        // Plain text, not a picture, under the name given by the earlier DAT_SETUPFILEXFER call.
        std::ofstream(s.fileName) << "image of the failing source\n";
        Log("IMAGEFILEXFER");
        return TWRC_XFERDONE;
    }
    // Triplets not handled above fail with a condition of their own, which the next status query
    // returns.
    s.condition = TWCC_BADPROTOCOL;
    return TWRC_FAILURE;
}
