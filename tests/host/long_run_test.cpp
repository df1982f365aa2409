// What a process that runs all day must not pile up, and what it must not spend while nothing plays.
// QUILLBY_FULL_RUNS=1 gives the slow builds the full number of rounds.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "action/script_heap.h"
#include "action/task_manager.h"
#include "foundation/java_download.h"
#include "foundation/task.h"
#include "host/busy_pet.h"
#include "host/flash_engine.h"
#include "player/media_player_shell.h"
#include "support/movie_builder.h"
#include "support/speaker.h"
#include "support/videos.h"

extern "C" [[gnu::weak]] size_t __sanitizer_get_current_allocated_bytes();

using namespace script;
using namespace swf;

namespace {

const bool kSanitized = __sanitizer_get_current_allocated_bytes != nullptr;
#ifdef __arm__
constexpr bool kOnArm = true;
#else
constexpr bool kOnArm = false;
#endif

/// The one that loads it, and "TimerThread".
constexpr int kLibraryThreads = 2;

int scaled(int rounds) { return (kSanitized || kOnArm) && !std::getenv("QUILLBY_FULL_RUNS") ? rounds / 10 : rounds; }

int64_t heapBytes() {
    if (kSanitized) return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<int64_t>(heap.uordblks + heap.hblkhd);
}

int64_t entriesOf(const char* folder) { return std::distance(std::filesystem::directory_iterator(folder), {}); }

/// Leak checking sees no script object, since the script heap lists them all, and nothing that a list keeps.
struct Holdings {
    int64_t heap = 0;
    std::array<std::pair<std::string_view, int64_t>, 7> counts;
};

class LongRun : public testing::Test {
protected:
    Holdings holdings() {
        const EngineScope lock;
        collectCycles();
        const int64_t heap = heapBytes();
        return {heap,
                {{{"script objects", liveObjectCount()},
                  {"threads", entriesOf("/proc/self/task")},
                  {"attached threads", engine.host.attachedThreads()},
                  {"descriptors", entriesOf("/proc/self/fd")},
                  {"global references", engine.host.liveGlobalReferences()},
                  {"local references", engine.host.liveLocalReferences()},
                  {"array elements", engine.host.liveArrayElements()}}}};
    }

    /// Runs a fifth as many rounds to warm up, then compares what is held before and after `rounds` of them.
    void expectFlat(
        int rounds, const std::function<void()>& round, const std::function<void()>& rest = [] {}) {
        const auto after = [&](int count) {
            for (int i = 0; i < count && !HasFailure(); ++i) round();
            rest();
            // The system lists a thread for a moment after it has been joined.
            engine.waitUntil([&] { return entriesOf("/proc/self/task") - engine.host.attachedThreads() <= others_; });
            return holdings();
        };
        // Lists keep the room of their busiest moment, and the C library counts its threads' spare blocks as used.
        const int64_t most = (kSanitized ? 16 : 64) * 1024;
        const Holdings warm = after(rounds / 5);
        Holdings last = after(rounds);
        // A thread that has just ended may still be handing back what it held; a leak stays.
        engine.waitUntil([&] { return (last = holdings()).heap - warm.heap <= most; });
        std::printf("%d rounds: heap %lld -> %lld", rounds, static_cast<long long>(warm.heap),
                    static_cast<long long>(last.heap));
        for (const auto& [name, count] : last.counts) std::printf(", %s %d", name.data(), static_cast<int>(count));
        std::printf("\n");
        EXPECT_EQ(last.counts, warm.counts);
        EXPECT_LE(last.heap - warm.heap, most);
    }

    /// A frame now, without the wait for its time.
    static void hurry() {
        const EngineScope lock;
        CFlashEngine* instance = CFlashEngine::GetInstance();
        if (Thread* thread = drawThread()) thread->Clear(instance, kFrameTick);
        Message tick{instance, kFrameTick, nullptr};
        instance->OnMessage(&tick);
    }

    /// Plays the pet until it has mixed sound and its other threads have reported.
    void playPet() {
        const int intervals = pet.count("interval");
        const int tasks = pet.count("taskEnd");
        const int callbacks = pet.count("callback");
        const int buffers = engine.host.callCount("playSound");
        ASSERT_EQ(pet.load(), 0);
        engine.usePixels();
        engine.call("doPlay");
        hurry();
        pet.callBack();
        pet.shake();
        pet.reportDownloads(CJavaDownload::kFinished);
        engine.tap(5, 5);
        hurry();
        ASSERT_TRUE(engine.waitUntil([&] {
            return pet.count("interval") > intervals && pet.count("taskEnd") > tasks &&
                   pet.count("callback") > callbacks && engine.host.callCount("playSound") > buffers;
        }));
    }

    HostedEngine engine{HostedEngine::DrawThread::kNotYet};
    BusyPet pet{engine};

private:
    /// The threads of a sanitizer or an emulator.
    const int64_t others_ = entriesOf("/proc/self/task") - kLibraryThreads;
};

TEST_F(LongRun, LoadingPlayingAndStoppingHoldsNoMore) {
    engine.run();
    const auto round = [this] {
        playPet();
        engine.call("doStop");
    };
    // A mixer that was inside the host at the stop is freed with the next movie's.
    const auto rest = [this] {
        pet.reportDownloads(CJavaDownload::kFailed);
        EXPECT_TRUE(engine.waitUntil([this] {
            engine.load(MovieBuilder());
            engine.call("doStop");
            return scriptTaskManager()->Count() == 0 && engine.host.attachedThreads() == kLibraryThreads + 1;
        }));
        engine.settle();
    };
    expectFlat(scaled(1000), round, rest);
}

TEST_F(LongRun, MakingAndDestroyingTheEngineHoldsNoMore) {
    const auto round = [this] {
        engine.run();
        playPet();
        pet.showVideo();
        engine.settle();
        hurry();
        EXPECT_EQ(engine.destroy(), 0);
        closeMediaPlayerLib();
    };
    expectFlat(scaled(100), round, [this] { pet.reportDownloads(CJavaDownload::kFailed); });
    EXPECT_EQ(liveObjectCount(), 0U);
}

TEST_F(LongRun, AttachingAndRemovingClipsHoldsNoMore) {
    MovieBuilder movie(100, 100, 100);
    Timeline spark;
    spark.place(1, movie.sprite(movie.circle(kRed, 0, 0, 3)), {.name = "core"}).showFrame(2);
    movie.exportAs(movie.sprite(spark), "Spark");
    // Each clip has a name of its own, is part of a cycle, and goes by turns by removal and by being replaced.
    const Expr root = var("_root");
    const Expr clip = var("clip");
    const Expr n = var("n");
    const ActionBuilder eachFrame = {
        increment("n"),
        root.call("attachMovie", {"Spark", lit("spark") + n, n % 10}),
        set("clip", root[lit("spark") + n]),
        clip.set("_x", n % 100),
        clip.set("note", object({{"owner", clip}, {"text", lit("spark ") + n}})),
        clip["note"].set("self", clip["note"]),
        clip.set("onEnterFrame", function({}, var("this").set("_y", var("this")["_y"] + 1))),
        when(n % 2, root[lit("spark") + (n - 5)].call("removeMovieClip")),
    };
    movie.script(ActionBuilder{set("n", 0), root.set("onEnterFrame", function({}, eachFrame)), stop()});
    engine.play(movie);

    const int frames = scaled(100'000);
    size_t mostObjects = 0;
    expectFlat(frames, [&] {
        hurry();
        mostObjects = std::max(mostObjects, liveObjectCount());
    });
    EXPECT_GE(engine.host.callCount("drawNow"), frames);
    EXPECT_LT(mostObjects, 5000U) << "cycles are collected while the movie plays";
}

/// How often each thread has been put on a processor, by its id.
std::map<std::string, std::string> wakeCounts() {
    std::map<std::string, std::string> counts;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.find("ctxt_switches") != std::string::npos) counts[task.path().filename()] += line;
        }
    }
    return counts;
}

class Idle : public testing::Test {
protected:
    /// A thread that looks for work once a second is still caught.
    static constexpr int kLongestPollMs = 1100;

    /// Plays a movie with a sound that goes on for minutes, a sensor, a video and an interval.
    void play(int intervalMs) {
        engine.host.on("playSound", [](const HostCall& call) { return Thread::SleepMs(10), call.arguments[1]; });
        engine.call("setCache", std::vector<uint8_t>(8192), 8192);
        engine.call("setEnableAudio", true);
        engine.call("initMediaPlayerLib", kMediaLibrary);
        engine.host.setFile(longVideo(), {});
        MovieBuilder movie(100, 100, 100);
        movie.startSound(movie.sound(kStereoTone.bytes(), kStereoTone.encoding), {.loops = 65535});
        movie
            .script(ActionBuilder{call("setInterval", {function({}, report({})), intervalMs}),
                                  construct("Sensor", {"AmbientLightData"}).call("startListen", {function({}, {})}),
                                  var("_root").call("createEmptyMovieClip", {"screen", 1}),
                                  var("screen").call("loadMovie", {longVideo()})})
            .showFrame(10000);
        engine.play(movie);
        ASSERT_TRUE(engine.host.waitFor("playSound", 2));
        if (GetMediaPlayerInterface()) {
            ASSERT_TRUE(engine.waitUntil([this] { return colourName(engine.colorAt(5, 5)) == "yellow"; }));
        }
        EXPECT_FALSE(sleepsFor(kLongestPollMs)) << "a movie that plays is seen to wake threads";
    }

    /// Whether no thread of the engine's runs in that time. That nothing happens can only be watched, not waited for.
    bool sleepsFor(int ms) const {
        const auto ours = [this] {
            auto counts = wakeCounts();
            for (const auto& [thread, count] : foreign_) counts.erase(thread);
            return counts;
        };
        const auto before = ours();
        Thread::SleepMs(ms);
        return ours() == before;
    }

    bool fallsAsleep() const {
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (sleepsFor(100) && sleepsFor(kLongestPollMs)) return true;
        }
        return false;
    }

    /// This thread, and any that a sanitizer or an emulator starts along with the first other one.
    const std::map<std::string, std::string> foreign_ = (std::thread([] {}).join(), wakeCounts());
    HostedEngine engine;
};

// Intervals go on in a pause, each waking the draw thread when it is due and at no other time.
TEST_F(Idle, APausedEngineWakesNoThread) {
    play(3'600'000);
    engine.call("doPause", 0);
    EXPECT_TRUE(fallsAsleep());
}

TEST_F(Idle, AStoppedEngineWakesNoThread) {
    play(5);
    engine.call("doStop");
    EXPECT_TRUE(fallsAsleep());
}

}  // namespace
