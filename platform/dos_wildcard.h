// The one DOS wildcard matcher behind every file search: findfirst, the file dialogs and the
// executable viewer's search all ask it.
#pragma once

#include <string_view>

namespace veskor::platform {

// A DOS wildcard against one name of any length, without regard to case: "*" any run of
// characters (dots included), "?" exactly one. A name without an extension (no dot) also
// matches a pattern ending in "." or ".*" by the part before it, so "*." takes the names
// without an extension, "NAME.*" takes NAME itself and "*.*" every name. The time grows with
// the product of the two lengths at worst, never exponentially.
bool MatchDosWildcard(std::string_view pattern, std::string_view name);

}  // namespace veskor::platform
