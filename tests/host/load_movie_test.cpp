// "loadMovie", from the script to the stage, by every road.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "action/task_manager.h"
#include "foundation/draw_thread.h"
#include "foundation/task.h"
#include "host/flash_download.h"
#include "host/flash_load_timer.h"
#include "host/flash_tls_engine.h"
#include "player/player.h"
#include "skia/sk_image_encoder.h"
#include "support/action_builder.h"
#include "support/hosted_engine.h"
#include "support/movie_builder.h"
#include "support/scratch_folder.h"

using namespace script;
using namespace swf;
using testing::ElementsAre;

namespace {

enum class Road { kAtOnce, kTask, kDelay, kDownload };
constexpr Road kRoads[] = {Road::kAtOnce, Road::kTask, Road::kDelay, Road::kDownload};

Bytes filledMovie(uint32_t color, double frameRate = 100, const ActionBuilder& script = {}) {
    MovieBuilder movie(100, 100, frameRate);
    movie.place(1, movie.box(color, 20, 20)).script(script);
    return movie;
}

Bytes filledImage(uint32_t color) {
    SkBitmap bitmap;
    bitmap.setConfig(SkBitmap::Config::kARGB_8888, 20, 20);
    bitmap.allocPixels();
    bitmap.eraseColor(color);
    const ScratchFolder folder;
    SkImageEncoder::EncodeFile(folder.path("image").c_str(), bitmap, SkImageEncoder::Type::kPNG, 100);
    return fileBytes(folder.path("image"));
}

class LoadMovie : public testing::Test {
protected:
    /// Plays a movie with the red clips "a" at x = 0 and "b" at x = 50, which runs `script` when it is called back.
    void play(const ActionBuilder& script) {
        MovieBuilder movie(100, 100, 100);
        movie.exportAs(movie.sprite(movie.box(kRed, 20, 20)), "Box");
        movie.script(
            ActionBuilder{root.call("attachMovie", {"Box", "a", 1}), root.call("attachMovie", {"Box", "b", 2}),
                          b.set("_x", 50), call("registerCallBackFunction", {"go", function({}, script), 0}),
                          call("registerCallBackFunction", {"remove", function({}, a.call("removeMovieClip")), 0})});
        engine.play(movie);
        ASSERT_TRUE(shows(10, kRed));
        engine.host.clearCalls();
    }

    void go(const char* name = "go") {
        engine.callBack(name);
        engine.settle();
    }

    Expr load(const Expr& clip, const std::string& file, Road road, int delay = 5000) {
        return clip.call("loadMovie",
                         {file, 0, 0, road == Road::kDelay ? delay : 0, "http://host/" + file, road == Road::kTask});
    }

    void finishDownload(const std::string& file, const Bytes& bytes, int status = 1) {
        if (status == 1) engine.host.setFile(file, bytes);
        engine.call("downloadCallback", file, "http://host/" + file, status, int64_t{0}, int64_t{0});
    }

    bool shows(int x, uint32_t color) {
        return engine.waitUntil([&] { return engine.colorAt(x, 10) == color; });
    }

    /// Once the tasks have ended and their results would have been drawn.
    uint32_t settledColorAt(int x) {
        engine.waitUntil([] { return scriptTaskManager()->Count() == 0; });
        engine.awaitFrames(2);
        return engine.colorAt(x, 10);
    }

    HostedEngine engine;
    const Expr root = var("_root");
    const Expr a = var("a");
    const Expr b = var("b");
};

TEST_F(LoadMovie, AMovieAndAnImageComeByEveryRoad) {
    for (const Road road : kRoads) {
        for (const auto& [file, bytes] : {std::pair{"x.swf", filledMovie(kBlue)}, {"x.png.pet", filledImage(kBlue)}}) {
            SCOPED_TRACE(testing::Message() << file << " by road " << static_cast<int>(road));
            engine.host.removeFile(file);
            if (road != Road::kDownload) engine.host.setFile(file, bytes);
            play(load(b, file, road));
            go();
            if (road == Road::kDownload) finishDownload(file, bytes);
            EXPECT_TRUE(shows(60, kBlue));
            EXPECT_EQ(engine.colorAt(10, 10), kRed);
        }
    }
}

TEST_F(LoadMovie, ADamagedFileOrAFailedDownloadLeavesTheClipAsItWas) {
    engine.host.setFile("bad.swf", {'F', 'W', 'X', 6});
    engine.host.setFile("bad.png", {0x89, 'P', 'N', 'G'});
    play({load(a, "bad.swf", Road::kAtOnce), load(a, "bad.png", Road::kTask), load(b, "far.swf", Road::kDownload),
          a.call("loadMovie", {"NULL"})});
    go();
    finishDownload("far.swf", {}, -1);
    EXPECT_EQ(settledColorAt(10), kRed);
    EXPECT_EQ(settledColorAt(60), kRed);
    EXPECT_THAT(engine.host.log("downloadFile"), ElementsAre(R"(downloadFile("http://host/far.swf", "far.swf"))"));

    go();
    EXPECT_EQ(engine.host.callCount("downloadFile"), 2) << "the failed request is no longer in flight";
}

TEST_F(LoadMovie, OneDownloadServesAllWhoWaitEvenWhenTheHostAnswersAtOnce) {
    play({load(a, "x.swf", Road::kDownload), load(a, "x.swf", Road::kDownload),
          b.call("loadMovie", {"x.swf", 0, 0, 0, "http://mirror/x.swf"})});
    go();
    EXPECT_EQ(engine.host.callCount("downloadFile"), 1);
    finishDownload("x.swf", filledMovie(kBlue, 100, report({var("_name")})));
    EXPECT_THAT(engine.awaitReports(2), ElementsAre("a", "b"));

    engine.host.on("downloadFile",
                   [this](const HostCall&) { return finishDownload("y.swf", filledMovie(kGreen)), JavaValue(); });
    play(load(a, "y.swf", Road::kDownload));
    go();
    EXPECT_TRUE(shows(10, kGreen));
}

TEST_F(LoadMovie, ASecondLoadCancelsTheTaskOfTheFirst) {
    engine.host.setFile("first.swf", filledMovie(kBlue));
    engine.host.setFile("second.swf", filledMovie(kGreen));
    play({load(a, "first.swf", Road::kTask), load(a, "second.swf", Road::kAtOnce), load(b, "first.swf", Road::kTask),
          b.call("unloadMovie")});
    go();
    EXPECT_EQ(settledColorAt(10), kGreen);
    EXPECT_EQ(settledColorAt(60), 0U);
}

TEST_F(LoadMovie, NothingIsLoadedOnceTheClipTheMovieOrTheEngineIsGone) {
    const Bytes loud = filledMovie(kBlue, 100, report({"loaded"}));
    for (const Road road : {Road::kTask, Road::kDelay, Road::kDownload}) {
        for (const std::string_view ending : {"removeMovieClip", "doStop", "destroyFlashEngine"}) {
            SCOPED_TRACE(testing::Message() << ending << " on road " << static_cast<int>(road));
            engine.host.removeFile("x.swf");
            if (road != Road::kDownload) engine.host.setFile("x.swf", loud);
            engine.host.on("report", [&](const HostCall&) { return engine.call(ending), JavaValue(); });
            const Expr end = ending == "removeMovieClip" ? a.call("removeMovieClip") : report({"ending"});
            play({load(a, "x.swf", road, 1), end});
            engine.callBack("go");
            if (ending == "destroyFlashEngine") {
                EXPECT_EQ(engine.awaitRunEnd(), 0);
                engine.run();
            } else {
                engine.settle();
            }
            finishDownload("x.swf", loud);
            engine.waitUntil([] { return scriptTaskManager()->Count() == 0; });
            engine.settle();
            EXPECT_THAT(engine.reports(), testing::Not(testing::Contains("loaded")));
        }
    }
}

TEST_F(LoadMovie, ReleasingAClipLeavesTheLoadsThatWaitForOthers) {
    for (const Road road : {Road::kDelay, Road::kDownload}) {
        SCOPED_TRACE(testing::Message() << "road " << static_cast<int>(road));
        engine.host.removeFile("x.swf");
        if (road == Road::kDelay) engine.host.setFile("x.swf", filledMovie(kBlue));
        play({load(a, "x.swf", road), load(b, "x.swf", road), a.call("removeMovieClip")});
        go();
        if (road == Road::kDownload) {
            EXPECT_EQ(engine.host.callCount("downloadFile"), 1);
            finishDownload("x.swf", filledMovie(kBlue));
        }
        EXPECT_TRUE(shows(60, kBlue));
    }
}

TEST_F(LoadMovie, PausedQueuesHoldTheirRequests) {
    engine.host.setFile("near.swf", filledMovie(kBlue));
    play({load(a, "near.swf", Road::kDelay, 1), load(b, "far.swf", Road::kDownload)});
    {
        const CritScope lock(engineLock());
        FlashTlsEngine::LoadTimer()->Pause();
        FlashTlsEngine::Downloader()->Pause();
    }
    go();
    EXPECT_EQ(settledColorAt(10), kRed);
    EXPECT_EQ(engine.host.callCount("downloadFile"), 0);
    {
        const CritScope lock(engineLock());
        FlashTlsEngine::LoadTimer()->Continue();
        FlashTlsEngine::Downloader()->Continue();
    }
    finishDownload("far.swf", filledMovie(kGreen));
    EXPECT_TRUE(shows(10, kBlue));
    EXPECT_TRUE(shows(60, kGreen));
}

TEST_F(LoadMovie, TheGlobalFormsLoadAndUnloadByPath) {
    engine.host.setFile("x.swf", filledMovie(kBlue));
    play({loadMovie("x.swf", "_root.a"), loadMovie("", "b")});
    go();
    EXPECT_TRUE(shows(10, kBlue));
    EXPECT_TRUE(shows(60, 0));
}

TEST_F(LoadMovie, LoadingIntoTheRootEndsTheOldScriptOnlyWhenTheFileIsAMovie) {
    const ScratchFolder folder;
    const std::string bad = folder.write("bad.swf", Bytes{1, 2, 3});
    const std::string good = folder.write("good.swf", filledMovie(kGreen, 100, report({"new"})));
    play({root.call("loadMovie", {bad}), root.call("loadMovie", {folder.root()}), report({a["_name"]}),
          root.call("loadMovie", {good}), report({"too late"})});
    go();
    EXPECT_THAT(engine.awaitReports(2), ElementsAre("a", "new"));
    EXPECT_TRUE(shows(10, kGreen));
    EXPECT_TRUE(shows(60, 0));
}

TEST_F(LoadMovie, ALoadedMovieMaySetThePaceForAsLongAsItIsThere) {
    engine.host.setFile("fast.swf", filledMovie(kBlue, 200));
    play({load(a, "fast.swf", Road::kAtOnce), load(b, "fast.swf", Road::kAtOnce), a.call("enableFrameRate"),
          a.call("enableFrameRate"), b.call("enableFrameRate"), b.call("disableFrameRate")});
    const auto paceIs = [this](int ms) {
        return engine.waitUntil([ms] { return globalPlayer->currentInterval == ms; });
    };
    go();
    EXPECT_TRUE(paceIs(5));
    go("remove");
    EXPECT_TRUE(paceIs(10));
}

TEST_F(LoadMovie, AnImageThatIsShownSmallIsReplacedByASmallOne) {
    engine.host.setFile("x.png", filledImage(kBlue));
    play({load(a, "x.png", Road::kAtOnce), a.set("_xscale", 50), a.set("_yscale", 50), a.call("resetCurrentBitmapSize"),
          report({a["_xscale"], a["_width"], a["_height"]})});
    go();
    EXPECT_THAT(engine.awaitReports(1), ElementsAre("100 10 10"));
    EXPECT_TRUE(engine.waitUntil([this] { return engine.colorAt(5, 5) == kBlue; }));
    EXPECT_EQ(engine.colorAt(12, 5), 0U);
}

}  // namespace
