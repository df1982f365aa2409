/*
 * Deletes a counted object once release drops its last reference.
 */
#include "foundation/counted.h"

void Counted::destroy() noexcept { delete this; }
