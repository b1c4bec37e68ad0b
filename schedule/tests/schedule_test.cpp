// The schedule for every team count: each pair meets once, nobody plays twice a day, odd
// counts give each team one rest against the marker line; the listing's line layout.
#include "schedule.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace kolvaris {
namespace {

// Feeds the input to ScheduleMain through string streams and returns what it printed. When rest is
// given, it receives the characters still unread in the input, newlines included, so a test can
// see exactly where reading stopped.
std::string RunSchedule(const std::string& input, std::string* rest = nullptr) {
    std::istringstream in(input);
    std::ostringstream out;
    Console console(in, out);
    EXPECT_EQ(ScheduleMain(console), 0);
    if (rest) *rest = std::string(std::istreambuf_iterator<char>(in), {});
    return out.str();
}

// Drops the padding on the right. For a string of spaces only, find_last_not_of gives npos, npos +
// 1 wraps to 0, and the result is empty.
std::string Trim(const std::string& s) {
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

struct Listing {
    std::vector<std::vector<std::pair<std::string, std::string>>> days;
};

// Turns the printed listing back into days of name pairs, checking the layout on the way. The
// prompt must come first; each "Day" line opens a new day, and the lines after it belong to that
// day.
Listing Parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Enter Teams Names... Ends with *");
    Listing listing;
    while (std::getline(in, line)) {
        if (line.rfind("Day ", 0) == 0) {
            char expected[16];
            // The expected number comes from the days stored so far, so this has to run before
            // emplace_back: with none stored the line must be "Day   1".
            std::snprintf(expected, sizeof expected, "Day %3zu", listing.days.size() + 1);
            EXPECT_EQ(line, expected);
            listing.days.emplace_back();
            continue;
        }
        // A pairing is 25 columns of name, 6 of separator and 25 of name: 56 in all.
        EXPECT_EQ(line.size(), 56u) << line;
        EXPECT_EQ(line.substr(25, 6), " .VS. ") << line;
        // The EXPECT checks above let the loop run on, so it stops here before days.back() is
        // called with no day open.
        if (listing.days.empty() || line.size() != 56) {
            ADD_FAILURE() << "stray line " << line;
            break;
        }
        listing.days.back().emplace_back(Trim(line.substr(0, 25)), Trim(line.substr(31)));
    }
    return listing;
}

// Names(2, "*\n") gives "Team 1\nTeam 2\n*\n"; an empty ending leaves the list closed by the end
// of input alone.
std::string Names(int count, const char* ending) {
    std::string input;
    for (int i = 1; i <= count; ++i) input += "Team " + std::to_string(i) + "\n";
    return input + ending;
}

TEST(Schedule, EveryPairMeetsOnceAndNobodyPlaysTwiceADay) {
    for (const char* ending : {"*\n", ""}) {  // the end of input ends the list like "*"
        for (int n = 1; n <= kMaxTeams; ++n) {
            SCOPED_TRACE(std::to_string(n) + (*ending ? " teams, marker" : " teams, end of input"));
            const Listing listing = Parse(RunSchedule(Names(n, ending)));
            // An odd count is rounded up, the marker filling the empty place: 5 teams play like 6,
            // in 5 days of 3 lines.
            const int even = n + n % 2;
            ASSERT_EQ(static_cast<int>(listing.days.size()), even - 1);
            std::map<std::pair<std::string, std::string>, int> meetings;
            std::map<std::string, int> rests;
            for (const auto& day : listing.days) {
                ASSERT_EQ(static_cast<int>(day.size()), even / 2);
                // The marker goes into this set too, so its size must equal even on each day, for
                // odd counts as well.
                std::set<std::string> playing;
                for (auto [a, b] : day) {
                    EXPECT_TRUE(playing.insert(a).second) << a << " twice";
                    EXPECT_TRUE(playing.insert(b).second) << b << " twice";
                    if (a == "*")
                        ++rests[b];
                    else if (b == "*")
                        ++rests[a];
                    else
                        ++meetings[std::minmax(a, b)];
                }
                EXPECT_EQ(static_cast<int>(playing.size()), even);
            }
            // With 5 teams, 15 lines less 5 rests leave 10 = 5 * 4 / 2 meetings. The keys went
            // through minmax, so A against B and B against A count as the same pair.
            EXPECT_EQ(static_cast<int>(meetings.size()), n * (n - 1) / 2);
            for (const auto& [pair, times] : meetings) EXPECT_EQ(times, 1) << pair.first << " - " << pair.second;
            EXPECT_EQ(static_cast<int>(rests.size()), n % 2 ? n : 0);
            for (const auto& [team, times] : rests) EXPECT_EQ(times, 1) << team;
        }
    }
}

// The 101st name must still be in the input afterwards, and the first hundred make 99 days of 50
// lines.
TEST(Schedule, StopsReadingAfterTheHundredthName) {
    std::string rest;
    const std::string out = RunSchedule(Names(101, "*\nnot read\n"), &rest);
    EXPECT_EQ(rest, "Team 101\n*\nnot read\n");
    const Listing listing = Parse(out);
    ASSERT_EQ(listing.days.size(), 99u);
    EXPECT_EQ(listing.days[0].size(), 50u);
    EXPECT_EQ(listing.days[0][0], (std::pair<std::string, std::string>{"Team 1", "Team 100"}));
}

// A line that merely begins with "*" ends the list too, and its whole text is printed as the
// opponent of the resting team.
TEST(Schedule, MarkerAtTheHundredthLineRestsTheNinetyNinth) {
    const Listing listing = Parse(RunSchedule(Names(99, "*last\n")));
    ASSERT_EQ(listing.days.size(), 99u);
    EXPECT_EQ(listing.days[0][0], (std::pair<std::string, std::string>{"Team 1", "*last"}));
}

// The name after the marker must not be taken as a team.
TEST(Schedule, NoNamesPrintsOnlyThePrompt) {
    EXPECT_EQ(RunSchedule("*\nA\n"), "Enter Teams Names... Ends with *\n");
    EXPECT_EQ(RunSchedule(""), "Enter Teams Names... Ends with *\n");
}

}  // namespace
}  // namespace kolvaris
