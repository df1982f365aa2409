// The engine's life, a movie's life in it, and what the host may do from inside the engine's calls.
#include <gmock/gmock.h>

#include <atomic>
#include <future>

#include "action/script_heap.h"
#include "foundation/PetThread/thread.h"
#include "host/flash_engine.h"
#include "support/hosted_engine.h"
#include "support/movie_builder.h"

using namespace script;
using namespace swf;
using testing::ElementsAre;
using testing::IsEmpty;

// The weak declaration lets the program link without a sanitizer. The address is then null, which
// the test that uses it checks before calling.
extern "C" [[gnu::weak]] int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                                       void (*)(const volatile void*));

namespace {

/// A stage of one colour at 100 frames a second, which runs `actions` in its first frame and rests there.
MovieBuilder stage(uint32_t color, const ActionBuilder& actions = {}) {
    MovieBuilder movie(100, 100, 100);
    movie.place(1, movie.box(color, 100, 100)).script(ActionBuilder{stop(), actions}).showFrame(2);
    return movie;
}

// The body does not run with the script that registers it, but when the host later calls back by
// this name.
ActionBuilder onCallBack(const char* name, const ActionBuilder& body) {
    return call("registerCallBackFunction", {name, function({}, body)});
}

/// The next report has `work` done inside the script's call to the host.
void insideNextReport(HostedEngine& engine, std::function<void()> work) {
    engine.host.on("report", [&engine, work](const HostCall&) {
        // The handler first replaces itself with a plain answer, so reports made during or after
        // `work` do not run it again. `engine` is held by reference and must outlive the handler.
        engine.host.answer("report", nullptr);
        work();
        return JavaValue();
    });
}

bool shows(HostedEngine& engine, uint32_t color) {
    return engine.waitUntil([&] { return engine.colorAt(50, 50) == color; });
}

// True if the draw thread has any message queued, not just a tick. Hold an EngineScope around the
// question, as the tests here do, or the thread may take or post a tick meanwhile.
bool tickIsPending() { return drawThread()->GetDelay() != kForever; }

}  // namespace

TEST(Scheduler, KeepsThePaceAcrossLateFramesAndChanges) {
    CTimeScheduler pace;
    pace.SetInterval(40);
    // The clock starts just below the top of its range, so it wraps during the late frame.
    // Differences between times have to survive that.
    uint32_t now = UINT32_MAX - 100;
    int delay = 0;
    const auto afterFrameOf = [&](int ms, int playerInterval = 40) {
        now += delay + ms;
        return delay = pace.NextFrameTime(playerInterval, now);
    };
    // The first frame sets the beat. One that ends 15 ms late gets 40 - 15 = 25 to return to it,
    // while one that ends 500 ms late gets 10 and does not try to catch up on the missed frames.
    EXPECT_EQ(afterFrameOf(0), 40);
    EXPECT_EQ(afterFrameOf(15), 25);
    EXPECT_EQ(afterFrameOf(500), 10);
    // Of two requests for the next interval the shorter one wins, here 20, and it holds for one
    // frame only.
    pace.SetNextInterval(20);
    pace.SetNextInterval(30);
    EXPECT_EQ(afterFrameOf(0), 20);
    // A changed player interval starts a new beat: the first call gives 40 with nothing taken off
    // for the 5 ms, and the second gives 20 - 5 = 15.
    EXPECT_EQ(afterFrameOf(5, 20), 40);
    EXPECT_EQ(afterFrameOf(5, 20), 15);
    // Playing again and again within one interval does not push the frame further and further out.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pace.NextFrameTime(20, ++now), 20);
}

TEST(Library, SkipsARefusedTableAndAnswersWithoutAnEngineOnceUnloaded) {
    FakeHost host;
    // The host lacks one native, so the table that contains it cannot be registered. Loading the
    // library still succeeds and returns 0x10004, which is JNI_VERSION_1_4.
    host.lack("setDpi");
    ASSERT_EQ(JNI_OnLoad(host.vm(), nullptr), 0x10004);
    EXPECT_EQ(host.natives().front().name, "nHandleEvent");
    EXPECT_EQ(host.callNative("load", nullptr, 1, 1, 0, 0).integer(), -1);
    // A load without a path is refused before an engine is made for it.
    EXPECT_EQ(MPetPluginObserver::GetInstance()->FindPlugin("CFlashEngine"), nullptr);

    host.callNative("addEnv", "mood", "glad \xF0\x9F\x90\xA4");
    // A null value leaves the old one in place. An unset name gives null, but a null name gives
    // the text "novalue", the same answer that any name gets once the library is unloaded.
    host.callNative("addEnv", "mood", nullptr);
    EXPECT_EQ(host.callNative("getEnv", "mood").text(), "glad \xF0\x9F\x90\xA4");
    EXPECT_TRUE(host.callNative("getEnv", "unset").isNull());
    EXPECT_EQ(host.callNative("getEnv", nullptr).text(), "novalue");

    JNI_OnUnload(host.vm(), nullptr);
    EXPECT_EQ(host.callNative("getEnv", "mood").text(), "novalue");
    EXPECT_EQ(host.callNative("load", "a.swf", 1, 1, 0, 0).integer(), -1);
    EXPECT_EQ(host.callNative("nRun").integer(), -1);
    EXPECT_FALSE(host.callNative("onTouchEvent", 0, 1.f, 1.f).boolean());
    // Unloading must give back each reference taken from the host and free the script objects, and
    // the natives called afterwards must not make new ones.
    EXPECT_EQ(host.liveGlobalReferences(), 0);
    EXPECT_EQ(host.liveLocalReferences(), 0);
    EXPECT_EQ(liveObjectCount(), 0u);
}

TEST(Engine, EveryNativeIsSafeWithoutAMovie) {
    HostedEngine engine(HostedEngine::DrawThread::kNotYet);
    // The first round ends by destroying the engine, so the second makes the same calls after a
    // destroy.
    for (int round = 0; round < 2; ++round) {
        // The list starts with an unlock that no lock came before, and later stops a movie that
        // was never loaded.
        for (const char* native : {"unlockImage", "lockImage", "unlockImage", "doPlay", "doStop"}) engine.call(native);
        EXPECT_FALSE(engine.call("onKeyDown", 65, nullptr).boolean());
        EXPECT_FALSE(engine.call("onFling", 1.f, 2.f, 3.f, 4.f, 5.f, 6.f).boolean());
        EXPECT_FALSE(engine.call("screenCapture", "never.png", nullptr, 0, 0).boolean());
        // A touch is answered with true even without a movie, unlike the key and the fling above.
        EXPECT_TRUE(engine.call("onTouchEvent", 3, 1.f, 1.f).boolean());
        engine.call("nDraw", nullptr, 0, 0);
        engine.call("callback", "name", nullptr);
        engine.call("callback", nullptr, nullptr);
        engine.call("onReceivePacket", nullptr, nullptr, 0);
        engine.call("handlePhoneStateEvent", nullptr);
        engine.call("downloadCallback", nullptr, nullptr, 0, int64_t{0}, int64_t{0});
        engine.call("onMessgeBoxResponse", nullptr, 0);
        engine.call("nHandleEvent", 1);
        engine.call("doPause", 7);
        engine.call("sizeChanged", 0, 0, 9, 9, 0);
        engine.call("setPositionInC", 1, 1);
        engine.call("setUpdateBounds", 0, 0, 9, 9);
        engine.call("initCanvas1", nullptr);
        engine.call("initCanvas2", 9, 9);
        engine.call("nInitSurface", nullptr, 0);
        engine.call("destroyFlashEngine");
    }
    // With no movie, none of these calls may lead to a call back to the host.
    EXPECT_THAT(engine.host.log(), IsEmpty());
}

TEST(Engine, FramesStartWithWhicheverOfPlayAndRunComesSecond) {
    HostedEngine engine(HostedEngine::DrawThread::kNotYet);
    engine.call("addEnv", "name", "Pip");
    engine.play(stage(kRed, report({var("_env")["name"]})));
    // Play came before there was a draw thread to run it, so this call is what starts the frames.
    engine.run();
    EXPECT_THAT(engine.awaitReports(1), ElementsAre("Pip"));
    EXPECT_EQ(engine.colorAt(50, 50), kRed);
    // A run is already under way, so a second one is refused at once instead of blocking its
    // caller.
    EXPECT_EQ(engine.call("nRun").integer(), -1);

    ASSERT_TRUE(engine.awaitFrames(4));
    EXPECT_EQ(engine.host.callCount("report"), 1) << "the movie has stopped itself";
    // Four frames passed but only the first changed anything, and a frame without changes is not
    // told to the host.
    EXPECT_THAT(engine.host.log("drawNow"), ElementsAre("drawNow(0, 0, 100, 100)"));

    // A second doPlay adds no tick, and a paused or stopped engine has none.
    const EngineScope lock;
    engine.call("doPlay");
    MessageList ticks;
    // Clear moves the queued messages into `ticks`, which leaves the thread with none. The loop
    // below therefore starts from an empty queue.
    drawThread()->Clear(nullptr, kAnyMessage, &ticks);
    EXPECT_EQ(ticks.size(), 1u);
    for (const bool pause : {true, false, true}) {
        pause ? engine.call("doPause", 0) : engine.call("doPlay");
        EXPECT_EQ(tickIsPending(), !pause);
    }
    engine.call("doPlay");
    engine.call("doStop");
    EXPECT_FALSE(tickIsPending());
}

TEST(Engine, ARestingStageAllocatesNothing) {
    if (!__sanitizer_install_malloc_and_free_hooks) GTEST_SKIP() << "only a sanitizer tells of allocations";
    // The hooks are plain function pointers, so their lambdas can capture nothing. They also stay
    // installed after this test, which is why what they use has to be static.
    static std::atomic<Thread*> watched = nullptr;
    static std::atomic<int> allocations = 0;
    __sanitizer_install_malloc_and_free_hooks(
        [](const volatile void*, size_t) { allocations += watched && Thread::Current() == watched; },
        [](const volatile void*) {});

    HostedEngine engine;
    watched = drawThread();
    engine.play(stage(kRed));
    ASSERT_TRUE(engine.awaitFrames(3));
    // The first frames must have allocated something, which proves that the hook works. The
    // exchange also sets the count back to zero for the frames at rest.
    EXPECT_GT(allocations.exchange(0), 0);
    ASSERT_TRUE(engine.awaitFrames(5));
    watched = nullptr;
    EXPECT_EQ(allocations, 0);
}

TEST(Engine, ABadFileFailsAndLeavesNoMovie) {
    HostedEngine engine;
    engine.play(stage(kRed));
    // The failed load does not fall back on the movie that was playing: that one is gone as well.
    EXPECT_EQ(engine.call("load", "missing.swf", 100, 100, 0, 0).integer(), -1);
    EXPECT_FALSE(CFlashEngine::GetInstance()->IsLoaded());
    EXPECT_EQ(engine.load({'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'v', 'i', 'e'}), -1);
    EXPECT_EQ(CFlashEngine::GetInstance()->CurrentFile(), "");
    engine.play(stage(kGreen));
    EXPECT_TRUE(shows(engine, kGreen));
}

TEST(Engine, FitsTheMovieToItsRectangle) {
    HostedEngine rig;
    rig.host.setFile("tall.swf", MovieBuilder(240, 320));
    CFlashEngine& engine = *CFlashEngine::GetInstance();
    const struct {
        TRect rect;
        int percent;
        double scale;
        TSize stage;
    } cases[] = {
        {{10, 20, 490, 820}, -1, 2, {480, 800}},
        {{10, 20, 490, 820}, 50, 0.5, {480, 800}},
        {{10, 20, 10, 20}, 50, 0.5, {120, 160}},
        {{10, 20, 10, 20}, -1, 1, {240, 320}},
    };
    for (const auto& [rect, percent, scale, size] : cases) {
        ASSERT_EQ(engine.Load("tall.swf", rect, percent, kLoopForever), 0);
        EXPECT_EQ(engine.GetScale(), scale);
        EXPECT_EQ(engine.GetSize(), size);
        EXPECT_EQ(engine.GetPosition(), TPoint(10, 20));
    }
    engine.SetPostion({3, 4});
    EXPECT_EQ(engine.GetPosition(), TPoint(3, 4));
    // The log holds this one call, so the loads above set the position without telling the host.
    EXPECT_THAT(rig.host.log("setPosition"), ElementsAre("setPosition(3, 4)"));
    // Position plus size does not fit in an int here, and the load must still succeed.
    EXPECT_EQ(rig.call("load", "tall.swf", INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN).integer(), 0);
}

/// A root that a script has touched keeps the fit that it was placed with when the host resizes the view, and scripts'
/// global points keep to it.
TEST(Engine, GlobalPointsStayTheMoviesOwnAfterAResize) {
    for (const bool touched : {false, true}) {
        HostedEngine engine;
        MovieBuilder movie(100, 100, 100);
        const Expr a = var("a");
        // `a` sits at the origin, so its local (5, 5) is also (5, 5) on the stage. After the
        // resize to 200 by 200 the view shows the movie twice as large, and a result in view
        // pixels would be 10,10.
        const ActionBuilder ask = {set("p", object({{"x", 5}, {"y", 5}})), a.call("localToGlobal", {var("p")}),
                                   report({var("p")["x"] + "," + var("p")["y"] + ";" + a.call("hitTest", {15, 15}) +
                                           "," + a.call("hitTest", {15, 15, true})})};
        ActionBuilder script = {stop(), onCallBack("ask", ask)};
        // An alpha of 100 changes nothing that can be seen, but it counts as a script touching the
        // root.
        if (touched) script.append(var("_root").set("_alpha", 100));
        movie.place(1, movie.sprite(movie.box(kRed, 20, 20)), {.name = "a"}).script(script).showFrame(2);
        engine.play(movie);
        ASSERT_TRUE(engine.awaitFrames());
        engine.call("sizeChanged", 0, 0, 200, 200, 0);
        ASSERT_TRUE(engine.awaitFrames());
        engine.host.clearCalls();
        engine.callBack("ask");
        EXPECT_THAT(engine.awaitReports(1), ElementsAre("5,5;true,true")) << touched;
    }
}

TEST(Engine, CountsPassesAndStopsAfterTheLast) {
    HostedEngine engine;
    MovieBuilder movie(100, 100, 100);
    movie.showFrame(3);
    engine.host.setFile("loop.swf", movie);
    // Zero loops means a single pass. The last pass is told as animationPlayComplete and not as
    // animationPlayOnce, so three loops give two of the latter.
    for (const auto& [loops, passesBeforeTheLast] : {std::pair{0, 0}, {3, 2}}) {
        engine.host.clearCalls();
        ASSERT_EQ(CFlashEngine::GetInstance()->Load("loop.swf", TRect(0, 0, 100, 100), loops), 0);
        engine.call("doPlay");
        ASSERT_TRUE(engine.host.waitFor("animationPlayComplete"));
        const EngineScope lock;
        EXPECT_EQ(engine.host.callCount("animationPlayOnce"), passesBeforeTheLast);
        EXPECT_FALSE(tickIsPending());
    }
}

TEST(Engine, StoppedMoviesLeaveNoScriptObjectsBehind) {
    HostedEngine engine;
    const auto objectsAfterARound = [&] {
        engine.host.clearCalls();
        // `o` refers to itself, so counting references alone would never free it. The report comes
        // last, so once it arrives the whole script has run.
        engine.play(stage(kRed, {set("o", object()), var("o").set("self", var("o")), onCallBack("x", {}), report({})}));
        engine.awaitReports(1);
        engine.call("doStop");
        const EngineScope lock;
        return liveObjectCount();
    };
    const size_t first = objectsAfterARound();
    // The count is compared with that of the first round and not with zero, because the engine is
    // still alive and may hold objects of its own. A leak would make the second count larger.
    EXPECT_EQ(objectsAfterARound(), first);
}

TEST(SetAside, TheFirstMovieComesBackWithItsCallbacksAndItsImage) {
    HostedEngine engine;
    engine.play(stage(kRed, {onCallBack("who", report({"first"})), call("pauseMovie")}));
    ASSERT_TRUE(engine.host.waitFor("animationPlayComplete"));
    EXPECT_FALSE(CFlashEngine::GetInstance()->IsLoaded());

    // Both movies register "who", so the answer tells which movie's callbacks are in force.
    engine.host.setFile("second.swf", stage(kGreen, {onCallBack("who", {report({"second"}), call("resumeMovie")})}));
    ASSERT_EQ(engine.call("load", "second.swf", 100, 100, 0, 0).integer(), 0);
    engine.call("initCanvas2", 100, 100);
    engine.call("doPlay");
    ASSERT_TRUE(engine.awaitFrames());
    engine.host.clearCalls();
    engine.callBack("who");

    // The second movie's script asks for the first one back. Waiting for a drawing makes sure that
    // the first is in place before "who" is called again.
    ASSERT_TRUE(engine.host.waitFor("drawNow"));
    engine.callBack("who");
    EXPECT_THAT(engine.awaitReports(2), ElementsAre("second", "first"));
    EXPECT_EQ(engine.host.callCount("animationPlayResume"), 1);
    EXPECT_EQ(CFlashEngine::GetInstance()->CurrentFile(), HostedEngine::kMoviePath);

    // It draws into the array that it had.
    engine.call("sizeChanged", 0, 0, 40, 100, 0);
    ASSERT_TRUE(engine.awaitFrames());
    EXPECT_EQ(engine.colorAt(20, 70), 0u);
}

TEST(SetAside, ADisplacedOrClosedMovieIsFreed) {
    HostedEngine engine;
    const auto playToItsEnd = [&](const char* request) {
        engine.host.clearCalls();
        engine.play(stage(kRed, call(request)));
        EXPECT_TRUE(engine.host.waitFor("animationPlayComplete")) << request;
        const EngineScope lock;
        return std::pair(liveObjectCount(), engine.host.liveGlobalReferences());
    };
    // The first count is the baseline with nothing set aside; the second includes one movie. Pairs
    // compare by object count first, then by global references.
    const auto withNone = playToItsEnd("closeMovie");
    const auto withOneAside = playToItsEnd("pauseMovie");
    EXPECT_GT(withOneAside, withNone);
    // A second pauseMovie frees the movie set aside before it, so there is never more than one.
    // closeMovie leaves that one alone, and closeAllMovie frees it too.
    EXPECT_EQ(playToItsEnd("pauseMovie"), withOneAside);
    EXPECT_EQ(playToItsEnd("closeMovie"), withOneAside);
    EXPECT_EQ(playToItsEnd("closeAllMovie"), withNone);
    // Nothing is set aside by now, so resumeMovie just ends the movie that asked.
    EXPECT_EQ(playToItsEnd("resumeMovie"), withNone);
    playToItsEnd("pauseMovie");
    EXPECT_EQ(engine.destroy(), 0);
    EXPECT_EQ(liveObjectCount(), 0u);
}

TEST(InsideAScript, ALoadEndsTheScriptAndTheNewMovieIsDrawnAtItsSize) {
    HostedEngine engine;
    engine.host.setFile("next.swf", stage(kGreen, report({"next"})));
    // All three calls arrive while the first movie's script is still waiting for its report to
    // return. "after" is never reported, and the new movie's first frame runs in spite of the
    // pause.
    insideNextReport(engine, [&] {
        engine.call("doStop");
        EXPECT_EQ(engine.call("load", "next.swf", 60, 60, 0, 0).integer(), 0);
        engine.call("doPause", 0);
    });
    engine.play(stage(kRed, {report({"before"}), report({"after"})}));
    EXPECT_THAT(engine.awaitReports(2), ElementsAre("before", "next"));
    EXPECT_EQ(engine.colorAt(50, 50), kGreen);
    // The new movie is 60 by 60, so this point lies outside it and the old red must be gone.
    EXPECT_EQ(engine.colorAt(70, 70), 0u);
}

TEST(InsideAScript, AStopOrAFailingLoadIsCarriedOutEvenWhilePaused) {
    for (const bool load : {false, true}) {
        HostedEngine engine;
        engine.play(stage(kRed, onCallBack("go", report({}))));
        ASSERT_TRUE(engine.awaitFrames());
        // A paused engine has no tick, so what the host asks for inside the script cannot wait for
        // a next frame.
        engine.call("doPause", 0);
        insideNextReport(engine, [&] {
            engine.call("load", "missing.swf", 9, 9, 0, 0);
            // A stop after the failing load takes its place: the host is told of completion and
            // not of an error.
            if (!load) engine.call("doStop");
        });
        engine.callBack("go");
        ASSERT_TRUE(engine.host.waitFor(load ? "animationPlayError" : "animationPlayComplete"));
        EXPECT_FALSE(CFlashEngine::GetInstance()->IsLoaded());
    }
}

TEST(InsideACallOut, TheHostMayPlayAnotherMovieOrDestroyTheEngine) {
    MovieBuilder looping(100, 100, 100);
    // No stop() here, so the movie runs pass after pass and reports in each, which is what brings
    // about animationPlayOnce.
    looping.place(1, looping.box(kRed, 100, 100)).script(ActionBuilder(report({})));
    const std::pair<const char*, MovieBuilder> cases[] = {
        {"drawNow", looping},
        {"report", looping},
        {"animationPlayOnce", looping},
        {"animationPlayComplete", stage(kRed, call("closeMovie"))},
        {"isForegroud", stage(kRed, call("pauseMovie"))},
    };
    for (const auto& [method, movie] : cases) {
        for (const bool destroy : {false, true}) {
            SCOPED_TRACE(std::string(method) + (destroy ? " destroys" : " plays"));
            HostedEngine engine;
            std::atomic<bool> done = false;
            engine.host.on(method, [&](const HostCall&) {
                // The handler acts once only. The green movie may cause the same call, and acting
                // again would replace or destroy it too.
                if (done.exchange(true)) return JavaValue();
                EXPECT_EQ(engine.call("nRun").integer(), -1);
                destroy ? void(engine.call("destroyFlashEngine")) : engine.play(stage(kGreen));
                return JavaValue();
            });
            engine.play(movie);
            if (destroy) {
                // The destroy was called from inside the run, which must still end with 0. A new
                // run is needed before anything can play again.
                EXPECT_EQ(engine.awaitRunEnd(), 0);
                EXPECT_EQ(liveObjectCount(), 0u);
                engine.run();
                engine.play(stage(kGreen));
            }
            EXPECT_TRUE(shows(engine, kGreen));
        }
    }
}

TEST(InsideACallOut, ALoadOrADestroyWhileTheHostReadsTheFile) {
    HostedEngine engine;
    std::function<void()> nested = [&] { engine.play(stage(kRed), 10, 10); };
    engine.host.on("readFile", [&](const HostCall&) {
        // `nested` is emptied before it runs, because the inner load reads a file too and comes
        // back into this handler.
        if (nested) std::exchange(nested, nullptr)();
        return JavaValue(stage(kGreen).bytes());
    });
    engine.play({});
    // Both loads are given the same green bytes, so the size tells them apart. The inner one is 10
    // by 10 and would leave (50, 50) empty; the outer load has to win.
    EXPECT_TRUE(shows(engine, kGreen));

    nested = [&] { engine.call("destroyFlashEngine"); };
    engine.load({});
    EXPECT_EQ(liveObjectCount(), 0u);
    EXPECT_EQ(engine.awaitRunEnd(), 0);
}

TEST(Dialog, TheHostsThreadsGoOnWhileAScriptWaits) {
    HostedEngine engine;
    std::promise<void> answered;
    // The script waits inside the host's call until the promise is kept, as it would behind an
    // open dialog.
    insideNextReport(engine, [&] { answered.get_future().wait(); });
    engine.play(stage(kRed, {onCallBack("later", report({"later"})),
                             call("registerGestureHandler", {function({"name"}, report({var("name")}))}),
                             call("registerPhoneEventHandler", {0, function({"event"}, report({var("event")}))}),
                             report({"dialog"})}));
    ASSERT_TRUE(engine.host.waitFor("report"));

    // If one of these natives waited for the script, the promise below would never be kept and the
    // test would hang.
    engine.tap(5, 5);
    engine.call("onTouchEvent", 3, 5.f, 5.f);
    EXPECT_TRUE(engine.call("onKeyDown", 65, nullptr).boolean());
    EXPECT_TRUE(engine.call("onDown", 5.f, 5.f).boolean());
    engine.callBack("later", {hostValue("ActionArray", {hostValue("ActionMap")})});
    engine.call("lockImage");
    engine.call("nDraw", nullptr, 0, 0);
    engine.call("unlockImage");
    answered.set_value();
    // What came in during the wait is delivered afterwards, but not in the order of the calls:
    // onDown was called before the callback and is reported after it.
    EXPECT_THAT(engine.awaitReports(4), ElementsAre("dialog", "10", "later", "down"));
}

TEST(Destroy, AThreadThatHoldsTheImageMayStopOrDestroyUnderAWaitingFrame) {
    HostedEngine engine;
    // The destroy comes second because it ends the run, and no new one is started here.
    for (const char* native : {"doStop", "destroyFlashEngine"}) {
        engine.host.clearCalls();
        engine.call("lockImage");
        engine.call("lockImage");
        engine.play(stage(kRed, report({})));
        // The report arrives although this thread holds the image, so scripts run without that
        // lock. Only the drawing has to wait for it.
        ASSERT_TRUE(engine.host.waitFor("report"));
        engine.call(native);

        // Both holds are still this thread's.
        for (int holds = 2; holds >= 0; --holds) {
            // The question has to come from another thread, since a thread that holds the lock
            // could take it again. A deferred task would run on this one, hence
            // std::launch::async.
            const auto isFree = [] { return static_cast<bool>(CritScope(imageLock(), std::try_to_lock)); };
            EXPECT_EQ(std::async(std::launch::async, isFree).get(), holds == 0);
            engine.call("unlockImage");
        }
    }
    EXPECT_EQ(engine.awaitRunEnd(), 0);
}

TEST(Destroy, EndsEverythingWhileOtherThreadsCallNatives) {
    HostedEngine engine;
    const MovieBuilder movie =
        stage(kRed, {call("registerCallBackFunction", {"keep", function({"value"}, set("kept", var("value")))}),
                     call("registerGestureHandler", {function({}, {})})});
    const int globalReferences = engine.host.liveGlobalReferences();
    engine.host.setRecording(false);

    std::atomic<bool> over = false;
    const auto keep = [&](std::function<void()> work) {
        // The flag is held by reference, so `over` must outlive the threads, while each thread has
        // its own copy of `work`.
        return std::async(std::launch::async, [&over, work] {
            for (; !over; std::this_thread::yield()) work();
        });
    };
    const std::future<void> threads[] = {
        keep([&] {
            engine.callBack("keep", {hostValue("ActionMap", {"a", hostValue("StringAction", {"b"})})});
        }),
        keep([&] {
            engine.call("onKeyDown", 65, nullptr);
            engine.call("onDown", 1.f, 1.f);
            engine.call("onKeyUp", 65, nullptr);
            engine.call("lockImage");
            engine.call("nDraw", nullptr, 0, 0);
            engine.call("unlockImage");
        }),
    };
    for (int round = 0; round < 10; ++round) {
        if (round > 0) engine.run();
        engine.play(movie);
        // A failure here must not leave the test early: the futures wait for their threads when
        // they are destroyed, and those go on until `over` is set.
        EXPECT_TRUE(engine.awaitFrames(2));
        EXPECT_EQ(engine.destroy(), 0);
        // The other threads may be in the middle of a native at this moment, and their values must
        // not survive the engine.
        EXPECT_EQ(liveObjectCount(), 0u);
    }
    over = true;
    for (const auto& thread : threads) thread.wait();
    // One reference more than at the start is allowed. A leak in each of the ten rounds would
    // exceed it.
    EXPECT_LE(engine.host.liveGlobalReferences(), globalReferences + 1);
    EXPECT_EQ(engine.host.liveLocalReferences(), 0);
}
