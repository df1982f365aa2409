/*
 * Runs whole movies through a player and judges it by the traces their scripts leave, the pixels
 * it draws and the player's own fields. The usual path goes from MovieBuilder and Timeline to a
 * Stage, which advances the movie with frame or step and feeds it input with press, release, tap
 * or pressKey. Traces are compared in the order the scripts ran, and takeTraces also empties the
 * log, so a later check sees only what came after it. Input arrives in screen pixels, so on an
 * enlarged or shifted stage the tests convert from movie pixels. The input half shares builders
 * for buttons and nested clips, and its expected values rest on their geometry.
 */
#include "player/player.h"

#include <gtest/gtest.h>

#include <random>

#include "action/classes/movie_clip_class.h"
#include "action/script_heap.h"
#include "action/script_turn.h"
#include "player/characters/movie_clip.h"
#include "player/display/draw_button.h"
#include "player/display/draw_clip.h"
#include "support/scratch_folder.h"
#include "support/stage.h"

namespace {

using namespace script;
using namespace swf;
using Traces = Stage::Traces;

// These are expressions and not values: the name is looked up when the script runs, so kSelf means
// whichever clip runs the script it is used in.
const Expr kSelf = var("this");
const Expr kRoot = var("_root");

TEST(Player, FitsTheMovieToTheScreen) {
    const Bytes movie = MovieBuilder(480, 800, 12).background(kGreen);
    // The smaller of the two screen ratios wins and keeps the proportions. For 240 x 320 they are
    // 240 / 480 = 0.5 and 320 / 800 = 0.4, so the movie becomes 192 x 320, and with 1024 as a
    // scale of one the factor is 0.4 * 1024 = 409.6, rounded to 410. The percentage counts only
    // when a screen side is missing: 50 is ignored at 960 x 9000 but halves the movie at 0 x 0. A
    // percentage of 0 with one side missing leaves the movie at its own size.
    const struct {
        int screenWidth, screenHeight, percent, width, height, factor;
    } cases[] = {{240, 320, -1, 192, 320, 410},
                 {960, 9000, 50, 960, 1600, 2048},
                 {0, 0, 50, 240, 400, 512},
                 {0, 320, 0, 480, 800, 1024}};
    const Stage classes;
    for (const auto& c : cases) {
        const PlayerPtr player = dd_newPlayer_file_size2(movie, c.screenWidth, c.screenHeight);
        ASSERT_EQ(ddPlayer_readMovie(player.get(), c.percent), 0);
        EXPECT_EQ(player->bounds, dd_makePixelRect(0, 0, c.width, c.height));
        EXPECT_EQ(player->rootClip->matrix, dd_makeScalingMatrix(c.factor, c.factor));
        // The interval is in whole milliseconds, rounded down: 1000 / 12 = 83.3 gives 83.
        EXPECT_EQ(player->currentInterval, 83);
        EXPECT_EQ(ddPlayer_getBackgroundColor(player.get()), kGreen);
    }

    const Bytes junk(40, 'x');
    // Bytes that are no movie make the read fail with -1. The unnamed player lives until the end
    // of this statement, long enough for the call.
    EXPECT_EQ(ddPlayer_readMovie(dd_newPlayer_file_size2(junk, 10, 10).get(), -1), -1);
}

TEST(Player, NamesItsRoot) {
    Stage stage;
    EXPECT_EQ(stage.text("_name"), "_level0");
    EXPECT_EQ(stage.text("$version"), "MAC 6,0,21,0");
}

TEST(Player, GoesAtThePaceOfItsSmallestIntervalAndNeverLosesTheLast) {
    Stage stage;
    _ddPlayer* player = stage.player();
    const MovieClipPtr loaded = dd_newMovieClip(nullptr);
    loaded->frameInterval = 40;
    // The stage's movie already put 83 in the list. An interval of 0 is not added, while the
    // second 40 is kept beside the first, since two clips may ask for the same pace and one of
    // them may go before the other.
    for (const int interval : {0, 40, 40, 200}) ddPlayer_addFrameInterval(player, interval);
    // The clip's dynamicInterval is not set yet, so clearing takes nothing out and both entries of
    // 40 stay.
    ddPlayer_clearFrameInterval(player, loaded.get());
    EXPECT_EQ(player->frameIntervals, (std::vector{83, 40, 40, 200}));

    loaded->dynamicInterval = true;
    // Clearing takes out one entry at a time, and the pace is the smallest that is left. From 83,
    // 40, 40, 200 the first 40 leaves another 40, the second leaves 83, and clearing 83 leaves
    // 200. Clearing 200 as well changes nothing, because the player must keep a pace to run at.
    for (const auto& [cleared, pace] : {std::pair{40, 40}, {40, 83}, {83, 200}, {200, 200}}) {
        loaded->frameInterval = cleared;
        ddPlayer_clearFrameInterval(player, loaded.get());
        EXPECT_EQ(player->currentInterval, pace);
    }
}

TEST(Player, ExposesAllThatNewBoundsBringIntoView) {
    Stage stage;
    _ddPlayer* player = stage.player();
    ddPlayer_setUpdateBounds(player, 10, 10, 50, 50, true);
    EXPECT_TRUE(ddUpdateList_isEmpty(&player->exposedList));

    // Moving the movie 30 pixels left brings its column 30 to the screen's edge, so the bounds
    // start at x 30. A position to the right or below, like y 5, makes them start at 0 and not at
    // a negative place.
    ddPlayer_setPosition(player, -30, 5, true);
    EXPECT_EQ(player->bounds, dd_makePixelRect(30, 0, 50, 50));
    // The old bounds covered 10 to 60 both ways and the new ones cover 30 to 80 by 0 to 50. The
    // points lie in the strip that is new above, in the corner, and in the strip that is new on
    // the right, so a player that exposed only one strip would fail.
    for (const auto& [x, y] : {std::pair{35, 2}, {75, 2}, {75, 45}}) {
        EXPECT_TRUE(ddUpdateList_intersectsRect(&player->exposedList, dd_makePixelRect(x, y, 1, 1))) << x << ", " << y;
    }
}

TEST(Player, DrawsIntoAnImageByItself) {
    MovieBuilder movie;
    movie.place(1, movie.box(kRed, 10, 10)).showFrame().move(1, {.matrix = at(50, 0)});
    const ImagePtr image = dd_newImage(200, 200);
    Stage stage(movie);
    stage.step();
    // Handing over the image is enough to have it drawn: the pixel is red before any update is
    // asked for, and the update that follows finds nothing left to do. The movie appears at twice
    // its size, so the square of 10 pixels covers 0 to 20 and contains (18, 18).
    ddPlayer_setImage(stage.player(), image.get());
    EXPECT_EQ(ddImage_getPixel(image.get(), 18, 18), kRed);
    EXPECT_FALSE(ddPlayer_updateDisplay(stage.player(), image.get()));

    stage.step();
    std::vector<_ddRect> drawn;
    EXPECT_TRUE(ddPlayer_updateDisplay(stage.player(), image.get(), &drawn));
    // A move repaints two places, the one the square left and the one it reached. At twice the
    // size x 50 becomes 100, so the square now covers 100 to 120, and its old place must be
    // cleared to 0.
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_EQ(ddImage_getPixel(image.get(), 18, 18), 0u);
    EXPECT_EQ(ddImage_getPixel(image.get(), 118, 18), kRed);
}

TEST(Player, RunsTheScriptsOfAFrameInOrder) {
    MovieBuilder movie;
    const Id child = movie.sprite(Timeline().script(trace("child 1")).showFrame().script(trace("child 2")));
    movie.initScript(child, trace("init"));
    const std::vector<Handler> events = {{kOnLoad, trace("load")}, {kOnEnterFrame, trace("enter")}};
    movie.place(1, child, {.name = "a", .events = events});
    // The function is hung on clip "a" by a script of the root, which works because "a" was placed
    // before that script runs. It is called when "a" reaches its last frame, which is its second.
    movie.script(ActionBuilder{trace("root 1"), var("a").set("onEnd", function({}, trace("end")))})
        .script(trace("root 1b"));
    movie.showFrame().place(2, child).script(trace("root 2")).showFrame(2);

    Stage stage(movie);
    stage.frame();
    // The init script runs ahead of the frame scripts although it was added after the sprite was
    // defined. The root's scripts come before those of the child it holds, and the load handler
    // comes after the child's first script.
    EXPECT_EQ(stage.takeTraces(), (Traces{"init", "root 1", "root 1b", "child 1", "load"}));
    stage.frame();
    // The enter handler of "a" precedes the frame scripts; it did not run in the first frame, when
    // "a" was only placed. "child 1" comes from the new clip at depth 2, which runs before the
    // older "a" gets to "child 2". The onEnd function closes the frame.
    EXPECT_EQ(stage.takeTraces(), (Traces{"enter", "root 2", "child 1", "child 2", "end"}));
}

TEST(Player, ClearsTheRegistersAfterADrainAndIsBusyOnlyWhileScriptsRun) {
    Stage stage;
    bool busyInScript = false;
    // Called from within the running script for its trace, so it reads the busy state at a moment
    // that the test body cannot reach by itself.
    const auto noteBusy = [](std::string_view, void* busy) {
        *static_cast<bool*>(busy) = ddPlayer_isBusy(globalPlayer);
    };
    dd_setActionTraceFunction(stage.player(), noteBusy, &busyInScript);
    stage.run({setReg(1, "kept"), trace(1)});
    EXPECT_TRUE(busyInScript);
    EXPECT_FALSE(ddPlayer_isBusy(stage.player()));
    // A register outlives the run that set it, so code that follows can still read it. It is
    // emptied with the actions of the next frame, and then reads as null.
    EXPECT_EQ(stage.textOf(reg(1)), "kept");
    stage.frame();
    EXPECT_TRUE(stage.evaluate(reg(1)).isNull());
}

TEST(Player, EndsADrainOfFramesThatJumpToEachOther) {
    MovieBuilder movie;
    // Frame 0 sends the root to frame 1, whose script sends it back, so the queue is refilled as
    // fast as it is emptied and only the limit on queued actions can end the turn.
    movie.script(ActionBuilder{increment("jumps"), gotoFrame(1)}).showFrame().script(gotoFrame(0));
    Stage stage(movie);
    stage.run(set("jumps", 0));
    stage.frame();
    // Only the script of frame 0 counts, and the two scripts take turns, so the count is half of
    // the actions that the limit lets through.
    EXPECT_EQ(stage.number("jumps"), limits::kQueuedActionsPerTurn / 2);
    EXPECT_FALSE(stage.frame());
}

TEST(Player, EndsAnOnEndThatKeepsJumpingToTheEnd) {
    MovieBuilder movie;
    // The function leaves the last frame and returns to it, so it meets the very condition that
    // calls it. The frame has to come to an end all the same, with no clip left waiting in
    // endOfFrameClips for another round.
    movie.script(kRoot.set("onEnd", function({}, {gotoFrame(0), gotoFrame(1)}))).showFrame(2);
    Stage stage(movie);
    stage.frame(2);
    EXPECT_TRUE(stage.player()->endOfFrameClips.empty());
}

TEST(Player, DropsTheQueuedActionsOfARemovedClipButNotThoseOfItsSuccessor) {
    MovieBuilder movie;
    movie.exportAs(movie.sprite(Timeline().script(trace(var("_name")))), "talker");
    Stage stage(movie);
    const auto attach = [](const char* name, int depth) { return kRoot.call("attachMovie", {"talker", name, depth}); };
    // All of this happens in one run, so the first scripts of the attached clips are still queued
    // when "gone" is removed and when "successor" takes depth 2 from "replaced". An action is
    // bound to its clip and not to the depth, otherwise "successor" would lose its script or run
    // the one of "replaced".
    stage.run({attach("gone", 1), attach("replaced", 2), attach("kept", 3), var("gone").call("removeMovieClip"),
               attach("successor", 2)});
    stage.frame();
    EXPECT_EQ(stage.traces(), (Traces{"kept", "successor"}));
    // The two that remain are "kept" and "successor"; clips that were removed or replaced must
    // have been released by the end of the frame.
    EXPECT_EQ(stage.player()->liveDrawables, 2u);
}

TEST(Player, ReplacesItsMovieUnderTheScriptThatAsks) {
    const ScratchFolder folder;
    MovieBuilder next(100, 100, 25);
    next.place(1, next.box(kBlue, 10, 10)).script(trace("next"));
    next.save(folder.path("next.swf"));
    folder.write("junk.swf", Bytes(40, 0));

    MovieBuilder movie;
    // A file that is no movie leaves the running movie and its script as they are, so "kept" is
    // traced. The second load succeeds and ends the script that asked for it, so "after" is not.
    const ActionBuilder load = {kRoot.call("loadMovie", {folder.path("junk.swf")}), trace("kept"),
                                kRoot.call("loadMovie", {folder.path("next.swf")}), trace("after")};
    const Id square = movie.sprite(movie.box(kRed, 50, 50));
    movie.place(1, square, {.events = {{kOnMouseDown, trace("second handler")}, {kOnEnterFrame, trace("enter")}}});
    // Handlers are told from the top down, so this clip at depth 2 hears the press before the one
    // at depth 1. By the time the lower clip's turn comes its movie is gone, and "second handler"
    // must stay silent.
    movie.place(2, square, {.events = {{kOnMouseDown, load}}});
    Stage stage(movie);
    stage.frame();
    stage.press(5, 5);
    EXPECT_EQ(stage.traces(), (Traces{"kept", "next"}));
    EXPECT_EQ(stage.colorAt(5, 5), kBlue);
    // The old red square reached to 50 and the new blue one reaches to 10, so this point shows
    // whether the old picture was cleared away.
    EXPECT_EQ(stage.colorAt(30, 30), 0u);
    EXPECT_EQ(stage.player()->liveDrawables, 1u);
    // The interval of the old movie leaves the list, and only that of the new one is in it: 1000 /
    // 25 = 40. The root's script object, checked next, is still the one that _root finds.
    EXPECT_EQ(stage.player()->frameIntervals, std::vector{40});
    EXPECT_EQ(heldObject(stage.get("_root")), stage.rootObject());
}

TEST(Player, LeavesNothingBehindAndLeavesTheCurrentPlayerAlone) {
    MovieBuilder movie;
    // Builds a ring of references: the clip holds f as its onEnterFrame, f holds its prototype,
    // and the prototype holds the clip through "owner". Counting references alone would not free
    // it.
    const ActionBuilder tangle = {define("f", {}, {}), var("f")["prototype"].set("owner", kSelf),
                                  kSelf.set("onEnterFrame", var("f"))};
    movie.place(1, movie.sprite(Timeline().script(tangle)), {.name = "a"}).script(tangle);
    const Stage current;
    // Garbage left from before is collected first, and the count is taken with the current stage
    // already built, so that only what the second stage leaves behind can change it.
    collectCycles();
    const size_t objects = liveObjectCount();

    auto setAside = std::make_unique<Stage>(movie);
    setAside->frame(2);
    // Adds a clip that a script made and took away again, so that the count also covers clips
    // which are no longer on the display list when the stage goes.
    setAside->run({var("a").call("duplicateMovieClip", {"b", 1}), var("b").call("removeMovieClip")});
    const _ddPlayer* player = current.player();
    setAside.reset();
    // The second stage was built while the first was current, so destroying it has to leave the
    // first one's player as the global one, neither null nor the one destroyed.
    EXPECT_EQ(globalPlayer, player);
    EXPECT_EQ(liveObjectCount(), objects);
}

// Input

/// The button "button" of 20 x 20 pixels at (40, 40): red, green when over, blue when down.
Timeline& placeButton(MovieBuilder& movie, Timeline& timeline, std::vector<Handler> handlers) {
    // The red box also serves as the hit area, and the three boxes have the same size, so the
    // button can be hit from (40, 40) to (60, 60) of its clip in whichever state it is. Down is a
    // sprite where the others are shapes, so a press also brings a nested clip in and out.
    const std::vector<ButtonPart> parts = {{movie.box(kRed, 20, 20), kUp | kHit},
                                           {movie.box(kGreen, 20, 20), kOver},
                                           {movie.sprite(movie.box(kBlue, 20, 20)), kDown}};
    return timeline.place(1, movie.button({parts, std::move(handlers)}), {.name = "button", .matrix = at(40, 40)});
}

TEST(Input, TellsHandlersThenListenersThenTheTopmostClipUnderTheTouch) {
    MovieBuilder movie;
    const Id square = movie.sprite(movie.box(kRed, 20, 20));
    const auto events = [](const std::string& name) {
        return std::vector<Handler>{{kOnMouseDown, trace(name + " down")}, {kOnPress, trace(name + " press")}};
    };
    movie.place(1, square, {.name = "low", .events = events("low")});
    movie.place(2, square, {.name = "high", .matrix = at(10, 0), .events = events("high")});
    movie.script(
        ActionBuilder{var("Mouse").call("addListener", {object({{"onMouseUp", function({}, trace("listener"))}})}),
                      var("Mouse").call("addListener", {object({{"onMouseUp", var("Math")["random"]}})}),
                      var("low").set("onRelease", function({}, trace(var("_xmouse"))))});
    Stage stage(movie, {200, 200});
    stage.frame();
    ddPlayer_setPosition(stage.player(), 100, 50, false);

    // The movie is drawn at twice its size from (100, 50), so x 130 is (130 - 100) / 2 = 15 in the
    // movie. There "low", from 0 to 20, and "high", from 10 to 30, overlap.
    stage.tap(130, 55);
    // Mouse down reaches both clips, the upper one first, but the press goes to a single clip, the
    // topmost. "high" has no release handler, so the release falls to "low" below it, and only
    // after the listener has heard the mouse go up.
    EXPECT_EQ(stage.takeTraces(), (Traces{"high down", "low down", "high press", "listener", "15"}));
    // Hiding a clip takes it out of the search for a press, which now reaches "low", but it still
    // hears mouse down.
    stage.run(var("high").set("_visible", false));
    stage.press(130, 55);
    EXPECT_EQ(stage.takeTraces(), (Traces{"high down", "low down", "low press"}));

    ddPointList_addPoint(&stage.player()->pointList, 130, 55, PointType{3});
    EXPECT_FALSE(ddPlayer_doPointer(stage.player()));
    EXPECT_TRUE(stage.traces().empty());
}

TEST(Input, HandlersMayRemoveAnyClipWhileTheirListIsWalked) {
    MovieBuilder movie;
    // Handlers are walked from the newest clip to the oldest, so c4 goes first. It unloads c3,
    // removes c2 and itself, and adds a new clip, all in the list being walked. c2 is still told
    // but has no name any more, hence "undefined".
    const ActionBuilder purge = {trace(var("_name")), kRoot["c3"].call("unloadMovie"),
                                 kRoot["c2"].call("removeMovieClip"), kSelf.call("removeMovieClip"),
                                 kSelf.call("duplicateMovieClip", {"late", 9})};
    movie.place(1, movie.sprite(), {.name = "c0", .events = {{kOnKeyDown, purge}}});
    // The loop stops before 5, so it makes c1 to c4. Each duplicate takes over the key handler of
    // c0.
    movie.script(forLoop("i", 1, 5, var("c0").call("duplicateMovieClip", {lit("c") + var("i"), var("i")})));
    Stage stage(movie);
    stage.frame();
    stage.pressKey('A');
    // The unloaded clip registered anew, too late for this walk. A removed one listens until the frame's actions end.
    EXPECT_EQ(stage.takeTraces(), (Traces{"c4", "undefined", "c1", "c0"}));
    // Left over are c0, which the timeline placed and a script cannot remove, c3, which was
    // unloaded but not removed, and "late", a single clip because its depth holds only one.
    EXPECT_EQ(stage.player()->handlers.keyDown.slotOfTarget.size(), 3u);
}

TEST(Input, PressesAndReleasesAButtonAlsoInsideACachedClip) {
    for (const bool cached : {false, true}) {
        MovieBuilder movie;
        Timeline holder;
        placeButton(movie, holder,
                    {{kPress, trace(var("_name"))}, {kRelease, trace("released")}, {kRollOver, trace("over")}});
        holder.script(ActionBuilder{var("button").set("onPress", function({}, trace("onPress"))),
                                    kSelf.set("cacheAsBitmap", cached)});
        movie.place(1, movie.sprite(holder), {.name = "holder", .matrix = at(30, 0)});
        Stage stage(movie);
        stage.frame();
        // The holder at x 30 puts the button at 70 to 90. This tap would hit only if the holder's
        // offset were ignored, and it must leave no trace.
        stage.tap(50, 50);
        stage.press(80, 50);
        EXPECT_EQ(stage.colorAt(80, 50), kBlue);
        stage.release(80, 50);
        EXPECT_EQ(stage.colorAt(80, 50), kRed);
        // The button's own handlers run in the clip that holds it, so _name gives "holder". The
        // function set as onPress runs after them. A touch does not count as rolling over, so
        // "over" is missing.
        EXPECT_EQ(stage.traces(), (Traces{"holder", "onPress", "released"}));
    }
}

TEST(Input, APressAndItsReleaseCountWithinWhatAButtonShowsOrOnItsHitArea) {
    const int kAll = kUp | kOver | kDown | kHit;
    // A press counts if it lands on the hit area or on what the button shows, and x is given on
    // the stage, with the button at 40. In "shown beyond the hit area" 75 is 35 into the button,
    // past the hit area's 20 but within the 40 that are shown. In "neither" 85 is 45 in, past
    // both.
    const struct {
        const char* name;
        std::vector<std::pair<Box, int>> parts;
        int x;
        bool pressed;
    } kCases[] = {
        {"hit area only", {{{0, 0, 20, 20}, kHit}}, 50, true},
        {"hit area only, beside it", {{{0, 0, 20, 20}, kHit}}, 65, false},
        {"one shape for all", {{{0, 0, 20, 20}, kAll}}, 50, true},
        {"shown beyond the hit area", {{{0, 0, 40, 20}, kAll & ~kHit}, {{0, 0, 20, 20}, kHit}}, 75, true},
        {"hit area beyond what is shown", {{{0, 0, 20, 20}, kAll & ~kHit}, {{0, 0, 40, 20}, kHit}}, 75, true},
        {"neither", {{{0, 0, 20, 20}, kAll & ~kHit}, {{0, 0, 40, 20}, kHit}}, 85, false},
    };
    for (const auto& expected : kCases) {
        // The button at (40, 40) lies over a picture, which makes the stage pressable there.
        MovieBuilder movie;
        movie.place(1, movie.box(kBlack, 100, 100));
        std::vector<ButtonPart> parts;
        for (const auto& [box, states] : expected.parts) {
            // The number of parts so far plus one serves as the depth, 1 and then 2, so that two
            // parts do not compete for one depth.
            parts.push_back({movie.box(kRed, box), static_cast<uint8_t>(states), static_cast<int>(parts.size()) + 1});
        }
        const Id button = movie.button({parts, {{kPress, trace("press")}, {kRelease, trace("release")}}});
        movie.place(2, button, {.name = "button", .matrix = at(40, 40)});
        movie.script(ActionBuilder{var("button").set("onPress", function({}, trace("onPress")))});
        Stage stage(movie);
        stage.frame();
        stage.tap(expected.x, 50);
        const Traces ran = expected.pressed ? Traces{"press", "onPress", "release"} : Traces{};
        EXPECT_EQ(stage.takeTraces(), ran) << expected.name;
    }
}

/// A button that shows a picture of 10 x 10 at its origin, or nothing, and takes touches on 40 x 40 at (20, 20),
/// within clips placed with these matrices, the outermost first. The innermost clip, "holder", may be cached and may
/// take presses itself. A mask beside the button may cover it.
struct HitAreaNesting {
    std::vector<Matrix> clips = {};
    bool cached = false;
    std::vector<Handler> holderEvents = {};
    bool shown = true;
    std::optional<Box> mask = {};
};

void placeHitAreaButton(MovieBuilder& movie, Timeline& timeline, const HitAreaNesting& nesting, size_t level = 0) {
    // The recursion ends once the matrices are used up, and the button goes onto the timeline at
    // hand. With no matrices at all that is the first call, which puts it straight onto the stage.
    if (level == nesting.clips.size()) {
        // The hit area covers 20 to 60 both ways and the picture only 0 to 10, so they do not
        // touch, and a hit on one cannot pass for a hit on the other.
        std::vector<ButtonPart> parts = {{movie.box(kBlue, {20, 20, 40, 40}), kHit, 2}};
        if (nesting.shown) parts.push_back({movie.box(kRed, 10, 10), kUp | kOver | kDown, 1});
        const Id button = movie.button({parts, {{kPress, trace("press")}, {kRelease, trace("release")}}});
        // A clip depth of 3 turns the box at depth 1 into a mask for what lies above it up to that
        // depth, which includes the button at depth 2.
        if (nesting.mask) timeline.place(1, movie.box(kGreen, *nesting.mask), {.clipDepth = 3});
        timeline.place(2, button, {.name = "button"});
        return;
    }
    const bool innermost = level + 1 == nesting.clips.size();
    Timeline inside;
    if (innermost && nesting.cached) inside.script(ActionBuilder{kSelf.set("cacheAsBitmap", true)});
    placeHitAreaButton(movie, inside, nesting, level + 1);
    timeline.place(1, movie.sprite(inside),
                   {.name = innermost ? "holder" : "around",
                    .matrix = nesting.clips[level],
                    .events = innermost ? nesting.holderEvents : std::vector<Handler>{}});
}

TEST(Input, APressReachesAHitAreaBeyondAllThatTheClipsAroundItShow) {
    const Traces kButton = {"press", "release"};
    const Traces kHolder = {"holder press", "holder release"};
    const HitAreaNesting kAlone = {};
    const HitAreaNesting kInAClip = {{at(0, 0)}};
    // Together they map (x, y) to (30 + 1.5 x, 10 + 1.5 y): the hit area covers (60, 40) to (120, 100).
    const HitAreaNesting kMovedAndScaled = {{at(30, 10).scaled(2), at(0, 0).scaled(0.75)}};
    // (30 + 2 x, 10 + 2 y): the picture covers (30, 10) to (50, 30), the hit area (70, 50) to (150, 130).
    const HitAreaNesting kCached = {{at(30, 10).scaled(2)}, true};
    const HitAreaNesting kHolderPresses = {
        {at(0, 0)}, false, {{kOnPress, trace("holder press")}, {kOnRelease, trace("holder release")}}};
    // A quarter of a pixel off the pixels, on the movie's size as on twice it.
    const HitAreaNesting kHolderPressesOffThePixels = {
        {at(0.25, 0.25)}, false, {{kOnPress, trace("holder press")}, {kOnRelease, trace("holder release")}}};
    const HitAreaNesting kNothingShownAlone = {.shown = false};
    const HitAreaNesting kNothingShownInAClip = {.clips = {at(0, 0)}, .shown = false};
    // The mask ends at 30 while the hit area runs from 20 to 60, so 25 lies within both and 45
    // only on the hit area.
    const HitAreaNesting kMaskedInAClip = {.clips = {at(0, 0)}, .mask = Box{0, 0, 30, 30}};
    const struct {
        const char* name;
        const HitAreaNesting& nesting;
        int x, y;
        Traces ran;
    } kCases[] = {
        {"alone on the stage, on the hit area", kAlone, 45, 45, kButton},
        {"alone on the stage, on the picture", kAlone, 5, 5, kButton},
        {"alone on the stage, between picture and hit area", kAlone, 15, 15, {}},
        {"in a clip that holds nothing else", kInAClip, 45, 45, kButton},
        {"in a clip, beside the hit area", kInAClip, 65, 45, {}},
        {"showing nothing, alone on the stage", kNothingShownAlone, 45, 45, kButton},
        {"showing nothing, in a clip", kNothingShownInAClip, 45, 45, kButton},
        {"showing nothing, in a clip, beside the hit area", kNothingShownInAClip, 15, 15, {}},
        {"masked, in a clip, on the hit area within the mask", kMaskedInAClip, 25, 25, kButton},
        {"masked, in a clip, on the hit area beyond the mask", kMaskedInAClip, 45, 45, {}},
        {"in clips moved and scaled", kMovedAndScaled, 100, 80, kButton},
        {"in clips moved and scaled, beside the hit area", kMovedAndScaled, 125, 80, {}},
        {"in clips moved and scaled, where it lies unmoved", kMovedAndScaled, 45, 45, {}},
        {"in a cached clip, on the hit area", kCached, 140, 120, kButton},
        {"in a cached clip, on the picture", kCached, 40, 20, kButton},
        {"in a cached clip, beside the hit area", kCached, 155, 120, {}},
        // The clip takes what lands on what it shows, and leaves the rest of the hit area to the button.
        {"in a clip that takes presses, on the picture", kHolderPresses, 5, 5, kHolder},
        {"in a clip that takes presses, on the hit area", kHolderPresses, 45, 45, kButton},
        // What a clip shows counts by whole pixels, as the draw pass paints them.
        {"in a clip that takes presses, on a pixel that the picture covers in part", kHolderPressesOffThePixels, 0, 5,
         kHolder},
    };
    // Touch points grow with the screen, so the same movie point is meant both times: 45 becomes
    // 90 at twice the size. This catches code that mixes up screen and movie pixels, which a scale
    // of one would hide.
    for (const int factor : {1, 2}) {
        for (const auto& expected : kCases) {
            MovieBuilder movie(200, 200);
            // The movie goes in twice, as the builder that defines the shapes and as the outermost
            // timeline they are placed on.
            placeHitAreaButton(movie, movie, expected.nesting);
            Stage stage(movie, {200 * factor, 200 * factor});
            stage.frame();
            stage.tap(expected.x * factor, expected.y * factor);
            EXPECT_EQ(stage.takeTraces(), expected.ran) << expected.name << ", screen x" << factor;
        }
    }
}

TEST(Input, APressFindsAHitAreaWhereAScriptHasJustMovedIt) {
    MovieBuilder movie(200, 200);
    placeHitAreaButton(movie, movie, {{at(0, 0)}});
    movie.script(ActionBuilder{
        var("Mouse").call("addListener", {object({{"onMouseDown", function({}, kRoot["holder"].set("_x", 100))}})})});
    Stage stage(movie);
    stage.frame();
    // The hit area starts at 20 to 60, where this tap misses it. The listener hears the mouse go
    // down before the press looks for its target and moves the holder to 100, so the area then
    // covers 120 to 160. The press has to find it there without a frame in between.
    stage.tap(145, 45);
    EXPECT_EQ(stage.takeTraces(), (Traces{"press", "release"}));
}

TEST(Input, APressFindsAButtonWhereItsOwnReleaseHasJustMovedIt) {
    // The button starts at 40 to 60, and its release sets one coordinate to 100, which puts it at
    // 100 to 120 along that axis. The second tap at 110 must be taken, and one at 50 must not.
    const struct {
        const char* name;
        const char* property;
        int x, y;
        bool taken;
    } kCases[] = {
        {"moved by _x, at its new place", "_x", 110, 50, true},
        {"moved by _x, at its old place", "_x", 50, 50, false},
        {"moved by _y, at its new place", "_y", 50, 110, true},
        {"moved by _y, at its old place", "_y", 50, 50, false},
    };
    // A button whose states all show one shape replays nothing as it goes back up, so only the move itself can tell
    // the clips around it.
    const struct {
        bool nested;
        bool oneShape;
        int factor;
    } kForms[] = {{false, false, 1}, {true, false, 1}, {false, true, 1}, {true, true, 1},
                  {false, false, 2}, {true, false, 2}, {false, true, 2}, {true, true, 2}};
    for (const auto& [nested, oneShape, factor] : kForms) {
        for (const auto& expected : kCases) {
            MovieBuilder movie(200, 200);
            const std::vector<Handler> handlers = {
                {kPress, trace("press")},
                {kRelease, ActionBuilder{trace("release"), var("button").set(expected.property, 100)}}};
            Timeline holder;
            Timeline& around = nested ? holder : movie;
            if (oneShape) {
                around.place(1, movie.button({{{movie.box(kRed, 20, 20)}}, handlers}),
                             {.name = "button", .matrix = at(40, 40)});
            } else {
                placeButton(movie, around, handlers);
            }
            if (nested) movie.place(1, movie.sprite(holder), {.name = "holder"});
            Stage stage(movie, {200 * factor, 200 * factor});
            stage.frame();
            // Both taps arrive in one frame: the first moves the button, and the second looks for it.
            ddPointList* points = &stage.player()->pointList;
            // The points go straight into the player's list, because pressing through the stage
            // would have the first tap handled before the second exists. The release below adds
            // the last point.
            ddPointList_addPoint(points, 50 * factor, 50 * factor, PointType::Down);
            ddPointList_addPoint(points, 50 * factor, 50 * factor, PointType::Up);
            ddPointList_addPoint(points, expected.x * factor, expected.y * factor, PointType::Down);
            stage.release(expected.x * factor, expected.y * factor);
            // A second tap that is taken traces both handlers again. Its release sets the
            // coordinate to 100 once more, which changes nothing.
            const Traces ran =
                expected.taken ? Traces{"press", "release", "press", "release"} : Traces{"press", "release"};
            EXPECT_EQ(stage.takeTraces(), ran) << expected.name << (nested ? ", in a clip" : "")
                                               << (oneShape ? ", one shape" : "") << ", screen x" << factor;
        }
    }
}

TEST(Input, AHitAreaMaskedWithinTakesThePressWhereverItTakesThePointer) {
    // The hit frame holds a clip of 40 x 20 pixels masked to its left half, directly or within another clip.
    for (const auto& [deeper, factor] :
         {std::pair(false, 1), std::pair(true, 1), std::pair(false, 2), std::pair(true, 2)}) {
        MovieBuilder movie(200, 200);
        Timeline masked;
        masked.place(1, movie.box(kBlack, 20, 20), {.clipDepth = 3}).place(2, movie.box(kBlue, 40, 20));
        Id area = movie.sprite(masked);
        if (deeper) area = movie.sprite(area);
        const std::vector<ButtonPart> parts = {{movie.box(kRed, 10, 10), kUp | kOver | kDown}, {area, kHit, 2}};
        const Id button = movie.button({parts, {{kPress, trace("press")}}});
        Timeline holder;
        holder.place(1, button, {.name = "button"});
        movie.place(1, movie.sprite(holder), {.name = "holder", .matrix = at(40, 40)});
        Stage stage(movie, {200 * factor, 200 * factor});
        stage.frame();
        for (const int x : {45, 55, 65, 75, 85}) {
            // Asked before the press, while the button is still up, so that both answers concern
            // the same state.
            const bool hovered = ddPlayer_findButtonAt(stage.player(), x * factor, 50 * factor) != nullptr;
            stage.press(x * factor, 50 * factor);
            const bool pressed = !stage.takeTraces().empty();
            // The two ways of finding the button are held against each other and not against fixed
            // answers: wherever the pointer finds it, a press has to find it too.
            EXPECT_EQ(pressed, hovered) << "at x " << x << (deeper ? ", deeper" : "") << ", screen x" << factor;
            stage.release(x * factor, 50 * factor);
            stage.takeTraces();
        }
        // 75 is 35 into the clip, past the mask's 20 but within the box's 40, and the button is
        // found nevertheless: a mask inside the hit frame does not narrow it. This also keeps the
        // loop above from passing when neither way finds anything.
        EXPECT_TRUE(ddPlayer_findButtonAt(stage.player(), 75 * factor, 50 * factor));
    }
}

/// A button "button" in a clip "holder" whose hit frame holds a clip, perhaps within a button of its own, that moves a
/// square about with its timeline, perhaps from within another clip, and leaves it in place for a frame or two.
MovieBuilder movingHitAreaMovie(std::mt19937& random) {
    // Both ends are included: for -50 to 50 the remainder by 101 runs from 0 to 100, and adding
    // -50 gives the range.
    const auto within = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    MovieBuilder movie(200, 200);
    Timeline wandering;
    wandering.place(1, movie.box(kBlue, 16, 16)).showFrame(within(1, 2));
    for (int frame = within(1, 4); frame > 0; --frame)
        wandering.move(1, {.matrix = at(within(-50, 50), within(-50, 50))}).showFrame(within(1, 2));
    Id area = movie.sprite(wandering);
    // Two independent draws give four forms: the moving clip as it is, within another clip, within
    // a button's hit frame, or within both.
    if (random() % 2) area = movie.sprite(area);
    if (random() % 2) area = movie.button({.parts = {{area, kHit}}});
    const Id button = movie.button({.parts = {{movie.box(kRed, 6, 6), kUp | kOver | kDown}, {area, kHit, 2}}});
    Timeline holder;
    holder.place(1, button, {.name = "button", .matrix = at(within(0, 40), within(0, 40))});
    movie.place(1, movie.sprite(holder), {.name = "holder", .matrix = at(within(40, 120), within(40, 120))});
    return movie;
}

TEST(Input, APressFindsAHitAreaWhereverItsOwnClipsOrTheClipsAboveHaveMovedIt) {
    constexpr int kStep = 4;
    for (unsigned seed = 0; seed < 8; ++seed) {
        // The seed is fixed, so a failure that names its seed and frame can be run again.
        std::mt19937 random(seed);
        Stage stage(movingHitAreaMovie(random));
        stage.frame();
        // Looked up once for all the frames, which works because the scripts below only move the
        // button and its holder and never replace them.
        const auto* button = drawableAs<ddDrawButton>(ddDisplayList_getFirst(&stage.clip("holder")->displayList));
        ASSERT_TRUE(button);
        for (int frame = 0; frame < 12; ++frame) {
            // A script moves the holder, which forgets nothing below it, or the button, which forgets all around it.
            const int to = static_cast<int>(random() % 60);
            // Frames take turns: in one of three no script moves anything, so only the clip's own
            // timeline can have moved the hit area. The number is drawn in every frame, used or
            // not.
            if (frame % 3 == 1) stage.run(kRoot["holder"].set("_x", to));
            if (frame % 3 == 2) stage.run(kRoot["holder"]["button"].set("_y", to));
            stage.step();
            // What a press reaches on the stage as the step left it, and what the button takes after an update pass,
            // asked of its hit area directly.
            std::vector<bool> pressed, touched;
            for (int y = 0; y < 200; y += kStep) {
                for (int x = 0; x < 200; x += kStep) {
                    // This has to come before ddPlayer_updateBounds, which would bring up to date
                    // the very state that a press must cope with by itself.
                    pressed.push_back(
                        ddDrawClip_findPressTaker(stage.root(), stage.player(), x * kFixedOne, y * kFixedOne)
                            .drawable == button);
                }
            }
            ddPlayer_updateBounds(stage.player());
            for (int y = 0; y < 200; y += kStep) {
                for (int x = 0; x < 200; x += kStep)
                    touched.push_back(ddDrawButton_takesTouch(button, x * kFixedOne, y * kFixedOne));
            }
            const auto [stale, expected] = std::ranges::mismatch(pressed, touched);
            // The first point that differs tells where to look: the grid has 200 / 4 = 50 points a
            // row, so point 130 is row 2, column 30, which is (120, 8). The iterators are read
            // only in the failure message, which is not evaluated on success, when they stand at
            // the end.
            ASSERT_TRUE(stale == pressed.end())
                << "a press at point " << (stale - pressed.begin())
                << " of the grid reaches the button: " << std::boolalpha << static_cast<bool>(*stale)
                << ", where it takes the press: " << static_cast<bool>(*expected) << ", seed " << seed << ", frame "
                << frame;
            stage.draw();
        }
    }
}

TEST(Input, APressOnAHitAreaPaysForTheClipsOnItsWayAndNotForTheWholeStage) {
    constexpr int kFillers = 500;
    MovieBuilder movie(200, 200);
    // The button shows nothing, so the press cannot stop at a picture and has to search for the
    // hit area.
    placeHitAreaButton(movie, movie, {.clips = {at(0, 0)}, .shown = false});
    Timeline filler;
    for (int depth = 1; depth <= kFillers; ++depth)
        filler.place(depth, movie.box(kGreen, 1, 1), {.matrix = at(150, 150)});
    movie.place(2, movie.sprite(filler));
    Stage stage(movie);
    stage.frame();

    // The turn is opened here, and the press and release are called directly, so that the steps
    // counted are theirs and not those of a whole frame.
    const ScriptTurn turn;
    const int32_t before = ScriptTurn::budget().steps;
    EXPECT_TRUE(ddDrawClip_handlePress(stage.root(), stage.player(), 45 * kFixedOne, 45 * kFixedOne));
    EXPECT_TRUE(ddDrawClip_handleRelease(stage.root(), stage.player(), 45 * kFixedOne, 45 * kFixedOne));
    // The budget counts down, so the difference is what was spent. One step for each of the 500
    // filler shapes, which lie far away at 150, would already break the limit.
    EXPECT_LT(before - ScriptTurn::budget().steps, kFillers) << "an update pass of the whole stage";
    EXPECT_EQ(stage.takeTraces(), (Traces{"press", "release"}));
}

TEST(Input, APointerThatMovesTakesAButtonThroughItsStates) {
    MovieBuilder movie;
    placeButton(movie, movie,
                {{kRollOver, trace("over")},
                 {kRollOut, trace("out")},
                 {kDragOut, trace("drag out")},
                 {kDragOver, trace("drag over")}});
    movie.script(stop()).showFrame().remove(1).showFrame();
    Stage stage(movie, {200, 200});
    stage.frame();
    _ddPlayer* player = stage.player();
    // The screen is twice the movie's size, so the button covers 80 to 120: 100 and 110 are on it,
    // 50 and 130 beside it. The result tells whether the pointer is over a button.
    const auto moveTo = [&](int x) { return ddPlayer_doMouseMove(player, x, 100); };

    EXPECT_FALSE(moveTo(50));
    EXPECT_TRUE(moveTo(100));
    stage.draw();
    EXPECT_EQ(stage.colorAt(100, 100), kGreen);
    // With the pointer held down, leaving and coming back count as dragging out and over. Once it
    // is up again, leaving is a plain roll out.
    player->pointerDown = true;
    EXPECT_FALSE(moveTo(130));
    EXPECT_TRUE(moveTo(110));
    player->pointerDown = false;
    EXPECT_FALSE(moveTo(130));
    EXPECT_EQ(stage.traces(), (Traces{"over", "drag out", "drag over", "out"}));

    EXPECT_TRUE(moveTo(100));
    // Frame 1 removes the button while the pointer is on it. The player must let go of it as the
    // active button, or the next move would reach a button that is gone.
    stage.run(gotoFrame(1));
    EXPECT_FALSE(player->activeButton);
    EXPECT_FALSE(moveTo(101));
}

TEST(Input, AButtonListensForItsKeysUntilItRemovesItself) {
    MovieBuilder movie;
    placeButton(movie, movie,
                {{keyPress(14), trace("up")}, {keyPress(7), trace("no key")}, {keyPress('A'), gotoFrame(1)}});
    movie.script(stop()).showFrame().remove(1).showFrame();
    placeButton(movie, movie, {{keyPress('B'), trace("next button")}});
    Stage stage(movie);
    stage.frame();
    // The handler for key 14 answers to the code 38, not to 14, and nothing answers to 7. 'A'
    // jumps to the frame that removes the button, so the second 38 finds no listener and "up" is
    // traced once.
    for (const int code : {38, 14, 7, int{'A'}, 38}) stage.pressKey(code);
    stage.run(gotoFrame(2));
    stage.pressKey('B');
    EXPECT_EQ(stage.traces(), (Traces{"up", "next button"}));
}

TEST(Input, DragsAClipWithinItsConstraintUntilItGoes) {
    Stage stage;
    _ddPlayer* player = stage.player();
    ddPlayer_setPointer(player, 90, 20);
    // The clip jumps to the pointer as the drag starts, before any move, and is held to 0 to 50
    // across and 0 to 40 down. The pointer at (90, 20) therefore gives (50, 20), and the later
    // move to (30, 70) gives (30, 40).
    stage.run({kRoot.call("createEmptyMovieClip", {"a", 1}), var("a").call("startDrag", {true, 0, 50, 0, 40})});
    const auto position = [&] { return std::pair{stage.number("a._x"), stage.number("a._y")}; };
    EXPECT_EQ(position(), std::pair(50.0, 20.0));
    ddPlayer_doMouseMove(player, 30, 70);
    EXPECT_EQ(position(), std::pair(30.0, 40.0));

    // The clip is removed in the middle of its drag. After the next frame the player must hold no
    // drag clip, and the last move must get by without one.
    stage.run(var("a").call("removeMovieClip"));
    stage.frame();
    EXPECT_FALSE(player->dragClip);
    ddPlayer_doMouseMove(player, 0, 0);
}

}  // namespace
