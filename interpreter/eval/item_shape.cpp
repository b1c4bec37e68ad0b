// Item dimensions, element sizes and function designators.
#include "item_shape.h"

#include <algorithm>

#include "errors.h"
#include "interpreter.h"
#include "symbol.h"

namespace veskor::interp {

// Reshapes the dimensions of stack items and maps functions to program pointers and back. Dims
// lists an array's sizes from the outside in, and a first slot of 0 marks a pointer, so taking an
// address shifts the sizes right and a dereference shifts them left. A function's pointer joins
// the selector of one shared read-only region to the function's table index.
std::int32_t ArrayObjectSize(const StackItem& item) {
    return static_cast<std::int32_t>(std::max<std::int16_t>(item.Dims[0], 1)) * InnerSize(item);
}

void DropOuterDimension(StackItem& item) {
    auto& d = item.Dims;
    d[0] = d[1];
    d[1] = d[2];
    d[2] = d[3];
    d[3] = 0;
}

void AddOuterPointerSlot(StackItem& item) {
    if (ItemDimensions(item) == 0) return;
    if (item.Dims[kMaxDims - 1] != 0) RaiseError(kTooManyDimensions);
    // Moving from the last slot down keeps a size from being overwritten before it is copied: {3,
    // 4, 0, 0} becomes {0, 3, 4, 0}.
    for (int i = kMaxDims - 1; i > 0; --i)
        item.Dims[static_cast<std::size_t>(i)] = item.Dims[static_cast<std::size_t>(i - 1)];
    item.Dims[0] = 0;
}

void DecayArray(StackItem& item) {
    if (IsArrayItem(item)) item.Dims[0] = 0;
}

std::uint16_t DesignatorRegion(Interpreter& in) {
    const std::uint16_t s = in.flags.DesignatorSelector;
    if (s != 0 && in.memory.IsLive(s) && in.memory.KindOf(s) == RegionKind::FunctionDesignator) return s;
    const std::size_t size = std::max<std::size_t>(in.areas.functionCount, 1);
    in.flags.DesignatorSelector = in.memory.Allocate(RegionKind::FunctionDesignator, size, RegionAccess::ReadOnly);
    return in.flags.DesignatorSelector;
}

ProgramPointer DesignatorFor(Interpreter& in, const FunctionRecord* f) {
    return MakePointer(DesignatorRegion(in), static_cast<std::uint16_t>(FunctionIndex(in, f)));
}

FunctionRecord* DesignatedFunction(Interpreter& in, ProgramPointer p) {
    if (p == 0) return nullptr;
    const std::uint16_t s = SelectorOf(p);
    // The offset is a table index, so it must lie below nextFunction.
    if (s != in.flags.DesignatorSelector || !in.memory.IsLive(s) ||
        in.memory.KindOf(s) != RegionKind::FunctionDesignator || OffsetOf(p) >= in.areas.nextFunction)
        RaiseError(kInvalidFunctionCall);
    return in.FunctionTable() + OffsetOf(p);
}

}  // namespace veskor::interp
