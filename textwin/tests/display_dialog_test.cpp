// The Display dialog: its controls on a VGA, the settings it starts from, the two radio
// columns as separate groups, and the configuration changed on OK only.
#include "classes.h"
#include "dialog_fixture.h"
#include "display_dialog.h"
#include "messages.h"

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

}  // namespace
}  // namespace textwin::testing
