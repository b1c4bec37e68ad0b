// The Memory Options dialog: the six limits of a run, their use by a paused program and
// the unused heap.
#include "memory_options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "commands.h"
#include "memory.h"
#include "menus.h"
#include "messages.h"
#include "settings.h"

namespace veskor::workbench {

using textwin::CurrentOptions;
using textwin::WorkbenchOptions;

namespace {

// One row of the dialog: the label, the limit it shows and the ids of its edit box and of
// its "used" figure.
struct LimitRow {
    const char* label;
    s16 labelWidth;
    // A pointer to member lets one loop read the limit out of any WorkbenchOptions and another
    // write it back, with no switch over the six fields.
    u16 WorkbenchOptions::*limit;
    // The label and the edit box share this id, so a lookup must also pass the control class (TEXT
    // or EDITBOX) to reach the right one.
    s16 editId;
    const char* editHelp;
    s16 usedId;
    const char* usedHelp;
};

// The row order is a contract with MemoryUse: MemoryOptions pairs row k with used[k], so a row
// moved here must move in the array returned there too.
constexpr std::array<LimitRow, 6> kLimitRows = {{
    {"~Program size:", 13, &WorkbenchOptions::ProgramSize, ID_PROGSIZE, "ID_PROGSIZE", ID_PSUSED, "ID_PSUSED"},
    {"~Data space:", 11, &WorkbenchOptions::DataSpace, ID_DATASPACE, "ID_DATASPACE", ID_DSUSED, "ID_DSUSED"},
    {"S~ymbol table:", 13, &WorkbenchOptions::SymbolTable, ID_SYMBOLTABLE, "ID_SYMBOLTABLE", ID_SYUSED, "ID_SYUSED"},
    {"~Variables:", 10, &WorkbenchOptions::Variables, ID_VARIABLES, "ID_VARIABLES", ID_VAUSED, "ID_VAUSED"},
    {"~Functions:", 10, &WorkbenchOptions::Functions, ID_FUNCTIONS, "ID_FUNCTIONS", ID_FNUSED, "ID_FNUSED"},
    {"~Stack items:", 13, &WorkbenchOptions::StackItems, ID_STACK, "ID_STACK", ID_STUSED, "ID_STUSED"},
}};

constexpr std::size_t kSelectors = 0xFFFF;  // selector 0 is NULL

textwin::DialogTemplate MakeMemoryDialog() {
    using namespace textwin;
    DialogTemplate t;
    t.helpName = "MemoryDB";
    t.title = "Memory Options";
    t.height = 19;
    t.width = 41;
    std::size_t slot = 0;
    for (std::size_t k = 0; k < kLimitRows.size(); ++k) {
        const LimitRow& row = kLimitRows[k];
        const s16 y = static_cast<s16>(2 * (k + 1) - 1);
        t.controls[slot++] = MakeSlot(TEXT, 3, y, 1, row.labelWidth, row.editId, row.editHelp, row.label);
        t.controls[slot++] = MakeSlot(EDITBOX, 18, y, 1, 10, row.editId, row.editHelp);
        t.controls[slot++] = MakeSlot(TEXT, 29, y, 1, 8, row.usedId, row.usedHelp);
    }
    t.controls[slot++] = MakeSlot(TEXT, 3, 13, 1, 12, 0, "0", "Unused heap:");
    t.controls[slot++] = MakeSlot(TEXT, 18, 13, 1, 10, ID_HEAPLEFT, "ID_HEAPLEFT");
    t.controls[slot++] = MakeSlot(BUTTON, 3, 15, 1, 8, ID_OK, "ID_OK", "   ~OK   ", 1);
    t.controls[slot++] = MakeSlot(BUTTON, 15, 15, 1, 8, ID_CANCEL, "ID_CANCEL", " ~Cancel ", 1);
    t.controls[slot++] = MakeSlot(BUTTON, 27, 15, 1, 8, ID_HELP, "ID_HELP", "  ~Help  ", 1);
    return t;
}

unsigned long HostAvailableBytes() {
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf returns -1 when it can't tell. The 0 returned here then makes UnusedHeap show 0,
    // where a cast of -1 would show a huge figure.
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<unsigned long>(pages) * static_cast<unsigned long>(pageSize);
}

}  // namespace

std::array<unsigned long, 6> MemoryUse(const interp::Interpreter* in) {
    if (in == nullptr || !in->AreasAllocated()) return {};
    const interp::Ctx& ctx = in->ctx;
    const auto* table = in->areas.variables.get();
    // The pointer difference counts table entries, not bytes, and is taken only when both pointers
    // are set.
    const unsigned long variables =
        ctx.NextVar != nullptr && table != nullptr ? static_cast<unsigned long>(ctx.NextVar - table) : 0;
    // Same order as kLimitRows. Signed counts are raised to 0 before the cast, since -1 would turn
    // into an enormous unsigned number. The data offset counts only while NextData still points
    // into the data area's own selector; an offset in another region would say nothing about this
    // limit.
    return {
        static_cast<unsigned long>(std::max<std::int32_t>(in->areas.programBytes, 0)),
        interp::SelectorOf(ctx.NextData) == in->areas.dataSelector
            ? static_cast<unsigned long>(interp::OffsetOf(ctx.NextData))
            : 0ul,
        static_cast<unsigned long>(in->identifiers.Count()),
        variables,
        static_cast<unsigned long>(in->areas.nextFunction),
        static_cast<unsigned long>(std::max<std::int32_t>(ctx.Stackptr, 0)),
    };
}

unsigned long UnusedHeap(std::size_t liveRegions, unsigned long hostAvailable) {
    // The comparison comes first because the subtraction is unsigned and would wrap. With 10 live
    // regions 65525 selectors are free; with 65535 or more, none.
    const std::size_t freeSelectors = liveRegions < kSelectors ? kSelectors - liveRegions : 0;
    return std::min<unsigned long>(static_cast<unsigned long>(freeSelectors) * interp::kMaxRegionSize, hostAvailable);
}

unsigned long UnusedHeap(const interp::Interpreter* in) {
    return UnusedHeap(in != nullptr ? in->memory.LiveCount() : 0, HostAvailableBytes());
}

// Parsing stops at the first character that is no digit, so "12abc" gives 12 and text without a
// leading number gives 0. Larger values keep their low 16 bits: "70000" becomes 4464 and "-1"
// becomes 65535.
std::uint16_t LimitFromText(const char* text) {
    if (text == nullptr) return 0;
    return static_cast<std::uint16_t>(static_cast<unsigned long>(std::strtol(text, nullptr, 10)) & 0xFFFFu);
}

textwin::DialogTemplate& MemoryTemplate() {
    auto& t = Wb().memoryDialog;
    // Built on the first call and then kept in the workbench state, so texts set in its slots last
    // from one opening of the dialog to the next.
    if (!t) t = std::make_unique<textwin::DialogTemplate>(MakeMemoryDialog());
    return *t;
}

void MemoryOptions() {
    using namespace textwin;
    DialogTemplate& t = MemoryTemplate();
    // A full copy, so that the options this dialog doesn't show go back unchanged through
    // SetOptions.
    WorkbenchOptions options = CurrentOptions();
    const interp::Interpreter* in = Wb().interp.get();
    const auto used = MemoryUse(in);
    char text[32];
    for (std::size_t k = 0; k < kLimitRows.size(); ++k) {
        const LimitRow& row = kLimitRows[k];
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(options.*row.limit));
        SetControlSlotText(&t, row.editId, text, EDITBOX);
        // Padded to 8 places, the width of the "used" control, so the figures line up on the
        // right.
        std::snprintf(text, sizeof text, "%8lu", used[k]);
        SetControlSlotText(&t, row.usedId, text, TEXT);
    }
    std::snprintf(text, sizeof text, "%lu", UnusedHeap(in));
    SetControlSlotText(&t, ID_HEAPLEFT, text, TEXT);

    // Leaving here drops the edits: options is a local copy, and text left in the template is
    // overwritten by the loop above at the next opening.
    if (!RunDialog(Wb().applWnd, &t, TRUE, nullptr)) return;
    for (const LimitRow& row : kLimitRows)
        options.*row.limit = LimitFromText(GetControlSlotText(&t, row.editId, EDITBOX));
    SetOptions(options);
}

}  // namespace veskor::workbench
