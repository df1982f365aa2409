// What a frame costs: the engine's whole tick, from its input to its call of drawNow. The ticks are given by hand, so
// that they and Cairo's take turns on one thread and meet the same state of the machine.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bitmap_host.h"
#include "blob_scene.h"
#include "foundation/holders.h"
#include "support/action_builder.h"
#include "timing.h"

namespace {

// Each pass plays all four movies from their start.
constexpr int kPasses = 15;
constexpr int kRestingFrames = 50;
/// Two renderers shade an edge a little differently.
constexpr double kMostMeanDifference = 0.5;

// Delivers one frame message on the calling thread while holding the engine's lock, so a timed
// tick includes taking that lock.
void tick() {
    const EngineScope lock;
    Message message;
    message.id = kFrameTick;
    CFlashEngine::GetInstance()->OnMessage(&message);
}

/// By channel, from 0 to 255.
double meanDifference(const SkBitmap& ours, cairo_surface_t* theirs) {
    // Cairo may hold back drawing until a flush, so the surface's bytes are read only after it.
    cairo_surface_flush(theirs);
    int64_t sum = 0;
    for (int y = 0; y < ours.height(); ++y) {
        const uint8_t* rgba = ours.row<uint8_t>(y);
        // Rows are found by Cairo's own stride, which need not equal four bytes times the width.
        const uint8_t* bgra = cairo_image_surface_get_data(theirs) + y * cairo_image_surface_get_stride(theirs);
        for (int x = 0; x < ours.width(); ++x, rgba += 4, bgra += 4) {
            // Cairo keeps a pixel as one 32-bit word, which a little-endian processor stores as
            // blue, green, red, alpha. Red and blue therefore swap indices against the bitmap's
            // bytes.
            sum += std::abs(rgba[0] - bgra[2]) + std::abs(rgba[1] - bgra[1]) + std::abs(rgba[2] - bgra[0]) +
                   std::abs(rgba[3] - bgra[3]);
        }
    }
    // The mean is over 480 x 800 x 4 = 1,536,000 channels, so being off by 1 in half of them gives
    // 0.5.
    return sum / (4.0 * ours.width() * ours.height());
}

/// 1,000 buttons at rest on the same screen, each showing a square and taking touches on a clip of its hit frame.
swf::Bytes buttonsAtRest() {
    using namespace swf;
    constexpr int kButtons = 1'000;
    constexpr int kColumns = 40;
    MovieBuilder movie(BlobScene::kWidth, BlobScene::kHeight);
    const Id face = movie.box(kRed, 8, 8);
    const Id area = movie.sprite(movie.box(kBlue, 12, 12));
    // The face is in the three visible states and the clip only in the hit state, so the clip is
    // never seen.
    const Id button = movie.button({.parts = {{face, kUp | kOver | kDown, 1}, {area, kHit, 2}}});
    for (int i = 0; i < kButtons; ++i) {
        // 40 columns by 25 rows. The last button, 999, is at column 39, row 24, thus at (468,
        // 768), and its 12 pixel hit area just fits the stage.
        movie.place(i + 1, button, {.matrix = at(i % kColumns * 12, i / kColumns * 32)});
    }
    movie.script(script::stop()).showFrame(2);
    return movie;
}

void frame(benchmark::State& state, BlobScene::Style style) {
    const BlobScene scene(style);
    const swf::Bytes drifting = scene.drifting(), underSprite = scene.underSprite(), atRest = scene.atRest();
    const swf::Bytes buttons = buttonsAtRest();
    const Owned<cairo_surface_t, cairo_surface_destroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, BlobScene::kWidth, BlobScene::kHeight));
    const Owned<cairo_t, cairo_destroy> cairo(cairo_create(surface.get()));
    BitmapHost engine(BlobScene::kWidth, BlobScene::kHeight, HostedEngine::DrawThread::kNotYet);
    // The first tick after loading is not timed. It brings up the movie's first frame, so the
    // ticks that follow measure a movie already running.
    const auto start = [&](const swf::Bytes& movie) {
        engine.show(movie);
        tick();
    };

    BestTimes whole(BlobScene::kDriftFrames), yardstick(BlobScene::kDriftFrames);
    BestTimes sprite(BlobScene::kSpriteFrames), rest(kRestingFrames), buttonsRest(kRestingFrames);
    double difference = 0;
    for (auto _ : state) {
        start(drifting);
        // The tick in start() showed frame 0, so timed tick i shows frame i. Tick 20 wraps round
        // to frame 0, and draw() puts the blobs at the same places for 20 as for 0.
        for (int i = 1; i <= BlobScene::kDriftFrames; ++i) {
            whole.time(tick);
            yardstick.time([&] { scene.draw(cairo.get(), i); });
            // Compared outside both timings. The worst frame of all passes is kept, so one wrong
            // frame cannot vanish in an average.
            difference = std::max(difference, meanDifference(engine.bitmap, surface.get()));
        }
        start(underSprite);
        // Read after start(), so that the calls made while loading and in the first tick do not
        // count.
        const int drawn = engine.host.callCount("drawNow");
        for (int i = 0; i < BlobScene::kSpriteFrames; ++i) sprite.time(tick);
        if (engine.host.callCount("drawNow") != drawn + BlobScene::kSpriteFrames) {
            return state.SkipWithError("the sprite did not move in every frame");
        }
        start(atRest);
        for (int i = 0; i < kRestingFrames; ++i) rest.time(tick);
        start(buttons);
        const int drawnAtRest = engine.host.callCount("drawNow");
        for (int i = 0; i < kRestingFrames; ++i) buttonsRest.time(tick);
        // One redraw is enough to spoil the figure, since it is meant to be the cost of ticks that
        // draw nothing.
        if (engine.host.callCount("drawNow") != drawnAtRest) return state.SkipWithError("the buttons did not rest");
    }
    if (difference > kMostMeanDifference) return state.SkipWithError("the engine and Cairo drew different pictures");

    // main.cpp looks up of_cairo and the three percentages by these names, so a new name here
    // needs the same change in its table. The percentages are shares of the drifting frame: 50 us
    // against 1,000 us gives 5.
    state.counters["frame_us"] = whole.microseconds();
    state.counters["cairo_us"] = yardstick.microseconds();
    state.counters["difference"] = difference;
    state.counters["of_cairo"] = whole.microseconds() / yardstick.microseconds();
    state.counters["sprite_percent"] = 100 * sprite.microseconds() / whole.microseconds();
    state.counters["rest_percent"] = 100 * rest.microseconds() / whole.microseconds();
    state.counters["buttons_percent"] = 100 * buttonsRest.microseconds() / whole.microseconds();
}

// The name becomes frame/fills, which the table in main.cpp matches.
BENCHMARK_CAPTURE(frame, fills, BlobScene::Style::kFills)->Iterations(kPasses);
BENCHMARK_CAPTURE(frame, outlines, BlobScene::Style::kOutlines)->Iterations(kPasses);

}  // namespace
