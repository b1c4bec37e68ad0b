// What one run holds beyond the context, the engine flags and the work areas: the state of
// statements and calls, and the handle of the program's library. The Interpreter owns one;
// each run starts it afresh and ends it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "execution.h"

namespace veskor::interp {

// The library's state within one interpreter. Its type is the library's own: the core keeps
// it behind this base and never looks inside.
struct LibraryState {
    virtual ~LibraryState() = default;
};

// The program's library as the core sees it: its state, and the names of its functions for
// the tokeniser and the link pass. The run driver attaches the library when a run starts;
// until then no name is a library function.
struct LibraryHandle {
    std::unique_ptr<LibraryState> state;
    std::int16_t (*codeOf)(std::string_view name) = nullptr;

    // The code of a library function's name; 0 for any other name.
    std::int16_t CodeOf(std::string_view name) const { return codeOf != nullptr ? codeOf(name) : 0; }
};

struct RunState {
    Execution execution;
    LibraryHandle library;
};

}  // namespace veskor::interp
