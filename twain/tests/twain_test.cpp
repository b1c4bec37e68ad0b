// The Twain object through its exports: identity, the Source Manager and Source operations
// on its flags, every error text, the acquisition against a Source that fails on command,
// resolution negotiation and the file-name rewrite.
#include "twain.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "twain_fixture.h"

namespace keldrin {
namespace {

using testing::WindowsDirectory;
namespace fs = std::filesystem;

// Lets a test leave early through an ASSERT without leaking its Twain.
struct Deleter {
    void operator()(Twain* t) const { delete t; }
};
using TwainPtr = std::unique_ptr<Twain, Deleter>;

// A packed record's field as a value (gtest would bind a reference to it).
template <typename T>
T Value(T v) {
    return v;
}

// The index is the text's number and the tests name texts by it: kText[12] is "Parameter out of
// range." and kText[16] the missing Source Manager. Entries 0 to 4 are empty and only hold the
// places, so an insertion shifts each number used below.
const char* const kText[] = {
    "",
    "",
    "",
    "",
    "",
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

// Builds the value of FAILING_SOURCE_FAIL: group, data type, message, condition code and, for a
// capability, its number. Triplet(1, 1, MSG_SET, 10, ICAP_XRESOLUTION) gives "1,1,6,10,4376";
// without a capability the last field and its comma are left out.
std::string Triplet(int dg, int dat, int msg, int condition, int cap = -1) {
    std::string s =
        std::to_string(dg) + "," + std::to_string(dat) + "," + std::to_string(msg) + "," + std::to_string(condition);
    return cap >= 0 ? s + "," + std::to_string(cap) : s;
}

class TwainObject : public WindowsDirectory {
protected:
    TwainPtr Make() { return TwainPtr(new Twain); }
    // Must run before OpenDSM, which looks for the manager in the Windows directory.
    void WithFailingSource() {
        InstallManager(KELDRIN_DSM);
        InstallSource(FAILING_SOURCE, "failing.ds");
    }
    // ScanImage may change the name in the caller's buffer, so it gets a writable copy with room
    // to spare. `written` receives the buffer afterwards, whether the scan succeeded or not.
    bool Scan(Twain& t, const std::string& name, std::string* written = nullptr) {
        char buffer[300];
        std::snprintf(buffer, sizeof buffer, "%s", name.c_str());
        const bool result = t.ScanImage(buffer, sizeof buffer);
        if (written) *written = buffer;
        return result;
    }
};

TEST_F(TwainObject, ConstructorFillsTheIdentity) {
    auto t = Make();
    ASSERT_TRUE(t);
    EXPECT_EQ(Value(t->AppIdentity.Id), 0u);
    EXPECT_EQ(Value(t->AppIdentity.Version.MajorNum), 1);
    EXPECT_EQ(Value(t->AppIdentity.Version.MinorNum), 0);
    EXPECT_EQ(Value(t->AppIdentity.Version.Language), TWLG_USA);
    EXPECT_EQ(Value(t->AppIdentity.Version.Country), TWCY_USA);
    EXPECT_STREQ(t->AppIdentity.Version.Info, "Lumivar Scan 1.0");
    EXPECT_EQ(Value(t->AppIdentity.ProtocolMajor), 1);
    EXPECT_EQ(Value(t->AppIdentity.ProtocolMinor), 5);
    EXPECT_EQ(Value(t->AppIdentity.SupportedGroups), 3u);
    EXPECT_STREQ(t->AppIdentity.Manufacturer, "Drevanti");
    EXPECT_STREQ(t->AppIdentity.ProductFamily, "Oskaleth");
    EXPECT_STREQ(t->AppIdentity.ProductName, "Lumivar");
    // A byte-by-byte comparison, so a single field of the Source's identity left unset would show.
    DC_IDENTITY zero{};
    EXPECT_EQ(std::memcmp(&t->SourceIdentity, &zero, sizeof zero), 0);
    EXPECT_FALSE(t->DSMOpen || t->DSOpen || t->DSEnabled || t->ScanResults);
    EXPECT_EQ(t->lpDSM_Entry, nullptr);
    EXPECT_EQ(t->lpFileName, nullptr);
    // The OR is zero only if all four are zero.
    EXPECT_EQ(t->hDSMDLL | t->hAppWindow | t->hBackgroundWindow | t->XferMechanism, 0);
    // As in 16-bit Windows, values up to 32 are error codes, so a real module handle lies above
    // them.
    EXPECT_GT(t->hDLLInstance, 32);
}

TEST_F(TwainObject, VersionResource) {
    auto t = Make();
    const std::string root = "\\StringFileInfo\\040904E4\\";
    EXPECT_EQ(win::VerQueryValue(t->hDLLInstance, root + "FileVersion"), "1.00");
    EXPECT_EQ(win::VerQueryValue(t->hDLLInstance, root + "ProductVersion"), "1.00");
    EXPECT_EQ(win::VerQueryValue(t->hDLLInstance, root + "FileDescription"), "Keldrin DLL for image scanning");
    EXPECT_EQ(win::VerQueryValue(t->hDLLInstance, root + "Comments"),
              "This is the Keldrin DLL for scanning acquisition");
    EXPECT_EQ(win::VerQueryValue(t->hDLLInstance, root + "InternalName"), "Keldrin.DLL");
    EXPECT_EQ(win::VerQueryValue(t->hDLLInstance, root + "OriginalFilename"), "Keldrin.DLL");
    // A language block that the resource does not have gives an empty string and does not fall
    // back to the other block.
    EXPECT_EQ(win::VerQueryValue(t->hDLLInstance, "\\StringFileInfo\\04070000\\FileVersion"), "");
}

TEST_F(TwainObject, ExportedNamesMatchTheTable) {
    // Lists the dynamic symbols that the built library defines, with C++ names demangled, so the
    // check covers what a caller could link to and not just what the headers declare.
    const std::string command = std::string("nm -DC --defined-only ") + KELDRIN_LIBRARY;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string symbols;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) symbols += line;
    ::pclose(pipe);
    // WEP appears as a plain C symbol, so it is matched with its type letter and the end of the
    // line. The others are matched as " keldrin::Name(", where the space and the parenthesis keep
    // a name from being found inside a longer one.
    for (const auto& e : kExports) {
        const std::string wanted =
            std::strcmp(e.name, "WEP") == 0 ? " T WEP\n" : std::string(" keldrin::") + e.name + "(";
        EXPECT_NE(symbols.find(wanted), std::string::npos) << e.ordinal << " " << e.name;
    }
    // Adding or removing an export means changing this count as well.
    EXPECT_EQ(std::size(kExports), 21u);
    EXPECT_EQ(symbols.find("Containr"), std::string::npos) << "the containers are not exported";
}

TEST_F(TwainObject, NoSourceManager) {
    auto t = Make();
    // The 7 stands in for an application window; no such window is created here.
    EXPECT_FALSE(t->OpenDSM(7));
    EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("OpenDSM - ") + kText[16]});
    EXPECT_FALSE(t->DSMOpen);
    EXPECT_EQ(t->hDSMDLL, 0);
    EXPECT_EQ(t->lpDSM_Entry, nullptr);
    // Clears the first box, so the next check proves that ScanImage shows exactly one of its own.
    win::ClearMessageBoxLog();
    EXPECT_FALSE(Scan(*t, (root_ / "scan.tif").string()));
    // The same single box as for OpenDSM alone: the acquisition stops at the first step and adds
    // no message of its own.
    EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("OpenDSM - ") + kText[16]});
    EXPECT_FALSE(fs::exists(root_ / "scan.tif"));
    // The backdrop must not outlive a scan that never got as far as a Source.
    EXPECT_EQ(t->hBackgroundWindow, 0);
}

TEST_F(TwainObject, BrokenSourceManagers) {
    struct Case {
        const char* library;
        int text;
    };
    // The first library gives the same text as a missing manager (16), the second the text for a
    // status that could not be read (15).
    for (const Case& c : {Case{NO_ENTRY_DSM, 16}, Case{BROKEN_DSM, 15}}) {
        // InstallManager cannot replace an existing link. On the first pass there is nothing to
        // remove, which fs::remove accepts.
        fs::remove(windir_ / "TWAIN.DLL");
        InstallManager(c.library);
        win::ClearMessageBoxLog();
        auto t = Make();
        EXPECT_FALSE(t->OpenDSM(7)) << c.library;
        EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("OpenDSM - ") + kText[c.text]});
        EXPECT_FALSE(t->DSMOpen);
        EXPECT_EQ(t->hDSMDLL, 0) << "nothing stays loaded";
    }
}

TEST_F(TwainObject, WindowsDirectoryWithTrailingSlash) {
    WithFailingSource();
    ::setenv("VESKOR_WINDIR", (windir_.string() + "/").c_str(), 1);
    // Made after the variable has changed, so the slash is seen whether the constructor or OpenDSM
    // reads the directory.
    auto t = Make();
    EXPECT_TRUE(t->OpenDSM(7));
    EXPECT_TRUE(t->CloseDSM());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TwainObject, OpenAndCloseFollowTheFlags) {
    WithFailingSource();
    auto t = Make();
    // Nothing open: closes succeed without a call, enable and disable fail without a box.
    EXPECT_TRUE(t->CloseDS());
    EXPECT_TRUE(t->CloseDSM());
    EXPECT_FALSE(t->EnableDS());
    EXPECT_FALSE(t->DisableDS());
    EXPECT_TRUE(Boxes().empty());

    ASSERT_TRUE(t->OpenDSM(7));
    // The constructor leaves Id at 0; opening the manager has to fill it in.
    EXPECT_NE(t->AppIdentity.Id, 0u);
    // Opening an open manager succeeds and changes nothing, so window 9 is ignored.
    EXPECT_TRUE(t->OpenDSM(9));
    EXPECT_EQ(t->hAppWindow, 7) << "a second open keeps the first window";
    ASSERT_TRUE(t->OpenDS());
    EXPECT_STREQ(t->SourceIdentity.ProductName, "Failing Source") << "the default Source";
    EXPECT_TRUE(t->OpenDS());
    EXPECT_FALSE(t->DisableDS()) << "not enabled";
    EXPECT_TRUE(Boxes().empty());

    // Selecting is refused while a Source is open, and the flag DSOpen is enough to cause it; the
    // box must carry text 17.
    EXPECT_FALSE(t->SelectDS());
    EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("SelectDS - ") + kText[17]});
    win::ClearMessageBoxLog();

    // The Source Manager refuses to close under an open Source.
    EXPECT_FALSE(t->CloseDSM());
    EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("CloseDSM - ") + kText[13]});
    // A refused close must leave the flag set, or the later CloseDSM would do nothing and the
    // library would stay loaded.
    EXPECT_TRUE(t->DSMOpen);
    win::ClearMessageBoxLog();

    // The Source first, then the manager: the reverse order was refused above.
    EXPECT_TRUE(t->CloseDS());
    EXPECT_FALSE(t->DSOpen);
    EXPECT_TRUE(t->CloseDSM());
    EXPECT_FALSE(t->DSMOpen);
    // Closing resets the module handle and the window as well as the flag, so the object can be
    // opened again.
    EXPECT_EQ(t->hDSMDLL, 0);
    EXPECT_EQ(t->hAppWindow, 0);
    EXPECT_TRUE(Boxes().empty());
}

// Each condition code a failing Source reports, through the Source Manager's status.
TEST_F(TwainObject, EveryConditionText) {
    WithFailingSource();
    // The index is the condition code, the value an index into kText, and -1 means no box. Code 10
    // gives expected[10] = 12, "Parameter out of range."; codes 7, 8, 13 and 14 share text 6 with
    // code 1. Code 0 gives the "successful" text although the open failed.
    const int expected[] = {5, 6, 7, 8, 9, -1, 10, 6, 6, 11, 12, 13, 14, 6, 6};
    for (int condition = 0; condition < static_cast<int>(std::size(expected)); ++condition) {
        ::setenv("FAILING_SOURCE_FAIL", Triplet(1, 3, MSG_OPENDS, condition).c_str(), 1);
        win::ClearMessageBoxLog();
        // A new object for each code, so no state carries over from the previous failure.
        auto t = Make();
        ASSERT_TRUE(t->OpenDSM(7));
        EXPECT_FALSE(t->OpenDS());
        EXPECT_FALSE(t->DSOpen);
        if (expected[condition] < 0)
            EXPECT_TRUE(Boxes().empty()) << "the Source told the user already";
        else
            EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("OpenDS - ") + kText[expected[condition]]})
                << condition;
        // The Source never opened, so nothing stops the manager from closing.
        EXPECT_TRUE(t->CloseDSM());
    }
}

TEST_F(TwainObject, SelectionWithoutSources) {
    // Only the manager is installed; the twain directory stays empty.
    InstallManager(KELDRIN_DSM);
    auto t = Make();
    EXPECT_TRUE(t->SelectSource(7)) << "the selection's failure is not the result";
    // The box names the inner step, SelectDS, and not SelectSource.
    EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("SelectDS - ") + kText[8]});
    // SelectSource opens the manager itself and has to close it even when the selection fails.
    EXPECT_FALSE(t->DSMOpen);
}

// The acquisition with the Source failing each triplet in turn.
TEST_F(TwainObject, AcquisitionFailsAtEachTriplet) {
    WithFailingSource();
    struct Case {
        const char* name;
        std::string fail;
        std::string box;  // empty: no box
        // Expected result and also whether the file is there. Once the file transfer is done the
        // picture counts as scanned: failures at the end of transfer, disable or close may show a
        // box but do not turn the result to false.
        bool scanned;
    };
    // Text 12 belongs to condition code 10, which each failing row below uses.
    const std::string bad = kText[12];
    const Case cases[] = {
        {"open", Triplet(1, 3, MSG_OPENDS, 10), "OpenDS - " + bad, false},
        {"resolution get", Triplet(1, 1, MSG_GET, 10, ICAP_XRESOLUTION), "", false},
        {"resolution set", Triplet(1, 1, MSG_SET, 10, ICAP_XRESOLUTION), "SetResolution - " + bad, false},
        {"transfer mechanism", Triplet(1, 1, MSG_SET, 10, ICAP_XFERMECH), "SetXferMechanism - " + bad, false},
        {"file setup", Triplet(1, 7, MSG_SET, 10), "SetupFileTransfer - " + bad, false},
        {"enable", Triplet(1, 9, MSG_ENABLEDS, 10), "EnableDS - " + bad, false},
        {"image info", Triplet(2, DAT_IMAGEINFO, MSG_GET, 10), "", false},
        {"file transfer", Triplet(2, DAT_IMAGEFILEXFER, MSG_GET, 10), "", false},
        {"end of transfer", Triplet(1, 5, MSG_ENDXFER, 10), "", true},
        {"disable", Triplet(1, 9, MSG_DISABLEDS, 10), "DisableDS - " + bad, true},
        {"close", Triplet(1, 3, MSG_CLOSEDS, 10), "CloseDS - " + bad, true},
        {"none", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::setenv("FAILING_SOURCE_FAIL", c.fail.c_str(), 1);
        win::ClearMessageBoxLog();
        // A file from an earlier row would make the existence check pass for the wrong reason.
        fs::remove(root_ / "scan.tif");
        auto t = Make();
        // A failed enable leaves the empty backdrop up until the user closes it.
        if (c.fail.find(",9,1282,") != std::string::npos) backend_.PushKey(veskor::platform::KEY_ALT_F1 + 3);
        // Any key the scan needs must be queued before this call, because it returns only when the
        // acquisition is over.
        const bool result = Scan(*t, (root_ / "scan.tif").string());
        EXPECT_EQ(result, c.scanned);
        EXPECT_EQ(fs::exists(root_ / "scan.tif"), c.scanned);
        // A copy of the log as the scan left it; the "close" row compares the whole list and the
        // others only the first box.
        std::vector<std::string> boxes = Boxes();
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front());
        } else {
            // An ASSERT, because front() on an empty vector is undefined.
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.front(), c.box);
        }
        EXPECT_EQ(t->hBackgroundWindow, 0);
        if (std::string(c.name) == "close") {
            // The Source would not close, so neither would the Source Manager.
            EXPECT_EQ(boxes, (std::vector<std::string>{c.box, std::string("CloseDSM - ") + kText[13]}));
            ::unsetenv("FAILING_SOURCE_FAIL");
            // With the failure lifted the same object can still be closed in order, which shows
            // that the failed attempts left its flags and handles usable.
            EXPECT_TRUE(t->CloseDS());
            EXPECT_TRUE(t->CloseDSM());
        } else {
            EXPECT_FALSE(t->DSMOpen) << "everything is closed again";
            EXPECT_FALSE(t->DSOpen);
        }
        // No backdrop or other window may remain, whichever step failed.
        EXPECT_EQ(win::AllWindows().size(), 0u);
    }
}

TEST_F(TwainObject, CancelLeavesNoFileAndNoError) {
    WithFailingSource();
    // Both modes give a false result like a failure, but without a box: that is how a caller's
    // user sees a cancel and not an error.
    for (const char* mode : {"cancel", "xfercancel"}) {
        ::setenv("FAILING_SOURCE_SCAN", mode, 1);
        auto t = Make();
        EXPECT_FALSE(Scan(*t, (root_ / "scan.tif").string())) << mode;
        EXPECT_FALSE(fs::exists(root_ / "scan.tif"));
        EXPECT_TRUE(Boxes().empty());
        // The manager is closed again even though the scan ended early.
        EXPECT_FALSE(t->DSMOpen);
    }
}

TEST_F(TwainObject, ResolutionNegotiation) {
    WithFailingSource();
    struct Case {
        const char* offered;
        // Three meanings: null expects no SET at all, an empty string expects a SET with no items,
        // and other text is what follows "type 4 " in the log.
        const char* set;  // the SET line's tail; null: refused without a box
    };
    // The request is 250. Values are taken in rising order up to the first that reaches 250, so
    // 75..600 gives 75 100 150 200 300: 300 is kept because 250 is not offered, 400 and 600 are
    // dropped. At most the last ten are kept, so 1..1200 gives 241 to 250. A range with step 0
    // gives just its minimum.
    const Case cases[] = {
        {"enum:75,100,150,200,300,400,600", "current 0 default 0 items 75 100 150 200 300"},
        {"range:50,600,50", "current 0 default 0 items 50 100 150 200 250"},
        {"enum:300,600", "current 0 default 0 items 300"},
        {"range:300,1200,100", "current 0 default 0 items 300"},
        {"enum:100,200", "current 0 default 0 items 100 200"},
        {"range:1,1200,1", "current 0 default 0 items 241 242 243 244 245 246 247 248 249 250"},
        {"enum:10,20,30,40,50,60,70,80,90,100,110,120,130,140,150,160,170,180,190,200,210,220,230,240,250",
         "current 0 default 0 items 160 170 180 190 200 210 220 230 240 250"},
        {"range:72,600,0", "current 0 default 0 items 72"},
        {"enum:0.05", ""},  // nothing above 0.1: an empty list goes to the Source
        {"one:300", nullptr},
        {"enum16:75,100", nullptr},
        {"short:3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        ::setenv("FAILING_SOURCE_RESOLUTIONS", c.offered, 1);
        // SourceLogLine returns the first match, so the previous pass's SET line must be gone.
        fs::remove(root_ / "source.log");
        win::ClearMessageBoxLog();
        auto t = Make();
        ASSERT_TRUE(t->OpenDSM(7));
        ASSERT_TRUE(t->OpenDS());
        const bool set = t->SetResolution(250);
        // 4376 is ICAP_XRESOLUTION in decimal and type 4 is the TWAIN enumeration container, so a
        // SET of another kind would not be found.
        const std::string line = SourceLogLine("SET 4376 type 4");
        if (c.set) {
            EXPECT_TRUE(set);
            // The empty list is spelt out in full because its log line ends at "items" with no
            // space after it.
            EXPECT_EQ(line, *c.set ? std::string("SET 4376 type 4 ") + c.set
                                   : std::string("SET 4376 type 4 current 0 default 0 items"));
        } else {
            EXPECT_FALSE(set);
            // When the offer is refused, the Source must not receive a SET at all.
            EXPECT_EQ(line, "");
        }
        EXPECT_TRUE(Boxes().empty());
        // Checked while the Source is still open, so closing it cannot hide a container that
        // SetResolution forgot.
        EXPECT_EQ(win::GetGlobalMemoryStats().liveBlocks, 0u) << "every container is freed";
        t->CloseDS();
        t->CloseDSM();
    }
}

TEST_F(TwainObject, FileNameRewrite) {
    WithFailingSource();
    // A directory with a dot in its name, to show that only the last part of the path is searched
    // for an extension.
    fs::create_directories(root_ / "a.b");
    const std::string dir = root_.string();
    struct Case {
        std::string given;
        std::string used;
    };
    // Only the last extension is replaced: "x.y.z" becomes "x.y.tif". In "a.b/scan" the dot
    // belongs to the directory, so ".tif" is added and the directory is kept.
    const Case cases[] = {
        {dir + "/scanimg.tif", dir + "/scanimg.tif"}, {dir + "/scan", dir + "/scan.tif"},
        {dir + "/scan.bmp", dir + "/scan.tif"},       {dir + "/a.b/scan", dir + "/a.b/scan.tif"},
        {dir + "/a.b/x.y.z", dir + "/a.b/x.y.tif"},
    };
    for (const Case& c : cases) {
        fs::remove(root_ / "source.log");
        auto t = Make();
        std::string written;
        EXPECT_TRUE(Scan(*t, c.given, &written)) << c.given;
        // The caller's buffer, the name sent to the Source and the file on disk must all agree.
        EXPECT_EQ(written, c.used);
        EXPECT_EQ(SourceLogLine("SETUPFILEXFER"), "SETUPFILEXFER " + c.used);
        EXPECT_TRUE(fs::exists(c.used));
    }
    // A buffer without room for the new extension is refused and left as it was.
    char small[] = "/tmp/x";
    auto t = Make();
    // The array holds 7 bytes with its terminator, while "/tmp/x.tif" needs 11.
    EXPECT_FALSE(t->ScanImage(small, sizeof small));
    EXPECT_STREQ(small, "/tmp/x");
    // The refusal comes from the file setup step, so the manager and the Source had been opened by
    // then.
    EXPECT_EQ(Boxes().back(), std::string("SetupFileTransfer - ") + kText[12]);
}

// A window of the caller that acts while the acquisition's loop runs.
struct Reentry {
    // A window procedure takes no extra argument, so the object under test reaches it through this
    // static pointer, set before the message is posted.
    static inline Twain* twain = nullptr;
    // -1 means that the procedure never ran. A refusal stores 0, so the test can tell the two
    // apart.
    static inline int scanResult = -1, selectResult = -1;
    // Starts as true, so the check for no movement fails if the message never arrives.
    static inline bool moved = true;
    static win::LRESULT Proc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
        if (m == win::WM_USER) {
            char name[64] = "/tmp/never.tif";
            scanResult = twain->ScanImage(name, sizeof name);
            selectResult = twain->SelectSource(w);
            win::RECT before, after;
            win::GetWindowRect(twain->hBackgroundWindow, &before);
            // The low four bits of a system command belong to Windows, so SC_MOVE | 2 is still a
            // move and must be refused like the plain one.
            win::SendMessage(twain->hBackgroundWindow, win::WM_SYSCOMMAND, win::SC_MOVE | 2, 0);
            win::GetWindowRect(twain->hBackgroundWindow, &after);
            // The position alone decides; a change of size would not count.
            moved = before.left != after.left || before.top != after.top;
            return 0;
        }
        return win::DefWindowProc(w, m, wp, lp);
    }
};

TEST_F(TwainObject, NoReentryWhileScanning) {
    WithFailingSource();
    win::WNDCLASS wc;
    wc.lpfnWndProc = Reentry::Proc;
    wc.lpszClassName = "ReentryTest";
    win::RegisterClass(&wc);
    const win::HWND caller = win::CreateWindow("ReentryTest", "caller", 0, 0, 0, 10, 5, 0, 0, 0, nullptr);
    auto t = Make();
    Reentry::twain = t.get();
    // Posted and not sent: a sent message would run at once, before the scan. In the queue it
    // waits until the acquisition's own message loop fetches it.
    win::PostMessage(caller, win::WM_USER, 0, 0);
    // Keys a keyboard move would take: they must reach nothing.
    backend_.PushKey(veskor::platform::KEY_RIGHT);
    backend_.PushKey(veskor::platform::KEY_ENTER);
    // The outer scan must still succeed after the nested calls have been refused.
    EXPECT_TRUE(Scan(*t, (root_ / "scan.tif").string()));
    EXPECT_EQ(Reentry::scanResult, 0);
    EXPECT_EQ(Reentry::selectResult, 0);
    EXPECT_FALSE(Reentry::moved) << "the backdrop cannot be moved";
    EXPECT_FALSE(fs::exists("/tmp/never.tif"));
}

}  // namespace
}  // namespace keldrin
