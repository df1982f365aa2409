// The calls to the host for translated texts, settings, statistics and the network. Fallbacks are as in host_calls.h,
// unless one is named here.
#pragma once

#include <jni.h>

#include <span>
#include <string>

#include "foundation/holders.h"

/// The fallback is the key itself, so that a script always has a text to show.
MallocText CallJavaGetI18nMessage(const char* key);
/// Only looks the facade and that method up.
bool CallJavaGetI18nMethod(JNIEnv* env, jobject& facade, jmethodID& method);
MallocText CallJavaGetI18nKey(const char* key, std::span<const std::string> names, std::span<const std::string> values);
int CallJavaGetI18nLanguage();

MallocText CallJavaGetValueByKey(const char* key);
void CallJavaSetValueByKey(const char* key, const char* value);
/// An empty text for a key that the host does not know; null only as the fallback.
MallocText CallJavaGetDefinedKey(const char* key);
void CallJavaSetDefinedKey(const char* key, const char* value);
MallocText CallJavaGetUserProperty(const char* name);

/// The host files its resources by screen size. For this `screen` it is told the present one.
inline constexpr char kAnyScreen[] = "all";
MallocText CallJavaGetFilePathByName(const char* name, const char* screen);
MallocText CallJavaGetCipherKeyByName(const char* name, const char* screen);
int CallJavaIsDependenceResourceVersion();
int CallJavaGetCurrentBatteryLevel();

/// Adds to the usage statistics.
void CallJavaAppendUA(const char* kind, const char* name, const char* value);
void CallJavaAppendUA(int kind, const char* name, const char* value);

void CallJavaUploadFile(const char* id, const char* url, const char* file);
void CallJavaSendPacket(const char* a, const char* b, const char* c, const char* d, const char* e, const char* f);
/// False when the host did not take the request.
bool CallJavaDownloadFile(const char* url, const char* key);
void CallJavaCancelDownload(const char* key);
MallocText CallJavaGetSrvHost();
