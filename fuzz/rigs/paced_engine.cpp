#include "rigs/paced_engine.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "action/task_manager.h"
#include "foundation/PetThread/thread.h"
#include "foundation/draw_thread.h"
#include "foundation/java_download.h"
#include "foundation/limits.h"
#include "foundation/task.h"
#include "host/flash_tls_engine.h"
#include "rigs/scene.h"

namespace {

constexpr int kSide = 64;
constexpr int kFrameMs = 100;
/// A movie may use up its ceilings in every frame. One that has had this much time gets no further frame, so that the
/// fuzzer's time limit is a limit on one message.
constexpr std::clock_t kPlayingTime = CLOCKS_PER_SEC / 2;
constexpr int kSoundCacheBytes = 8192;

std::atomic<int64_t> skippedMs = 0;

void touchAndType(PacedEngine& engine) {
    HostedEngine& hosted = engine.hosted();
    const auto touch = [&](int action, float x, float y) { hosted.call("onTouchEvent", action, x, y); };
    touch(0, 8, 8);
    hosted.call("onDown", 8.f, 8.f);
    hosted.call("onKeyDown", 29, nullptr);
    engine.pass();
    touch(2, 40, 40);
    hosted.call("onFling", 8.f, 8.f, 40.f, 40.f, 1.f, 1.f);
    hosted.call("onKeyUp", 29, nullptr);
    engine.pass();
    touch(1, 40, 40);
    hosted.tap(8, 8);
    hosted.call("onLongPress", 8.f, 8.f);
    engine.pass();
}

void reportToScripts(PacedEngine& engine) {
    HostedEngine& hosted = engine.hosted();
    const JavaValue list = hostValue("ActionArray", {hostValue("DoubleAction", {0.5}), hostValue("NullAction")});
    hosted.callBack("a", {hostValue("StringAction", {"text"}), hostValue("ActionMap", {"list", list})});
    hosted.call("onSensorChanged", 3, std::vector<float>{1, 2, 3});
    hosted.call("onReceivePacket", "first", "second", 3);
    hosted.call("handlePhoneStateEvent", std::vector<int32_t>{1, 2, 3});
    hosted.call("ipcMainProcessInvokeLiveWallpaper", "message");
    engine.endTransfers(true);
    engine.pass();
}

void rearrange(PacedEngine& engine) {
    HostedEngine& hosted = engine.hosted();
    hosted.call("doPause", 0);
    hosted.call("sizeChanged", 4, 4, 52, 44, -1);
    hosted.call("setUpdateBounds", 0, 0, 32, 48);
    hosted.call("doPlay");
    engine.endTransfers(false);
    engine.pass(2);
}

}  // namespace

extern "C" int __real_clock_gettime(clockid_t clock, timespec* time);

extern "C" int __wrap_clock_gettime(clockid_t clock, timespec* time) {
    const int result = __real_clock_gettime(clock, time);
    if (clock != CLOCK_MONOTONIC) return result;
    constexpr int64_t kSecond = 1'000'000'000;
    const int64_t skipped = skippedMs;
    const int64_t fraction = time->tv_nsec + skipped % 1000 * 1'000'000;
    time->tv_sec += static_cast<time_t>(skipped / 1000 + fraction / kSecond);
    time->tv_nsec = static_cast<long>(fraction % kSecond);
    return result;
}

void playAndRecover(Input movie) {
    PacedEngine engine;
    if (engine.play(movie)) {
        engine.pass(2);
        touchAndType(engine);
        reportToScripts(engine);
        rearrange(engine);
    }
    engine.hosted().call("doStop");

    static const Bytes next = [] {
        MovieBuilder red(kSide, kSide);
        red.place(1, red.box(swf::kRed, kSide, kSide));
        return red.bytes();
    }();
    const bool loaded = engine.play(next);
    const auto shown = [&] { return engine.hosted().colorAt(kSide / 2, kSide / 2) == swf::kRed; };
    // A movie that has set itself aside keeps its timers, and may end the next one.
    const auto setAside = [] { return CritScope(engineLock()), FlashTlsEngine::PausePlayer() != nullptr; };
    for (int frame = 0; loaded && frame < 3; ++frame) {
        // The movie before may have left the ends of as many tasks as may live, and each is a message of its own.
        engine.pass(1, limits::kLiveTasks + PacedEngine::kMessagesPerFrame);
        if (shown() || setAside()) return;
    }
    std::fputs("The engine does not play the next movie.\n", stderr);
    std::abort();
}

PacedEngine::PacedEngine() {
    std::filesystem::current_path(folder_.root());
    for (const auto& [name, bytes] : sideFiles()) {
        folder_.write(name, bytes);
        hosted_.host.setFile(name, bytes);
    }
    equipHost();
    // An engine that is made before its draw thread registers its functions at once, and not through messages.
    hosted_.call("doStop");
    setDrawThread(ThreadManager::WrapCurrentThread());
}

PacedEngine::~PacedEngine() {
    hosted_.call("destroyFlashEngine");
    // Downloads that the host never ends would stay on record for the life of the process.
    endTransfers(false);
    releaseDrawThread();
    std::filesystem::current_path(outerFolder_);
}

void PacedEngine::equipHost() {
    FakeHost& host = hosted_.host;
    host.setRecording(false);
    host.answer("getRootPath", "./");
    for (const char* method : {"getValueByKey", "getDefinedKey", "getI18nMessage", "showEditDialog"}) {
        host.on(method, [](const HostCall& call) { return call.arguments[0]; });
    }
    host.on("calljavaService",
            [](const HostCall& call) { return call.arguments.size() == 2 ? call.arguments[1] : JavaValue(); });
    host.on("downloadFile", [this](const HostCall& call) { return downloads_.push_back(call.arguments), JavaValue(); });
    host.on("uploadFile", [this](const HostCall& call) { return uploads_.push_back(call.arguments), JavaValue(); });
    // As a device does, it takes its time over the samples.
    host.on("playSound", [](const HostCall&) { return Thread::SleepMs(1), JavaValue(); });
    hosted_.call("setCache", Bytes(kSoundCacheBytes), kSoundCacheBytes);
}

bool PacedEngine::play(Input movie) {
    const bool loaded = hosted_.load({movie.begin(), movie.end()}, kSide, kSide) == 0;
    started_ = std::clock();
    if (!loaded) return false;
    hosted_.usePixels(kSide, kSide);
    // A stream holds the animation back until it is mixed, which is left to chance: so only some movies are heard.
    hosted_.call("setEnableAudio", movie.size() % 4 == 0);
    hosted_.call("doPlay");
    return true;
}

void PacedEngine::pass(int frames, int messages) {
    for (; frames > 0; --frames) {
        skippedMs += std::max(Thread::Current()->GetDelay(), kFrameMs);
        for (int i = 0; i < messages && std::clock() - started_ < kPlayingTime && handleMessage(); ++i) {
        }
        const bool hasTasks = (CritScope(engineLock()), scriptTaskManager() && scriptTaskManager()->Count() > 0);
        if (hasTasks) Thread::SleepMs(1);
    }
}

bool PacedEngine::handleMessage() {
    const CritScope lock(engineLock());
    Message message;
    if (!Thread::Current()->Get(&message, 0)) return false;
    Thread::Current()->Dispatch(&message);
    return true;
}

void PacedEngine::endTransfers(bool success) {
    const CritScope lock(engineLock());
    const int status = success ? CJavaDownload::kFinished : CJavaDownload::kFailed;
    for (const auto& arguments : std::exchange(downloads_, {})) {
        const JavaValue &url = arguments[0], &path = arguments[1];
        if (success) hosted_.host.setFile(path.text(), sideFiles().at("child.swf"));
        for (const int report : {0, status})
            hosted_.call("downloadCallback", path, url, report, int64_t{5}, int64_t{9});
    }
    for (const auto& arguments : std::exchange(uploads_, {}))
        hosted_.call("flashUploadCallback", arguments[0], 5, status);
}
