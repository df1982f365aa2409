// Function, the class of every function object. It gives each its "prototype".
#pragma once

#include "action/function.h"

/// Fills in `ddActionFunctionClass` and answers the constructor.
Ref<_ddActionFunction> dd_initFunctionClass();
