// Initialisers of declared objects: read at the current token, evaluated through the
// engine's conditional-expression hook and stored at the object's address.
#pragma once

#include <cstdint>

#include "memory.h"
#include "records.h"

namespace veskor::interp {

class Interpreter;

// One initialiser expression onto the value stack (constant mode where the object needs it).
void InitialiserValue(Interpreter& in, const Variable& v);
// Reads the initialiser at the current token, closing brace included, and stores it at
// address.
void Initializer(Interpreter& in, const Variable& v, ProgramPointer address);
// The number of elements the braced list at the current token gives an array whose first
// dimension is open; the list is passed over, not evaluated.
std::int16_t CountListElements(Interpreter& in, const Variable& array);

}  // namespace veskor::interp
