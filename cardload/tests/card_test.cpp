// The simulated card, the tune strings and the run time's screen.
#include <gtest/gtest.h>

#include "console.h"
#include "download.h"
#include "recording.h"
#include "simulated_card.h"
#include "tune.h"

namespace cardload {
namespace {

// Drives the simulated card, the tune parser and the console directly, without the download
// program. Load plays the whole protocol: the start value, then for each byte the data followed by
// five control values, and last the release value. The card tests read the result back from the
// card itself. The tune tests compare whole tone lists, and the console tests let a
// RecordingDevice stand in for the screen, whose final rows exist once Finish has run.
void Load(SimulatedCard& card, const std::vector<std::uint8_t>& bytes) {
    card.WriteControl(kCtlStart);
    for (auto b : bytes) {
        card.WriteData(b);
        for (std::uint8_t c : {kCtlIdle, kCtlWrite, kCtlIdle, kCtlClockLow, kCtlIdle}) card.WriteControl(c);
    }
    card.WriteControl(kCtlRelease);
}

TEST(SimulatedCard, TheLoadingProtocolStoresEachByteAtTheNextAddress) {
    SimulatedCard card(16);
    card.WriteControl(kCtlIdle);
    // This pulse makes the test prove that the start value takes the address back to zero: without
    // that, three bytes would end at address 4.
    card.WriteControl(kCtlClockLow);  // the address moved before the load
    card.WriteControl(kCtlIdle);
    Load(card, {0x41, 0x00, 0xff});
    EXPECT_EQ(card.Loaded(), (std::vector<std::uint8_t>{0x41, 0x00, 0xff}));
    EXPECT_EQ(card.Address(), 3u);
    EXPECT_FALSE(card.Disabled());
}

TEST(SimulatedCard, BytesPastItsMemoryAreCountedNotStored) {
    SimulatedCard card(2);
    Load(card, {1, 2, 3});
    EXPECT_EQ(card.Loaded(), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(card.Overflows(), 1u);
}

TEST(SimulatedCard, ResetHeldHighKeepsTheAddressAtZero) {
    SimulatedCard card(4);
    // The clock bit goes high, low and high again while the reset bit stays set, so a counter that
    // ignored reset would have moved.
    card.WriteControl(kAddressReset | kClockAddress);
    card.WriteControl(kAddressReset);
    card.WriteControl(kAddressReset | kClockAddress);
    EXPECT_EQ(card.Address(), 0u);
}

struct TuneCase {
    const char* text;
    std::vector<Tone> tones;
};

TEST(Tune, StringsBecomeTones) {
    // In the third case an eighth at tempo 120 is 250 ms, split 219 and 31; ML then lets the
    // dotted quarter sound for its full 750 ms.
    const TuneCase cases[] = {
        // Quarter notes at tempo 255: 235 ms, 7/8 of it sounding; octave 4's A is 880 Hz.
        {"T255AE", {{880, 206, 29}, {659, 206, 29}}},
        {"T255DCBA", {{587, 206, 29}, {523, 206, 29}, {988, 206, 29}, {880, 206, 29}}},
        {"O3 L8 A ML C#4.", {{440, 219, 31}, {277, 750, 0}}},
        {"MS T120 B-2 P4", {{932, 750, 250}, {0, 0, 500}}},
        {"N46 > <", {{440, 438, 62}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseTune(c.text), c.tones) << c.text;
}

TEST(Tune, BadStringsAreTheRunTimesError) {
    // The last string is well formed, but C flat in octave 0 falls one key below the lowest.
    for (const char* bad : {"X", "T10", "T", "O9", "L0", "MX", "N85", "O0 C-"})
        EXPECT_THROW(ParseTune(bad), TuneError) << bad;
}

TEST(Console, NumbersPrintWithTheirSignPlaceAndABlank) {
    testing::RecordingDevice device(1, 1);
    Console console(device);
    console.PrintNumber(64);
    console.PrintNumber(-5);
    console.PrintNumber(0);
    EXPECT_EQ(console.Column(), 1 + 4 + 3 + 3);
    console.Finish();
    EXPECT_EQ(device.finalRows[0].substr(0, 10), " 64 -5  0 ");
}

TEST(Console, TheCommaGoesToTheNextPrintZoneOrLine) {
    testing::RecordingDevice device(1, 1);
    Console console(device);
    console.Print("x");
    console.NextZone();
    EXPECT_EQ(console.Column(), 15);
    console.NextZone();
    EXPECT_EQ(console.Column(), 29);
    // Column 60 lies in the zone that starts at 57; the next one would start at 71, and the
    // console is expected to go to a new line instead.
    console.Locate(3, 60);
    console.NextZone();
    EXPECT_EQ(console.Row(), 4);
    EXPECT_EQ(console.Column(), 1);
}

TEST(Console, TextWrapsAtTheEdgeAndScrollsAtTheBottom) {
    testing::RecordingDevice device(25, 75);
    Console console(device);
    // Six letters fill columns 75 to 80 of the bottom row; the seventh forces the scroll, which
    // moves the first six to row 24.
    console.Print("abcdefghij");
    EXPECT_EQ(device.scrolls, 1);
    EXPECT_EQ(console.Row(), 25);
    EXPECT_EQ(console.Column(), 5);
    EXPECT_EQ(console.CharacterAt(24, 80), 'f');
    EXPECT_EQ(console.CharacterAt(25, 1), 'g');
}

}  // namespace
}  // namespace cardload
