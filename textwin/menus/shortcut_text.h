// Label texts with a shortcut letter: the "~" dropped and the letter after it marked up in
// the shortcut colour, as labels, buttons and group titles draw them.
#pragma once
#include <string>

#include "types.h"

namespace textwin {

// Appends `src` up to its end or a newline, without the "~"; unless `plain`, the letter
// after it is marked up in the shortcut colour on `background`.
void AppendLabelText(std::string& dst, const char* src, bool plain, u8 background);

}  // namespace textwin
