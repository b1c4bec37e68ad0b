// The library test fixture and the recording window procedure.
#include "fixture.h"

#include "config.h"
#include "library.h"
#include "settings.h"

namespace textwin::testing {

// One recorder serves the whole process, so what a test leaves in it lasts until SetUp or TearDown
// replaces it.
Recorder& TheRecorder() {
    static Recorder recorder;
    return recorder;
}

s16 RecordingHandler(Window* w, u16 message, Param p1, Param p2) {
    Recorder& r = TheRecorder();
    // Logged before the answers are looked up, so a message with a canned answer is recorded too.
    r.log.push_back({w, message, p1, p2, veskor::platform::CurrentMachine().BiosTicks()});
    if (auto it = r.answers.find({w, message}); it != r.answers.end()) return it->second;
    return CallClassHandler(w, message, p1, p2);
}

void LibraryTest::SetUp() {
    TheRecorder() = Recorder{};
    Restart();
}

void LibraryTest::Restart() {
    ResetLibrary();
    SetColorTable(ColorScheme);
    // A fixed clock, 10:05, keeps whatever reads the time of day the same from run to run.
    SetTimeOfDaySource([](int& h, int& m) { h = 10, m = 5; });
    StartMessaging();
    DiscardQueuedMessages();  // the STARTUP notice
}

void LibraryTest::TearDown() {
    // The library goes first: anything its reset still sends to RecordingHandler is then wiped
    // with the log.
    ResetLibrary();
    TheRecorder() = Recorder{};
}

Window* LibraryTest::MakeWindow(s16 left, s16 top, s16 height, s16 width, Window* parent, u16 extra,
                                const char* title) {
    return CreateWindow(NORMAL, title, left, top, height, width, nullptr, parent, RecordingHandler,
                        static_cast<u16>(WITH_BORDER | VISIBLE | extra));
}

Window* LibraryTest::MakeMainWindow() {
    return CreateWindow(APPLICATION, nullptr, 0, 0, -1, -1, nullptr, nullptr, RecordingHandler, 0);
}

std::string LibraryTest::Row(int y, int from, int to) {
    std::string out;
    for (int x = from; x <= to; ++x) out.push_back(static_cast<char>(Char(x, y)));
    return out;
}

void LibraryTest::Drain(int n) {
    // The i < 2 term forces two passes even when both queues are empty, unless n is smaller:
    // Drain(1) makes one.
    for (int i = 0; i < n && (QueuedMessageCount() > 0 || QueuedEventCount() > 0 || i < 2); ++i) DispatchEvents();
}

}  // namespace textwin::testing
