// The calls to the host for dialogs, notices, the wallpaper and the phone. Their numbers and texts are the host's to
// interpret. Fallbacks are as in host_calls.h, unless one is named here.
#pragma once

#include <span>
#include <string>

#include "foundation/holders.h"

/// The modal dialogs hold the calling thread for as long as the user takes.
bool CallJavaShowAlertDialog(const char* text, int type);
/// The same through the host's dialog class instead of the facade.
bool CallJavaShowAlertDialog1(const char* text, int type);
MallocText CallJavaShowEditDialog(const char* text, int type);
MallocText CallJavaShowListQueryDialog(const char* title, const char* items);
/// The chosen index; the fallback is -1.
int CallJavaShowListQueryDialog(std::span<const std::string> items, int selected);

bool CallJavaShowProgressDialog(const char* text, bool cancelable);
bool CallJavaShowWaitingDialog(const char* text, bool cancelable);
/// The host reports the button later, under `key`.
bool CallJavaShowProgressDialogAsync(const char* text, bool cancelable, const char* key);
bool CallJavaShowWaitingDialogAsync(const char* text, bool cancelable, const char* key);
void CallJavaSetProgressNum(int progress);
void CallJavaStopWaitingDialog();
/// The host has no method for this.
inline void CallJavaStopDialogInTwoThreads() {}

void CallJavaShowToast(const char* text, int position, int duration, const char* extra);
void CallJavaShowToastInLiveWallpaper(const char* text, int position, int duration, const char* extra);
void CallJavaDoNoticesFunction(const char* kind, const char* content);

bool CallJavaSetWallPaperFromFlash(const char* path);
MallocText CallJavaGetCurrentWallpaper();
int CallJavaIsWallpaperInPreviewMode();
int CallJavaIsCurrentLauncherSupportSlideWallpaper();
void CallJavaShowLiveWallpaperPicker();
int CallJavaIsLiveWallpaperSupported();
MallocText CallJavaGetCurrentLiveWallpaperName();
bool CallJavaIsQuillbyLiveWallpaperShownNow();

/// The main process and the live wallpaper's exchange plain texts through these two.
void CallJavaLiveWallpaperInvokeMainProcess(const char* message);
void CallJavaMainProcessInvokeLiveWallpaper(const char* message);
void CallJavaLiveWallpaperStartQuillbyActivity(const char* activity, const char* argument);
int CallJavaLiveWallpaperCanSafelyStartDesktopPet();

void CallJavaCloseQuillbyActivity();
void CallJavaPerformActionOfClickHomeButton();
void CallJavaStartApp(int kind, const char* name, const char* argument);
void CallJavaLetLightOn();
int CallJavaGetCurrentOrientation();
void CallJavaStartAlarmTimer(int id, int kind, unsigned int time);
void CallJavaStopAlarmTimer(int id);
