#include "host/value_calls.h"

#include "foundation/jni/facade.h"
#include "host/java_values.h"

_ddActionValue CallJavaLazyLoad(const char* name, const _ddActionValue& value) {
    JNIEnv* env = GetJavaEnv();
    if (!env) return ddNullValue;
    const auto answer = callHost("calljavaService",
                                 "(Ljava/lang/String;Lcom/quillby/xml/protocol/action/DDAction;)"
                                 "Lcom/quillby/xml/protocol/action/DDAction;",
                                 name, ddActionValue2JavaObject(env, value).get())
                            .object();
    return ddActionValue2CObject(env, answer.get());
}

void CallJavaToLazyLoad(const char* name, const _ddActionValue& value, const char* callback) {
    JNIEnv* env = GetJavaEnv();
    if (!env) return;
    callHost("calljavaService", "(Ljava/lang/String;Lcom/quillby/xml/protocol/action/DDAction;Ljava/lang/String;)V",
             name, ddActionValue2JavaObject(env, value).get(), callback);
}
