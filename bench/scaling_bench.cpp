// Ten times the tags or clips against the time that they take. The two sizes take turns, so neither has the processor's
// caches to itself, as no frame has on a phone.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "support/stage.h"
#include "timing.h"

using namespace script;
using namespace swf;

namespace {

// The size of the small movie; the large one has ten times as many.
constexpr int kTags = 3'000;
constexpr int kClips = 1'000;
constexpr int kPasses = 30;

// Spreads the indices over the stage without a random generator: index 20 lands on (270, 250). The
// remainders keep x below 470 and y below 790.
Matrix scattered(int index) { return at(index * 37 % 470, index * 131 % 790); }

MovieBuilder shapes(int tags) {
    MovieBuilder movie;
    // The radius runs from 5 to 24 and starts over every 20 shapes.
    for (int i = 0; i < tags; ++i) movie.circle(kRed, 0, 0, 5 + i % 20);
    return movie;
}

MovieBuilder scripts(int tags) {
    MovieBuilder movie;
    // Every script gets a frame of its own and compares with its own number.
    for (int i = 0; i < tags; ++i) movie.script(when(var("x") < i, {set("x", var("x") + 1)})).showFrame();
    return movie;
}

MovieBuilder framesOfTenMoves(int tags) {
    constexpr int kDepths = 10;
    MovieBuilder movie;
    const Id box = movie.box(kRed, 10, 10);
    for (int i = 0; i < tags; ++i) {
        const Placement where = {.matrix = scattered(i)};
        // The first ten tags fill depths 1 to 10, and later ones move what is there: tag 23 moves
        // depth 4 in the third frame. The count has to be a multiple of ten, or the last moves
        // would belong to no frame.
        i < kDepths ? movie.place(i + 1, box, where) : movie.move(i % kDepths + 1, where);
        if (i % kDepths == kDepths - 1) movie.showFrame();
    }
    return movie;
}

/// The order that is hardest to keep sorted.
MovieBuilder descendingDepths(int tags) {
    MovieBuilder movie;
    const Id box = movie.box(kRed, 10, 10);
    for (int depth = tags; depth > 0; --depth) movie.place(depth, box, {.matrix = scattered(depth)});
    return movie;
}

// Ten times the work in proportional time gives 10 for `times`. Quadratic growth would come near
// 100, far beyond the limit of 12 in main.cpp.
void report(benchmark::State& state, const BestTimes& few, const BestTimes& many) {
    state.counters["few_us"] = few.microseconds();
    state.counters["many_us"] = many.microseconds();
    state.counters["times"] = many.microseconds() / few.microseconds();
}

void reading(benchmark::State& state, MovieBuilder (*write)(int tags)) {
    const Stage classes;
    const auto read = [&](const Bytes& movie, BestTimes& times) {
        // Otherwise the small movie would get used pages, and only the large one would pay the system for new ones.
        malloc_trim(0);
        // Each reading gets a new player, which is made before the clock starts and released after
        // it has stopped.
        const PlayerPtr player = dd_newPlayer_file_size2(movie, 0, 0);
        times.time([&] {
            if (ddPlayer_readMovie(player.get(), -1) != 0) state.SkipWithError("the movie cannot be read");
        });
    };
    // Both movies are written ahead, so that only reading them is timed.
    const Bytes small = write(kTags), large = write(10 * kTags);
    BestTimes few, many;
    for (auto _ : state) {
        read(small, few);
        read(large, many);
    }
    report(state, few, many);
}

constexpr int kClipFrames = 4;
// 120 steps, so that each of the clips' four frames comes up 30 times.
constexpr int kSteps = kPasses * kClipFrames;

/// Each clip loops a timeline that moves a shape.
MovieBuilder stageOfClips(int clips, const std::vector<Handler>& events) {
    MovieBuilder movie(480, 800);
    Timeline wobble;
    wobble.place(1, movie.box(kRed, 4, 4)).showFrame();
    // The shape stands at 0, 1, 2 and 3 in turn and jumps back to 0 when the clip loops, so every
    // step moves it.
    for (int frame = 1; frame < kClipFrames; ++frame) wobble.move(1, {.matrix = at(frame, 0)}).showFrame();
    const Id clip = movie.sprite(wobble);
    // All clips share one sprite definition; the number of clips grows, but not the number of
    // shapes.
    for (int i = 1; i <= clips; ++i) movie.place(i, clip, {.matrix = scattered(i), .events = events});
    movie.script(stop()).showFrame(2);
    return movie;
}

void stepping(benchmark::State& state, const std::vector<Handler>& events) {
    Stage small(stageOfClips(kClips, events)), large(stageOfClips(10 * kClips, events));
    const auto step = [](Stage& stage) {
        stage.step();
        // Gathering the update list and clearing it are part of the measured step, and each step
        // begins with a cleared list.
        ddPlayer_updateList(stage.player());
        ddPlayer_clearUpdateList(stage.player());
    };
    // The first step of either stage is left out of the times.
    step(small);
    step(large);
    BestTimes few(kClipFrames), many(kClipFrames);
    for (auto _ : state) {
        few.time([&] { step(small); });
        many.time([&] { step(large); });
    }
    report(state, few, many);
}

// The first `shapes` names the benchmark, reading/shapes, and the second is the function that
// writes its movie.
BENCHMARK_CAPTURE(reading, shapes, shapes)->Iterations(kPasses);
BENCHMARK_CAPTURE(reading, scripts, scripts)->Iterations(kPasses);
BENCHMARK_CAPTURE(reading, frames, framesOfTenMoves)->Iterations(kPasses);
BENCHMARK_CAPTURE(reading, depths, descendingDepths)->Iterations(kPasses);
// No handlers: the clips only play their timelines. The benchmark below adds a script that each
// clip runs in every frame.
BENCHMARK_CAPTURE(stepping, timelines, {})->Iterations(kSteps);
BENCHMARK_CAPTURE(stepping, scripts, {{kOnEnterFrame, increment("n")}})->Iterations(kSteps);

}  // namespace
