// The calls to the host that carry script values. Under the engine lock.
#pragma once

#include "action/value.h"

/// Asks for a service and waits for the answer. The fallback is null.
_ddActionValue CallJavaLazyLoad(const char* name, const _ddActionValue& value);
/// Asks for a service. The host answers later, through the script callback named `callback`.
void CallJavaToLazyLoad(const char* name, const _ddActionValue& value, const char* callback);
