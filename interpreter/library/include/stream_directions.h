// What a program did last on each host stream, so that no call reaches the C library in a
// state it leaves undefined: a switch between reading and writing goes through a seek to the
// current position first, and a character is never pushed back onto a stream last written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace veskor::interp {

enum class StreamUse : std::uint8_t {
    Read,    // getc, fgets, fread, fscanf and the like
    Write,   // putc, fputs, fwrite, fprintf and the like
    Unread,  // ungetc
};

class StreamDirections {
public:
    // Readies f for the use. False when the use must not reach the C library: a pushback
    // onto a stream last written, or a switch a stream that cannot seek cannot make safely.
    bool Prepare(std::FILE* f, StreamUse use);
    // fseek or rewind moved f: the next call may read or write.
    void Positioned(std::FILE* f);
    // fflush wrote out what f held: reading may follow a write.
    void Flushed(std::FILE* f);
    // f is about to be closed; a later stream at its address starts afresh.
    void Forget(std::FILE* f);
    void Clear() { states_.clear(); }

private:
    enum class Last : std::uint8_t { Nothing, Read, Write, Flushed };
    struct State {
        std::FILE* stream = nullptr;
        Last last = Last::Nothing;
        bool pushedBack = false;  // an ungetc since the last seek
    };
    State& StateOf(std::FILE* f);
    // The seek between reading and writing; false when it fails over a pushback.
    static bool Switch(State& s);

    std::vector<State> states_;  // a handful of streams at most
};

}  // namespace veskor::interp
