#include "foundation/host_ui_calls.h"

#include "foundation/jni/facade.h"

namespace {

constexpr int kWaitingStyle = 0;
constexpr int kProgressStyle = 1;

}  // namespace

bool CallJavaShowAlertDialog(const char* text, int type) {
    return callHost("showAlertDialog", "(ILjava/lang/String;)Z", type, text).boolean();
}

bool CallJavaShowAlertDialog1(const char* text, int type) {
    JNIEnv* env = GetJavaEnv();
    const LocalRef<jclass> dialog = FindClass(env, "com/quillby/ui/dialog/BlockAlertDialog");
    return callStaticMethod(env, dialog.get(), "showDialog", "(ILjava/lang/String;)Z", {type, text}).boolean();
}

MallocText CallJavaShowEditDialog(const char* text, int type) {
    return callHost("showEditDialog", "(Ljava/lang/String;I)Ljava/lang/String;", text, type).text();
}

MallocText CallJavaShowListQueryDialog(const char* title, const char* items) {
    return callHost("showListQueryDialog", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", title, items)
        .text();
}

int CallJavaShowListQueryDialog(std::span<const std::string> items, int selected) {
    return callHost("showListQueryDialog", "([Ljava/lang/String;I)I", items, selected).integer(-1);
}

bool CallJavaShowProgressDialog(const char* text, bool cancelable) {
    return callHost("showProgressDialog", "(ZILjava/lang/String;)Z", cancelable, kProgressStyle, text).boolean();
}

bool CallJavaShowWaitingDialog(const char* text, bool cancelable) {
    return callHost("showWaitingDialog", "(ZILjava/lang/String;)Z", cancelable, kWaitingStyle, text).boolean();
}

bool CallJavaShowProgressDialogAsync(const char* text, bool cancelable, const char* key) {
    return callHost("showProgressDialogAsync", "(ZILjava/lang/String;Ljava/lang/String;)Z", cancelable, kProgressStyle,
                    text, key)
        .boolean();
}

bool CallJavaShowWaitingDialogAsync(const char* text, bool cancelable, const char* key) {
    return callHost("showWaitingDialogAsync", "(ZILjava/lang/String;Ljava/lang/String;)Z", cancelable, kWaitingStyle,
                    text, key)
        .boolean();
}

void CallJavaSetProgressNum(int progress) { callHost("setProgressNum", "(I)V", progress); }

void CallJavaStopWaitingDialog() { CallVoidMethod("stopWaitingDialog"); }

void CallJavaShowToast(const char* text, int position, int duration, const char* extra) {
    callHost("showToast", "(Ljava/lang/String;IILjava/lang/String;)V", text, position, duration, extra);
}

void CallJavaShowToastInLiveWallpaper(const char* text, int position, int duration, const char* extra) {
    callHost("showToastInLiveWallpaper", "(Ljava/lang/String;IILjava/lang/String;)V", text, position, duration, extra);
}

void CallJavaDoNoticesFunction(const char* kind, const char* content) {
    callHost("doNoticesFunction", "(Ljava/lang/String;Ljava/lang/String;)V", kind, content);
}

bool CallJavaSetWallPaperFromFlash(const char* path) {
    return callHost("setWallPaperFromFlash", "(Ljava/lang/String;)Z", path).boolean();
}

MallocText CallJavaGetCurrentWallpaper() { return callHost("getCurrentWallpaper", "()Ljava/lang/String;").text(); }

int CallJavaIsWallpaperInPreviewMode() { return callHost("isWallpaperInPreviewMode", "()I").integer(); }

int CallJavaIsCurrentLauncherSupportSlideWallpaper() {
    return callHost("isCurrentLauncherSupportSlideWallpaper", "()I").integer();
}

void CallJavaShowLiveWallpaperPicker() { CallVoidMethod("showLiveWallpaperPicker"); }

int CallJavaIsLiveWallpaperSupported() { return callHost("isLiveWallpaperSupported", "()I").integer(); }

MallocText CallJavaGetCurrentLiveWallpaperName() {
    return callHost("getCurrentLiveWallpaperName", "()Ljava/lang/String;").text();
}

bool CallJavaIsQuillbyLiveWallpaperShownNow() { return callHost("isQuillbyLiveWallpaperShownNow", "()Z").boolean(); }

void CallJavaLiveWallpaperInvokeMainProcess(const char* message) {
    callHost("liveWallpaperInvokeMainProcess", "(Ljava/lang/String;)V", message);
}

void CallJavaMainProcessInvokeLiveWallpaper(const char* message) {
    callHost("mainProcessInvokeLiveWallpaper", "(Ljava/lang/String;)V", message);
}

void CallJavaLiveWallpaperStartQuillbyActivity(const char* activity, const char* argument) {
    callHost("liveWallpaperStartQuillbyActivity", "(Ljava/lang/String;Ljava/lang/String;)V", activity, argument);
}

int CallJavaLiveWallpaperCanSafelyStartDesktopPet() {
    return callHost("liveWallpaperCanSafelyStartDesktopPet", "()I").integer();
}

void CallJavaCloseQuillbyActivity() { CallVoidMethod("closeQuillbyActivity"); }

void CallJavaPerformActionOfClickHomeButton() { CallVoidMethod("performActionOfClickHomeButton"); }

void CallJavaStartApp(int kind, const char* name, const char* argument) {
    callHost("startApp", "(ILjava/lang/String;Ljava/lang/String;)V", kind, name, argument);
}

void CallJavaLetLightOn() { CallVoidMethod("letLightOn"); }

int CallJavaGetCurrentOrientation() { return callHost("getCurrentOrientation", "()I").integer(); }

void CallJavaStartAlarmTimer(int id, int kind, unsigned int time) {
    callHost("startAlarmTimer", "(III)V", id, kind, static_cast<jint>(time));
}

void CallJavaStopAlarmTimer(int id) { callHost("stopAlarmTimer", "(I)V", id); }
