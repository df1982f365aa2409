// The script class "Sensor". Its objects share the one source: the last to start listening is the only one that hears,
// and it lives for as long as it listens, whether or not a script holds it.
#pragma once

#include "action/function.h"

extern _ddActionClass* ddActionSensorClass;

Ref<_ddActionFunction> dd_initSensorClass();

/// For the end of a player: a Sensor that listens for its movie stops.
void stopSensorOf(const _ddPlayer* player);
/// For the engine's end: whoever listens stops, and the source is deleted.
void closeSensorSource();
