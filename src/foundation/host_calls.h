// The calls to the host that playing a movie needs: files, paths, the draw view, sound and animation events.
//
// When the host cannot be reached, lacks the method or throws, a call answers false, 0 or null. An empty text from the
// host comes back as null. A null text goes to it as null.
#pragma once

#include <jni.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "foundation/holders.h"

/// None when the host does not have the file.
std::optional<std::vector<uint8_t>> CallJavaReadFile(const char* path);
bool CallJavaWriteFile(const char* path, std::span<const uint8_t> bytes);
bool CallJavaExistFile(const char* path);

MallocText CallJavaGetRootPath();
MallocText CallJavaGetFullPath(const char* name);
MallocText CallJavaGetReleasePath();

/// These only look the view and its method up. The view is not the caller's to delete.
bool CallJavaGetDrawView_DrawNow(JNIEnv* env, jobject& view, jmethodID& method);
bool CallJavaGetDrawView_LockCanvas(JNIEnv* env, jobject& view, jmethodID& method);
bool CallJavaGetDrawView_LockCanvas_Rect(JNIEnv* env, jobject& view, jmethodID& method);
bool CallJavaGetDrawView_UnlockCanvasAndPost(JNIEnv* env, jobject& view, jmethodID& method);

/// Tells the host which pixels changed.
void CallJavaDrawNow(int left, int top, int right, int bottom);

void CallJavaOpenSoundPlayer(int format, int sampleSize, int rate, bool stereo);
/// Has the host play the first `length` bytes of the buffer that it lent us, and returns when it has taken them. False
/// when it did not.
bool CallJavaPlaySound(int length);
void CallJavaStopPlaySound(bool flag);
void CallJavaPausePlaySound();

bool CallJavaIsForeground();
void CallJavaSetPosition(int x, int y);

void CallJavaAnimationPlayComplete();
void CallJavaAnimationPlayStep();
void CallJavaAnimationPlayResume();
void CallJavaAnimationPlayOnce();
void CallJavaAnimationPlayError(int code);
