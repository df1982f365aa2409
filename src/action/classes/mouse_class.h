// The Mouse object: the listeners of the pointer. Each player has its own.
#pragma once

#include "action/classes/listener_object.h"

extern _ddActionClass* ddActionMouseClass;

/// Scripts cannot construct it, so the answer is the class record.
_ddActionClass* dd_initMouseClass();
Ref<ddActionListenerObject> dd_initMouseObject();
