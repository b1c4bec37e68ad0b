// Shapes of value-stack items: dimensions, element sizes, array decay and the pointers that
// stand for functions. An item's Dims describe its outermost levels still to be indexed
// (Dims[0] zero: the outermost level is a pointer), its remaining pointer levels lie inside.
#pragma once

#include <cstdint>

#include "memory.h"
#include "records.h"

namespace veskor::interp {

class Interpreter;

// Position of the last nonzero dimension (0 to 4).
std::int16_t ItemDimensions(const StackItem& item);
// Bytes of one element that the item's outermost level steps over.
std::int16_t ElementSize(const StackItem& item);
// Bytes of the whole object an array item stands for (sizeof of an array).
std::int32_t ArrayObjectSize(const StackItem& item);
bool IsArrayItem(const StackItem& item);
bool IsVoidPointer(const StackItem& item);

// Drops the outermost dimension (after indexing); adds an outermost pointer level's slot
// (after taking an address, 20 when all four are in use).
void DropOuterDimension(StackItem& item);
void AddOuterPointerSlot(StackItem& item);
// An array used as a value becomes a pointer to its first element.
void DecayArray(StackItem& item);

// Function designators: offsets into one read-only region of the run.
ProgramPointer DesignatorFor(Interpreter& in, const FunctionRecord* f);
// The function a designator value names; nullptr for NULL; 22 for any other pointer.
FunctionRecord* DesignatedFunction(Interpreter& in, ProgramPointer p);

}  // namespace veskor::interp
