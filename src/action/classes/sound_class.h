// Sound: plays an MP3 file from the device in the mixer of the script's player.
#pragma once

#include "action/object.h"

extern _ddActionClass* ddActionSoundClass;

/// Answers the constructor.
Ref<_ddActionFunction> dd_initSoundClass();
