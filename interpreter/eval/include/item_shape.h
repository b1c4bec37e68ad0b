// Shapes of value-stack items: dimensions, element sizes, array decay and the pointers that
// stand for functions. An item's Dims describe its outermost levels still to be indexed
// (Dims[0] zero: the outermost level is a pointer), its remaining pointer levels lie inside.
#pragma once

#include <cstdint>

#include "memory.h"
#include "records.h"

namespace veskor::interp {

class Interpreter;

static_assert(kMaxDims == 4);

// Position of the last nonzero dimension (0 to 4).
inline std::int16_t ItemDimensions(const StackItem& item) {
    const auto& d = item.Dims;
    return d[3] != 0 ? 4 : d[2] != 0 ? 3 : d[1] != 0 ? 2 : d[0] != 0 ? 1 : 0;
}

// Bytes of what remains after the outermost level: the inner dimensions, then either
// pointers or the base type.
inline std::int32_t InnerSize(const StackItem& item) {
    const std::int16_t k = ItemDimensions(item);
    std::int32_t n = 1;
    for (int i = 1; i < k; ++i) {
        const std::int16_t d = item.Dims[static_cast<std::size_t>(i)];
        n *= d > 1 ? d : 1;
    }
    const int innerLevels = item.PtrLevel - 1;
    const int innerDims = k > 1 ? k - 1 : 0;
    const std::int32_t element = innerLevels > innerDims ? 4 : item.Size;
    return n * element;
}

// Bytes of one element that the item's outermost level steps over.
inline std::int16_t ElementSize(const StackItem& item) {
    if (item.PtrLevel == 0) return item.Size;
    return static_cast<std::int16_t>(InnerSize(item));
}
// Bytes of the whole object an array item stands for (sizeof of an array).
std::int32_t ArrayObjectSize(const StackItem& item);
inline bool IsArrayItem(const StackItem& item) {
    return item.PtrLevel != 0 && item.Dims[0] != 0;
}
inline bool IsVoidPointer(const StackItem& item) {
    return item.PtrLevel == 1 && item.Type == kVoid && item.Dims[0] == 0 && !(item.Flags & kDesignatorFlag);
}

// Drops the outermost dimension (after indexing); adds an outermost pointer level's slot
// (after taking an address, 20 when all four are in use).
void DropOuterDimension(StackItem& item);
void AddOuterPointerSlot(StackItem& item);
// An array used as a value becomes a pointer to its first element.
void DecayArray(StackItem& item);

// Function designators: offsets into one read-only region of the run.
ProgramPointer DesignatorFor(Interpreter& in, const FunctionRecord* f);
// The run's region of designators, made at its first use.
std::uint16_t DesignatorRegion(Interpreter& in);
// The function a designator value names; nullptr for NULL; 22 for any other pointer.
FunctionRecord* DesignatedFunction(Interpreter& in, ProgramPointer p);

}  // namespace veskor::interp
