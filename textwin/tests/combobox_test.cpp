// The combo box: a one-row field with its arrow, the list below it opened by Down, every
// selection copied into the field, Esc closing the list, the choice committed on OK.
#include "classes.h"
#include "combobox.h"
#include "dialog_fixture.h"
#include "messages.h"
#include "normal.h"
#include "state.h"
#include "textbox.h"

namespace textwin::testing {
namespace {

// Runs a dialog with a combo box and an OK button from a scripted keyboard and checks the
// drop-down list, the copied choice and the text left in the control slot. The marker callback
// records the state in the middle of the script, because the windows can be looked at only while
// the modal dialog runs; the expectations follow once it has ended.
constexpr s16 ID_PORT = 72;

struct ComboSeen {
    Rect field, list;
    bool listShown = false;
    std::string fieldText;
    // Neither TRUE nor 0, so a handler that never ran fails the checks.
    s16 added = -1, addedElsewhere = -1;
};
// At file level because the dialog handler below is a lambda without captures.
ComboSeen combo;

TEST_F(DialogTest, AComboBoxDropsDownItsListAndCopiesTheChoice) {
    DialogTemplate t;
    t.helpName = "PrintSetup";
    t.height = 12;
    t.width = 30;
    t.controls[0] = MakeSlot(COMBOBOX, 2, 1, 8, 9, ID_PORT, "ID_PRINTERPORT");
    t.controls[1] = MakeSlot(BUTTON, 2, 9, 1, 8, ID_OK, "ID_OK", "   ~OK   ", 1);
    combo = ComboSeen{};
    backend_.marker = [&t] {
        Window* field = t.controls[0].window;
        Window* list = static_cast<Window*>(field->extraData);
        combo.field = field->rect;
        combo.list = list->rect;
        combo.listShown = IsWindowVisible(list) != 0;
        combo.fieldText = TextOf(field) ? TextOf(field) : "";
    };
    // The marker runs after both Downs, with the list still open; Esc then closes the list and
    // Enter ends the dialog with OK.
    Script({Key{KEY_DOWN}, Key{KEY_DOWN}, Key{ScriptedBackend::MARKER}, Key{KEY_ESC}, Key{KEY_ENTER}});
    const s16 ok = RunDialog(nullptr, &t, TRUE, [](Window* w, u16 m, Param p1, Param p2) -> s16 {
        if (m == DIALOG_START) {
            for (const char* port : {"Lpt1", "Lpt2", "Com1"}) combo.added = AddComboListLine(w, ID_PORT, port);
            combo.addedElsewhere = AddComboListLine(w, 999, "nothing");
        }
        return DialogHandler(w, m, p1, p2);
    });
    EXPECT_EQ(ok, TRUE);
    EXPECT_EQ(combo.added, TRUE);
    EXPECT_EQ(combo.addedElsewhere, 0);
    EXPECT_EQ(combo.field.bottom, combo.field.top);  // one row
    EXPECT_EQ(combo.field.right - combo.field.left + 1, 9);
    EXPECT_EQ(combo.list.top, combo.field.top + 1);
    EXPECT_EQ(combo.list.right - combo.list.left + 1, 10);
    // The slot's 8 rows are the field's 1 and the list's 7.
    EXPECT_EQ(combo.list.bottom - combo.list.top + 1, 7);
    EXPECT_TRUE(combo.listShown);
    EXPECT_EQ(combo.fieldText, "Lpt2\n");
    ASSERT_NE(GetControlSlotText(&t, ID_PORT, COMBOBOX), nullptr);
    EXPECT_STREQ(GetControlSlotText(&t, ID_PORT, COMBOBOX), "Lpt2");
    EXPECT_TRUE(Lib().dialogs.comboSlots.empty());
}

}  // namespace
}  // namespace textwin::testing
