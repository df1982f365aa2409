// Video drawables on a stage, over the real media player.
#include <gmock/gmock.h>

#include <optional>

#include "player/display/draw_clip.h"
#include "player/display/draw_video.h"
#include "player/display/video_view.h"
#include "player/media_player_shell.h"
#include "support/fake_host.h"
#include "support/stage.h"
#include "support/videos.h"

using namespace script;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// Two empty clips, "a" at (10, 10) and "b" at (10, 50), which trace their names at their ends.
class Video : public testing::Test {
protected:
    // The stage is optional so that it can be built last, once the library is open and the host
    // answers that files exist.
    Video() {
        initMediaPlayerLib(kMediaLibrary);
        host.answer("existFile", true);
        stage.emplace();
        addClip("a", 10);
        addClip("b", 50);
    }

    // The stage goes first, so its videos are gone before the library closes. The host, declared
    // before the stage, is destroyed after both.
    ~Video() override {
        stage.reset();
        closeMediaPlayerLib();
    }

    // The y position is also the clip's depth, so two clips need different ones or the later would
    // replace the earlier.
    void addClip(const char* name, int y) {
        stage->run({var("_root").call("createEmptyMovieClip", {name, y}), var(name).set("_x", 10),
                    var(name).set("_y", y), var(name).set("onEnd", function({}, trace(name)))});
        stage->frame(2);
        // Drops what the setup has traced, so a test sees only the ends that come after it.
        stage->takeTraces();
    }

    void load(const char* clip, const std::string& path) {
        stage->run(var(clip).call("loadMovie", {path}));
        stage->frame();
    }

    std::string colourAt(int x, int y) { return colourName(stage->colorAt(x, y)); }

    FakeHost host;
    std::optional<Stage> stage;
};

}  // namespace

TEST_F(Video, IsDrawnUnderItsClipsMatrixAndColoursInEveryFrame) {
    load("a", longVideo());
    EXPECT_EQ(stage->text("a._width"), "20");
    EXPECT_EQ(stage->text("a._height"), "10");
    EXPECT_EQ(colourAt(10, 10), "yellow");
    // The video is 20 by 10 at (10, 10), so (29, 19) is its last pixel.
    EXPECT_EQ(colourAt(29, 19), "yellow");
    EXPECT_EQ(colourAt(30, 19), "none");
    EXPECT_TRUE(stage->frame());

    stage->run(var("a").set("_x", 15));
    stage->frame();
    // The old place, x 10 to 30, and the new one, 15 to 35, overlap and are redrawn as one
    // rectangle. The next move goes to 50 to 90, clear of the old place, and needs two.
    EXPECT_EQ(stage->drawnRects().size(), 1U);
    EXPECT_EQ(colourAt(12, 12), "none");

    stage->run({var("a").set("_x", 50), var("a").set("_xscale", 200), var("a").set("_alpha", 50)});
    stage->frame();
    EXPECT_EQ(stage->drawnRects().size(), 2U);
    EXPECT_EQ(colourAt(20, 12), "none");
    // x 88 is covered only because the scale doubles the width to 40. The top byte is alpha, and
    // 50 percent of 255 is about 128.
    EXPECT_NEAR(stage->colorAt(88, 12) >> 24, 128, 1);
    EXPECT_THAT(stage->traces(), IsEmpty());
}

TEST_F(Video, KeepsItsLastFrameAndRunsOnEndUntilItIsStopped) {
    load("a", colouredVideo());
    // Waits for the player to finish, so that the frames below meet the last picture and not one
    // on the way.
    GetMediaPlayerInterface()->awaitIdle();
    stage->takeTraces();
    stage->frame(2);
    // The handler runs again in each frame after the end, hence one trace for each of the two.
    EXPECT_THAT(stage->takeTraces(), ElementsAre("a", "a"));
    EXPECT_EQ(colourAt(12, 12), "blue");
    EXPECT_EQ(colourAt(40, 12), "white");

    stage->run(var("a").call("stop"));
    stage->frame();
    EXPECT_THAT(stage->traces(), IsEmpty());
}

TEST_F(Video, IsEmptyAndEndsAtOnceWithoutAFileOrALibrary) {
    const auto expectNothingFrom = [&](const std::string& path) {
        load("a", path);
        EXPECT_THAT(stage->takeTraces(), ElementsAre("a"));
        EXPECT_TRUE(ddRect_isEmpty(ddDrawable_getRect(stage->clip("a"))));
        EXPECT_FALSE(stage->frame());
        // The extra frame has run the handler again; dropping its trace lets the next use expect
        // exactly one.
        stage->takeTraces();
    };
    expectNothingFrom(fixturePath("huge.mp4"));
    // Even a file that plays in the other tests must now behave like one that cannot be played.
    closeMediaPlayerLib();
    expectNothingFrom(longVideo());
}

TEST_F(Video, GivesThePlayerUpToANewerOne) {
    load("a", colouredVideo());
    load("a", longVideo());
    EXPECT_EQ(colourAt(12, 12), "yellow") << "the drawable that it replaced has ended since";
    // The first video is wide enough to reach x 40 and the second is not, so this pixel shows that
    // nothing of the first remains.
    EXPECT_EQ(colourAt(40, 12), "none");
    stage->takeTraces();

    load("b", longVideo());
    EXPECT_EQ(colourAt(12, 12), "none");
    EXPECT_EQ(colourAt(12, 52), "yellow");
    // Losing the player counts as an end for the clip that had it.
    EXPECT_THAT(stage->takeTraces(), ElementsAre("a"));

    // Removing a clip that has already lost the player must not take it from the clip that has it
    // now.
    stage->run(var("a").call("removeMovieClip"));
    stage->frame(2);
    EXPECT_EQ(colourAt(12, 52), "yellow");
    EXPECT_THAT(stage->traces(), IsEmpty());

    stage->run(var("b").call("removeMovieClip"));
    stage->frame();
    EXPECT_EQ(colourAt(12, 52), "none");
    EXPECT_FALSE(GetMediaPlayerInterface()->getFrameBuffer());
}

TEST_F(Video, CostsATurnSoMuchThatALoopOfLoadsEndsSoon) {
    // The condition never fails, so the script stops only when its turn is used up. The loads that
    // fit are counted, and a normal load afterwards shows that the player still works.
    stage->run({set("loads", 0), loop(true, {var("a").call("loadMovie", {longVideo()}), increment("loads")})});
    EXPECT_GT(stage->number("loads"), 10);
    EXPECT_LT(stage->number("loads"), 50);
    load("a", longVideo());
    EXPECT_EQ(colourAt(12, 12), "yellow");
}

TEST_F(Video, ViewDrawsWhatItIsHandedUntilItsVideoGoes) {
    const ImagePtr image = dd_newImage(8, 8);
    _ddRender render;
    RenderInit(&render, image.get());
    VideoView view;
    EXPECT_FALSE(view.doDraw(render.canvas));

    auto video = dd_newDrawVideo(longVideo());
    video->lastMatrix = dd_makeTranslationMatrix(4 * kFixedOne, 0);
    // A white and a blue pixel with 5, 6 and 5 bits for red, green and blue. Without green the
    // white one turns magenta and the blue one stays. The matrix moves them to x 4 and 5.
    uint16_t pixels[] = {0xFFFF, 0x001F};
    video->cxform.gMult = 0;
    view.setDrawVideo(video.get());
    view.setPixels(reinterpret_cast<uint8_t*>(pixels), 2, 1, false);
    EXPECT_TRUE(view.doDraw(render.canvas));
    EXPECT_EQ(colourName(ddImage_getPixel(image.get(), 4, 0)), "magenta");
    EXPECT_EQ(colourName(ddImage_getPixel(image.get(), 5, 0)), "blue");

    view.updateSurface();
    EXPECT_THAT(host.log("drawNow"), ElementsAre("drawNow(0, 0, 0, 0)"));
    // The view does not own the video, and it must notice that the video has gone.
    video.reset();
    EXPECT_FALSE(view.isVisible());
}
