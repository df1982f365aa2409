// The extension functions for the host's settings, texts, statistics, packets and services. Arguments that do not fit
// call nothing.
#pragma once

#include "host/extensions/extern_args.h"

/// (name, kind[, int]) and (name, value, kind). The host has only the keys of kind 1.
_ddActionValue GetDefinedKey(const ExternArgs& args);
_ddActionValue SetDefinedKey(const ExternArgs& args);
/// (key, value)
_ddActionValue SetValueByKey(const ExternArgs& args);
/// (key): one space when the host has no value.
_ddActionValue GetUserProperty(const ExternArgs& args);

// (name) each.
_ddActionValue GetPath(const ExternArgs& args);
_ddActionValue GetCipherKey(const ExternArgs& args);

_ddActionValue GetDomain(const ExternArgs& args);
/// (key, name, value, name, value...): pairs that are not two strings are left out.
_ddActionValue GetI18nKey(const ExternArgs& args);

// (id, text[, extra]) each.
_ddActionValue SubmitUAData(const ExternArgs& args);
_ddActionValue AddUADataInLiveWallpaper(const ExternArgs& args);

/// Six strings.
_ddActionValue SendPacket(const ExternArgs& args);
/// (service[, object]): waits for the host's answer.
_ddActionValue lazyLoad(const ExternArgs& args);
