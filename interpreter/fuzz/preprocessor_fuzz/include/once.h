/*
 * Includes itself, but ONCE is defined first, so the inner pass skips everything.
 */
#ifndef ONCE
#define ONCE 1
#include "once.h"
#endif
