// The drawing targets, what the host is told of a frame, nDraw and screen capture.
#include <gmock/gmock.h>

#include <future>

#include "host/flash_engine.h"
#include "skia/sk_canvas.h"
#include "skia/sk_image_decoder.h"
#include "support/hosted_engine.h"
#include "support/movie_builder.h"
#include "support/scratch_folder.h"

using namespace script;
using namespace swf;
using testing::Each;
using testing::ElementsAre;

namespace {

SkBitmap newBitmap(int width = 100, int height = 100) {
    SkBitmap bitmap;
    bitmap.setConfig(SkBitmap::Config::kARGB_8888, width, height);
    bitmap.allocPixels();
    return bitmap;
}

/// A red left half and a blue right half, and a green dot at (10, 10) that the callback "move" puts at (30, 10).
class Canvas : public testing::Test {
protected:
    // The script stops the movie on the first of its two frames, so after the first drawing
    // nothing changes until a test calls "move". The dot covers 10 to 20 both ways, and after the
    // move 30 to 40 across.
    void SetUp() override {
        MovieBuilder movie(100, 100, 100);
        movie.place(1, movie.box(kRed, {0, 0, 50, 100})).place(2, movie.box(kBlue, {50, 0, 100, 100}));
        movie.place(3, movie.sprite(movie.box(kGreen, 10, 10)), {.name = "dot", .matrix = at(10, 10)});
        const Expr move = function({}, var("dot").set("_x", 30));
        movie.script(ActionBuilder{stop(), call("registerCallBackFunction", {"move", move})}).showFrame(2);
        ASSERT_EQ(engine.load(movie), 0);
    }

    void playAFrame() {
        engine.call("doPlay");
        ASSERT_TRUE(engine.awaitFrames());
    }

    /// What nDraw paints at (x, y) on a transparent canvas.
    SkBitmap painted(int x = 0, int y = 0) {
        SkBitmap bitmap = newBitmap();
        SkCanvas canvas(bitmap);
        engine.call("lockImage");
        engine.call("nDraw", javaCanvas(canvas), x, y);
        engine.call("unlockImage");
        return bitmap;
    }

    HostedEngine engine;
};

}  // namespace

TEST_F(Canvas, TheHostsArrayGetsOnlyWhatChangedAndBeforeTheHostIsTold) {
    // Rows start 103 pixels apart but are 100 wide, which leaves three ints of padding between
    // rows. The last row has none, so the array ends exactly at (99, 99), index 99 * 103 + 99 =
    // 10296.
    constexpr int kStride = 103;
    constexpr int32_t kUntouched = 0x12345678;
    const JavaValue pixels = std::vector<int32_t>(99 * kStride + 100, kUntouched);
    const auto at = [&](int x, int y) { return static_cast<uint32_t>(pixels.ints()[y * kStride + x]); };
    engine.call("initCanvas", pixels, kStride * 4, 100, 100);
    playAFrame();
    EXPECT_EQ(at(99, 99), 0xFFFF0000) << "blue, as the bytes R, G, B, A";
    EXPECT_EQ(at(100, 50), kUntouched);

    painted();
    engine.host.clearCalls();
    // This byte is the red one of pixel (0, 90), far from the dot. A frame that copied the whole
    // image again would put 0xFF back and wipe out the mark.
    pixels.object().storage[4 * (90 * kStride)] = 0x77;
    // The pixels are checked within the call, since the host may read its array as soon as it is
    // told. By then the dot's new place must be green and its old place red again.
    engine.host.on("drawNow", [&](const HostCall&) {
        EXPECT_EQ(at(35, 15), 0xFF00FF00);
        EXPECT_EQ(at(15, 15), 0xFF0000FF);
        return JavaValue();
    });
    engine.callBack("move");
    ASSERT_TRUE(engine.host.waitFor("drawNow"));
    ASSERT_TRUE(engine.awaitFrames(2));
    // One rectangle joins the old place (10 to 20) and the new one (30 to 40) with one pixel to
    // spare on each side, hence 9, 9, 41, 21. The frames awaited after it add no second call.
    EXPECT_THAT(engine.host.log("drawNow"), ElementsAre("drawNow(9, 9, 41, 21)"));
    EXPECT_EQ(at(0, 90), 0xFF000077);
}

TEST_F(Canvas, SizesThatDoNotFitTheArrayAreRefused) {
    const JavaValue pixels = std::vector<int32_t>(100);
    // The array has 400 bytes. 11 rows of 40 need 440, a stride of 44 needs 9 * 44 + 40 = 436, and
    // 36 is shorter than a row of 10 pixels. 41 would fit but is no whole number of pixels. With
    // the stride near INT32_MAX, two strides plus 4 bytes wrap to -4 in 32 bits, which would look
    // small enough.
    const int cases[][3] = {{40, 10, 11}, {36, 10, 10}, {41, 10, 9},           {44, 10, 10},         {-40, 10, 10},
                            {40, 0, 10},  {40, 10, -1}, {INT32_MAX - 3, 1, 3}, {-40, -10, INT32_MIN}};
    for (const auto& [stride, width, height] : cases) {
        engine.call("initCanvas", pixels, stride, width, height);
        playAFrame();
        ASSERT_THAT(pixels.ints(), Each(0)) << stride << ' ' << width << ' ' << height;
    }
}

TEST_F(Canvas, TheHostsBitmapIsDrawnIntoErasedByAStopAndMayBeRecycled) {
    SkBitmap bitmap = newBitmap();
    engine.call("initCanvas1", javaBitmap(bitmap));
    // The host gives up its pixels before any frame is drawn. The frame must still be played, and
    // nDraw must still have an image to paint.
    bitmap.reset();
    playAFrame();
    EXPECT_EQ(painted().getColor(75, 50), kBlue);

    bitmap = newBitmap();
    engine.call("initCanvas1", javaBitmap(bitmap));
    playAFrame();
    EXPECT_EQ(bitmap.getColor(25, 50), kRed);
    engine.call("doStop");
    EXPECT_EQ(bitmap.getColor(25, 50), 0u);
}

TEST_F(Canvas, NDrawPaintsTheEnginesOwnImageOnceAFrameIsInIt) {
    engine.call("initCanvas2", 100, 100);
    EXPECT_EQ(painted().getColor(25, 50), 0u);
    playAFrame();
    engine.call("doPause", 0);
    // Asking again for the same size while paused must keep the image, since no frame comes to
    // fill a new one. Painted 30 to the right, canvas x 75 shows image x 45, which is red; without
    // the shift it would be blue.
    engine.call("initCanvas2", 100, 100);
    EXPECT_EQ(painted(30, 0).getColor(75, 50), kRed);

    // Half of 256 is 128, and 99 percent of it, rounded down, is 253. Both ends of the range, 0 as
    // well as 100, leave the image opaque.
    for (const auto& [percent, alpha] : {std::pair{50, 128}, {99, 253}, {0, 255}, {100, 255}}) {
        CFlashEngine::GetInstance()->SetTransparencyFactor(percent);
        EXPECT_EQ(SkColorGetA(painted().getColor(25, 50)), alpha);
    }

    engine.call("doPause", 2);
    EXPECT_EQ(painted().getColor(25, 50), 0u);
    playAFrame();
    EXPECT_EQ(painted().getColor(25, 50), kRed);
}

TEST_F(Canvas, NothingIsDrawnIntoADroppedTarget) {
    const std::function<void()> drops[] = {
        [&] { engine.call("doPause", 2); },
        [&] { engine.call("initSkGPUCanvas", 100, 100); },
        [&] { engine.call("initCanvas1", nullptr); },
        [&] { engine.call("nInitSurface", JavaValue::instance("android/view/Surface"), 0); },
        [&] { engine.call("load", HostedEngine::kMoviePath, 100, 100, 0, 0); },
    };
    for (const auto& drop : drops) {
        // The pause comes first so that no frame is drawn into the new array before the target is
        // dropped. A zero at the end then proves that no later frame reached it either.
        engine.call("doPause", 0);
        engine.usePixels();
        drop();
        playAFrame();
        EXPECT_EQ(engine.colorAt(25, 50), 0u);
        EXPECT_EQ(painted().getColor(25, 50), 0u);
        EXPECT_FALSE(engine.call("screenCapture", "never.png", "png", 0, 0).boolean());
    }
}

TEST_F(Canvas, ANewViewIsToldOnceToRepaintAllOfItself) {
    playAFrame();
    engine.host.clearCalls();
    engine.call("nSetDrawView", JavaValue::instance("com/zemla/IDrawable"), false);
    ASSERT_TRUE(engine.awaitFrames(2));
    // The empty rectangle stands for the whole view. The movie is at rest, so the second frame has
    // nothing to add.
    EXPECT_THAT(engine.host.log("drawNow"), ElementsAre("drawNow(0, 0, 0, 0)"));
}

TEST_F(Canvas, WhatScrollingUncoversIsDrawnByNDrawOrElseByTheDrawThread) {
    engine.call("initCanvas2", 100, 100);
    // The arguments are x, y, width and height: the strip 0 to 30 leaves x 40 undrawn, while the
    // next one, 20 to 50, takes it in. The engine is paused by then, so nDraw itself has to draw
    // what was uncovered.
    engine.call("setUpdateBounds", 0, 0, 30, 100);
    playAFrame();
    engine.call("doPause", 0);
    EXPECT_EQ(painted().getColor(40, 50), 0u);

    engine.call("setUpdateBounds", 20, 0, 30, 100);
    EXPECT_EQ(painted().getColor(40, 50), kRed);

    engine.call("setUpdateBounds", 40, 0, 30, 100);
    engine.host.clearCalls();
    {
        // While this thread holds the engine, nDraw on another thread cannot draw the strip 40 to
        // 70. It has to return without waiting, or get() would never come back. The draw thread
        // then does the work and calls drawNow.
        const EngineScope asIfInAFrame;
        EXPECT_EQ(std::async(std::launch::async, [&] { return painted(); }).get().getColor(60, 50), 0u);
    }
    ASSERT_TRUE(engine.host.waitFor("drawNow"));
    EXPECT_EQ(painted().getColor(60, 50), kBlue);
}

TEST_F(Canvas, ACaptureHasTheFormatAndTheSizeAskedFor) {
    const ScratchFolder folder;
    SkBitmap target = newBitmap();
    engine.call("initCanvas1", javaBitmap(target));
    playAFrame();
    const struct {
        JavaValue format;
        int width, height;
        std::string magic;
        // A size counts only if both numbers are positive, so 40 by -1 gives the target's own 100
        // by 100. An unknown format and a null one both give PNG.
        TSize size;
    } cases[] = {
        {"JPG", 0, 0, "\xFF\xD8", {100, 100}},
        {"webp", 40, -1, "RIFF", {100, 100}},
        {"bmp", 20, 200, "\x89PNG", {20, 200}},
        {nullptr, 0, 0, "\x89PNG", {100, 100}},
    };
    for (const auto& [format, width, height, magic, size] : cases) {
        ASSERT_TRUE(engine.call("screenCapture", folder.path("shot"), format, width, height).boolean());
        const std::vector<uint8_t> file = fileBytes(folder.path("shot"));
        EXPECT_TRUE(std::string(file.begin(), file.end()).starts_with(magic));
        SkBitmap shot;
        ASSERT_TRUE(SkImageDecoder::DecodeMemory(file, &shot));
        EXPECT_EQ(TSize(shot.width(), shot.height()), size);
        // The point lies in the blue half at either size. The margin below 255 allows for the loss
        // in JPEG and WebP.
        EXPECT_GT(SkColorGetB(shot.getColor(size.width * 3 / 4, size.height * 3 / 4)), 240);
    }
    EXPECT_FALSE(engine.call("screenCapture", folder.path("no/such/folder"), "png", 0, 0).boolean());
    EXPECT_FALSE(engine.call("screenCapture", folder.path("shot"), "png", INT32_MAX, INT32_MAX).boolean());
}
