/*
 * Plays small movies built in code and checks how clips and buttons behave under timelines,
 * scripts and direct calls to the engine. A MovieBuilder describes the frames, a Stage plays them,
 * scripts run between frames, and the outcome is read from variables, traces or the colours of
 * pixels. The stage keeps its state throughout a test, so the order of the steps matters, and
 * takeTraces hands over just what was traced since it was last called. Engine calls measure in
 * 1/1024 pixel where scripts use whole pixels.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "action/classes/movie_clip_class.h"
#include "player/characters/movie_clip.h"
#include "player/display/draw_button.h"
#include "player/display/draw_clip.h"
#include "player/image_clip.h"
#include "support/stage.h"

namespace {

using namespace script;
using namespace swf;
using Traces = Stage::Traces;

const Expr kSelf = var("this");
const Expr kRoot = var("_root");

/// Traces the number of each of its frames.
Timeline countingTimeline(int frames) {
    Timeline timeline;
    for (int frame = 1; frame <= frames; ++frame) timeline.script(trace(frame)).showFrame();
    return timeline;
}

// The clip keeps ownership of the object. The path must name a clip that exists, because the
// result is dereferenced unchecked.
_ddActionMovieClip* objectOf(Stage& stage, const char* path) { return stage.clip(path)->object.get(); }

// Counts the levels of clips below this one: 0 for a clip without children, 2 for one whose child
// has a child.
int depthOfTree(const _ddDrawClip* clip) {
    int deepest = 0;
    forEachChildClip(clip, [&](_ddDrawClip* child) { deepest = std::max(deepest, 1 + depthOfTree(child)); });
    return deepest;
}

// Timelines

TEST(Timeline, KeepsAChildWhileItsItemMatchesAndLeavesThoseOfScriptsAlone) {
    MovieBuilder movie;
    const Id first = movie.sprite();
    const Id second = movie.sprite();
    movie.place(1, first).place(2, first, {.name = "a"}).place(3, first, {.name = "b"}).place(4, first, {.name = "c"});
    // Each depth changes in its own way: 1 only moves, 2 gets another character, 3 gets another
    // name and 4 is emptied. The character at depth 2 comes without a name and takes over "a".
    movie.showFrame().move(1, {.matrix = at(7, 0)}).place(2, second).move(3, {.name = "renamed"}).remove(4).showFrame();
    Stage stage(movie);
    stage.frame();
    stage.run(kRoot.call("createEmptyMovieClip", {"made", 0}));
    // The mark lives on the child's object, so a child that was built anew no longer has it.
    for (const char* name : {"inst-16383", "a", "b", "c", "made"}) stage.run(kRoot[name].set("old", 1));

    stage.frame();
    // The new x of 7 plus the mark of 1: the child moved and is still the same one.
    EXPECT_EQ(stage.textOf(kRoot["inst-16383"]["_x"] + kRoot["inst-16383"]["old"]), "8");
    EXPECT_TRUE(stage.clip("a") && stage.get("a.old").isUndefined());
    EXPECT_TRUE(stage.clip("renamed") && stage.get("renamed.old").isUndefined());
    EXPECT_TRUE(stage.get("b").isUndefined() && stage.get("c").isUndefined());
    EXPECT_EQ(stage.number("made.old"), 1);
}

TEST(Timeline, LoopsStopsAndJumps) {
    MovieBuilder movie;
    movie.place(1, movie.sprite(countingTimeline(3)), {.name = "a"})
        .place(2, movie.sprite(Timeline().script(trace("once"))));
    Stage stage(movie);
    stage.frame(4);
    EXPECT_EQ(stage.takeTraces(), (Traces{"1", "once", "2", "3", "1"}));
    // The clip of one frame has nothing left to play and is not in the list.
    EXPECT_EQ(stage.player()->activeClips.size(), 1u);

    const struct {
        int jumpTo, landsOn;
        // Each case starts where the one before it ended. A jump to 2 runs that frame's script, a
        // second jump to 2 does nothing, 9 is held to the last frame without running its script,
        // and -4 becomes 1.
        Traces traces;
    } cases[] = {{2, 2, {"2"}}, {2, 2, {}}, {9, 3, {}}, {-4, 1, {"1"}}};
    for (const auto& c : cases) {
        stage.run(var("a").call("gotoAndStop", {c.jumpTo}));
        stage.frame(2);
        EXPECT_EQ(stage.number("a._currentframe"), c.landsOn);
        EXPECT_EQ(stage.takeTraces(), c.traces) << c.jumpTo;
    }
}

TEST(Timeline, ARecursivePlayLeavesStoppedWhatWasStoppedBefore) {
    MovieBuilder movie;
    const Id counter = movie.sprite(Timeline().showFrame(9));
    movie.place(1, counter, {.name = "stopped"})
        .place(2, counter, {.name = "playing"})
        .script(ActionBuilder(var("stopped").call("stop")));
    Stage stage(movie);
    stage.frame(2);
    stage.run(kRoot.call("stopRecurse"));
    stage.frame(2);
    stage.run(kRoot.call("playRecurse"));
    stage.frame(2);
    // Both clips were halted by stopRecurse, but this one had stopped itself in its first frame,
    // and playRecurse leaves it there.
    EXPECT_EQ(stage.number("stopped._currentframe"), 1);
    // Two frames before the halt bring it to 2, the halt adds none, and two more frames bring it
    // to 4.
    EXPECT_EQ(stage.number("playing._currentframe"), 4);
}

TEST(Timeline, SurvivesWhateverAnInitActionDoesInTheMiddleOfAFrame) {
    const Expr host = kRoot["host"];
    const struct {
        // Runs when the sprite is first placed, in the middle of building the host's second frame.
        // It may add a clip and measure, jump ahead, or take away the very clip that is being
        // built.
        ActionBuilder init;
        // Red is the second frame completed, blue the third one jumped to, and 0 an empty stage.
        uint32_t color;
    } cases[] = {
        {{kRoot.call("createEmptyMovieClip", {"e", 5}), var("e").call("hitTest", {kRoot})}, kRed},
        {host.call("gotoAndStop", {3}), kBlue},
        {host.call("removeMovieClip"), 0},
        {host.call("unloadMovie"), 0},
    };
    for (const auto& c : cases) {
        MovieBuilder movie;
        const Id meddler = movie.sprite();
        movie.initScript(meddler, c.init);
        Timeline timeline;
        // The first frame is empty, so the meddling falls in the second: the red box is already
        // placed, while the button, which holds the same sprite, is still to come.
        timeline.showFrame().place(1, movie.box(kRed, 10, 10)).place(2, meddler).place(3, movie.button(meddler));
        timeline.showFrame().place(1, movie.box(kBlue, 10, 10)).remove(2).remove(3);
        movie.exportAs(movie.sprite(timeline), "host");
        Stage stage(movie);
        stage.run(kRoot.call("attachMovie", {"host", "host", 1}));
        stage.draw();
        stage.frame();
        EXPECT_EQ(stage.colorAt(5, 5), c.color) << &c - cases;
    }
}

TEST(Timeline, AHitTestSeesAllThatTheFrameHasPlacedBeforeIt) {
    // The frame places the button "pad" at the root's corner and, after a script that works out the root's bounds, a
    // square at (50, 50): on its own, or in a button whose other part runs that script.
    const ActionBuilder kWorkingOutBounds[] = {
        {kRoot.call("hitTest", {0, 0})},
        {set("scale", kRoot["pad"]["_xscale"])},
    };
    // The point (55, 55) lies in the blue square and well outside the 10 by 10 pad. Bounds kept
    // from before the square was placed would answer false.
    const ActionBuilder ask = set("seen", kRoot.call("hitTest", {55, 55}));
    for (const bool inAButton : {false, true}) {
        for (const ActionBuilder& workOut : kWorkingOutBounds) {
            MovieBuilder movie;
            const Id square = movie.box(kBlue, {50, 50, 10, 10});
            const Id working = movie.sprite();
            movie.initScript(working, workOut);
            movie.place(1, movie.button(movie.box(kRed, 10, 10)), {.name = "pad"});
            if (inAButton) {
                movie.place(2, movie.button({.parts = {{working, kUp, 1}, {square, kUp, 2}}}));
                // The frame's script runs after its placements, so it can ask once the button has
                // been filled.
                movie.script(ask);
            } else {
                const Id asking = movie.sprite();
                // Here the question is itself an init action, asked during the frame: depth 2
                // works out the bounds, 3 adds the square and 4 asks.
                movie.initScript(asking, ask);
                movie.place(2, working).place(3, square).place(4, asking);
            }
            Stage stage(movie);
            stage.frame();
            EXPECT_EQ(stage.text("seen"), "true") << (inAButton ? "in a button, " : "") << &workOut - kWorkingOutBounds;
        }
    }
}

// Ceilings

TEST(Ceilings, BoundTheDepthOfTheTree) {
    MovieBuilder movie;
    Id inner = movie.box(kRed, 10, 10);
    // Twenty levels more than the ceiling allows, so the exact depth found below shows that the
    // surplus is left out while the rest is built.
    for (int level = 0; level < limits::kTreeDepth + 20; ++level) inner = movie.sprite(inner);
    movie.place(1, inner);
    Stage placed(movie);
    placed.frame();
    EXPECT_EQ(depthOfTree(placed.root()), limits::kTreeDepth);

    Stage scripted;
    // Each round makes a clip inside the one made before it. The 300 rounds must outnumber the
    // ceiling for the depth to reach it.
    scripted.run(
        {set("at", kRoot),
         forLoop("i", 0, 300, {var("at").call("createEmptyMovieClip", {"in", 1}), set("at", var("at")["in"])})});
    EXPECT_EQ(depthOfTree(scripted.root()), limits::kTreeDepth);
}

TEST(Ceilings, BoundSpritesAndButtonsThatEachHoldTwoOfTheOneBefore) {
    for (const bool buttons : {false, true}) {
        MovieBuilder movie;
        Id inner = movie.sprite();
        // Doubling over 40 levels would come to about 2^40 drawables, a million millions, if
        // nothing stopped it.
        for (int level = 0; level < 40; ++level) {
            inner =
                buttons ? movie.button({.parts = {{inner}}}) : movie.sprite(Timeline().place(1, inner).place(2, inner));
        }
        movie.place(1, inner);
        Stage stage(movie);
        stage.step();
        // A button is counted once it has filled its lists.
        EXPECT_NEAR(stage.player()->liveDrawables, limits::kLiveDrawables, 40);
    }
}

TEST(Ceilings, BoundTheWorkOfAScriptThatRebuildsALargeFrameOverAndOver) {
    MovieBuilder movie;
    const Id dot = movie.box(kRed, 1, 1);
    movie.script(stop()).showFrame();
    for (int depth = 1; depth <= 5000; ++depth) movie.place(depth, dot);
    Stage stage(movie);
    stage.frame();
    // Stays open until the test ends, so the steps charged in advance and those of the loop come
    // off one budget.
    const ScriptTurn turn;
    // Leaves a million steps. For the loop to end within ten rounds, each round must cost some
    // 100,000 steps, far more than its few instructions, so placing the 5000 dots has to be
    // charged too.
    ScriptTurn::charge(limits::kStepsPerTurn - 1'000'000);
    // Frames count from 0 here: 1 is the crowded frame and 0 the one that stops.
    stage.run(forLoop("i", 0, 1000000, {set("rounds", var("i")), gotoFrame(1), gotoFrame(0)}));
    EXPECT_GT(stage.number("rounds"), 0);
    EXPECT_LT(stage.number("rounds"), 10);
}

// A text that grows by appends copies far more bytes than it takes steps, and a turn pays for them as they cost.
TEST(Ceilings, LetAFrameScriptThatBuildsALongTextFinishAndTheRestOfTheFrameRun) {
    MovieBuilder movie;
    // 3000 appends of 100 characters give 300,000. Copying the whole text at each append would
    // come to about 450 million characters.
    const ActionBuilder build = {set("s", ""), set("piece", std::string(100, 'x')),
                                 forLoop("i", 0, 3000, {set("s", var("s") + var("piece"))}),
                                 trace(apply(Opcode::StringLength, {var("s")}))};
    movie.place(1, movie.sprite(), {.events = {{kOnEnterFrame, trace("enter")}}});
    // The trace is a script of its own, so it shows that the frame goes on after the long one.
    movie.script(build).script(trace("after")).showFrame().script(build).script(trace("after")).showFrame();
    Stage stage(movie);
    stage.frame();
    EXPECT_EQ(stage.takeTraces(), (Traces{"300000", "after"}));
    stage.frame();
    // The clip is placed in the first frame and gets its first enterFrame in the second, ahead of
    // that frame's scripts.
    EXPECT_EQ(stage.takeTraces(), (Traces{"enter", "300000", "after"}));
}

// Properties

MovieBuilder slidingMovie() {
    MovieBuilder movie;
    const Id bar = movie.sprite(movie.box(kRed, 20, 10));
    movie.place(1, bar, {.name = "a", .matrix = at(10, 20).rotated(90).scaled(2)}).place(2, bar, {.name = "b"});
    movie.place(3, movie.button(movie.box(kRed, 20, 10)), {.matrix = at(5, 5).scaled(2)});
    // The button is left out of the second frame's changes, while both clips are sent to (50, 50).
    movie.showFrame().move(1, {.matrix = at(50, 50), .color = faded(0.5)}).move(2, {.matrix = at(50, 50)});
    return movie;
}

TEST(ClipProperties, BelongToTheScriptFromItsFirstChange) {
    Stage stage(slidingMovie());
    stage.frame();
    _ddDrawClip* clip = stage.clip("a");
    // Writes back the value that is already there. That alone hands the clip over to the script,
    // and the file's next move and fade no longer reach it; "b", which no script touched, does
    // slide to 50.
    ddDrawClip_setX(clip, ddDrawClip_getX(clip));
    stage.frame();
    EXPECT_EQ(stage.number("b._x"), 50);
    EXPECT_EQ(ddDrawClip_getX(clip), 10 * 1024);
    EXPECT_EQ(clip->cxform, ddEmptyCXform);
    EXPECT_DOUBLE_EQ(ddDrawClip_getXScale(clip), 2);
    EXPECT_DOUBLE_EQ(ddDrawClip_getRotation(clip), std::numbers::pi / 2);

    int x = 10 * 1024;
    int y = 0;
    ddDrawClip_localToGlobal(clip, &x, &y);
    // Local (10, 0) doubles to (20, 0), turns to (0, 20) and moves by (10, 20) to (10, 40).
    EXPECT_EQ(std::pair(x, y), std::pair(10 * 1024, 40 * 1024));
    ddDrawClip_globalToLocal(clip, &x, &y);
    EXPECT_EQ(std::pair(x, y), std::pair(10 * 1024, 0));

    ddDrawClip_setRotation(clip, 0.12345);
    // Compared exactly, so the angle must come back as it was given, without the rounding of a
    // trip through the matrix.
    EXPECT_EQ(ddDrawClip_getRotation(clip), 0.12345);
    // An alpha of 1 is a multiplier of 255. Larger values are held to 256, and negative ones are
    // kept.
    for (const auto& [alpha, multiplier] : {std::pair{1.0, 255}, {2.0, 256}, {200.0, 256}, {-1.0, -255}}) {
        ddDrawClip_setAlpha(clip, alpha);
        EXPECT_EQ(clip->cxform.aMult, multiplier);
    }
}

TEST(ClipProperties, SizesFollowTheContentAtOnce) {
    Stage stage(slidingMovie());
    stage.frame();
    _ddDrawClip* clip = stage.clip("b");
    // The bar is 20 wide, so 60 gives a scale of 3 and 10 gives 0.5. A negative width is ignored
    // and leaves the 3, and 0 becomes the smallest scale, 0.01.
    for (const auto& [width, scale] : {std::pair{60, 3.0}, {-1, 3.0}, {10, 0.5}, {0, 0.01}}) {
        ddDrawClip_setWidth(clip, width * 1024);
        EXPECT_DOUBLE_EQ(ddDrawClip_getXScale(clip), scale) << width;
    }
    // From the top of "b" at 0 to the bottom of "a" at 60, since the turned and doubled bar
    // reaches from 20 to 60.
    EXPECT_EQ(stage.number("_height"), 60);
    stage.run(var("b").set("_height", 90));
    EXPECT_EQ(stage.number("_height"), 90);
    stage.run(var("b").call("unloadMovie"));
    // With "b" empty, the span of "a" from 20 to 60 is what remains. The button, from 5 to 25,
    // does not count.
    EXPECT_EQ(stage.number("_height"), 40);

    stage.run(var("b").set("_height", 5));
    // An empty clip reports -1 and has no height to scale from, so it keeps the 900 per cent that
    // 90 over 10 gave.
    EXPECT_EQ(stage.number("b._height"), -1);
    EXPECT_EQ(stage.number("b._yscale"), 900);
}

TEST(ButtonProperties, KeepThePlaceThroughAChangeOfSize) {
    Stage stage(slidingMovie());
    stage.step();
    auto* button = drawableAs<ddDrawButton>(ddDrawClip_getDisplayList(stage.root()).back());
    // No bounds have been worked out yet, so there is nothing to relate the width to and the scale
    // stays at 2.
    ddDrawButton_setWidth(button, 100 * 1024);
    EXPECT_EQ(ddDrawButton_getXScale(button), 2);

    ddDrawButton_setX(button, 30 * 1024);
    ddDrawButton_updateBounds(button, stage.player());
    ddDrawButton_setWidth(button, 60 * 1024);
    ddDrawButton_updateBounds(button, stage.player());
    // The left edge stays at 30 and the top at 5 while the width grows from 40 to 60.
    EXPECT_EQ(button->bounds, dd_makePixelRect(30, 5, 60, 20));
    stage.draw();
    ddDrawButton_setAlpha(button, 0.5);
    stage.draw();
    EXPECT_NEAR(alphaOf(stage.colorAt(80, 10)), 128, 1);
}

// Children

TEST(Children, ADuplicateTakesThePlaceLooksAndEventsOfItsSource) {
    MovieBuilder movie;
    movie.place(1, movie.sprite(movie.box(kRed, 10, 10)),
                {.name = "a", .matrix = at(20, 0), .color = tinted(kBlue), .events = {{kOnLoad, trace(var("_name"))}}});
    Stage stage(movie);
    stage.frame();
    // The second duplicate takes the name and the depth of its own source, so the source goes
    // while it is being copied, and the mark goes with it. It never reaches its load event, hence
    // a single "b" in the traces.
    stage.run({var("a").call("duplicateMovieClip", {"b", 1}), var("b").set("mark", 1),
               var("b").call("duplicateMovieClip", {"b", 1}), var("b").set("_y", 30),
               var("a").call("removeMovieClip")});
    stage.frame();
    EXPECT_EQ(stage.traces(), (Traces{"a", "b"}));
    EXPECT_TRUE(stage.get("b.mark").isUndefined());
    EXPECT_EQ(stage.colorAt(25, 35), kBlue);
    // The file placed "a", so removeMovieClip does not take it away.
    EXPECT_EQ(stage.colorAt(25, 5), kBlue);
}

TEST(Children, SwapOnlyWithAnOccupiedDepth) {
    MovieBuilder movie;
    movie.place(1, movie.sprite(movie.box(kRed, 10, 10)), {.name = "a"}).place(2, movie.box(kBlue, 10, 10));
    Stage stage(movie);
    stage.frame();
    stage.run(var("a").call("swapDepths", {5}));
    // Nothing is at depth 5, so the clip stays put and the frame has nothing to redraw.
    EXPECT_FALSE(stage.frame());
    // Depth 2 of the file as scripts count it. The blue box is there, so the two change places and
    // red comes out on top.
    stage.run(var("a").call("swapDepths", {2 - kFileDepthOffset}));
    stage.frame();
    EXPECT_EQ(stage.colorAt(5, 5), kRed);
    EXPECT_EQ(stage.clip("a")->depth, 2 - kFileDepthOffset);
}

TEST(Children, WhatCannotBePlacedChangesNothing) {
    MovieBuilder movie;
    movie.exportAs(movie.box(kRed, 10, 10), "shape");
    Stage stage(movie);
    stage.frame();
    stage.run(kRoot.call("createEmptyMovieClip", {"a", 1}));
    // All these attempts aim at depth 1, where "a" is, so one that went through would push it out.
    // Neither a shape, the root as a source, nor an empty name is accepted.
    EXPECT_TRUE(stage.evaluate(kRoot.call("attachMovie", {"shape", "b", 1})).isNull());
    EXPECT_TRUE(stage.evaluate(kRoot.call("duplicateMovieClip", {"c", 1})).isNull());
    stage.run(kRoot.call("createEmptyMovieClip", {"", 1}));
    // Nor can a movie be loaded into the root this way.
    ddDrawClip_doLoadMovie(stage.player(), movie.read(), stage.root()->object.get());
    EXPECT_EQ(ddDrawClip_getDisplayList(stage.root()), std::vector<_ddDrawable*>{stage.clip("a")});
}

TEST(Children, ALoadedMovieTakesOverTheObjectThePlaceAndTheEvents) {
    MovieBuilder movie;
    const std::vector<Handler> events = {
        {kOnData, trace("data")}, {kOnUnload, trace("unload")}, {kOnKeyDown, trace("key")}};
    const Id old = movie.sprite(Timeline().place(1, movie.sprite(), {.name = "child"}));
    movie.place(1, old, {.name = "a", .matrix = at(20, 0), .events = events}).showFrame(2);
    MovieBuilder loaded;
    loaded.place(1, loaded.sprite(loaded.box(kBlue, 10, 10)), {.name = "child"}).script(trace(var("kept")));
    Stage stage(movie);
    stage.frame();
    stage.run(var("a").set("kept", "kept"));
    const _ddActionMovieClip* object = objectOf(stage, "a");

    ddDrawClip_doLoadMovie(stage.player(), loaded.read(), objectOf(stage, "a"));
    stage.frame(2);
    stage.pressKey('A');
    // The new movie's script finds the variable set before the load, and the placement's key
    // handler still answers. Loading over a clip does not fire unload.
    EXPECT_EQ(stage.takeTraces(), (Traces{"data", "kept", "key"}));
    EXPECT_EQ(objectOf(stage, "a"), object);
    EXPECT_EQ(stage.colorAt(25, 5), kBlue);

    // The duplicate of a child outlives the movie that it came from.
    ddDrawClip_duplicateClip(stage.player(), stage.clip("a.child"), stage.root(), "orphan", 1);
    stage.run(var("a").call("unloadMovie"));
    // Makes the stage paint everything again, so the orphan is drawn from a definition that "a"
    // has let go of.
    stage.player()->fullRedraw = true;
    stage.frame();
    EXPECT_EQ(stage.takeTraces(), (Traces{"unload", "data"}));
    EXPECT_EQ(stage.colorAt(25, 5), 0u);
    EXPECT_EQ(stage.colorAt(5, 5), kBlue);
    EXPECT_TRUE(stage.get("a.child").isUndefined());
}

TEST(Children, ASnapshotOfAnImageClipLooksTheSameInLessMemory) {
    MovieBuilder movie;
    // The image of 160 by 80 shrinks to 40 by 40 and is mirrored about x = 60, so it covers x from
    // 20 to 60 and y from 10 to 50, with its blue left half on the right.
    movie.place(1, movie.sprite(), {.name = "a", .matrix = at(60, 10).scaled(-0.25, 0.5), .color = faded(0.5)})
        .showFrame(2);
    Stage stage(movie);
    stage.frame();
    ImagePtr image = dd_newImage(160, 80);
    ddImage_clear(image.get(), kRed);
    ddImage_fillRect(image.get(), dd_makePixelRect(0, 0, 80, 80), kBlue);
    const MovieClipPtr picture = dd_newMovieClip(nullptr);
    ddPlayer_getShapeByImage(picture.get(), std::move(image));
    picture->kind = ClipKind::Image;
    ddDrawClip_doLoadMovie(stage.player(), picture, objectOf(stage, "a"));
    stage.frame();
    const auto samples = [&] {
        return std::vector{stage.colorAt(18, 30), stage.colorAt(22, 12), stage.colorAt(58, 48), stage.colorAt(62, 30)};
    };
    const std::vector<uint32_t> before = samples();
    EXPECT_EQ(before, (std::vector<uint32_t>{0, withAlpha(kRed, 128), withAlpha(kBlue, 128), 0}));

    stage.run({var("a").set("kept", 1), var("a").call("resetCurrentBitmapSize")});
    stage.frame(2);
    // The snapshot has the size shown on the stage, 40 by 40 in place of 160 by 80, an eighth of
    // the pixels.
    EXPECT_EQ(stage.clip("a")->definition->width, 40 * 1024);
    EXPECT_EQ(samples(), before);
    EXPECT_EQ(stage.number("a.kept"), 1);
}

}  // namespace
