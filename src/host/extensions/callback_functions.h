// The extension functions by which a script names the functions that the host and the engine call back. A callback
// runs on the object that registered it. Registering anything but a function unregisters the name.
#pragma once

#include "host/extensions/extern_args.h"

/// Makes `function` the callback `name`, and answers null.
_ddActionValue setCallBack(const char* name, const _ddActionValue& function, const _ddActionValue& self);

/// (anything, function)
template <const char* name>
_ddActionValue Extern_registerHandler(const ExternArgs& args) {
    return setCallBack(name, args[1], args.self());
}
template <const char* name>
_ddActionValue Extern_unregisterHandler(const ExternArgs& args) {
    return setCallBack(name, ddNullValue, args.self());
}

/// (event, function)
_ddActionValue Extern_registerPhoneEventHandler(const ExternArgs& args);
/// (name, function)
_ddActionValue Extern_registerCallBackFunction(const ExternArgs& args);

// (function) each.
_ddActionValue Extern_registerGestureHandler(const ExternArgs& args);
_ddActionValue Extern_registerScheduleEventHandler(const ExternArgs& args);
/// The function hears the present size at once.
_ddActionValue Extern_registerSizeChangedEventHandler(const ExternArgs& args);
_ddActionValue Extern_filesUpdated(const ExternArgs& args);
_ddActionValue Extern_unregisterFilesUpdated(const ExternArgs& args);

/// (service, object, function): asks the host, whose answer goes to the function.
_ddActionValue Extern_toLazyLoad(const ExternArgs& args);
/// (function)
_ddActionValue Extern_cancelLazyLoad(const ExternArgs& args);
