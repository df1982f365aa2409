// From a Java Bitmap or Canvas to the native object behind it. The classes are looked at only through the object given,
// so a host that never passes one does not need them.
#pragma once

#include <jni.h>

#include "skia/sk_canvas.h"

/// The native object lives as long as the Java object. Null for null, and for an object of a class that is not ours.
class SK_API GraphicsJNI {
public:
    static SkBitmap* getNativeBitmap(JNIEnv* env, jobject bitmap);
    static SkCanvas* getNativeCanvas(JNIEnv* env, jobject canvas);
};
