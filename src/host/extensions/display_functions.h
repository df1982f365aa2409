// The extension functions on how the movie lies on the screen.
#pragma once

#include "host/extensions/extern_args.h"

/// (flag, left, top, right, bottom): stored movies call it, and it has no effect.
_ddActionValue Extern_setApplyPointerRect(const ExternArgs& args);
/// (fullScreen, keepPosition)
_ddActionValue Extern_setDisplay(const ExternArgs& args);
_ddActionValue Extern_getFlashScaleRate(const ExternArgs& args);
