// The natives that drive the engine. Those that the host's UI and drawing threads go on calling while a script shows a
// dialog (touch, keys, gestures, sensors, callback, the image lock, nDraw, capture) never wait for the engine lock.
#include "android/graphics_jni.h"
#include "foundation/PetThread/thread.h"
#include "foundation/jni/java_text.h"
#include "graphics/skia_adapter.h"
#include "host/flash_engine.h"
#include "host/java_values.h"
#include "host/natives/native_row.h"
#include "host/natives/native_tables.h"
#include "host/sensor.h"
#include "player/sound/audio_stream_player.h"

namespace {

using enum EngineLookup;

jboolean onTouchEvent(JNIEnv*, jint action, jfloat x, jfloat y) {
    const EnginePin engine(kWithoutWaiting);
    if (engine) engine->HandlePointerEvent2L(action, x, y);
    return static_cast<bool>(engine);
}

jboolean onKeyDown(JNIEnv*, jint code, jobject) {
    const EnginePin engine(kExisting);
    return engine && engine->HandleKeyDown(code);
}

jboolean onKeyUp(JNIEnv*, jint code, jobject) {
    const EnginePin engine(kExisting);
    return engine && engine->HandleKeyUp(code);
}

jboolean onDown(JNIEnv*, jfloat x, jfloat y) {
    const EnginePin engine(kExisting);
    return engine && engine->onDown(x, y);
}

void onShowPress(JNIEnv*, jfloat x, jfloat y) {
    if (const EnginePin engine{kExisting}) engine->onShowPress(x, y);
}

jboolean onSingleTapUp(JNIEnv*, jfloat x, jfloat y) {
    const EnginePin engine(kExisting);
    return engine && engine->onSingleTapUp(x, y);
}

void onLongPress(JNIEnv*, jfloat x, jfloat y) {
    if (const EnginePin engine{kExisting}) engine->onLongPress(x, y);
}

jboolean onScroll(JNIEnv*, jfloat a, jfloat b, jfloat c, jfloat d, jfloat e, jfloat f) {
    const EnginePin engine(kExisting);
    return engine && engine->onScroll({a, b, c, d, e, f});
}

jboolean onFling(JNIEnv*, jfloat a, jfloat b, jfloat c, jfloat d, jfloat e, jfloat f) {
    const EnginePin engine(kExisting);
    return engine && engine->onFling({a, b, c, d, e, f});
}

void onSensorDataChanged(JNIEnv* env, jint count, jfloatArray values) {
    // A count that the array does not hold is refused, and is no sample.
    if (!values || count <= 0 || count > env->GetArrayLength(values)) return;
    std::array<jfloat, TSensorData::kMaxValues> sample{};
    const jsize length = std::min(count, jsize{sample.size()});
    env->GetFloatArrayRegion(values, 0, length, sample.data());
    CSensor::OnSensorDataChanged(std::span(sample).first(length));
}

jint load(JNIEnv* env, jstring path, jint width, jint height, jint x, jint y) {
    const auto file = textOfJavaString(env, path);
    if (!file) return -1;
    TRect rect(x, y, x, y);
    rect.SetSize({width, height});
    const EnginePin engine(kWaiting);
    return engine ? engine->Load(file->c_str(), rect, kLoopForever) : -1;
}

void doPlay(JNIEnv*) {
    if (const EnginePin engine{kWaiting}) engine->Play();
}

void doPause(JNIEnv*, jint flags) {
    if (const EnginePin engine{kWaiting}) engine->Pause(PauseFlags::fromWord(flags));
}

void doStop(JNIEnv*) {
    if (const EnginePin engine{kWaiting}) engine->Stop();
}

jint nRun(JNIEnv*) {
    const EnginePin engine(kWaiting);
    return engine && engine->SetFlashThread(ThreadManager::WrapCurrentThread()) ? 0 : -1;
}

void destroyFlashEngine(JNIEnv*) { CFlashEngine::DestroyFlashEngine(); }

void addEnv(JNIEnv* env, jstring name, jstring value) {
    const auto nameText = textOfJavaString(env, name);
    const auto valueText = textOfJavaString(env, value);
    if (!nameText || !valueText) return;
    if (const EnginePin engine{kWaiting}) {
        const EngineScope lock;
        engine->AddEnv(*nameText, dd_newActionValue_string(*valueText));
    }
}

jstring getEnv(JNIEnv* env, jstring name) {
    const auto nameText = textOfJavaString(env, name);
    const EnginePin engine(kWaiting);
    if (!engine || !nameText) return newJavaString(env, "novalue").detach();
    const EngineScope lock;
    const _ddActionValue value = engine->GetEnv(*nameText);
    return value.isString() ? newJavaString(env, value.asText()).detach() : nullptr;
}

void callback(JNIEnv* env, jstring name, jobjectArray values) {
    const auto nameText = textOfJavaString(env, name);
    if (!nameText) return;
    if (const EnginePin engine{kExisting}) engine->CallBack(*nameText, detachedValuesOf(env, values));
}

void setCache(JNIEnv* env, jbyteArray bytes, jint size) {
    CAudioStreamPlayer::getInstance()->setCache(env, bytes, size);
}

void setEnableAudio(JNIEnv*, jboolean enabled) {
    if (const EnginePin engine{kWaiting}) engine->SetEnableAudio(enabled);
}

void sizeChanged(JNIEnv*, jint left, jint top, jint right, jint bottom, jint percent) {
    if (const EnginePin engine{kWaiting}) engine->SizeChanged(TRect(left, top, right, bottom), percent);
}

void setPositionInC1(JNIEnv*, jint x, jint y, jboolean keepMatrix) {
    if (const EnginePin engine{kWaiting}) engine->SetPositionInC(x, y, keepMatrix);
}

void setPositionInC(JNIEnv* env, jint x, jint y) { setPositionInC1(env, x, y, true); }

void initQuillbyPortsLib(JNIEnv*, jint sdkLevel) { SkiaInterface_initQuillbyPortsLib(sdkLevel); }

void initCanvas(JNIEnv* env, jintArray pixels, jint rowStride, jint width, jint height) {
    if (const EnginePin engine{kWaiting}) engine->InitCanvas(env, pixels, rowStride, width, height);
}

void initCanvas1(JNIEnv* env, jobject bitmap) {
    if (const EnginePin engine{kWaiting}) engine->InitCanvas(GraphicsJNI::getNativeBitmap(env, bitmap));
}

void initCanvas2(JNIEnv*, jint width, jint height) {
    if (const EnginePin engine{kWaiting}) engine->InitCanvas(width, height);
}

void initSkGPUCanvas(JNIEnv* env, jint width, jint height) { initCanvas(env, nullptr, 0, width, height); }

void nInitSurface(JNIEnv*, jobject surface, jint) {
    if (const EnginePin engine{kWaiting}) engine->InitSurface(surface);
}

void nSetDrawView(JNIEnv*, jobject view, jboolean clear) {
    if (const EnginePin engine{kWaiting}) engine->SetDrawView(view, clear);
}

void nSetUpdateBounds(JNIEnv*, jint x, jint y, jint width, jint height) {
    if (const EnginePin engine{kWaiting}) engine->SetUpdateBounds(x, y, width, height);
}

void lockImage(JNIEnv*) { CFlashEngine::LockImage(); }
void unlockImage(JNIEnv*) { CFlashEngine::UnlockImage(); }

void nDraw(JNIEnv* env, jobject canvas, jint x, jint y) {
    if (const EnginePin engine{kExisting}) engine->nDraw(GraphicsJNI::getNativeCanvas(env, canvas), x, y);
}

jboolean screenCapture(JNIEnv* env, jstring path, jstring format, jint width, jint height) {
    const auto file = textOfJavaString(env, path);
    const std::string type = textOfJavaString(env, format).value_or("");
    const EnginePin engine(kExisting);
    return engine && file && engine->ScreenCapture(file->c_str(), type, width, height);
}

}  // namespace

NativeTable GetFlashEngineMethods() {
    static const JNINativeMethod rows[] = {
        nativeRow<onTouchEvent>("onTouchEvent", "(IFF)Z"),
        nativeRow<onKeyDown>("onKeyDown", "(ILandroid/view/KeyEvent;)Z"),
        nativeRow<onKeyUp>("onKeyUp", "(ILandroid/view/KeyEvent;)Z"),
        nativeRow<load, -1>("load", "(Ljava/lang/String;IIII)I"),
        nativeRow<initCanvas>("initCanvas", "([IIII)V"),
        nativeRow<initCanvas1>("initCanvas1", "(Landroid/graphics/Bitmap;)V"),
        nativeRow<initCanvas2>("initCanvas2", "(II)V"),
        nativeRow<doStop>("doStop", "()V"),
        nativeRow<doPlay>("doPlay", "()V"),
        nativeRow<doPause>("doPause", "(I)V"),
        nativeRow<addEnv>("addEnv", "(Ljava/lang/String;Ljava/lang/String;)V"),
        nativeRow<getEnv>("getEnv", "(Ljava/lang/String;)Ljava/lang/String;"),
        nativeRow<onDown>("onDown", "(FF)Z"),
        nativeRow<onShowPress>("onShowPress", "(FF)V"),
        nativeRow<onSingleTapUp>("onSingleTapUp", "(FF)Z"),
        nativeRow<onLongPress>("onLongPress", "(FF)V"),
        nativeRow<onScroll>("onScroll", "(FFFFFF)Z"),
        nativeRow<onFling>("onFling", "(FFFFFF)Z"),
        nativeRow<nRun, -1>("nRun", "()I"),
        nativeRow<nSetDrawView>("nSetDrawView", "(Lcom/zemla/IDrawable;Z)V"),
        nativeRow<onSensorDataChanged>("onSensorChanged", "(I[F)V"),
        nativeRow<sizeChanged>("sizeChanged", "(IIIII)V"),
        nativeRow<lockImage>("lockImage", "()V"),
        nativeRow<unlockImage>("unlockImage", "()V"),
        nativeRow<setPositionInC>("setPositionInC", "(II)V"),
        nativeRow<nDraw>("nDraw", "(Landroid/graphics/Canvas;II)V"),
        nativeRow<nInitSurface>("nInitSurface", "(Landroid/view/Surface;I)V"),
        nativeRow<setCache>("setCache", "([BI)V"),
        nativeRow<nSetUpdateBounds>("setUpdateBounds", "(IIII)V"),
        nativeRow<initQuillbyPortsLib>("initQuillbyPortsLib", "(I)V"),
        nativeRow<callback>("callback", "(Ljava/lang/String;[Lcom/quillby/xml/protocol/action/DDAction;)V"),
        nativeRow<setEnableAudio>("setEnableAudio", "(Z)V"),
        nativeRow<screenCapture>("screenCapture", "(Ljava/lang/String;Ljava/lang/String;II)Z"),
        nativeRow<setPositionInC1>("setPositionInC1", "(IIZ)V"),
        nativeRow<initSkGPUCanvas>("initSkGPUCanvas", "(II)V"),
        nativeRow<destroyFlashEngine>("destroyFlashEngine", "()V"),
    };
    return rows;
}
