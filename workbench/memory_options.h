// The Memory Options dialog: the six limits of a run, their use by a paused program and
// the unused heap.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "config.h"
#include "dialog.h"
#include "interpreter.h"
#include "workbench_state.h"

namespace veskor::workbench {

void MemoryOptions();

// What a paused program uses of each limit, in the dialog's row order (program size, data
// space, symbol table, variables, functions, stack items); zeros while no run holds its areas.
std::array<unsigned long, 6> MemoryUse(const interp::Interpreter* in);

// Bytes the program could still obtain with malloc: a block of at most 64 KB for every
// selector not in use, no more than the machine has available.
unsigned long UnusedHeap(std::size_t liveRegions, unsigned long hostAvailable);
// The same for the interpreter (nullptr: no program) on this machine.
unsigned long UnusedHeap(const interp::Interpreter* in);

// A limit as the dialog commits it: C's atol of the text, cut to 16 bits.
std::uint16_t LimitFromText(const char* text);

textwin::DialogTemplate& MemoryTemplate();

}  // namespace veskor::workbench
