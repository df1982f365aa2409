// The natives of the host's class Java2CFacade, in the tables by which they are registered.
#pragma once

#include <jni.h>

#include <span>

inline constexpr char kNativesClass[] = "com/quillby/jni/Java2CFacade";

using NativeTable = std::span<const JNINativeMethod>;

NativeTable GetQuillbyMethods();
NativeTable GetCommonModuleMethods();
NativeTable GetFlashEngineMethods();
NativeTable GetHttpClientMethods();
NativeTable GetFlashCallBackMethods();
NativeTable GetLiveWallpaperMethods();
NativeTable GetMediaPlayerShellMethods();

inline int GetQuillbyMethodNum() { return static_cast<int>(GetQuillbyMethods().size()); }
inline int GetCommonModuleMethodNum() { return static_cast<int>(GetCommonModuleMethods().size()); }
inline int GetFlashEngineMethodNum() { return static_cast<int>(GetFlashEngineMethods().size()); }
inline int GetHttpClientMethodNum() { return static_cast<int>(GetHttpClientMethods().size()); }
inline int GetFlashCallBackMethodNum() { return static_cast<int>(GetFlashCallBackMethods().size()); }
inline int GetLiveWallpaperMethodNum() { return static_cast<int>(GetLiveWallpaperMethods().size()); }
inline int GetMediaPlayerShellMethodNum() { return static_cast<int>(GetMediaPlayerShellMethods().size()); }
