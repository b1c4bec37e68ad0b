// The Display dialog: its controls on a VGA, the settings it starts from, the two radio
// columns as separate groups, and the configuration changed on OK only.
#include "application.h"
#include "classes.h"
#include "dialog_fixture.h"
#include "display_dialog.h"
#include "messages.h"
#include "state.h"

namespace textwin::testing {
namespace {

TEST_F(DialogTest, TheDisplayDialogHasNoSnowOnAVga) {
    DialogTemplate& t = DisplayTemplate();
    int slots = 0;
    while (t.controls[slots].classId != 0) ++slots;
    EXPECT_EQ(slots, 19);
    EXPECT_EQ(FindControlSlot(&t, ID_SNOWY, CHECKBOX), nullptr);
    EXPECT_EQ(t.controls[16].commandId, ID_OK);
    EXPECT_EQ(IsRadioButtonOn(&t, ID_COLOR), TRUE);
    EXPECT_EQ(IsRadioButtonOn(&t, ID_25LINES), TRUE);
}

TEST_F(DialogTest, TheDisplayDialogCommitsItsChoicesOnOkOnly) {
    Lib().Config.displayMode = DISPLAY_COLOR;
    Lib().Config.screenLines = 25;
    // Mono and 43 lines, then Cancel: nothing changes.
    Script({Alt('m'), Alt('4'), Key{KEY_ESC}});
    EXPECT_EQ(RunDisplayDialog(nullptr), FALSE);
    EXPECT_EQ(Lib().Config.displayMode, DISPLAY_COLOR);
    EXPECT_EQ(Lib().Config.screenLines, 25);
    // Reverse and 50 lines, scroll bars off, OK: each group keeps one choice.
    Script({Alt('r'), Alt('5'), Alt('b'), Key{KEY_ENTER}});
    EXPECT_EQ(RunDisplayDialog(nullptr), TRUE);
    EXPECT_EQ(Lib().Config.displayMode, DISPLAY_REVERSE);
    EXPECT_EQ(Lib().Config.screenLines, 50);
    EXPECT_EQ(Lib().Options.ScrollBars, 0);
    DialogTemplate& t = DisplayTemplate();
    EXPECT_EQ(IsRadioButtonOn(&t, ID_COLOR), FALSE);
    EXPECT_EQ(IsRadioButtonOn(&t, ID_MONO), FALSE);
    EXPECT_EQ(IsRadioButtonOn(&t, ID_43LINES), FALSE);
}

// A label's shortcut letter carries its background in the label's text; a new scheme rebuilds
// the text, so the whole label stands on the new background.
TEST_F(DialogTest, ANewColourSchemeRebuildsTheLabels) {
    DialogTemplate t;
    t.title = "Labels";
    t.left = 10;
    t.top = 5;
    t.height = 6;
    t.width = 30;
    t.controls[0] = MakeSlot(TEXT, 1, 1, 1, 6, 100, "0", "~Name:");
    t.controls[1] = MakeSlot(EDITBOX, 8, 1, 1, 12, 100, "ID_NAME");
    Lib().Config.displayMode = DISPLAY_COLOR;
    ApplyColorScheme(Lib().MainWindow);
    RunDialog(Lib().MainWindow, &t, FALSE, nullptr);
    Drain();
    const Window* label = t.controls[0].window;
    ASSERT_NE(label, nullptr);
    const int x = label->rect.left, y = label->rect.top;
    ASSERT_EQ(Row(y, x, x + 4), "Name:");
    for (u8 mode : {DISPLAY_REVERSE, DISPLAY_MONO, DISPLAY_COLOR}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const u8 before = Attr(x + 1, y);
        Lib().Config.displayMode = mode;
        ApplyColorScheme(Lib().MainWindow);
        SendMessage(Lib().MainWindow, SHOW, 0, 0);
        Drain();
        ASSERT_EQ(Row(y, x, x + 4), "Name:");
        EXPECT_NE(Attr(x + 1, y), before) << "the label has the new colours";
        EXPECT_EQ(Attr(x, y) >> 4, Attr(x + 1, y) >> 4) << "the letter on the label's background";
    }
    SendMessage(label->parent, COMMAND, ID_CANCEL, 0);
}

}  // namespace
}  // namespace textwin::testing
