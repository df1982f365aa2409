// Color: reads and changes the colour transform of one movie clip.
#pragma once

#include "action/object.h"

extern _ddActionClass* ddActionColorClass;

/// Answers the constructor.
Ref<_ddActionFunction> dd_initColorClass();
