// A saved place in the token stream: the current token with everything reading it set, so
// that a loop or a re-read can go back to it exactly.
#pragma once

#include "context.h"
#include "interpreter.h"

namespace veskor::interp {

struct TokenPosition {
    ProgramPointer progptr = 0;
    std::uint8_t token = 0;
    Value8 value;
    std::int16_t curfile = 0;
    std::int16_t curline = 0;
    Variable* curvar = nullptr;
    FunctionRecord* curfunction = nullptr;
    bool tagExpected = false;
};

inline TokenPosition SavePosition(const Interpreter& in) {
    const Ctx& c = in.ctx;
    return {c.Progptr, c.Token, c.TokenValue, c.Curfile, c.Curline, c.Curvar, c.Curfunction, in.flags.TagExpected};
}

inline void RestorePosition(Interpreter& in, const TokenPosition& p) {
    Ctx& c = in.ctx;
    c.Progptr = p.progptr;
    c.Token = p.token;
    c.TokenValue = p.value;
    c.Curfile = p.curfile;
    c.Curline = p.curline;
    c.Curvar = p.curvar;
    c.Curfunction = p.curfunction;
    in.flags.TagExpected = p.tagExpected;
}

}  // namespace veskor::interp
