// The extension functions for the host's settings, texts, statistics, packets and services. Arguments that do not fit
// call nothing.
#pragma once

#include "host/extensions/extern_args.h"

/// (name, kind[, int]) and (name, value, kind). The host has only the keys of kind 1.
_ddActionValue Extern_getDefinedKey(const ExternArgs& args);
_ddActionValue Extern_setDefinedKey(const ExternArgs& args);
/// (key, value)
_ddActionValue Extern_setValueByKey(const ExternArgs& args);
/// (key): one space when the host has no value.
_ddActionValue Extern_getUserProperty(const ExternArgs& args);

// (name) each.
_ddActionValue Extern_getPath(const ExternArgs& args);
_ddActionValue Extern_getCipherKey(const ExternArgs& args);

_ddActionValue Extern_getDomain(const ExternArgs& args);
/// (key, name, value, name, value...): pairs that are not two strings are left out.
_ddActionValue Extern_getI18nKey(const ExternArgs& args);

// (id, text[, extra]) each.
_ddActionValue Extern_submitUAData(const ExternArgs& args);
_ddActionValue Extern_addUADataInLiveWallpaper(const ExternArgs& args);

/// Six strings.
_ddActionValue Extern_sendPacket(const ExternArgs& args);
/// (service[, object]): waits for the host's answer.
_ddActionValue Extern_lazyLoad(const ExternArgs& args);
