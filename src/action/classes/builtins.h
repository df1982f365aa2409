// The life of the built-in classes and the global object. There is one set of them in the process, made and destroyed
// under the engine lock.
#pragma once

#include "action/function.h"

/// Makes `ddActionObjectClass`, `ddActionClassClass` and `ddActionFunctionClass`, unless they exist. No script object
/// can be made before.
void createRootClasses();

using ClassSetUp = Ref<_ddActionFunction> (*)();

/// Sets up every class and builds the global object, unless that is done, and answers it. "Sensor" belongs to the host
/// side, which passes its set-up function here.
_ddActionObject* buildGlobalObject(ClassSetUp initSensorClass = nullptr);

/// What each player takes as its global object. Null until it is built.
_ddActionObject* scriptGlobalObject() noexcept;

/// Frees the global object, every other object and all class records, and clears the globals that held them.
void destroyBuiltins() noexcept;
