/*
 * Drives the native library the way its Java side would, for tests that need a whole engine. The
 * constructor loads the library and sets it up, run() starts nRun on a thread of its own, and
 * load() or play() then brings in a movie. What a movie tells the test comes back through the
 * extern function "report", which reaches the host as a recorded call. Since drawing goes on in
 * another thread, the waiting methods look at engine state under the engine lock.
 */
#include "support/hosted_engine.h"

#include <chrono>
#include <stdexcept>

#include "foundation/PetThread/thread.h"
#include "foundation/jni/facade.h"
#include "host/extensions/extern_args.h"
#include "host/flash_engine.h"

namespace {

// Limits a single wait, not a whole test: awaitFrames(3) may take three times as long.
constexpr int kPatienceMs = 30'000;
constexpr int kSdkLevel = 18;

// Joins the arguments with single spaces, so "a" and "b" arrive as "a b", the one string that
// reports() reads back.
_ddActionValue Extern_report(const ExternArgs& args) {
    std::string text;
    for (int i = 0; i < args.count(); ++i) text.append(i ? " " : "").append(args.textAt(i));
    callHost("report", "(Ljava/lang/String;)V", std::string_view(text));
    return ddUndefValue;
}

JavaValue objectAround(const char* className, const char* field, const void* native) {
    JavaValue object = JavaValue::instance(className);
    // Stored as a 64-bit value so that GetLongField accepts it on every platform. The Java object
    // does not own the native one, which has to outlive its use.
    object.object().fields[field] = int64_t{reinterpret_cast<intptr_t>(native)};
    return object;
}

}  // namespace

HostedEngine::HostedEngine(DrawThread drawThread) {
    if (JNI_OnLoad(host.vm(), nullptr) != JNI_VERSION_1_4) throw std::runtime_error("the library did not load");
    call("setDpi", 160);
    call("setScreenSize", 480, 800);
    call("initQuillbyPortsLib", kSdkLevel);
    if (drawThread == DrawThread::kStarted) run();
}

HostedEngine::~HostedEngine() {
    JNI_OnUnload(host.vm(), nullptr);
    // The thread of nRun uses this object, so it must end before the members go. run_ is not valid
    // if run() was never called or awaitRunEnd() has taken the result.
    if (run_.valid()) run_.wait();
}

void HostedEngine::run() {
    // Without launch::async the call could be deferred until someone waits for it, and the draw
    // thread would never appear.
    run_ = std::async(std::launch::async, [this] { return call("nRun").integer(); });
    const bool running = waitUntil([] { return drawThread() && drawThread()->IsHaveLooper(); });
    if (!running) throw std::runtime_error("the draw thread did not start");
}

int HostedEngine::awaitRunEnd() {
    if (run_.wait_for(std::chrono::milliseconds(kPatienceMs)) != std::future_status::ready) {
        throw std::runtime_error("nRun did not return");
    }
    // get() uses up the future, so this works once for each run().
    return run_.get();
}

int HostedEngine::destroy() {
    call("destroyFlashEngine");
    return awaitRunEnd();
}

int HostedEngine::load(const std::vector<uint8_t>& movie, int width, int height, int x, int y) {
    // The pin is gone before "load" is called. Registering comes first so that the movie finds
    // "report" from its start.
    if (const EnginePin engine{EngineLookup::kWaiting}) {
        engine->RegisterExternFunction(TExternFunction(externEntry<Extern_report>, "report", kAnyArgumentCount));
    }
    host.setFile(kMoviePath, movie);
    return call("load", kMoviePath, width, height, x, y).integer();
}

void HostedEngine::usePixels(int width, int height) {
    const JavaValue pixels = std::vector<int32_t>(static_cast<size_t>(width) * height);
    {
        // The heap lock is let go before initCanvas, so native code is not entered with it held;
        // colorAt takes the image lock first and the heap lock second.
        const std::lock_guard lock(javaHeapLock());
        pixels_ = pixels;
        pixelsWidth_ = width;
    }
    call("initCanvas", pixels, width * 4, width, height);
}

void HostedEngine::play(const std::vector<uint8_t>& movie, int width, int height, int x, int y) {
    if (load(movie, width, height, x, y) != 0) throw std::runtime_error("the movie did not load");
    usePixels(width, height);
    call("doPlay");
}

uint32_t HostedEngine::colorAt(int x, int y) {
    const CritScope image(imageLock());
    const std::lock_guard lock(javaHeapLock());
    // Four bytes a pixel, in the order red, green, blue, alpha: at a width of 100, the pixel (3,
    // 2) starts at byte 812. x must stay below the width, or the next row is read.
    const uint8_t* rgba = &pixels_.object().storage.at((y * pixelsWidth_ + x) * 4);
    return SkColorSetARGB(rgba[3], rgba[0], rgba[1], rgba[2]);
}

void HostedEngine::tap(float x, float y) {
    call("onTouchEvent", 0, x, y);
    call("onTouchEvent", 1, x, y);
}

void HostedEngine::callBack(const std::string& name, std::vector<JavaValue> values) {
    call("callback", name, JavaValue::array(std::move(values)));
}

std::vector<std::string> HostedEngine::reports() const {
    std::vector<std::string> texts;
    for (const HostCall& report : host.calls("report")) texts.push_back(report.arguments[0].text());
    return texts;
}

std::vector<std::string> HostedEngine::awaitReports(int count) {
    host.waitFor("report", count);
    // The last awaited report may come in the middle of a frame. Taking the engine lock lets that
    // frame end, so the result may hold more than count reports.
    const EngineScope lock;
    return reports();
}

void HostedEngine::settle() {
    // Message data is freed once its turn has come, and also when there is no thread to give it one.
    struct Marker final : MessageData {
        ~Marker() override { freed.set_value(); }
        std::promise<void> freed;
    };
    auto marker = std::make_unique<Marker>();
    // The future must be taken before the marker is moved away. If the wait runs out, settle()
    // returns all the same.
    const std::future<void> freed = marker->freed.get_future();
    postToDrawThread(nullptr, kDisposeMessage, std::move(marker));
    freed.wait_for(std::chrono::milliseconds(kPatienceMs));
}

bool HostedEngine::awaitFrames(int count) {
    const EnginePin engine(EngineLookup::kExisting);
    for (; engine && count > 0; --count) {
        // Only a frame takes entries off the engine's list, and it holds the engine lock to its end. Other threads
        // may keep the list from ever being empty, so this waits for its own entry. What they add between the entry
        // and the reading of its number is taken by the same frame or the next.
        if (!engine->PostFlashMsg(std::make_unique<CallBackMsg>("", CallBackValues()))) break;
        const uint64_t entry = engine->FlashMsgsPosted();
        if (!waitUntil([&] { return engine->FlashMsgsTaken() >= entry; })) break;
    }
    // False if there is no engine, an entry is refused or a wait runs out. A count of 0 is true
    // even without an engine.
    return count == 0;
}

bool HostedEngine::waitUntil(const std::function<bool()>& condition) {
    // The lock is held only for the check and is free during the sleep, so the draw thread can get
    // on. A caller that holds the engine lock would block the very change it waits for.
    const auto holds = [&] {
        const EngineScope lock;
        return condition();
    };
    for (const Deadline deadline(kPatienceMs); !holds(); Thread::SleepMs(1)) {
        if (deadline.remaining() == 0) return false;
    }
    return true;
}

JavaValue javaBitmap(SkBitmap& bitmap) { return objectAround("android/graphics/Bitmap", "mNativeBitmap", &bitmap); }
JavaValue javaCanvas(SkCanvas& canvas) { return objectAround("android/graphics/Canvas", "mNativeCanvas", &canvas); }
