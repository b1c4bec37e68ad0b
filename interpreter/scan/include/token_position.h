// Saving and restoring the reading position (a TokenPosition), so that a loop or a re-read
// can go back to a place in the token stream exactly.
#pragma once

#include "context.h"
#include "interpreter.h"

namespace veskor::interp {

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
