// TextField: the wrapper that a text-field reference becomes when a script treats it as an object. Scripts cannot
// construct one. A wrapper that has outlived its field reads as null and writes nothing.
#pragma once

#include "action/object.h"

struct ddDrawTextField;

extern _ddActionClass* ddActionTextFieldClass;

void dd_initTextFieldClass();

Ref<_ddActionObject> dd_newActionTextField(ddDrawTextField* field);
