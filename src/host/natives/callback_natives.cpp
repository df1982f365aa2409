// The natives by which the host reports to scripts under fixed names. None of them waits for a script.
#include <array>
#include <string>

#include "foundation/java_download.h"
#include "foundation/jni/java_text.h"
#include "host/flash_engine.h"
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

void nOnReceivePacket(JNIEnv* env, jstring first, jstring second, jint number) {
    constexpr int kPacketEvent = 44;
    const auto text = [env](jstring string) {
        return dd_newActionValue_string(textOfJavaString(env, string).value_or(""));
    };
    CallBackValues values{dd_newActionValue_int(kPacketEvent), text(first), text(second),
                          dd_newActionValue_int(number)};
    callBackFromHost(kPacketCallback, std::move(values));
}

void nHandlePhoneStateEvent(JNIEnv* env, jintArray numbers) {
    std::array<jint, 3> state{};
    if (!numbers || env->GetArrayLength(numbers) < std::ssize(state)) return;
    env->GetIntArrayRegion(numbers, 0, state.size(), state.data());
    callBackFromHost(kPhoneCallback, intValues({state[0], state[1], state[2]}));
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
    };
    return rows;
}
