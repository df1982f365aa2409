// Texts cross to and from Java as real UTF-8. JNI's own "UTF" functions speak a modified form, garble characters of
// four bytes and abort on invalid ones, so they are never used. What is invalid on either side becomes U+FFFD.
#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

#include "foundation/holders.h"
#include "foundation/jni/references.h"

/// The text of a Java string, also of an empty one; none for null.
std::optional<std::string> textOfJavaString(JNIEnv* env, jstring string);
/// Null when the VM is out of memory.
LocalRef<jstring> newJavaString(JNIEnv* env, std::string_view text);

/// Null for a null and for an empty string.
MallocText CnvJstringToChar(JNIEnv* env, jstring string);
/// Null for null.
LocalRef<jstring> ChartoJstring(JNIEnv* env, const char* text);
