// Videos in the whole engine: the ways of loading one, its sound at the host, and what may happen while it plays.
#include <gmock/gmock.h>

#include <atomic>
#include <future>

#include "foundation/java_download.h"
#include "player/media_player_shell.h"
#include "support/fresh_process.h"
#include "support/hosted_engine.h"
#include "support/movie_builder.h"
#include "support/videos.h"

using namespace script;
using namespace swf;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Runs an engine with the real media library and plays generated movies whose script loads a video
// into a clip. The tests watch it from outside: through the script's reports, the colours of
// single pixels and the calls that reach the host. Handlers for "playSound" run inside the
// player's own call, so they can pause, block or destroy the engine at that very moment. A handler
// that blocks must be let go before awaitIdle().
constexpr int kCacheBytes = 16384;

/// An engine with a media player and a cache for sound.
class VideoEngine : public HostedEngine {
public:
    VideoEngine() {
        call("initMediaPlayerLib", kMediaLibrary);
        call("setCache", cache, kCacheBytes);
        // Local files count as present unless a test answers otherwise before load().
        host.answer("existFile", true);
    }

    /// Plays a movie that calls loadMovie on its clip "screen". The callback "remove" removes that clip.
    void load(const Exprs& arguments) {
        // The handler is set before loadMovie is called, so that even an immediate end is
        // reported. It reports only when `_totalframes` is below 0.
        const Expr screen = var("screen");
        MovieBuilder movie(100, 100, 100);
        movie.script(ActionBuilder{
            stop(),
            var("_root").call("createEmptyMovieClip", {"screen", 1}),
            screen.set("onEnd", function({}, when(var("_totalframes") < 0, {report({"end"}), stop()}))),
            script::call("registerCallBackFunction",
                         {"remove", function({}, var("_root")["screen"].call("removeMovieClip"))}),
            screen.call("loadMovie", arguments),
        });
        movie.showFrame(2);
        play(movie);
    }

    bool shows(const char* colour) {
        return waitUntil([&] { return colourName(colorAt(5, 5)) == colour; });
    }

    const JavaValue cache = std::vector<uint8_t>(kCacheBytes);
};

}  // namespace

TEST(MediaShell, KeepsTheFirstLibraryThatIsAMediaPlayer) {
    // A plain HostedEngine, because VideoEngine would load the media library in its constructor.
    HostedEngine engine;
    engine.call("initMediaPlayerLib", nullptr);
    for (const char* path : {"", "absent.so", "libQuillbyPorts_4_3.so"}) engine.call("initMediaPlayerLib", path);
    EXPECT_FALSE(GetMediaPlayerInterface());

    engine.call("initMediaPlayerLib", kMediaLibrary);
    const MediaPlayerInterface* player = GetMediaPlayerInterface();
    EXPECT_TRUE(player);
    // A later library is not taken up, and the player that is there stays the same object.
    engine.call("initMediaPlayerLib", "libQuillbyPorts_4_3.so");
    EXPECT_EQ(GetMediaPlayerInterface(), player);
}

TEST(HostedVideo, ShowsItsFramesAndEndsHoweverItIsLoaded) {
    const std::string path = colouredVideo();
    // The ways differ only in the arguments after the path: the fourth asks for a delay, the fifth
    // names a URL and the sixth asks for a task.
    const std::pair<std::string, Exprs> ways[] = {
        {"at once", {path}},
        {"by task", {path, 0, 0, 0, "", true}},
        {"after a delay", {path, 0, 0, 1}},
        {"after a download", {path, 0, 0, 0, "http://host.invalid/colours.mp4"}},
    };
    for (const auto& [way, arguments] : ways) {
        SCOPED_TRACE(way);
        const bool absent = way == "after a download";
        VideoEngine engine;
        engine.host.answer("existFile", !absent);
        engine.load(arguments);
        if (absent) {
            ASSERT_TRUE(engine.host.waitFor("downloadFile"));
            // Has to change before the callback, so that the engine finds the file when it looks
            // again.
            engine.host.answer("existFile", true);
            const HostCall download = engine.host.calls("downloadFile").front();
            engine.call("downloadCallback", download.arguments[1], download.arguments[0], CJavaDownload::kFinished,
                        int64_t{0}, int64_t{0});
        }
        EXPECT_THAT(engine.awaitReports(1), ElementsAre("end"));
        EXPECT_TRUE(engine.shows("blue"));
        // The video is 32 pixels wide: 30 is still inside it, and 33 is already past its edge.
        EXPECT_EQ(colourName(engine.colorAt(30, 5)), "white");
        EXPECT_EQ(colourName(engine.colorAt(33, 5)), "none");
    }
}

TEST(HostedVideo, SendsAllOfItsSoundToTheHostAroundAPause) {
    VideoEngine engine;
    std::atomic<int> samples = 0;
    std::atomic<int> loud = 0;
    engine.host.on("playSound", [&](const HostCall& call) {
        // Pauses from inside the first buffer, whose samples still count below.
        if (samples == 0) engine.call("doPause", 0);
        const std::vector<uint8_t> pcm = engine.cache.bytes();
        const int bytes = call.arguments[1].integer();
        // Four bytes hold a left and a right sample, and i + 1 is the high byte of the left one.
        // Above 4 means a sample of at least 1280, or of -1025 and lower, so silence does not
        // count.
        for (int i = 0; i < bytes; i += 4) loud += std::abs(static_cast<int8_t>(pcm[i + 1])) > 4;
        samples += bytes / 4;
        return JavaValue(bytes);
    });
    engine.load({colouredVideo()});
    ASSERT_TRUE(engine.host.waitFor("pausePlaySound"));
    EXPECT_EQ(engine.host.callCount("playSound"), 1);
    EXPECT_THAT(engine.reports(), IsEmpty());

    // The mixer, which shares the device, has closed it for the pause.
    engine.host.clearCalls();
    engine.call("doPlay");
    EXPECT_THAT(engine.awaitReports(1), ElementsAre("end"));
    EXPECT_THAT(engine.host.log("openSoundPlayer"), ElementsAre("openSoundPlayer(2, 16, 44100, true)"));
    EXPECT_THAT(engine.host.log("stopPlaySound"), ElementsAre("stopPlaySound(true)"));
    // Adds up the buffers from both sides of the pause, so sound lost or repeated there would show
    // in the length.
    EXPECT_NEAR(samples / 44100.0, 0.62, 0.03);
    EXPECT_GT(loud, samples / 2);
}

TEST(HostedVideo, EndsWithItsClipMovieOrEngineWhileTheHostIsBusyWithItsSound) {
    const std::pair<const char*, void (*)(VideoEngine&)> endings[] = {
        {"clip", [](VideoEngine& engine) { engine.callBack("remove"); }},
        {"movie", [](VideoEngine& engine) { engine.call("doStop"); }},
        {"engine", [](VideoEngine& engine) { engine.destroy(); }},
    };
    for (const auto& [what, end] : endings) {
        SCOPED_TRACE(what);
        // Declared before the engine, so that it outlives the handler that waits for it.
        std::promise<void> ended;
        VideoEngine engine;
        engine.host.on("playSound", [&, done = ended.get_future().share()](const HostCall&) {
            done.wait();
            return JavaValue(0);
        });
        engine.load({longVideo()});
        // The checks up to set_value() do not return when they fail, since the host would then
        // stay blocked while the engine is torn down.
        EXPECT_TRUE(engine.host.waitFor("playSound"));
        EXPECT_TRUE(engine.shows("yellow"));

        end(engine);
        // The video must be closed while playSound is still blocked. Only then is the host
        // released, and only after that can awaitIdle() return.
        EXPECT_TRUE(engine.waitUntil([] { return !GetMediaPlayerInterface()->getFrameBuffer(); }));
        ended.set_value();
        GetMediaPlayerInterface()->awaitIdle();
        EXPECT_EQ(engine.host.callCount("playSound"), 1);
        EXPECT_THAT(engine.host.log("stopPlaySound"), Contains("stopPlaySound(false)"));
        EXPECT_LE(engine.host.attachedThreads(), 3) << "this thread, the draw thread and the timer thread";
    }
}

TEST(HostedVideo, MayBeDestroyedFromInsideItsOwnSound) {
    VideoEngine engine;
    engine.host.on("playSound", [&](const HostCall&) {
        // The player's own call is still on the stack here, so destroying the engine must not wait
        // for it to return.
        engine.call("destroyFlashEngine");
        return JavaValue(0);
    });
    engine.load({longVideo()});
    engine.awaitRunEnd();
    GetMediaPlayerInterface()->awaitIdle();
    EXPECT_EQ(engine.host.callCount("playSound"), 1);
}

TEST(HostedVideoDeathTest, LetsTheProcessEndWhileItPlays) {
    exitTestsRunAfresh();
    const auto exitWhilePlaying = [] {
        VideoEngine engine;
        engine.load({longVideo()});
        // std::exit does not destroy local objects, so the engine and its video are still running
        // when the process ends. The code is 0 only if the sound had really begun.
        std::exit(engine.host.waitFor("playSound", 2) ? 0 : 1);
    };
    EXPECT_EXIT(exitWhilePlaying(), testing::ExitedWithCode(0), "");
}
