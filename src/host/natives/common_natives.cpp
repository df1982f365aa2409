// The natives that need no engine.
#include "foundation/file_system.h"
#include "foundation/jni/java_text.h"
#include "foundation/message_box.h"
#include "foundation/quillby_frame.h"
#include "foundation/timer.h"
#include "host/natives/native_row.h"
#include "host/natives/native_tables.h"

namespace {

void nHandleEvent(JNIEnv*, jint event) {
    if (auto* frame = static_cast<QuillbyFrame*>(MPetPluginObserver::GetInstance())) frame->HandleEvent(event);
}

void setScreenSize(JNIEnv*, jint width, jint height) { PetFileSystem::SetScreenSize(width, height); }
void setDpi(JNIEnv*, jint dpi) { PetFileSystem::SetDpi(dpi); }
void setHasSDCard(JNIEnv*, jboolean present) { PetFileSystem::SetHasSDCard(present); }

void onMessgeBoxResponse(JNIEnv* env, jstring key, jint button) {
    if (const MallocText text = CnvJstringToChar(env, key)) CMessageBox::OnMessgeBoxResponse(text.get(), button);
}

void notifyTimerExpired(JNIEnv*, jint id) { TimerManager::getInstance()->NotifyTimer(id); }
jint getReleaseType(JNIEnv*) { return 0; }

}  // namespace

NativeTable GetQuillbyMethods() {
    static const JNINativeMethod rows[] = {nativeRow<nHandleEvent>("nHandleEvent", "(I)V")};
    return rows;
}

NativeTable GetCommonModuleMethods() {
    static const JNINativeMethod rows[] = {
        nativeRow<setScreenSize>("setScreenSize", "(II)V"),
        nativeRow<onMessgeBoxResponse>("onMessgeBoxResponse", "(Ljava/lang/String;I)V"),
        nativeRow<setDpi>("setDpi", "(I)V"),
        nativeRow<setHasSDCard>("setHasSDCard", "(Z)V"),
        nativeRow<notifyTimerExpired>("notifyTimerExpired", "(I)V"),
        nativeRow<getReleaseType>("getReleaseType", "()I"),
    };
    return rows;
}
