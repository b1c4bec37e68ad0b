// The progress box: the bar's colours and figure, closing at 100 percent, the question on
// Cancel answered both ways, the layout, and the captures that keep clicks in the box.
#include "classes.h"
#include "dialog_fixture.h"
#include "messages.h"
#include "progress_box.h"
#include "state.h"
#include "video.h"

namespace textwin::testing {
namespace {

class ProgressBoxTest : public DialogTest {
protected:
    // The bar's cells on the screen: characters and whether each shows the selected pair.
    std::string BarText(const Window* bar) { return Row(bar->rect.top, bar->rect.left, bar->rect.right); }
    int DoneCells(const Window* bar) {
        const u8 a = ColorScheme[DIALOG * 8 + SELECTED_COLOR * 2], b = ColorScheme[DIALOG * 8 + SELECTED_COLOR * 2 + 1];
        int n = 0;
        for (s16 x = bar->rect.left; x <= bar->rect.right; ++x) n += Attr(x, bar->rect.top) == MakeAttribute(a, b);
        return n;
    }
};

TEST_F(ProgressBoxTest, TheBarShowsTheWorkDoneInTheSelectedColours) {
    Window* bar = OpenProgressBox(20, "Printing", "Printing the file");
    ASSERT_NE(bar, nullptr);
    Drain();
    EXPECT_EQ(BarText(bar), "         0%         ");
    EXPECT_EQ(DoneCells(bar), 0);
    EXPECT_NE(ReportProgress(bar, 50), 0);
    EXPECT_EQ(BarText(bar), "         50%        ");
    EXPECT_EQ(DoneCells(bar), 10);
    EXPECT_NE(ReportProgress(bar, 99), 0);
    EXPECT_EQ(DoneCells(bar), 19);
    EXPECT_EQ(ReportProgress(bar, 100), 0);  // closes without asking
    EXPECT_FALSE(IsLiveWindow(bar));
    EXPECT_EQ(ReportProgress(bar, 100), 0);  // a worker that goes on reporting is told to stop
    EXPECT_EQ(Lib().KeyboardCaptureWindow, nullptr);
    EXPECT_EQ(Lib().MouseCaptureWindow, nullptr);
    EXPECT_TRUE(Lib().dialogs.ownedTemplates.empty());
}

TEST_F(ProgressBoxTest, TheBarStringKeepsItsLengthForEveryFigure) {
    for (s16 length : {0, 1, 2, 3, 20}) {
        for (s16 percent : {-5, 0, 7, 100, 250}) {
            const std::string bar = BuildProgressBar(length, percent);
            int visible = 0;
            for (std::size_t i = 0; i < bar.size(); ++i) {
                const auto c = static_cast<u8>(bar[i]);
                if (c == MARKUP_COLOR)
                    i += 2;
                else if (c != MARKUP_RESET)
                    ++visible;
            }
            EXPECT_EQ(visible, length) << length << " cells at " << percent << "%";
        }
    }
}

TEST_F(ProgressBoxTest, CancelAnsweredNoGoesOnAndYesStops) {
    Window* bar = OpenProgressBox(20, "Printing", "Page 1");
    Drain();
    backend_.feedOnRead = true;  // the keys come while the work goes on
    Script({{KEY_ESC}, {'n'}});
    s16 go = TRUE;
    for (int i = 0; i < 6 && go; ++i) go = ReportProgress(bar, static_cast<s16>(10 + i));
    EXPECT_NE(go, 0);
    EXPECT_TRUE(IsLiveWindow(bar));
    EXPECT_TRUE(backend_.script.empty());

    Script({{KEY_ENTER}, {'y'}});  // Enter on the focused Cancel button asks too
    int reports = 0;
    for (go = TRUE; go && reports < 10; ++reports) go = ReportProgress(bar, 20);
    EXPECT_EQ(go, 0);
    EXPECT_LT(reports, 10);
    EXPECT_FALSE(IsLiveWindow(bar));
}

TEST_F(ProgressBoxTest, AReportHandlesWhatIsQueuedAndWaitsForNothing) {
    // The clock stands still unless something waits: a hundred reports with nothing typed
    // take no tick, and a key typed meanwhile is still taken.
    Window* bar = OpenProgressBox(20, "Printing", "Page 1");
    Drain();
    const auto before = backend_.Now();
    for (s16 percent = 0; percent < 99; ++percent) ASSERT_NE(ReportProgress(bar, percent), 0);
    EXPECT_EQ(backend_.Now(), before);
    backend_.PushKey(KEY_ESC);
    Script({{'y'}});
    EXPECT_EQ(ReportProgress(bar, 99), 0);
    EXPECT_FALSE(IsLiveWindow(bar));
}

TEST_F(ProgressBoxTest, AWideTitleOrCaptionWidensTheBoxAndTheBarStaysCentred) {
    Window* bar = OpenProgressBox(10, "A title much longer than the bar", "Short");
    Window* box = bar->parent;
    EXPECT_EQ(box->width, 32 + 4);
    EXPECT_EQ(box->height, 9);
    EXPECT_EQ(bar->rect.left - box->rect.left - 1, (36 - 10 - 1) / 2);
    EXPECT_EQ(ReportProgress(bar, 100), 0);
}

TEST_F(ProgressBoxTest, ClicksOutsideReachTheBox) {
    Window* bar = OpenProgressBox(20, "Printing", "Page 1");
    Window* box = bar->parent;
    Drain();
    EXPECT_EQ(Lib().MouseCaptureWindow, box);
    EXPECT_EQ(Lib().KeyboardCaptureWindow, box);
    EXPECT_EQ(Lib().FocusWindow, TemplateOf(box)->controls[2].window);  // on Cancel
    EXPECT_EQ(ReportProgress(bar, 100), 0);
}

}  // namespace
}  // namespace textwin::testing
