// The key codes as the library's applications name them, their display names for menu
// accelerators, and the shift flags.
#pragma once
#include "key_codes.h"
#include "types.h"

namespace textwin {

using enum veskor::platform::KeyCode;

using enum veskor::platform::ShiftFlag;

using veskor::platform::AltKeys;

struct KeyNameEntry {
    u16 key;
    const char* name;
};
// Display names of keys for menu accelerators; ends with {0xFFFF, nullptr}.
extern const KeyNameEntry KeyNames[77];

// The name shown for a key code, or nullptr.
const char* KeyName(u16 key);

}  // namespace textwin
