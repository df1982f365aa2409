#include "host/live_wallpaper.h"

#include "foundation/file_system.h"
#include "host/flash_engine.h"

RuntimeClass LiveWallpaper::classLiveWallpaper{kClassName, CreateObject, &BaseClass::classBaseClass};

namespace {

const Class_List registration(&LiveWallpaper::classLiveWallpaper);

constexpr int kFromWallpaperEvent = 39;
constexpr int kFromMainProcessEvent = 40;

void tellScript(const char* callback, int event, const char* message) {
    CallBackValues values{dd_newActionValue_int(event), dd_newActionValue_string(message)};
    callBackFromHost(callback, std::move(values));
}

}  // namespace

int LinkStaticDLLLiveWallpaper() { return 0; }

void LiveWallpaper::IPCMainProcessInvokeLiveWallpaper(const char* message) {
    if (std::string_view(message) == "reloadCurrentPath") return PetFileSystem::setMustReloadCurrentPath(true);
    IPCSendMsgToFlash(message);
}

void LiveWallpaper::IPCSendMsgToFlash(const char* message) {
    tellScript(kWallpaperCallback, kFromMainProcessEvent, message);
}

void IPCSendMsgToFlash(const char* message) { tellScript(kPhoneCallback, kFromWallpaperEvent, message); }
