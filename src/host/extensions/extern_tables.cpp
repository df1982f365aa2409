#include "host/extensions/extern_tables.h"

#include "host/callback_table.h"
#include "host/extensions/callback_functions.h"
#include "host/extensions/display_functions.h"

std::span<const TExternFunction2> GetEngineExternMethods() {
    static constexpr TExternFunction2 kRows[] = {
        {externEntry<Extern_setApplyPointerRect>, "setApplyPointerRect", 5},
        {externEntry<Extern_setDisplay>, "setDisplay", 2},
        {externEntry<Extern_registerGestureHandler>, "registerGestureHandler", 2},
        {externEntry<Extern_registerSizeChangedEventHandler>, "registerSizeChangedEventHandler", 1},
        {externEntry<Extern_getFlashScaleRate>, "getFlashScaleRate", 0},
    };
    return kRows;
}

std::span<const TExternFunction2> GetFlashExternMethods() {
    static constexpr TExternFunction2 kRows[] = {
        {externEntry<Extern_filesUpdated>, "filesUpdated", 1},
        {externEntry<Extern_unregisterFilesUpdated>, "unregisterFilesUpdated", 0},
        {externEntry<Extern_registerHandler<kPacketCallback>>, "registerPetSetUIEventHandler", kAnyArgumentCount},
        {externEntry<Extern_unregisterHandler<kPacketCallback>>, "unregisterPetSetUIEventHandler", 0},
        {externEntry<Extern_registerHandler<kUserCenterCallback>>, "registerUserCenterEventHandler", kAnyArgumentCount},
        {externEntry<Extern_unregisterHandler<kUserCenterCallback>>, "unregisterUserCenterEventHandler", 0},
        {externEntry<Extern_registerPhoneEventHandler>, "registerPhoneEventHandler", 4},
        {externEntry<Extern_unregisterHandler<kPhoneCallback>>, "cancelRegisterPhoneEventHandler", 0},
        {externEntry<Extern_registerScheduleEventHandler>, "registerScheduleEventHandler", 1},
        {externEntry<Extern_unregisterHandler<kScheduleCallback>>, "unregisterScheduleEventHandler", 0},
        {externEntry<Extern_registerHandler<kWallpaperCallback>>, "registerLiveWallpaperEventHandler", 4},
        {externEntry<Extern_unregisterHandler<kWallpaperCallback>>, "unregisterLiveWallpaperEventHandler", 0},
        {externEntry<Extern_toLazyLoad>, "toLazyLoad", 3},
        {externEntry<Extern_cancelLazyLoad>, "cancelLazyLoad", 1},
        {externEntry<Extern_registerCallBackFunction>, "registerCallBackFunction", 3},
    };
    return kRows;
}
