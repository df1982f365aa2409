// The Key object: the state of the keyboard, its codes and its listeners. Each player has its own.
#pragma once

#include "action/classes/listener_object.h"

extern _ddActionClass* ddActionKeyClass;

/// Scripts cannot construct it, so the answer is the class record.
_ddActionClass* dd_initKeyClass();
Ref<ddActionListenerObject> dd_initKeyObject();
