// The natives by which the host reports to scripts under fixed names. None of them waits for a script.
#include <array>
#include <string>

#include "foundation/java_download.h"
#include "foundation/jni/java_text.h"
#include "host/flash_engine.h"
#include "host/live_wallpaper.h"
#include "host/natives/native_row.h"
#include "host/natives/native_tables.h"

namespace {

void downloadCallback(JNIEnv* env, jstring key, jstring url, jint status, jlong amount, jlong total) {
    const auto keyText = textOfJavaString(env, key);
    if (!keyText) return;
    CJavaDownload::GetInstance()->Callback(keyText->c_str(), textOfJavaString(env, url).value_or("").c_str(), status,
                                           static_cast<int32_t>(amount), static_cast<int32_t>(total));
}

void flashUploadCallback(JNIEnv* env, jstring id, jint amount, jint status) {
    const auto name = textOfJavaString(env, id);
    if (name) callBackFromHost(*name, intValues({amount, amount, status}));
}

void OnReceivePacket(std::string_view first, std::string_view second, int number) {
    constexpr int kPacketEvent = 44;
    CallBackValues values{dd_newActionValue_int(kPacketEvent), dd_newActionValue_string(first),
                          dd_newActionValue_string(second), dd_newActionValue_int(number)};
    callBackFromHost(kPacketCallback, std::move(values));
}

void nOnReceivePacket(JNIEnv* env, jstring first, jstring second, jint number) {
    OnReceivePacket(textOfJavaString(env, first).value_or(""), textOfJavaString(env, second).value_or(""), number);
}

using PhoneState = std::array<jint, 3>;

void HandlePhoneStateEvent(const PhoneState& state) {
    callBackFromHost(kPhoneCallback, intValues({state[0], state[1], state[2]}));
}

void nHandlePhoneStateEvent(JNIEnv* env, jintArray numbers) {
    PhoneState state{};
    if (!numbers || env->GetArrayLength(numbers) < std::ssize(state)) return;
    env->GetIntArrayRegion(numbers, 0, state.size(), state.data());
    HandlePhoneStateEvent(state);
}

void nIPCLiveWallpaperInvokeMainProcess(JNIEnv* env, jstring message) {
    if (const MallocText text = CnvJstringToChar(env, message)) IPCSendMsgToFlash(text.get());
}

void IPCMainProcessInvokeLiveWallpaperJNI(JNIEnv* env, jstring message) {
    auto* wallpaper = pluginNamed<LiveWallpaper>(LiveWallpaper::kClassName);
    const MallocText text = CnvJstringToChar(env, message);
    if (wallpaper && text) wallpaper->IPCMainProcessInvokeLiveWallpaper(text.get());
}

}  // namespace

NativeTable GetHttpClientMethods() {
    static const JNINativeMethod rows[] = {
        nativeRow<downloadCallback>("downloadCallback", "(Ljava/lang/String;Ljava/lang/String;IJJ)V"),
        nativeRow<flashUploadCallback>("flashUploadCallback", "(Ljava/lang/String;II)V"),
    };
    return rows;
}

NativeTable GetFlashCallBackMethods() {
    static const JNINativeMethod rows[] = {
        nativeRow<nOnReceivePacket>("onReceivePacket", "(Ljava/lang/String;Ljava/lang/String;I)V"),
        nativeRow<nHandlePhoneStateEvent>("handlePhoneStateEvent", "([I)V"),
        nativeRow<nIPCLiveWallpaperInvokeMainProcess>("ipcLiveWallpaperInvokeMainProcess", "(Ljava/lang/String;)V"),
    };
    return rows;
}

NativeTable GetLiveWallpaperMethods() {
    static const JNINativeMethod rows[] = {
        nativeRow<IPCMainProcessInvokeLiveWallpaperJNI>("ipcMainProcessInvokeLiveWallpaper", "(Ljava/lang/String;)V"),
    };
    return rows;
}
