// The natives of android.graphics.Bitmap and Canvas. Each Java object keeps the address of its native object in a final
// field, has checked the arguments already, and frees the native object when it is collected.
#include "android/graphics_jni.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

namespace {

// Going through intptr_t keeps the round trip exact where pointers have 32 bits: a high address
// may become a negative long, and fromHandle narrows it back to the same address. Null becomes 0.
template <class Native>
jlong toHandle(Native* native) {
    return reinterpret_cast<intptr_t>(native);
}

template <class Native>
Native* fromHandle(jlong handle) {
    // The handle is an address that toHandle gave out; Java can hold it in nothing but a long.
    return reinterpret_cast<Native*>(static_cast<intptr_t>(handle));  // NOLINT(performance-no-int-to-ptr)
}

template <class Native>
Native* nativeOf(JNIEnv* env, jobject object, const char* fieldName) {
    if (!object) return nullptr;
    jclass type = env->GetObjectClass(object);
    jfieldID field = env->GetFieldID(type, fieldName, "J");
    // A class without such a long field leaves a NoSuchFieldError pending. It is cleared so that
    // the caller gets a plain null and may go on making JNI calls.
    if (!field) env->ExceptionClear();
    env->DeleteLocalRef(type);
    return field ? fromHandle<Native>(env->GetLongField(object, field)) : nullptr;
}

}  // namespace

SkBitmap* GraphicsJNI::getNativeBitmap(JNIEnv* env, jobject bitmap) {
    return nativeOf<SkBitmap>(env, bitmap, "mNativeBitmap");
}

SkCanvas* GraphicsJNI::getNativeCanvas(JNIEnv* env, jobject canvas) {
    return nativeOf<SkCanvas>(env, canvas, "mNativeCanvas");
}

extern "C" {

// Returns 0 when the size is refused or memory runs out. The unique_ptr frees the bitmap on each
// of those ways out and lets go only once the pixels exist. The catch is there because a C++
// exception must not unwind into the Java VM.
JNIEXPORT jlong JNICALL Java_android_graphics_Bitmap_nativeCreate(JNIEnv*, jclass, jint width, jint height) try {
    auto bitmap = std::make_unique<SkBitmap>();
    const bool made = bitmap->setConfig(SkBitmap::Config::kARGB_8888, width, height) && bitmap->allocPixels();
    return made ? toHandle(bitmap.release()) : 0;
} catch (const std::bad_alloc&) {
    return 0;
}

JNIEXPORT void JNICALL Java_android_graphics_Bitmap_nativeDestroy(JNIEnv*, jclass, jlong handle) {
    delete fromHandle<SkBitmap>(handle);
}

JNIEXPORT void JNICALL Java_android_graphics_Bitmap_nativeRecycle(JNIEnv* env, jobject self) {
    // Only resets the bitmap and does not delete it, so the handle that Java keeps stays valid
    // until nativeDestroy.
    GraphicsJNI::getNativeBitmap(env, self)->reset();
}

JNIEXPORT void JNICALL Java_android_graphics_Bitmap_nativeErase(JNIEnv* env, jobject self, jint color) {
    // Java's int is signed, so opaque colours arrive negative; the cast keeps the bits, and -1
    // becomes 0xFFFFFFFF, opaque white.
    GraphicsJNI::getNativeBitmap(env, self)->eraseColor(static_cast<SkColor>(color));
}

JNIEXPORT void JNICALL Java_android_graphics_Bitmap_nativeGetRow(JNIEnv* env, jobject self, jintArray colors,
                                                                 jint offset, jint x, jint y, jint width) {
    const SkBitmap* bitmap = GraphicsJNI::getNativeBitmap(env, self);
    std::array<jint, 256> piece;
    // Copies through a small stack array: a width of 600 goes as 256, 256 and 88 pixels. A range
    // outside the Java array makes SetIntArrayRegion throw, and the loop then ends with the
    // exception pending for the caller. A width of 0 copies nothing.
    for (int done = 0; done < width && !env->ExceptionCheck();) {
        const int count = std::min<int>(width - done, piece.size());
        for (int i = 0; i < count; ++i) piece[i] = static_cast<jint>(bitmap->getColor(x + done + i, y));
        env->SetIntArrayRegion(colors, offset + done, count, piece.data());
        done += count;
    }
}

JNIEXPORT jlong JNICALL Java_android_graphics_Canvas_nativeCreate(JNIEnv* env, jclass, jobject bitmap) try {
    return toHandle(new SkCanvas(*GraphicsJNI::getNativeBitmap(env, bitmap)));
} catch (const std::bad_alloc&) {
    return 0;
}

JNIEXPORT void JNICALL Java_android_graphics_Canvas_nativeDestroy(JNIEnv*, jclass, jlong handle) {
    delete fromHandle<SkCanvas>(handle);
}

// False tells Java that memory ran out while drawing.
JNIEXPORT jboolean JNICALL Java_android_graphics_Canvas_nativeDrawColor(JNIEnv* env, jobject self, jint color) try {
    GraphicsJNI::getNativeCanvas(env, self)->drawColor(static_cast<SkColor>(color));
    return true;
} catch (const std::bad_alloc&) {
    return false;
}

}  // extern "C"
