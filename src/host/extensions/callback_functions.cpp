#include "host/extensions/callback_functions.h"

#include "host/flash_engine.h"
#include "host/value_calls.h"

_ddActionValue setCallBack(const char* name, const _ddActionValue& function, const _ddActionValue& self) {
    CFlashEngine::GetInstance()->RegisterCallBackFunction(name, function, self);
    return ddNullValue;
}

_ddActionValue Extern_registerPhoneEventHandler(const ExternArgs& args) {
    // Movies rely on this event leaving the handler as it is.
    constexpr int kIgnoredEvent = 13;
    const bool isInteger = args[0].isInt() || args[0].tag() == ValueTag::Long;
    if (isInteger && args[0].asLong() == kIgnoredEvent) return ddNullValue;
    return setCallBack(kPhoneCallback, args[1], args.self());
}

_ddActionValue Extern_registerCallBackFunction(const ExternArgs& args) {
    const char* name = args.stringAt(0);
    return name ? setCallBack(name, args[1], args.self()) : ddNullValue;
}

_ddActionValue Extern_registerGestureHandler(const ExternArgs& args) {
    return setCallBack(kGestureCallback, args[0], args.self());
}

_ddActionValue Extern_registerScheduleEventHandler(const ExternArgs& args) {
    return args.count() > 0 ? setCallBack(kScheduleCallback, args[0], args.self()) : ddNullValue;
}

_ddActionValue Extern_registerSizeChangedEventHandler(const ExternArgs& args) {
    if (args.count() == 0) return ddUndefValue;
    setCallBack(kSizeChangeCallback, args[0], args.self());
    CFlashEngine::GetInstance()->SizeChangedCallback();
    return ddNullValue;
}

_ddActionValue Extern_filesUpdated(const ExternArgs& args) {
    if (args.count() > 0) setCallBack(kFilesUpdatedCallback, args[0], args.self());
    return ddUndefValue;
}

_ddActionValue Extern_unregisterFilesUpdated(const ExternArgs&) {
    CFlashEngine::GetInstance()->UnRegisterCallBackFunction(kFilesUpdatedCallback);
    return ddUndefValue;
}

_ddActionValue Extern_toLazyLoad(const ExternArgs& args) {
    const char* service = args.stringAt(0);
    if (!service || !args[1].isObject()) return ddNullValue;
    const auto key = CFlashEngine::GetInstance()->RegisterCallBackFunction(args[2], args.self());
    if (key) CallJavaToLazyLoad(service, args[1], key->c_str());
    return ddNullValue;
}

_ddActionValue Extern_cancelLazyLoad(const ExternArgs& args) {
    CFlashEngine::GetInstance()->UnRegisterCallBackFunction(args[0]);
    return ddNullValue;
}
