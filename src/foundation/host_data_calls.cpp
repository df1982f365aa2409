#include "foundation/host_data_calls.h"

#include "foundation/file_system.h"
#include "foundation/jni/facade.h"

namespace {

MallocText askForScreen(const char* method, const char* name, const char* screen) {
    const std::string present = PetFileSystem::GetScreenKey();
    if (screen && std::string_view(screen) == kAnyScreen) screen = present.c_str();
    return callHost(method, "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", name, screen).text();
}

}  // namespace

MallocText CallJavaGetI18nMessage(const char* key) {
    const JavaAnswer answer = callHost("getI18nMessage", "(Ljava/lang/String;)Ljava/lang/String;", key);
    return answer.answered() || !key ? answer.text() : copyText(key);
}

bool CallJavaGetI18nMethod(JNIEnv* env, jobject& facade, jmethodID& method) {
    return findFacadeMethod(env, "getI18nMessage", "(Ljava/lang/String;)Ljava/lang/String;", facade, method);
}

MallocText CallJavaGetI18nKey(const char* key, std::span<const std::string> names,
                              std::span<const std::string> values) {
    return callHost("getI18nKey", "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)Ljava/lang/String;", key,
                    names, values)
        .text();
}

int CallJavaGetI18nLanguage() { return callHost("getI18NLanguage", "()I").integer(); }

MallocText CallJavaGetValueByKey(const char* key) {
    return callHost("getValueByKey", "(Ljava/lang/String;)Ljava/lang/String;", key).text();
}

void CallJavaSetValueByKey(const char* key, const char* value) {
    callHost("setValueByKey", "(Ljava/lang/String;Ljava/lang/String;)V", key, value);
}

MallocText CallJavaGetDefinedKey(const char* key) {
    const JavaAnswer answer = callHost("getDefinedKey", "(Ljava/lang/String;)Ljava/lang/String;", key);
    return answer.answered() ? copyText(answer.string().value_or("")) : nullptr;
}

void CallJavaSetDefinedKey(const char* key, const char* value) {
    callHost("setDefinedKey", "(Ljava/lang/String;Ljava/lang/String;)V", key, value);
}

MallocText CallJavaGetUserProperty(const char* name) {
    return callHost("getUserProperty", "(Ljava/lang/String;)Ljava/lang/String;", name).text();
}

MallocText CallJavaGetFilePathByName(const char* name, const char* screen) {
    return askForScreen("getFilePathByName", name, screen);
}

MallocText CallJavaGetCipherKeyByName(const char* name, const char* screen) {
    return askForScreen("getCipherKeyByName", name, screen);
}

int CallJavaIsDependenceResourceVersion() { return callHost("isDependenceResourceVersion", "()I").integer(); }

int CallJavaGetCurrentBatteryLevel() { return callHost("getCurrentBatteryLevel", "()I").integer(); }

void CallJavaAppendUA(const char* kind, const char* name, const char* value) {
    callHost("appendUA", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", kind, name, value);
}

void CallJavaAppendUA(int kind, const char* name, const char* value) {
    callHost("appendUA", "(ILjava/lang/String;Ljava/lang/String;)V", kind, name, value);
}

void CallJavaUploadFile(const char* id, const char* url, const char* file) {
    callHost("uploadFile", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", id, url, file);
}

void CallJavaSendPacket(const char* a, const char* b, const char* c, const char* d, const char* e, const char* f) {
    callHost("sendPacket",
             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
             "String;)V",
             a, b, c, d, e, f);
}

bool CallJavaDownloadFile(const char* url, const char* key) {
    return callHost("downloadFile", "(Ljava/lang/String;Ljava/lang/String;)V", url, key).answered();
}

void CallJavaCancelDownload(const char* key) { callHost("cancelDownload", "(Ljava/lang/String;)V", key); }

MallocText CallJavaGetSrvHost() { return callHost("getSrvHost", "()Ljava/lang/String;").text(); }
