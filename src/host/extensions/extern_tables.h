// The extension functions that every engine registers, in the order of their registration.
#pragma once

#include <span>

#include "host/extern_function.h"

/// Those that work on the engine itself.
std::span<const TExternFunction2> GetEngineExternMethods();

/// Those that reach the host's services.
std::span<const TExternFunction2> GetFlashExternMethods();
inline int GetFlashExternMethodNum() { return static_cast<int>(GetFlashExternMethods().size()); }

/// Those that download and upload.
std::span<const TExternFunction2> GetFlashConnectionMethods();
inline int GetFlashConnectionMethodNum() { return static_cast<int>(GetFlashConnectionMethods().size()); }
