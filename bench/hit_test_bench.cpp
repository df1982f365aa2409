// What hit tests add to a frame whose script moves one clip among many and asks after every move where it is. A hit
// test brings up to date only the clip that it asks about, so the clips elsewhere on the stage do not count.
#include <benchmark/benchmark.h>

#include "support/stage.h"
#include "timing.h"

using namespace script;
using namespace swf;

namespace {

constexpr int kOthers = 2'000;
constexpr int kMoves = 300;
constexpr int kFrames = 20;

/// The clip "a" runs the script every frame, over 2,000 clips that stand still.
MovieBuilder crowd(const ActionBuilder& script) {
    MovieBuilder movie(480, 800);
    const Id box = movie.sprite(movie.box(kRed, 10, 10));
    for (int i = 1; i <= kOthers; ++i) movie.place(i, box, {.matrix = at(i * 37 % 470, i * 131 % 790)});
    movie.place(kOthers + 1, box, {.name = "a", .events = {{kOnEnterFrame, script}}});
    return movie;
}

/// Each frame moves the clip on from where the last one left it, so that either way every frame redraws.
ActionBuilder moves(const ActionBuilder& afterEach) {
    const Expr self = var("this");
    return {increment("n"),
            forLoop("i", 0, kMoves,
                    {self.set("_x", (var("n") + var("i")) % 400), self.set("_y", var("i") % 7), afterEach})};
}

void hitTests(benchmark::State& state) {
    const Expr self = var("this");
    Stage moving(crowd(moves({}))),
        asking(crowd(moves({set("hit", self.call("hitTest", {self["_x"] + 5, self["_y"] + 5}))})));
    moving.frame();
    asking.frame();
    BestTimes plain, tested;
    for (auto _ : state) {
        plain.time([&] { moving.frame(); });
        tested.time([&] { asking.frame(); });
    }
    if (asking.text("a.hit") != "true" || moving.text("a.n") != std::to_string(kFrames)) {
        return state.SkipWithError("the script did not run as meant");
    }
    state.counters["moves_us"] = plain.microseconds();
    state.counters["asked_us"] = tested.microseconds();
    state.counters["times"] = tested.microseconds() / plain.microseconds();
}

BENCHMARK(hitTests)->Name("hitTests")->Iterations(kFrames);

}  // namespace
