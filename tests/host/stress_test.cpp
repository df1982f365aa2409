// Several of the host's threads call the natives in random order, also from inside the engine's calls to the host. The
// sanitizers are the judges. QUILLBY_STRESS_SECONDS lengthens the run, and QUILLBY_STRESS_SEED chooses other orders.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <numeric>
#include <random>
#include <thread>

#include "foundation/PetThread/clock.h"
#include "host/busy_pet.h"
#include "player/media_player_shell.h"
#include "skia/sk_canvas.h"
#include "support/movie_builder.h"
#include "support/scratch_folder.h"

using namespace std::chrono_literals;

namespace {

// Four threads make weighted random moves on one shared engine, while a fifth keeps lending it a
// draw thread through nRun. The engine's calls to the host can lead back into further moves by way
// of BusyPet. The test thread lets the storm go on until its time is over and missing() names
// nothing, or until a longer limit has passed. Then it clears `storming`, joins the threads,
// destroys the engine until the nRun thread is done, and plays a fresh movie on the same object.
// Meanwhile the watchdog aborts the process when a posted call hangs.
constexpr int kHostThreads = 4;
constexpr int kDeadlockMs = 60'000;

// Text that does not begin with a number gives 0. For the seconds this means that the storm ends
// as soon as missing() names nothing.
int setting(const char* name, int otherwise) {
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : otherwise;
}

/// Ends the process when a call does not return, since threads in a deadlock cannot be joined.
class Watchdog {
public:
    /// One thread's calls. Its accesses are relaxed, so that it hides no race by ordering the threads.
    class Post {
    public:
        // Keeps the pointer and not the text, so the name must outlive the call, as a literal
        // does.
        void begin(const char* call) {
            call_.store(call, std::memory_order_relaxed);
            since_.store(common_base::Time(), std::memory_order_relaxed);
        }
        // Null marks the thread as idle, and watch() passes over it however long that lasts.
        void end() { begin(nullptr); }

    private:
        friend class Watchdog;
        std::atomic<const char*> call_ = nullptr;
        std::atomic<uint32_t> since_ = common_base::Time();
    };

    std::array<Post, kHostThreads + 1> posts;

private:
    void watch(const std::stop_token& stop) const {
        for (; !stop.stop_requested(); std::this_thread::sleep_for(50ms)) {
            for (const Post& post : posts) {
                const char* call = post.call_.load(std::memory_order_relaxed);
                const uint32_t since = post.since_.load(std::memory_order_relaxed);
                // A moment in the past gives a negative time: 59,999 ms after begin() the post is
                // passed over, at 60,000 ms the process aborts.
                if (!call || common_base::TimeUntil(since) > -kDeadlockMs) continue;
                std::fprintf(stderr, "deadlock: \"%s\" has not returned\n", call);
                std::abort();
            }
        }
    }

    // Comes after `posts`, so that they exist before the thread reads them, and it is stopped and
    // joined before they go.
    std::jthread thread_{[this](const std::stop_token& stop) { watch(stop); }};
};

SkBitmap bitmapOfSize(int width, int height) {
    SkBitmap bitmap;
    bitmap.setConfig(SkBitmap::Config::kARGB_8888, width, height);
    bitmap.allocPixels();
    return bitmap;
}

class Stress : public testing::Test {
protected:
    struct Move {
        const char* name;
        int weight;
        std::function<void()> make;
    };

    Stress() { mainPost.begin("starting"); }
    // This body runs before the members are destroyed, so an engine that hangs in its teardown is
    // reported under this name.
    ~Stress() override { mainPost.begin("ending"); }

    /// From 0 up to, and without, `limit`.
    int below(int limit) {
        // A thread gets its own generator at its first call, seeded with the next number: by
        // default 1, then 2, and so on. The seed fixes the sequences, but not which thread gets
        // which, nor how the threads interleave. `limit` must be above 0.
        thread_local std::mt19937 random(nextSeed++);
        return static_cast<int>(random() % limit);
    }
    // From -10 to 109, so that some points lie left of the picture or above it.
    float anywhere() { return static_cast<float>(below(120) - 10); }
    int anySide() { return 1 + below(120); }

    void start() {
        pet.load(anySide(), anySide());
        engine.usePixels();
        engine.call("doPlay");
    }

    /// Keys are refused without a movie.
    void startIfIdle() {
        // Another thread may load a movie between this answer and start(), which then loads over
        // it.
        if (!engine.call("onKeyUp", 0, nullptr).boolean()) start();
    }

    void setUpCanvas() {
        SkBitmap bitmap = bitmapOfSize(anySide(), anySide());
        switch (below(8)) {
            case 0: engine.call("initSkGPUCanvas", 100, 100); break;
            case 1: engine.call("nInitSurface", JavaValue::instance("android/view/Surface"), 0); break;
            case 2: engine.call("nSetDrawView", JavaValue::instance("com/zemla/IDrawable"), below(2) == 0); break;
            case 3:
            case 4: engine.call("initCanvas1", javaBitmap(bitmap)); break;
            case 5: engine.call("initCanvas2", anySide(), anySide()); break;
            default: engine.usePixels(anySide(), anySide());
        }
    }

    void draw() {
        const SkBitmap bitmap = bitmapOfSize(50, 50);
        SkCanvas canvas(bitmap);
        engine.call("nDraw", javaCanvas(canvas), 0, 0);
    }

    void capture() {
        captures += engine.call("screenCapture", folder.path("capture"), "png", below(2) * 20, 20).boolean();
    }

    /// Every other half second is without upheavals, so that a movie gets somewhere.
    const Move& anyMove() {
        // Upheavals come up once in 40 picks, and only in the first half of a second.
        const bool upheaval = common_base::Time() % 1000 < 500 && below(40) == 0;
        const std::vector<Move>& moves = upheaval ? upheavals : everydayMoves;
        int rest = below(std::accumulate(moves.begin(), moves.end(), 0,
                                         [](int sum, const Move& move) { return sum + move.weight; }));
        // Takes the weights off a number below their sum until it turns negative, so there is
        // always a hit. With the upheavals, 4 becomes 2 after "destroy" and -1 after "load and
        // play", which is chosen; 2, 3 and 4 all lead there.
        return *std::ranges::find_if(moves, [&](const Move& move) { return (rest -= move.weight) < 0; });
    }

    void make(const Move& move) {
        // One move in four runs with the image locked, and so do the call-outs that it causes on
        // this thread.
        const bool holdsImage = below(4) == 0;
        if (holdsImage) engine.call("lockImage");
        move.make();
        if (holdsImage) engine.call("unlockImage");
        ++movesMade;
    }

    void moveInCallOut() {
        // Counted per thread. A call-out may make a move, and a call-out from that move another
        // one, but at depth 2 it ends; without a limit the recursion could go on and on.
        thread_local int depth = 0;
        if (!storming || depth >= 2 || below(3) != 0) return;
        ++depth;
        make(anyMove());
        ++movesInCallOuts;
        --depth;
    }

    void storm(Watchdog::Post& post) {
        while (storming) {
            const Move& move = anyMove();
            // Moves made in call-outs do not post, so a deadlock is reported under the name of the
            // outermost move.
            post.begin(move.name);
            make(move);
            std::this_thread::sleep_for(std::chrono::microseconds(below(2000)));
        }
        // Otherwise the last move would stay posted and look stuck if the winding down took a
        // minute.
        post.end();
    }

    /// Lends the engine a draw thread whenever it has none, though not at once.
    void runUntilCalm() {
        while (storming) {
            // Counts the calls of nRun that returned 0. missing() takes the first of them as proof
            // that "destroy" was covered.
            engines += engine.call("nRun").integer() == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(below(20)));
        }
    }

    /// Something that the storm is to cover and has not seen happen; empty when there is nothing.
    std::string_view missing() const {
        for (const std::string_view activity : BusyPet::kActivities) {
            if (pet.count(activity) == 0) return activity;
        }
        for (const std::string_view method : {"drawNow", "playSound", "animationPlayResume", "animationPlayComplete"}) {
            if (engine.host.callCount(method) == 0) return method;
        }
        return captures == 0 ? "capture" : engines == 0 ? "destroy" : "";
    }

    // Declared first and so destroyed last: it still watches while the engine and the pet are torn
    // down.
    Watchdog watchdog;
    Watchdog::Post& mainPost = watchdog.posts.back();
    // This flag and the counters come before the engine, so that call-outs during its teardown
    // still find them.
    std::atomic<bool> storming = true;
    std::atomic<unsigned> nextSeed = setting("QUILLBY_STRESS_SEED", 1);
    std::atomic<int> movesMade = 0;
    std::atomic<int> movesInCallOuts = 0;
    std::atomic<int> captures = 0;
    std::atomic<int> engines = 0;
    const ScratchFolder folder;
    // Starts without a draw thread, since runUntilCalm() is to lend it one.
    HostedEngine engine{HostedEngine::DrawThread::kNotYet};
    BusyPet pet{engine, [this] { moveInCallOut(); }};

    // The weights add up to 35. With one upheaval in 40 picks, "destroy" comes up about once in
    // 700 picks while upheavals are allowed.
    const std::vector<Move> upheavals = {
        {"destroy", 2, [this] { engine.call("destroyFlashEngine"); }},
        {"load and play", 3, [this] { start(); }},
        {"load", 1, [this] { pet.load(); }},
        {"load nothing", 1, [this] { engine.call("load", "absent.swf", 100, 100, 0, 0); }},
        {"stop", 2, [this] { engine.call("doStop"); }},
        {"pause", 6, [this] { engine.call("doPause", below(8)); }},
        {"resize", 6, [this] { engine.call("sizeChanged", 0, 0, anySide(), anySide(), below(2) * 50); }},
        {"set aside", 6, [this] { engine.callBack("pauseMovie"); }},
        {"resume", 6, [this] { engine.callBack("resumeMovie"); }},
        {"close", 2, [this] { engine.callBack(below(2) ? "closeMovie" : "closeAllMovie"); }},
    };
    // The weights add up to 963, so "draw" is nearly one pick in six and "video" one in 321. The
    // threads share both lists without a lock, which works because they are const.
    const std::vector<Move> everydayMoves = {
        {"load and play if idle", 40, [this] { startIfIdle(); }},
        {"play", 100, [this] { engine.call("doPlay"); }},
        {"video", 3, [this] { pet.showVideo(); }},
        {"move", 20, [this] { engine.call("setPositionInC1", below(20), below(20), below(2) == 0); }},
        {"scroll", 20, [this] { engine.call("setUpdateBounds", below(50), 0, anySide(), anySide()); }},
        {"set up a canvas", 40, [this] { setUpCanvas(); }},
        {"draw", 150, [this] { draw(); }},
        {"capture", 10, [this] { capture(); }},
        {"touch", 150, [this] { engine.call("onTouchEvent", below(4), anywhere(), anywhere()); }},
        {"gesture", 50, [this] { engine.call(below(2) ? "onDown" : "onLongPress", anywhere(), anywhere()); }},
        {"key", 100, [this] { engine.call(below(2) ? "onKeyDown" : "onKeyUp", below(12), nullptr); }},
        {"callback", 80, [this] { pet.callBack(); }},
        {"phone state", 20,
         [this] {
             engine.call("handlePhoneStateEvent", std::vector<int32_t>{1, 2, 3});
         }},
        {"wallpaper message", 10, [this] { engine.call("ipcMainProcessInvokeLiveWallpaper", "hello"); }},
        {"download report", 80, [this] { pet.reportDownloads(below(3) - 1); }},
        {"sensor samples", 50, [this] { pet.shake(); }},
        {"environment", 20, [this] { engine.call("addEnv", "a", "b"), engine.call("getEnv", "a"); }},
        {"sound cache", 10, [this] { pet.lendCache(); }},
        {"sound switch", 10, [this] { engine.call("setEnableAudio", below(4) != 0); }},
    };
};

TEST_F(Stress, NativesInAnyOrderFromAnyThreadLeaveAnEngineThatPlays) {
    // The wait below may last longer than the watchdog allows a call, so this thread must count as
    // idle.
    mainPost.end();
    auto runner = std::async(std::launch::async, [this] { runUntilCalm(); });
    std::list<std::jthread> hosts;
    for (int i = 0; i < kHostThreads; ++i) hosts.emplace_back([this, i] { storm(watchdog.posts[i]); });

    // A slow machine takes longer, and covers as much.
    const Deadline least(setting("QUILLBY_STRESS_SECONDS", 3) * 1000);
    // By default 3 + 120 seconds. Past the first 3, the wait lasts only as long as something is
    // still to be covered.
    const Deadline most(least.remaining() + 2 * kDeadlockMs);
    while (least.remaining() > 0 || (!missing().empty() && most.remaining() > 0)) std::this_thread::sleep_for(50ms);
    // Must come before the joins: it ends the loops of the hosts and of the runner, and keeps
    // call-outs from making new moves.
    storming = false;
    hosts.clear();
    mainPost.begin("nRun");
    // One call may not do: the runner may have seen `storming` still set and enter nRun just after
    // the engine was destroyed. So it is repeated every 20 ms until the runner has returned.
    do {
        engine.call("destroyFlashEngine");
    } while (runner.wait_for(20ms) != std::future_status::ready);
    // A video's threads outlast the engine, and one may be making a last move.
    closeMediaPlayerLib();
    engine.call("destroyFlashEngine");
    closeMediaPlayerLib();

    EXPECT_EQ(missing(), "") << "never happened";
    std::printf("%d moves, %d of them in call-outs; %d engines, %d frames, %d resumes, %d sound buffers\n",
                movesMade.load(), movesInCallOuts.load(), engines.load(), pet.count("frame"),
                engine.host.callCount("animationPlayResume"), engine.host.callCount("playSound"));
    EXPECT_EQ(engine.host.liveLocalReferences(), 0);

    mainPost.begin("playing afterwards");
    MovieBuilder movie;
    movie.place(1, movie.box(swf::kGreen, 100, 100));
    // The runner is gone, so the engine needs a draw thread again before it can show the movie.
    engine.run();
    engine.play(movie);
    EXPECT_TRUE(engine.waitUntil([this] { return engine.colorAt(50, 50) == swf::kGreen; }));
}

}  // namespace
