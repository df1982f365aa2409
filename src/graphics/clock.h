// The start and close hooks of the graphics core, and the time base of scripts.
#pragma once

#include <cstdint>

/// The core has no state to set up or tear down; both answer true.
inline bool dd_init() { return true; }
inline bool dd_close() { return true; }

/// The wall clock in milliseconds, modulo 2^32. Take differences with wrappingSubtract.
int32_t dd_getTicks();
