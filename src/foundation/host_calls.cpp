#include "foundation/host_calls.h"

#include "foundation/jni/facade.h"

std::optional<std::vector<uint8_t>> CallJavaReadFile(const char* path) {
    return callHost("readFile", "(Ljava/lang/String;)[B", path).bytes();
}

bool CallJavaWriteFile(const char* path, std::span<const uint8_t> bytes) {
    return callHost("writeFile", "(Ljava/lang/String;[B)V", path, bytes).answered();
}

bool CallJavaExistFile(const char* path) { return callHost("existFile", "(Ljava/lang/String;)Z", path).boolean(); }

MallocText CallJavaGetRootPath() { return callHost("getRootPath", "()Ljava/lang/String;").text(); }

MallocText CallJavaGetFullPath(const char* name) {
    return callHost("getFullPath", "(Ljava/lang/String;)Ljava/lang/String;", name).text();
}

MallocText CallJavaGetReleasePath() { return callHost("getReleasePath", "()Ljava/lang/String;").text(); }

bool CallJavaGetDrawView_DrawNow(JNIEnv* env, jobject& view, jmethodID& method) {
    return findFacadeMethod(env, "drawNow", "(IIII)V", view, method);
}

bool CallJavaGetDrawView_LockCanvas(JNIEnv* env, jobject& view, jmethodID& method) {
    return findFacadeMethod(env, "lockCanvas", "()Landroid/graphics/Canvas;", view, method);
}

bool CallJavaGetDrawView_LockCanvas_Rect(JNIEnv* env, jobject& view, jmethodID& method) {
    return findFacadeMethod(env, "lockCanvas", "(IIII)Landroid/graphics/Canvas;", view, method);
}

bool CallJavaGetDrawView_UnlockCanvasAndPost(JNIEnv* env, jobject& view, jmethodID& method) {
    return findFacadeMethod(env, "unlockCanvasAndPost", "(Landroid/graphics/Canvas;)V", view, method);
}

void CallJavaDrawNow(int left, int top, int right, int bottom) {
    callHost("drawNow", "(IIII)V", left, top, right, bottom);
}

void CallJavaOpenSoundPlayer(int format, int sampleSize, int rate, bool stereo) {
    callHost("openSoundPlayer", "(IIIZ)V", format, sampleSize, rate, stereo);
}

bool CallJavaPlaySound(int length) { return callHost("playSound", "([BI)I", jobject{}, length).answered(); }

void CallJavaStopPlaySound(bool flag) { callHost("stopPlaySound", "(Z)V", flag); }

void CallJavaPausePlaySound() { CallVoidMethod("pausePlaySound"); }

// The host spells it so.
bool CallJavaIsForeground() { return callHost("isForegroud", "()Z").boolean(); }

void CallJavaSetPosition(int x, int y) { callHost("setPosition", "(II)V", x, y); }

void CallJavaAnimationPlayComplete() { CallVoidMethod("animationPlayComplete"); }

void CallJavaAnimationPlayStep() { CallVoidMethod("animationPlayStep"); }

void CallJavaAnimationPlayResume() { CallVoidMethod("animationPlayResume"); }

void CallJavaAnimationPlayOnce() { CallVoidMethod("animationPlayOnce"); }

void CallJavaAnimationPlayError(int code) { callHost("animationPlayError", "(I)V", code); }
