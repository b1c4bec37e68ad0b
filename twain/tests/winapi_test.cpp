// The Windows-API stand-in: libraries by bare name, string resources, and windows, messages,
// focus, menus, dialogs and message boxes over a headless screen and keyboard.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headless.h"
#include "key_decoder.h"
#include "machine.h"
#include "winapi/modules.h"
#include "winapi/windows.h"

namespace win {
namespace {

namespace fs = std::filesystem;
namespace kc = veskor::platform;

// The temporary directory takes the place of the Windows directory, so bare library names are
// looked up there.
class Modules : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/winapi_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ::setenv("VESKOR_WINDIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        // Releases the loaded libraries before their files are deleted.
        ResetModules();
        ::unsetenv("VESKOR_WINDIR");
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(Modules, LoadsByBareNameWithoutRegardToCase) {
    // The file is stored in lower case and asked for in upper case, which a case-sensitive file
    // system would not match by itself.
    fs::copy_file(KELDRIN_DSM, dir_ / "twain.dll");
    const HINSTANCE h = LoadLibrary("TWAIN.DLL");
    // Values up to 32 are error codes, as in 16-bit Windows.
    ASSERT_GT(h, 32);
    EXPECT_NE(GetProcAddress(h, "DSM_ENTRY"), nullptr);
    EXPECT_EQ(GetProcAddress(h, "NoSuchEntry"), nullptr);
    // Loading again returns the same handle and raises its count, so two calls to FreeLibrary are
    // needed before the entry point disappears.
    EXPECT_EQ(LoadLibrary("twain.dll"), h) << "loaded once, counted twice";
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_NE(GetProcAddress(h, "DSM_ENTRY"), nullptr) << "still loaded once";
    EXPECT_TRUE(FreeLibrary(h));
    // A handle that has been fully released gives null.
    EXPECT_EQ(GetProcAddress(h, "DSM_ENTRY"), nullptr);
    // With a full path the file name is matched without regard to case too. With OF_EXIST, 1 means
    // found and -1 not found.
    EXPECT_EQ(OpenFile((dir_ / "Twain.Dll").c_str(), OF_EXIST), 1);
    EXPECT_EQ(OpenFile((dir_ / "none.dll").c_str(), OF_EXIST), -1);
}

TEST_F(Modules, ErrorCodesAndTheWindowsDirectory) {
    // 2 is the Windows code for a file that is not found; 11, below, is the one for a file that is
    // not a valid library.
    EXPECT_EQ(LoadLibrary("MISSING.DLL"), 2);
    std::ofstream(dir_ / "text.dll") << "not a library";
    EXPECT_EQ(LoadLibrary("text.dll"), 11);
    char buffer[8];
    // The return value is the full length even when the buffer is too small. The path has 23
    // characters; the 8-byte buffer gets the first 7, "/tmp/wi", and the terminator, so a caller
    // can see the cut by comparing the two.
    const UINT length = GetWindowsDirectory(buffer, sizeof buffer);
    EXPECT_EQ(length, dir_.string().size());
    EXPECT_EQ(std::string(buffer), dir_.string().substr(0, 7));
    ::unsetenv("VESKOR_WINDIR");
    char whole[4096];
    // Without the variable the program's own directory takes the role of the Windows directory.
    GetWindowsDirectory(whole, sizeof whole);
    EXPECT_EQ(std::string(whole), ExecutableDirectory());
}

TEST_F(Modules, StringsAreCopiedWithinTheBuffer) {
    static const char* const strings[] = {"zero", "a longer string"};
    // Finds a module from an address inside it. LoadLibrary and FreeLibrary live in the same one,
    // so both addresses give the same handle.
    const HINSTANCE h = ModuleOfAddress(reinterpret_cast<const void*>(&LoadLibrary));
    ASSERT_GT(h, 32);
    EXPECT_EQ(ModuleOfAddress(reinterpret_cast<const void*>(&FreeLibrary)), h);
    RegisterStringTable(h, strings, 2);
    char small[6];
    // Six bytes hold five characters and the terminator: "a longer string" becomes "a lon", and
    // the result counts the characters without the terminator.
    EXPECT_EQ(LoadString(h, 1, small, sizeof small), 5);
    EXPECT_STREQ(small, "a lon");
    // The table has entries 0 and 1, so 2 is out of range: the result is 0 and the buffer is
    // emptied, not left with the earlier text.
    EXPECT_EQ(LoadString(h, 2, small, sizeof small), 0);
    EXPECT_STREQ(small, "");
}

// A window procedure that writes down what it receives, in order. Its state is static because a
// procedure carries no object, so the fixture resets it before each test.
struct Recorder {
    static inline std::vector<std::string> events;
    // Returned for WM_CREATE; -1 makes CreateWindow fail.
    static inline LRESULT createAnswer = 0;
    static LRESULT Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        switch (m) {
            case WM_CREATE: events.push_back("create"); return createAnswer;
            case WM_DESTROY: events.push_back("destroy"); return 0;
            case WM_SETFOCUS: events.push_back("setfocus"); return 0;
            case WM_KILLFOCUS: events.push_back("killfocus"); return 0;
            // Recorded, then passed on, unlike the other cases. On Windows a paint that nobody
            // validates is delivered again and again, and DefWindowProc does the validating.
            case WM_PAINT: events.push_back("paint"); break;
            case WM_COMMAND: events.push_back("command " + std::to_string(wp)); return 0;
            case WM_USER: events.push_back("user " + std::to_string(wp)); return 0;
            default: break;
        }
        return DefWindowProc(w, m, wp, lp);
    }
};

class Windows : public ::testing::Test {
protected:
    void SetUp() override {
        // The window system is global, so windows and messages from an earlier test are dropped
        // before the new screen is attached.
        ResetWindowSystem();
        AttachMachine(&machine_);
        WNDCLASS wc;
        wc.lpfnWndProc = Recorder::Proc;
        wc.lpszClassName = "Recorder";
        RegisterClass(&wc);
        Recorder::events.clear();
        Recorder::createAnswer = 0;
    }
    void TearDown() override { ResetWindowSystem(); }
    // Reads one screen row as text, one character for each cell, without its colours.
    std::string Row(int y) {
        std::string s;
        for (int x = 0; x < machine_.Video().Width(); ++x)
            s += static_cast<char>(veskor::platform::CellCharacter(machine_.Video().Read(x, y)));
        return s;
    }
    bool ScreenHas(const std::string& text) {
        for (int y = 0; y < machine_.Video().Height(); ++y)
            if (Row(y).find(text) != std::string::npos) return true;
        return false;
    }
    // Must be declared before machine_, which is built on it.
    veskor::platform::HeadlessBackend backend_;
    veskor::platform::Machine machine_{backend_};
};

TEST_F(Windows, RefusedCreationAndDestruction) {
    Recorder::createAnswer = -1;
    // A refused creation gives 0, but the window still receives its destroy message, so a
    // procedure has to cope with being destroyed without having been fully created.
    EXPECT_EQ(CreateWindow("Recorder", "x", 0, 0, 0, 10, 5, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(Recorder::events, (std::vector<std::string>{"create", "destroy"}));
    EXPECT_TRUE(AllWindows().empty());
    // An unregistered class name fails in the same way, with handle 0.
    EXPECT_EQ(CreateWindow("NoSuchClass", "x", 0, 0, 0, 10, 5, 0, 0, 0, nullptr), 0);
}

TEST_F(Windows, QueueOrderAndQuit) {
    const HWND w = CreateWindow("Recorder", "x", WS_CAPTION, 0, 0, 20, 5, 0, 0, 0, nullptr);
    ShowWindow(w, SW_SHOW);
    // Drops the events of creating and showing the window, so the comparison below sees only the
    // queue.
    Recorder::events.clear();
    PostMessage(w, WM_USER, 1, 0);
    PostMessage(w, WM_USER, 2, 0);
    // The quit makes GetMessage return false and ends the loop, though not before the messages
    // posted earlier have come out.
    PostQuitMessage(0);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    // Posted messages, then the quit; the paint waits.
    EXPECT_EQ(Recorder::events, (std::vector<std::string>{"user 1", "user 2"}));
    // The queue can be read again after the quit, and the paint left over from ShowWindow is still
    // there: paints come last.
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_PAINT);
}

TEST_F(Windows, FocusMovesToTheOwnerWhenAPopupCloses) {
    const HWND owner = CreateWindow("Recorder", "owner", WS_CAPTION, 0, 0, 40, 10, 0, 0, 0, nullptr);
    ShowWindow(owner, SW_SHOW);
    const HWND popup = CreateWindow("Recorder", "popup", WS_POPUP | WS_BORDER, 5, 5, 10, 4, owner, 0, 0, nullptr);
    ShowWindow(popup, SW_SHOW);
    EXPECT_EQ(GetFocus(), popup);
    // For a popup the parent reported is the owner given at creation.
    EXPECT_EQ(GetParent(popup), owner);
    Recorder::events.clear();
    DestroyWindow(popup);
    EXPECT_EQ(GetFocus(), owner);
    // The owner gets the focus before the popup is told of its destruction, and the popup gets no
    // "killfocus" of its own. The comparison is exact, so a change in this order shows here.
    EXPECT_EQ(Recorder::events, (std::vector<std::string>{"setfocus", "destroy"}));
}

TEST_F(Windows, MenuByKeyboard) {
    const HWND w = CreateWindow("Recorder", "Menu test", WS_OVERLAPPEDWINDOW, 0, 0, 60, 15, 0, 0, 0, nullptr);
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 100, "&Select Source...");
    AppendMenu(file, MF_STRING, 101, "&Acquire...");
    AppendMenu(bar, MF_POPUP, file, "&File");
    AppendMenu(bar, MF_STRING, 102, "&Help");
    SetMenu(w, bar);
    ShowWindow(w, SW_SHOWMAXIMIZED);
    RenderScreen();
    // The ampersands mark the shortcut letters and are not drawn.
    EXPECT_NE(Row(1).find("File  Help"), std::string::npos) << Row(1);
    // Alt+F, Down, Enter: the second item. Alt+H: the top-level Help item. F10, Esc: nothing.
    for (std::uint16_t k :
         {kc::AltKeys['f' - 'a'], std::uint16_t(kc::KEY_DOWN), std::uint16_t(kc::KEY_ENTER), kc::AltKeys['h' - 'a'],
          std::uint16_t(kc::KEY_F1 + 9), std::uint16_t(kc::KEY_ESC), std::uint16_t('a')})
        backend_.PushKey(k);
    // From here on the recording holds what the loop causes, not the setup.
    Recorder::events.clear();
    PostMessage(w, WM_USER, 9, 0);
    MSG msg;
    int commands = 0;
    // Ends after the second command; without this count GetMessage would wait for input that never
    // comes.
    while (commands < 2 && GetMessage(&msg, 0, 0, 0)) {
        DispatchMessage(&msg);
        if (msg.message == WM_COMMAND) ++commands;
    }
    // Paints, focus changes and the posted user message are recorded too, so only the commands are
    // compared.
    std::vector<std::string> seen;
    for (const auto& e : Recorder::events)
        if (e.rfind("command", 0) == 0) seen.push_back(e);
    // Alt+F opens the menu on its first item, 100, and Down moves to 101. Alt+H gives 102 directly
    // because Help has no submenu.
    EXPECT_EQ(seen, (std::vector<std::string>{"command 101", "command 102"}));
}

TEST_F(Windows, MenuAndDialogByMouse) {
    using veskor::platform::MouseEvent;
    // A press carries button 1 and the release 0, the buttons still held down. Both are needed for
    // a click.
    auto click = [&](int x, int y) {
        backend_.PushMouse({MouseEvent::Kind::Press, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 1, 0});
        backend_.PushMouse(
            {MouseEvent::Kind::Release, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0, 0});
    };
    const HWND w = CreateWindow("Recorder", "Mouse test", WS_OVERLAPPEDWINDOW, 0, 0, 60, 15, 0, 0, 0, nullptr);
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 100, "&Select Source...");
    AppendMenu(file, MF_STRING, 101, "&Acquire...");
    AppendMenu(bar, MF_POPUP, file, "&File");
    AppendMenu(bar, MF_STRING, 102, "&Help");
    SetMenu(w, bar);
    ShowWindow(w, SW_SHOWMAXIMIZED);
    // The bar is row 1 ("  File  Help" from column 1): File, then its second item (row 4);
    // then Help; then File and a click outside, which closes the menu.
    click(3, 1);
    click(4, 4);
    click(9, 1);
    click(3, 1);
    click(40, 20);
    Recorder::events.clear();
    MSG msg;
    int commands = 0;
    while (commands < 2 && GetMessage(&msg, 0, 0, 0)) {
        DispatchMessage(&msg);
        if (msg.message == WM_COMMAND) ++commands;
    }
    std::vector<std::string> seen;
    for (const auto& e : Recorder::events)
        if (e.rfind("command", 0) == 0) seen.push_back(e);
    EXPECT_EQ(seen, (std::vector<std::string>{"command 101", "command 102"}));

    // Control positions count from the dialog, not the screen. Each entry gives class, text,
    // identifier, x, y, width and height.
    const HWND dialog = CreateDialogWindow(w, "Pick", 30, 10,
                                           {{"LISTBOX", "", 100, 1, 1, 20, 3, 0},
                                            {"BUTTON", "&Yes", IDOK, 1, 6, 8, 1, 0},
                                            {"BUTTON", "&No", IDCANCEL, 12, 6, 8, 1, 0}},
                                           nullptr, 0);
    const HWND list = GetDlgItem(dialog, 100);
    for (const char* item : {"one", "two", "three"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    RECT listRect, noRect;
    // The clicks need screen positions, so the real rectangles are read back.
    GetWindowRect(list, &listRect);
    GetWindowRect(GetDlgItem(dialog, IDCANCEL), &noRect);
    // Two rows below the top of the list is its third item, index 2, "three".
    click(listRect.left + 2, listRect.top + 2);
    click(0, 0);  // outside the dialog: nothing
    click(noRect.left + 3, noRect.top);
    // Returns the identifier of the button that ended the dialog. The clicks are queued beforehand
    // because the call does not come back until then.
    EXPECT_EQ(RunModalDialog(dialog), IDCANCEL);
    // The list can still be read: ending the modal loop does not destroy the dialog, which is why
    // DestroyWindow follows.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    DestroyWindow(dialog);
}

TEST_F(Windows, MaximisedWindowsFollowTheTerminal) {
    const HWND w = CreateWindow("Recorder", "big", WS_OVERLAPPEDWINDOW, 0, 0, 20, 5, 0, 0, 0, nullptr);
    ShowWindow(w, SW_SHOWMAXIMIZED);
    RECT r;
    GetWindowRect(w, &r);
    // The headless screen starts at 80 x 25. Right and bottom lie one past the last cell, so they
    // equal the width and height.
    EXPECT_EQ(r.right, 80);
    EXPECT_EQ(r.bottom, 25);
    backend_.Resize({100, 30});
    // Only a way out of the loop: the key arrives as WM_CHAR, and by then the new size has been
    // handled.
    backend_.PushKey('a');
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0) && msg.message != WM_CHAR) DispatchMessage(&msg);
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 30);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 100);
}

TEST_F(Windows, MessageBoxRunsUntilOk) {
    const HWND w = CreateWindow("Recorder", "owner", WS_CAPTION, 0, 0, 60, 15, 0, 0, 0, nullptr);
    ShowWindow(w, SW_SHOW);
    // Queued first, because MessageBox does not return until a key answers it; automatic answers
    // are not switched on in this fixture.
    backend_.PushKey(kc::KEY_ENTER);
    EXPECT_EQ(MessageBox(w, "OpenDSM - the text", "TWAIN Error", MB_OK), IDOK);
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].caption, "TWAIN Error");
    EXPECT_EQ(MessageBoxLog()[0].text, "OpenDSM - the text");
    EXPECT_EQ(MessageBoxLog()[0].owner, w);
    // Closing the box gives the focus back to its owner.
    EXPECT_EQ(GetFocus(), w);
    // The box was drawn while it waited (the last frame presented shows it).
    std::string shown;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 80; ++x)
            shown += static_cast<char>(veskor::platform::CellCharacter(backend_.Presented().Read(x, y)));
    EXPECT_NE(shown.find("TWAIN Error"), std::string::npos);
    EXPECT_NE(shown.find("OpenDSM - the text"), std::string::npos);
    EXPECT_NE(shown.find("[ OK ]"), std::string::npos);
}

TEST_F(Windows, DialogKeysAndKeyboardMove) {
    const HWND owner = CreateWindow("Recorder", "owner", WS_CAPTION, 0, 0, 80, 25, 0, 0, 0, nullptr);
    ShowWindow(owner, SW_SHOW);
    const HWND dialog = CreateDialogWindow(owner, "Pick", 30, 10,
                                           {{"LISTBOX", "", 100, 1, 1, 20, 3, 0},
                                            {"BUTTON", "&Yes", IDOK, 1, 6, 8, 1, 0},
                                            {"BUTTON", "&No", IDCANCEL, 12, 6, 8, 1, 0}},
                                           nullptr, 0);
    const HWND list = GetDlgItem(dialog, 100);
    for (const char* item : {"one", "two", "three"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // The first control in the list has the focus from the start, so the arrow keys below reach
    // the list box.
    EXPECT_EQ(GetFocus(), list);
    backend_.PushKey(kc::KEY_DOWN);
    backend_.PushKey(kc::KEY_DOWN);
    backend_.PushKey(kc::KEY_UP);
    // The marked letter presses the button without Alt, even while the list has the focus.
    backend_.PushKey('y');
    EXPECT_EQ(RunModalDialog(dialog), IDOK);
    // The selection starts at 0, so Down, Down, Up goes 1, 2, 1.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    RECT before;
    GetWindowRect(dialog, &before);
    // An 80-column screen and a dialog 30 wide leave (80 - 30) / 2 = 25.
    EXPECT_EQ(before.left, 25);  // centred
    backend_.PushKey(kc::KEY_RIGHT);
    backend_.PushKey(kc::KEY_DOWN);
    backend_.PushKey(kc::KEY_ENTER);
    // The move reads its keys before SendMessage returns, so they must already be queued. Each
    // arrow moves the dialog by one cell and Enter accepts the new place.
    SendMessage(dialog, WM_SYSCOMMAND, SC_MOVE, 0);
    RECT after;
    GetWindowRect(dialog, &after);
    EXPECT_EQ(after.left, before.left + 1);
    EXPECT_EQ(after.top, before.top + 1);
    DestroyWindow(dialog);
}

}  // namespace
}  // namespace win
