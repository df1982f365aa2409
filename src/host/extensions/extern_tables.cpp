#include "host/extensions/extern_tables.h"

#include "foundation/host_data_calls.h"
#include "foundation/host_ui_calls.h"
#include "host/callback_table.h"
#include "host/extensions/callback_functions.h"
#include "host/extensions/data_functions.h"
#include "host/extensions/display_functions.h"
#include "host/extensions/host_entry.h"
#include "host/extensions/transfer_functions.h"
#include "host/extensions/ui_functions.h"

std::span<const TExternFunction2> GetEngineExternMethods() {
    static constexpr TExternFunction2 kRows[] = {
        {externEntry<Extern_setApplyPointerRect>, "setApplyPointerRect", 5},
        {externEntry<Extern_setDisplay>, "setDisplay", 2},
        {externEntry<Extern_registerGestureHandler>, "registerGestureHandler", 2},
        {externEntry<Extern_registerSizeChangedEventHandler>, "registerSizeChangedEventHandler", 1},
        {externEntry<Extern_popPasswdDialog>, "popPasswdDialog", 3},
        {hostEntry<Extern_popInputDialog>, "popInputDialog", 3},
        {externEntry<Extern_getFlashScaleRate>, "getFlashScaleRate", 0},
    };
    return kRows;
}

std::span<const TExternFunction2> GetFlashExternMethods() {
    static constexpr TExternFunction2 kRows[] = {
        {hostEntry<Extern_getDefinedKey>, "getDefinedKey", kAnyArgumentCount},
        {hostEntry<Extern_setDefinedKey>, "setDefinedKey", 3},
        {hostEntry<Extern_submitUAData>, "submitUAData", kAnyArgumentCount},
        {hostEntry<Extern_getPath>, "getPath", kAnyArgumentCount},
        {hostEntry<Extern_getCipherKey>, "getCipherKey", 1},
        {hostEntry<Extern_tellHost<CallJavaLetLightOn>>, "letLightOn", 0},
        {externEntry<Extern_filesUpdated>, "filesUpdated", 1},
        {externEntry<Extern_unregisterFilesUpdated>, "unregisterFilesUpdated", 0},
        {hostEntry<Extern_changeWallpaper>, "changeWallpaper", 1},
        {hostEntry<Extern_startApp>, "startApp", kAnyArgumentCount},
        {hostEntry<Extern_showLiveWallpaperPicker>, "showLiveWallpaperPicker", 0},
        {hostEntry<Extern_askHostText<CallJavaGetCurrentWallpaper>>, "getCurrentWallpaper", 0},
        {hostEntry<Extern_askHostInt<CallJavaIsWallpaperInPreviewMode>>, "isWallpaperInPreviewMode", 0},
        {hostEntry<Extern_askHostInt<CallJavaIsCurrentLauncherSupportSlideWallpaper>>,
         "isCurrentLauncherSupportSlideWallpaper", 0},
        {hostEntry<Extern_askHostInt<CallJavaIsDependenceResourceVersion>>, "isDependenceResourceVersion", 0},
        {hostEntry<Extern_askHostInt<CallJavaGetCurrentOrientation>>, "getCurrentOrientation", 0},
        {externEntry<Extern_registerHandler<kPacketCallback>>, "registerPetSetUIEventHandler", kAnyArgumentCount},
        {externEntry<Extern_unregisterHandler<kPacketCallback>>, "unregisterPetSetUIEventHandler", 0},
        {hostEntry<Extern_showToast>, "showToast", kAnyArgumentCount},
        {hostEntry<Extern_doNotices>, "doNotices", kAnyArgumentCount},
        {hostEntry<Extern_popListQueryDialog>, "popListQueryDialog", 2},
        {hostEntry<Extern_showDialog>, "showDialog", 2},
        {externEntry<Extern_registerHandler<kUserCenterCallback>>, "registerUserCenterEventHandler", kAnyArgumentCount},
        {externEntry<Extern_unregisterHandler<kUserCenterCallback>>, "unregisterUserCenterEventHandler", 0},
        {hostEntry<Extern_getUserProperty>, "getUserProperty", 1},
        {externEntry<Extern_getDomain>, "getDomain", 0},
        {externEntry<Extern_registerPhoneEventHandler>, "registerPhoneEventHandler", 4},
        {externEntry<Extern_unregisterHandler<kPhoneCallback>>, "cancelRegisterPhoneEventHandler", 0},
        {hostEntry<Extern_sendMessage<CallJavaMainProcessInvokeLiveWallpaper>>, "mainProcessInvokeLiveWallpaper", 1},
        {hostEntry<Extern_askHostInt<CallJavaIsQuillbyLiveWallpaperShownNow>>, "isQuillbyLiveWallpaperShownNow", 0},
        {hostEntry<Extern_tellHost<CallJavaPerformActionOfClickHomeButton>>, "performActionOfClickHomeButton", 0},
        {hostEntry<Extern_askHostText<CallJavaGetCurrentLiveWallpaperName>>, "getCurrentLiveWallpaperName", 0},
        {hostEntry<Extern_askHostInt<CallJavaIsLiveWallpaperSupported>>, "isLiveWallpaperSupported", 0},
        {hostEntry<Extern_askHostInt<CallJavaGetCurrentBatteryLevel>>, "getCurrentBatteryLevel", 0},
        {externEntry<Extern_registerScheduleEventHandler>, "registerScheduleEventHandler", 1},
        {externEntry<Extern_unregisterHandler<kScheduleCallback>>, "unregisterScheduleEventHandler", 0},
        {externEntry<Extern_registerHandler<kWallpaperCallback>>, "registerLiveWallpaperEventHandler", 4},
        {externEntry<Extern_unregisterHandler<kWallpaperCallback>>, "unregisterLiveWallpaperEventHandler", 0},
        {hostEntry<Extern_sendMessage<CallJavaLiveWallpaperInvokeMainProcess>>, "liveWallpaperInvokeMainProcess", 1},
        {hostEntry<Extern_liveWallpaperStartForeground>, "liveWallpaperStartForeground", kAnyArgumentCount},
        {hostEntry<Extern_askHostInt<CallJavaLiveWallpaperCanSafelyStartDesktopPet>>, "canSafelyStartDesktopPet", 0},
        {hostEntry<Extern_showToastInLiveWallpaper>, "showToastInLiveWallpaper", kAnyArgumentCount},
        {hostEntry<Extern_tellHost<CallJavaCloseQuillbyActivity>>, "closeQuillbyActivity", 0},
        {hostEntry<Extern_addUADataInLiveWallpaper>, "addUADataInLiveWallpaper", 3},
        {hostEntry<Extern_lookUp<CallJavaGetI18nMessage>>, "getI18nMessage", 1},
        {hostEntry<Extern_getI18nKey>, "getI18nKey", kAnyArgumentCount},
        {hostEntry<Extern_askHostInt<CallJavaGetI18nLanguage>>, "getI18nLanguage", 0},
        {hostEntry<Extern_lookUp<CallJavaGetValueByKey>>, "getValueByKey", 1},
        {hostEntry<Extern_setValueByKey>, "setValueByKey", 2},
        {hostEntry<Extern_sendPacket>, "sendPacket", 6},
        {hostEntry<Extern_lazyLoad>, "lazyLoad", 2},
        {hostEntry<Extern_toLazyLoad>, "toLazyLoad", 3},
        {externEntry<Extern_cancelLazyLoad>, "cancelLazyLoad", 1},
        {externEntry<Extern_registerCallBackFunction>, "registerCallBackFunction", 3},
    };
    return kRows;
}

std::span<const TExternFunction2> GetFlashConnectionMethods() {
    static constexpr TExternFunction2 kRows[] = {
        {hostEntry<Extern_downloadFile>, "downloadFile", kAnyArgumentCount},
        {externEntry<Extern_cancelDownload>, "cancelDownload", 1},
        {externEntry<Extern_downloadDone>, "downloadDone", 1},
        {externEntry<Extern_continueDownload>, "continueDownload", 1},
        {hostEntry<Extern_uploadFile>, "uploadFile", kAnyArgumentCount},
    };
    return kRows;
}
