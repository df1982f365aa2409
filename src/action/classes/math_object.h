// Math: a plain object with functions and constants. It has no class and no constructor.
#pragma once

#include "action/object.h"

/// Also seeds the random sequence.
Ref<_ddActionObject> dd_initMathObject();
