// What the extension functions that call the host have in common: the price, and the shapes that many of them share.
#pragma once

#include "action/script_turn.h"
#include "foundation/holders.h"
#include "host/extensions/extern_args.h"

/// Pays for a call to the host with these arguments. When that fails, the script is about to end.
bool chargeHostCall(const ExternArgs& args);

/// In place of `externEntry`, for a function that calls the host.
template <_ddActionValue (*function)(const ExternArgs&)>
_ddActionValue hostEntry(const _ddActionValue* arguments, int argc) {
    const ExternArgs args(arguments, argc);
    return chargeHostCall(args) ? function(args) : ddUndefValue;
}

/// The host's text as a string, and `fallback` when there is none.
_ddActionValue hostTextOr(const MallocText& text, const _ddActionValue& fallback);
_ddActionValue hostTextOr(const MallocText& text, const char* fallback);

// These three take no arguments.

template <void (*call)()>
_ddActionValue Extern_tellHost(const ExternArgs&) {
    call();
    return ddUndefValue;
}

template <auto call>
_ddActionValue Extern_askHostInt(const ExternArgs&) {
    return dd_newActionValue_int(call());
}

template <MallocText (*call)()>
_ddActionValue Extern_askHostText(const ExternArgs&) {
    return hostTextOr(call(), "");
}

/// (key): the host's text, or undefined.
template <MallocText (*call)(const char*)>
_ddActionValue Extern_lookUp(const ExternArgs& args) {
    const char* key = args.stringAt(0);
    return key ? hostTextOr(call(key), ddUndefValue) : ddUndefValue;
}

/// (message), which is not empty.
template <void (*call)(const char*)>
_ddActionValue Extern_sendMessage(const ExternArgs& args) {
    if (const char* message = args.filledStringAt(0)) call(message);
    return ddUndefValue;
}
