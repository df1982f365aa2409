/*
 * Converts between Java's UTF-16 strings and UTF-8 text by way of a std::u16string, with the
 * C-string variants built on the two std::string ones.
 */
#include "foundation/jni/java_text.h"

#include "foundation/utf8.h"

// The pointer casts below treat char16_t buffers as jchar buffers, which needs equal widths.
static_assert(sizeof(jchar) == sizeof(char16_t));

std::optional<std::string> textOfJavaString(JNIEnv* env, jstring string) {
    if (!string) return std::nullopt;
    const jsize length = env->GetStringLength(string);
    std::u16string units(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(string, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

LocalRef<jstring> newJavaString(JNIEnv* env, std::string_view text) {
    const std::u16string units = utf8ToUtf16(text);
    jstring string = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    // A failed NewString leaves an exception pending, and few JNI calls are allowed until it is
    // cleared.
    if (!string) clearJavaException(env);
    return {env, string};
}

MallocText CnvJstringToChar(JNIEnv* env, jstring string) {
    const std::optional<std::string> text = textOfJavaString(env, string);
    return text && !text->empty() ? copyText(*text) : nullptr;
}

LocalRef<jstring> ChartoJstring(JNIEnv* env, const char* text) {
    return text ? newJavaString(env, text) : LocalRef<jstring>();
}
