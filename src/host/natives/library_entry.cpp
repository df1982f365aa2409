// The library's two exported functions. Both run while no native does.
#include <jni.h>

#include <memory>

#include "foundation/PetThread/thread.h"
#include "foundation/guarded.h"
#include "foundation/jni/facade.h"
#include "foundation/message_box.h"
#include "foundation/quillby_frame.h"
#include "foundation/timer.h"
#include "host/flash_engine.h"
#include "host/java_values.h"
#include "host/live_wallpaper.h"
#include "host/natives/native_tables.h"
#include "player/media_player_shell.h"
#include "player/sound/sound_mixer.h"

namespace {

[[maybe_unused]] const int kEngineAnchor = LinkStaticDLLCFlashEngine();
[[maybe_unused]] const int kWallpaperAnchor = LinkStaticDLLLiveWallpaper();

void startLibrary(JNIEnv* env) {
    MPetPluginObserver::SetInstance(std::make_unique<QuillbyFrame>().release());
    // Making a plug-in takes the engine lock, for which the first message could not wait while a dialog is open.
    pluginNamed<LiveWallpaper>(LiveWallpaper::kClassName);

    // A table that the host's class refuses is skipped.
    for (const auto table : {GetQuillbyMethods, GetCommonModuleMethods, GetFlashEngineMethods, GetHttpClientMethods,
                             GetFlashCallBackMethods, GetLiveWallpaperMethods, GetMediaPlayerShellMethods}) {
        jniRegisterNativeMethods(env, kNativesClass, table());
    }
    loadValueClasses(env);
    RegisterClassHelperWithGetInstance(env, kFacadeClass);

    ThreadManager::WrapCurrentThread()->SetName("mainThread");
    TimerManager::getInstance()->getTimerThread();
}

void endLibrary() {
    CFlashEngine::DestroyFlashEngine();
    closeMediaPlayerLib();
    std::unique_ptr<MPetPluginObserver> frame(MPetPluginObserver::GetInstance());
    MPetPluginObserver::SetInstance(nullptr);
    frame.reset();
    closeSoundOutput();

    TimerManager::getInstance()->stopTimerThread();
    ThreadManager::UnwrapCurrentThread();
    releaseValueClasses();
    releaseClassHelpers();
    CMessageBox::removeAllMessageBoxCbks();
}

}  // namespace

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    cached_jvm = vm;
    JNIEnv* env = GetJavaEnv();
    return env && runGuarded([env] { startLibrary(env); }) ? JNI_VERSION_1_4 : JNI_ERR;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) { runGuarded(endLibrary); }
