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

namespace {

// The functions that only pass a call on.
constexpr auto GetCurrentBatteryLevel = Extern_askHostInt<CallJavaGetCurrentBatteryLevel>;
constexpr auto GetCurrentOrientation = Extern_askHostInt<CallJavaGetCurrentOrientation>;
constexpr auto GetI18nLanguage = Extern_askHostInt<CallJavaGetI18nLanguage>;
constexpr auto IsCurrentLauncherSupportSlideWallpaper =
    Extern_askHostInt<CallJavaIsCurrentLauncherSupportSlideWallpaper>;
constexpr auto IsDependenceResourceVersion = Extern_askHostInt<CallJavaIsDependenceResourceVersion>;
constexpr auto IsLiveWallpaperSupported = Extern_askHostInt<CallJavaIsLiveWallpaperSupported>;
constexpr auto IsQuillbyLiveWallpaperShownNow = Extern_askHostInt<CallJavaIsQuillbyLiveWallpaperShownNow>;
constexpr auto IsWallpaperInPreviewMode = Extern_askHostInt<CallJavaIsWallpaperInPreviewMode>;
constexpr auto CanSafelyStartDesktopPet = Extern_askHostInt<CallJavaLiveWallpaperCanSafelyStartDesktopPet>;
constexpr auto GetCurrentLiveWallpaperName = Extern_askHostText<CallJavaGetCurrentLiveWallpaperName>;
constexpr auto GetCurrentWallpaper = Extern_askHostText<CallJavaGetCurrentWallpaper>;
constexpr auto GetI18nMessage = Extern_lookUp<CallJavaGetI18nMessage>;
constexpr auto GetValueByKey = Extern_lookUp<CallJavaGetValueByKey>;
constexpr auto LiveWallpaperInvokeMainProcess = Extern_sendMessage<CallJavaLiveWallpaperInvokeMainProcess>;
constexpr auto MainProcessInvokeLiveWallpaper = Extern_sendMessage<CallJavaMainProcessInvokeLiveWallpaper>;
constexpr auto CloseQuillbyActivity = Extern_tellHost<CallJavaCloseQuillbyActivity>;
constexpr auto LetLightOn = Extern_tellHost<CallJavaLetLightOn>;
constexpr auto PerformActionOfClickHomeButton = Extern_tellHost<CallJavaPerformActionOfClickHomeButton>;

}  // namespace

std::span<const TExternFunction2> GetEngineExternMethods() {
    static constexpr TExternFunction2 kRows[] = {
        {externEntry<Extern_setApplyPointerRect>, "setApplyPointerRect", 5},
        {externEntry<Extern_setDisplay>, "setDisplay", 2},
        {externEntry<Extern_registerGestureHandler>, "registerGestureHandler", 2},
        {externEntry<Extern_registerSizeChangedEventHandler>, "registerSizeChangedEventHandler", 1},
        {externEntry<popPasswdDialog>, "popPasswdDialog", 3},
        {hostEntry<popInputDialog>, "popInputDialog", 3},
        {externEntry<Extern_getFlashScaleRate>, "getFlashScaleRate", 0},
    };
    return kRows;
}

std::span<const TExternFunction2> GetFlashExternMethods() {
    static constexpr TExternFunction2 kRows[] = {
        {hostEntry<GetDefinedKey>, "getDefinedKey", kAnyArgumentCount},
        {hostEntry<SetDefinedKey>, "setDefinedKey", 3},
        {hostEntry<SubmitUAData>, "submitUAData", kAnyArgumentCount},
        {hostEntry<GetPath>, "getPath", kAnyArgumentCount},
        {hostEntry<GetCipherKey>, "getCipherKey", 1},
        {hostEntry<LetLightOn>, "letLightOn", 0},
        {externEntry<Extern_filesUpdated>, "filesUpdated", 1},
        {externEntry<Extern_unregisterFilesUpdated>, "unregisterFilesUpdated", 0},
        {hostEntry<ChangeWallpaper>, "changeWallpaper", 1},
        {hostEntry<StartApp>, "startApp", kAnyArgumentCount},
        {hostEntry<ShowLiveWallpaperPicker>, "showLiveWallpaperPicker", 0},
        {hostEntry<GetCurrentWallpaper>, "getCurrentWallpaper", 0},
        {hostEntry<IsWallpaperInPreviewMode>, "isWallpaperInPreviewMode", 0},
        {hostEntry<IsCurrentLauncherSupportSlideWallpaper>, "isCurrentLauncherSupportSlideWallpaper", 0},
        {hostEntry<IsDependenceResourceVersion>, "isDependenceResourceVersion", 0},
        {hostEntry<GetCurrentOrientation>, "getCurrentOrientation", 0},
        {externEntry<Extern_registerHandler<kPacketCallback>>, "registerPetSetUIEventHandler", kAnyArgumentCount},
        {externEntry<Extern_unregisterHandler<kPacketCallback>>, "unregisterPetSetUIEventHandler", 0},
        {hostEntry<ShowToast>, "showToast", kAnyArgumentCount},
        {hostEntry<doNotices>, "doNotices", kAnyArgumentCount},
        {hostEntry<PopListQueryDialog>, "popListQueryDialog", 2},
        {hostEntry<ShowDialog>, "showDialog", 2},
        {externEntry<Extern_registerHandler<kUserCenterCallback>>, "registerUserCenterEventHandler", kAnyArgumentCount},
        {externEntry<Extern_unregisterHandler<kUserCenterCallback>>, "unregisterUserCenterEventHandler", 0},
        {hostEntry<GetUserProperty>, "getUserProperty", 1},
        {externEntry<GetDomain>, "getDomain", 0},
        {externEntry<Extern_registerPhoneEventHandler>, "registerPhoneEventHandler", 4},
        {externEntry<Extern_unregisterHandler<kPhoneCallback>>, "cancelRegisterPhoneEventHandler", 0},
        {hostEntry<MainProcessInvokeLiveWallpaper>, "mainProcessInvokeLiveWallpaper", 1},
        {hostEntry<IsQuillbyLiveWallpaperShownNow>, "isQuillbyLiveWallpaperShownNow", 0},
        {hostEntry<PerformActionOfClickHomeButton>, "performActionOfClickHomeButton", 0},
        {hostEntry<GetCurrentLiveWallpaperName>, "getCurrentLiveWallpaperName", 0},
        {hostEntry<IsLiveWallpaperSupported>, "isLiveWallpaperSupported", 0},
        {hostEntry<GetCurrentBatteryLevel>, "getCurrentBatteryLevel", 0},
        {externEntry<Extern_registerScheduleEventHandler>, "registerScheduleEventHandler", 1},
        {externEntry<Extern_unregisterHandler<kScheduleCallback>>, "unregisterScheduleEventHandler", 0},
        {externEntry<Extern_registerHandler<kWallpaperCallback>>, "registerLiveWallpaperEventHandler", 4},
        {externEntry<Extern_unregisterHandler<kWallpaperCallback>>, "unregisterLiveWallpaperEventHandler", 0},
        {hostEntry<LiveWallpaperInvokeMainProcess>, "liveWallpaperInvokeMainProcess", 1},
        {hostEntry<LiveWallpaperStartQuillbyActivity>, "liveWallpaperStartForeground", kAnyArgumentCount},
        {hostEntry<CanSafelyStartDesktopPet>, "canSafelyStartDesktopPet", 0},
        {hostEntry<ShowToastInLiveWallpaper>, "showToastInLiveWallpaper", kAnyArgumentCount},
        {hostEntry<CloseQuillbyActivity>, "closeQuillbyActivity", 0},
        {hostEntry<AddUADataInLiveWallpaper>, "addUADataInLiveWallpaper", 3},
        {hostEntry<GetI18nMessage>, "getI18nMessage", 1},
        {hostEntry<GetI18nKey>, "getI18nKey", kAnyArgumentCount},
        {hostEntry<GetI18nLanguage>, "getI18nLanguage", 0},
        {hostEntry<GetValueByKey>, "getValueByKey", 1},
        {hostEntry<SetValueByKey>, "setValueByKey", 2},
        {hostEntry<SendPacket>, "sendPacket", 6},
        {hostEntry<lazyLoad>, "lazyLoad", 2},
        {hostEntry<Extern_toLazyLoad>, "toLazyLoad", 3},
        {externEntry<Extern_cancelLazyLoad>, "cancelLazyLoad", 1},
        {externEntry<Extern_registerCallBackFunction>, "registerCallBackFunction", 3},
    };
    return kRows;
}

std::span<const TExternFunction2> GetFlashConnectionMethods() {
    static constexpr TExternFunction2 kRows[] = {
        {hostEntry<DownloadFile>, "downloadFile", kAnyArgumentCount},
        {externEntry<CancelDownload>, "cancelDownload", 1},
        {externEntry<DownloadDone>, "downloadDone", 1},
        {externEntry<ContinueDownload>, "continueDownload", 1},
        {hostEntry<UploadFile>, "uploadFile", kAnyArgumentCount},
    };
    return kRows;
}
