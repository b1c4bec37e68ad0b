// The last use of each host stream and the seek that separates reading from writing.
#include "stream_directions.h"

#include <algorithm>

namespace veskor::interp {

StreamDirections::State& StreamDirections::StateOf(std::FILE* f) {
    auto it = std::find_if(states_.begin(), states_.end(), [f](const State& s) { return s.stream == f; });
    if (it != states_.end()) return *it;
    states_.push_back(State{f});
    return states_.back();
}

bool StreamDirections::Switch(State& s) {
    if (std::fseek(s.stream, 0L, SEEK_CUR) == 0) {
        s.pushedBack = false;
        return true;
    }
    // A stream that cannot seek (a device, a pipe) switches as it did before, unless a
    // pushed-back character is still in the C library's buffer.
    return !s.pushedBack;
}

bool StreamDirections::Prepare(std::FILE* f, StreamUse use) {
    State& s = StateOf(f);
    switch (use) {
        case StreamUse::Read:
        case StreamUse::Unread:
            if (use == StreamUse::Unread && s.last == Last::Write) return false;
            if ((s.last == Last::Write || s.last == Last::Flushed) && !Switch(s)) return false;
            s.last = Last::Read;
            if (use == StreamUse::Unread) s.pushedBack = true;
            return true;
        case StreamUse::Write:
            if (s.last == Last::Read && !Switch(s)) return false;
            s.last = Last::Write;
            return true;
    }
    return false;
}

void StreamDirections::Positioned(std::FILE* f) {
    State& s = StateOf(f);
    s.last = Last::Nothing;
    s.pushedBack = false;
}

void StreamDirections::Flushed(std::FILE* f) {
    State& s = StateOf(f);
    if (s.last == Last::Write) s.last = Last::Flushed;
}

void StreamDirections::Forget(std::FILE* f) {
    std::erase_if(states_, [f](const State& s) { return s.stream == f; });
}

}  // namespace veskor::interp
