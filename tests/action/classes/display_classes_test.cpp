// MovieClip, Button, Color and TextField.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "action/interpreter/opcodes.h"
#include "action/script_turn.h"
#include "graphics/color.h"
#include "graphics/decoder.h"
#include "player/display/draw_clip.h"
#include "player/player.h"
#include "player/player_input.h"
#include "support/scratch_folder.h"
#include "support/stage.h"

using namespace script;
using namespace swf;
using testing::ElementsAre;

namespace {

/// On the root, a movie of 100 x 100 unless told otherwise: a red box "a" of 20 x 10 at (10, 20); "film", three
/// labelled frames that hold "b"; a blue button "go" of 10 x 10 at (50, 80); "pad", scaled 200 % at (0, 50), holds such
/// a button "key".
MovieBuilder testMovie(int width = 100, int height = 100) {
    MovieBuilder movie(width, height);
    // "Box" exports a sprite and "Outline" a bare shape. The difference matters to the attaching
    // test, where attachMovie makes a clip from "Box" and answers null for "Outline".
    const Id box = movie.exportAs(movie.sprite(movie.box(kRed, 20, 10)), "Box");
    const Id blue = movie.exportAs(movie.box(kBlue, 10, 10), "Outline");
    Timeline film;
    // Each label is set before the showFrame that closes its frame, so "one", "two" and "three"
    // name frames 1, 2 and 3. "b" is placed once and stays through them.
    film.place(1, box, {.name = "b"}).label("one").showFrame().label("two").showFrame().label("three").showFrame();
    Timeline pad;
    pad.place(1, movie.button(blue), {.name = "key"}).showFrame();
    movie.place(1, box, {.name = "a", .matrix = at(10, 20)});
    movie.place(2, movie.sprite(film), {.name = "film", .matrix = at(70, 0)});
    movie.place(3, movie.button(blue), {.name = "go", .matrix = at(50, 80)});
    // The scale leaves the position alone: a point (x, y) in "pad" lies at (2x, 50 + 2y) on the
    // stage, so "key" covers x from 0 to 20 and y from 50 to 70 there.
    movie.place(4, movie.sprite(pad), {.name = "pad", .matrix = at(0, 50).scaled(2)});
    return movie;
}

// Plays the shared movie on a stage of its own for each test, so what one test changes does not
// reach the next.
class DisplayClasses : public testing::Test {
protected:
    // One frame is played here, so the clips of the root's first frame exist before a test body
    // asks about them. It also means that "film" stands at frame 1 when the body starts.
    explicit DisplayClasses(Stage::Screen screen = {}) : stage(testMovie(), screen) { stage.frame(); }

    // The rows run as scripts one after another on the same stage, so a row that calls a method
    // changes what later rows see. Several tables below depend on that order. A failure names its
    // row, counted from 0.
    void expectAll(const std::vector<std::pair<Expr, std::string>>& cases) {
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(stage.textOf(cases[i].first), cases[i].second) << "row " << i;
    }

    // The frame after the script brings the picture up to date, which tests need before they read
    // a colour. Tests that ask what a script sees within its own frame call stage.run alone.
    void show(const ActionBuilder& script) {
        stage.run(script);
        stage.frame();
    }

    Stage stage;
    // These are expressions, not handles to clips: the name is looked up each time a script that
    // contains it runs. One expression therefore serves on several stages, and can be written
    // before the clip it names exists.
    const Expr a = var("a");
    const Expr film = var("film");
    const Expr go = var("go");
    const Expr root = var("_root");
};

// Reads a property through the GetProperty opcode, which takes a number where member access takes
// a name. The tables show some pairs: 1 answers as _y, 2 as _xscale, 13 as _name and 21 as
// _ymouse.
Expr property(const Expr& target, int number) { return apply(Opcode::GetProperty, {target, number}); }

TEST_F(DisplayClasses, ClipPropertiesReadByNameAndByNumber) {
    // "_X" finds the same member as "_x", so these names ignore case. Number 11 gives the path
    // with slashes, "/film/b", where the clip as text gives "_level0.film.b.". Numbers 14 and -1
    // give null, whereas an unknown name gives undefined. A MovieClip made with the constructor
    // stands on no stage, and its number 0 is undefined.
    expectAll({
        {a["_X"], "10"},
        {a["_y"], "20"},
        {a["_width"], "20"},
        {a["_height"], "10"},
        {a["_name"], "a"},
        {a["_visible"], "true"},
        {a["_cache"], "false"},
        {a["_parent"], "_level0."},
        {a[".."], "_level0."},
        {film["b"]["_level0"], "_level0."},
        {film["b"], "_level0.film.b."},
        {root["_parent"], "null"},
        {film["_currentframe"], "1"},
        {film["_totalframes"], "3"},
        {film["_framesloaded"], "3"},
        {a["_other"], "undefined"},
        {property(a, 1), "20"},
        {property(a, 2), "100"},
        {property(film["b"], 11), "/film/b"},
        {property(root, 11), "/"},
        {property(a, 13), "a"},
        {property(a, 14), "null"},
        {property(a, -1), "null"},
        {property(construct("MovieClip"), 0), "undefined"},
        {root.call("getBytesLoaded") == root.call("getBytesTotal") && root.call("getBytesTotal") > 50, "true"},
    });
}

TEST_F(DisplayClasses, ClipPropertiesChangeThePicture) {
    // The steps build on one another, and each pixel is picked to tell the new state from the old.
    // At (40, 40) the box ends at pixel (59, 49), and at 200 % at (79, 59). At 10 x 5 it no longer
    // reaches (51, 42). Turned by 90 degrees about (40, 40) it covers x from 35 to 40 and y from
    // 40 to 50, which takes in (37, 48).
    const struct {
        ActionBuilder change;
        int x, y;
        uint32_t color;
    } kSteps[] = {
        {{a.set("_x", 40), a.set("_y", 40)}, 59, 49, kRed},
        {{a.set("_xscale", 200), a.set("_yscale", 200)}, 79, 59, kRed},
        {{a.set("_width", 10), a.set("_height", 5)}, 51, 42, 0},
        {a.set("_rotation", 90), 37, 48, kRed},
        {a.set("_visible", false), 37, 48, 0},
        {{a.set("_visible", true), a.set("_alpha", 50)}, 37, 48, 0x80FF0000},
    };
    for (const auto& step : kSteps) {
        show(step.change);
        EXPECT_EQ(stage.colorAt(step.x, step.y), step.color) << "step " << &step - kSteps;
    }
    // The size set in the third step is kept as a scale: 10 of 20 pixels across and 5 of 10 down
    // are both 50 %. The later turn does not disturb either.
    expectAll({{a["_rotation"], "90"}, {a["_xscale"], "50"}, {a["_yscale"], "50"}});
}

// By number, the distance to the new place is multiplied by the scale. Across, the clip goes from
// 10 towards 20 at 200 %: 10 + (20 - 10) * 2 = 30. Down, the scale is still 100 %, so 20 + (5 -
// 20) * 1 = 5, the value that was given.
TEST_F(DisplayClasses, APositionSetByNumberMovesByTheClipsScale) {
    stage.run(
        {a.set("_xscale", 200), perform(Opcode::SetProperty, {a, 0, 20}), perform(Opcode::SetProperty, {a, 1, 5})});
    expectAll({{a["_x"], "30"}, {a["_y"], "5"}});
}

TEST_F(DisplayClasses, SomeAssignmentsAreNotStored) {
    const Expr loose = var("loose");
    // The clip from the constructor keeps _x but not cacheAsBitmap. On placed clips the result
    // shows in _cache: a matrix of 5, which is no array, leaves it false, while an array of six
    // numbers turns it on without cacheAsBitmap being set. The clip's own "play", given as
    // onPress, reads back as undefined.
    stage.run({set("loose", construct("MovieClip")), loose.set("_x", 7), loose.set("cacheAsBitmap", true),
               a.set("cacheAsBitmapMatrix", 5), a.set("onPress", a["play"]), film.set("cacheAsBitmap", true),
               film["b"].set("cacheAsBitmapMatrix", array({2, 0, 0, 2, 0, 0}))});
    expectAll({
        {loose["_x"], "7"},
        {loose["cacheAsBitmap"], "undefined"},
        {a["onPress"], "undefined"},
        {a["_cache"], "false"},
        {film["_cache"], "true"},
        {film["b"]["_cache"], "true"},
    });
}

TEST_F(DisplayClasses, HandlersAreReplacedAndTakenAway) {
    const auto say = [](const char* word) { return function({}, trace(word)); };
    // Both onEnterFrame handlers are set before the frame runs, so "old" must not be heard at all.
    // onLoad is set last and still runs first.
    show({a.set("onEnterFrame", say("old")), a.set("onEnterFrame", say("new")), a.set("onLoad", say("load"))});
    EXPECT_THAT(stage.takeTraces(), ElementsAre("load", "new"));

    // If null did not take the onEnterFrame handler away, "new" would turn up again in the second
    // list. The tap at (15, 25) lands on "a", which covers x from 10 to 30 and y from 20 to 30,
    // and "film" reaches its last frame meanwhile.
    stage.run({a.set("onEnterFrame", null()), a.set("onPress", say("press")), a.set("onRelease", say("release")),
               film.set("onEnd", say("end"))});
    stage.tap(15, 25);
    EXPECT_THAT(stage.takeTraces(), ElementsAre("press", "release", "end"));
}

TEST_F(DisplayClasses, TimelineMembers) {
    // Each command starts from where the step before left "film", and the frame is read after one
    // more tick. That tick tells playing from stopping: gotoAndPlay to "TWO" goes to 2 and plays
    // on to 3, while gotoAndStop to 3 stays there. playRecurse on the root goes from 3 round to 1.
    const struct {
        Expr command;
        const char* result;
        int frameAfterATick;
    } kSteps[] = {
        {film.call("gotoAndStop", {3}), "null", 3},
        {film.call("prevFrame"), "null", 2},
        {film.call("nextFrame"), "null", 3},
        {root.call("gotoAndStop", {"film:one"}), "undefined", 1},
        {film.call("gotoAndPlay", {"TWO"}), "null", 3},
        {root.call("stopRecurse"), "null", 3},
        {root.call("playRecurse"), "null", 1},
        {film.call("stop"), "null", 1},
        {root.call("gotoAndPlay", {"nobody:two"}), "null", 1},
        {film.call("play"), "null", 2},
    };
    for (const auto& step : kSteps) {
        // textOf runs the command as well as reading its answer, so it must be called once per
        // step and before the tick.
        EXPECT_EQ(stage.textOf(step.command), step.result) << "step " << &step - kSteps;
        stage.frame();
        EXPECT_EQ(stage.number("film._currentframe"), step.frameAfterATick) << "step " << &step - kSteps;
    }
}

TEST_F(DisplayClasses, ClipsAreAttachedDuplicatedRestackedAndRemoved) {
    // Registering "Pet" for "Box" makes attachMovie run Pet as the constructor of the new clip. It
    // traces the name and "mood", which shows that both the name and the members of the last
    // argument are in place before it runs.
    stage.run({define("Pet", {}, trace(var("this")["_name"] + var("mood"))),
               var("Pet").set("prototype", construct("MovieClip")),
               var("Object").call("registerClass", {"Box", var("Pet")})});
    // The depths change from row to row. "twin" starts at 7, and 9.5 leaves it there. Swapping to
    // 9 trades places with "empty", which lands at 7, and swapping "empty" with "a" then brings
    // "a" to 7, where getInstanceAtDepth finds it. removeMovieClip takes away "twin", which a
    // script made, but leaves "film", which the timeline placed.
    expectAll({
        {root.call("attachMovie", {"box", "pet", 5, object({{"mood", "!"}})})["_name"], "pet"},
        {root.call("attachMovie", {"Box", "x"}), "null"},
        {root.call("attachMovie", {"Outline", "x", 6}), "null"},
        {a.call("duplicateMovieClip", {"twin", 7})["_x"], "10"},
        {root.call("duplicateMovieClip", {"x", 8}), "null"},
        {root.call("createEmptyMovieClip", {"empty", 9}), "null"},
        {var("empty")["_width"], "-1"},
        {var("twin").call("swapDepths", {9.5}), "null"},
        {var("twin").call("getDepth"), "7"},
        {var("twin").call("swapDepths", {9}), "null"},
        {var("empty").call("swapDepths", {a}), "null"},
        {root.call("getInstanceAtDepth", {7}), "_level0.a."},
        {root.call("getInstanceAtDepth", {8}), "undefined"},
        {root.call("getNextHighestDepth"), "0"},
        {var("twin").call("removeMovieClip"), "null"},
        {var("twin"), "undefined"},
        {film.call("removeMovieClip"), "null"},
        {film["_x"], "70"},
    });
    // A single trace shows that duplicating "a", a clip of the same "Box" symbol placed by the
    // timeline, did not run the registered constructor.
    EXPECT_THAT(stage.traces(), ElementsAre("pet!"));
    stage.frame();
    // Only "pet" can colour this pixel: it was attached without a position, so it covers 20 x 10
    // from the root's origin.
    EXPECT_EQ(stage.colorAt(5, 5), kRed);
}

TEST_F(DisplayClasses, AMaskShowsOnlyWhatItCoversAndNotItself) {
    // The mask covers x from 20 to 40 and "a" covers x from 10 to 30, in the same rows. The three
    // pixels read below lie in "a" alone, in both, and in the mask alone, so only the middle one
    // may be red.
    show({film.set("_x", 20), film.set("_y", 20), a.call("setMask", {film})});
    EXPECT_EQ(stage.colorAt(15, 25), 0U);
    EXPECT_EQ(stage.colorAt(25, 25), kRed);
    EXPECT_EQ(stage.colorAt(35, 25), 0U);
}

/// Scripts measure in the movie's pixels, on a screen of the movie's size and on one twice as large.
class ScreenGeometry : public DisplayClasses, public testing::WithParamInterface<int> {
protected:
    // The movie stays 100 x 100 and the screen alone grows, so the expected answers of scripts are
    // the same for both parameters. Taps and colours are measured in screen pixels and have to go
    // through onScreen.
    ScreenGeometry() : DisplayClasses({100 * GetParam(), 100 * GetParam()}) {}

    /// Where a length of the movie falls on the screen.
    static int onScreen(int length) { return length * GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(OfTheMoviesSizeAndTwiceIt, ScreenGeometry, testing::Values(1, 2));

TEST_P(ScreenGeometry, GeometryMembers) {
    const Expr point = var("point");
    // Turned by 45 degrees about (10, 20), "a" has bounds of about x 2.9 to 24.1 and y 20 to 41.2.
    // That leaves corners in the bounds but outside the shape: (22, 22) is in such a corner, while
    // (12, 28) is in the box itself.
    show({a.set("_rotation", 45), set("point", object({{"x", 3}, {"y", 4}})), film.call("localToGlobal", {point})});
    // localToGlobal has already written (73, 4) into the point, and globalToLocal writes back into
    // it too. The row that calls it must therefore stand between the two that read the point.
    expectAll({
        {point["x"] + "," + point["y"], "73,4"},
        {film.call("globalToLocal", {point}), "null"},
        {point["x"], "3"},
        {film.call("getBounds")["xMax"] + "," + film.call("getBounds")["yMin"], "20,0"},
        {a.call("hitTest"), "false"},
        {a.call("hitTest", {22, 22}), "true"},
        {a.call("hitTest", {22, 22, true}), "false"},
        {a.call("hitTest", {12, 28, true}), "true"},
        {a.call("hitTest", {"film"}), "false"},
        {a.call("hitTest", {root}), "true"},
        {film.call("hitTest", {75, 5}), "true"},
        {film.call("hitTest", {95, 5}), "false"},
    });
    // The tap leaves the pointer at (75, 6) of the movie. "film" stands at (70, 0), so its own
    // mouse position is (5, 6), the same as globalToLocal makes of the root's.
    stage.tap(onScreen(75), onScreen(6));
    stage.run(
        {set("point", object({{"x", root["_xmouse"]}, {"y", root["_ymouse"]}})), film.call("globalToLocal", {point})});
    expectAll({{film["_xmouse"], "5"}, {property(film, 21), "6"}, {point["x"] + "," + point["y"], "5,6"}});

    // The pointer is still at (75, 6). The expected place fits limits read in pairs, 0 to 30
    // across and 40 to 50 down: 75 is held to 30 and 6 is raised to 40.
    stage.run(film.call("startDrag", {true, 0, 30, 40, 50}));
    expectAll({{film["_x"], "30"}, {film["_y"], "40"}, {film.call("stopDrag"), "null"}});
    // Read after the row that calls stopDrag, so the player must have let go of the clip by now.
    EXPECT_FALSE(stage.player()->dragClip);
}

TEST_P(ScreenGeometry, HitTestsSeeWhereAScriptHasJustPutAClip) {
    const Expr added = var("added");
    // Moves and questions share one script with no frame between them, so an answer from places
    // worked out at the last frame would be wrong. At (75, 5) "a" overlaps "film", which covers x
    // from 70 to 90 and y from 0 to 10. Once "a" is at x 40, its former place at (80, 10) must
    // miss.
    stage.run({
        root.call("attachMovie", {"Box", "added", 5}),
        added.set("_y", 70),
        set("placed", added.call("hitTest", {5, 75})),
        a.set("_x", 75),
        a.set("_y", 5),
        set("touching", film.call("hitTest", {a})),
        a.set("_x", 40),
        set("moved", a.call("hitTest", {45, 10})),
        set("left", a.call("hitTest", {80, 10})),
    });
    expectAll({{var("placed"), "true"}, {var("touching"), "true"}, {var("moved"), "true"}, {var("left"), "false"}});
}

/// Both forms of a hit test, as "shape,bounds".
Expr hitsAt(const Expr& clip, int x, int y) {
    // The flag true asks about the shape, and its answer comes first. "false,true" thus means a
    // point within the bounds that misses the shape.
    return clip.call("hitTest", {x, y, true}) + "," + clip.call("hitTest", {x, y});
}

/// Global points are those of the stage that the root is placed on, so a root that a script moves or scales carries
/// its clips along in them, as it does in the picture.
TEST_P(ScreenGeometry, GlobalPointsFollowAMovedOrScaledRoot) {
    // The root's _x counts screen pixels, so it is given as onScreen(10) to move by 10 of the
    // movie's. Its _xscale already carries the fit to the screen, so it is doubled from its
    // present value, not set to 200. The point (50, 50) of the stage is then x = 50 - 10 = 40 or x
    // = 50 / 2 = 25 in the root.
    const struct {
        const char* change;
        ActionBuilder script;
        const char* rootPoint;
    } kCases[] = {
        {"moved", root.set("_x", onScreen(10)), "40,50"},
        {"scaled", root.set("_xscale", root["_xscale"] * 2), "25,50"},
    };
    for (const auto& [change, script, rootPoint] : kCases) {
        // Either way "a" covers x from 20 to 40 of the stage, and more when scaled.
        Stage played(testMovie(), {onScreen(100), onScreen(100)});
        // Each case plays on a stage of its own, so that the scale is not applied on top of the
        // move.
        played.frame();
        played.run(script);
        played.frame();
        played.run({set("fromA", object({{"x", 0}, {"y", 0}})), a.call("localToGlobal", {var("fromA")}),
                    set("toRoot", object({{"x", 50}, {"y", 50}})), root.call("globalToLocal", {var("toRoot")})});
        // Before the change "a" covers x from 10 to 30, so 15 would hit and 35 would miss. Both
        // answers turn round only if the hit test follows the root. The colours at the same two
        // places are read below, to hold the answers to the picture.
        const std::pair<Expr, std::string> rows[] = {
            {var("fromA")["x"] + "," + var("fromA")["y"], "20,20"},
            {var("toRoot")["x"] + "," + var("toRoot")["y"], rootPoint},
            {hitsAt(a, 15, 25), "false,false"},
            {hitsAt(a, 35, 25), "true,true"},
        };
        for (const auto& [question, answer] : rows) EXPECT_EQ(played.textOf(question), answer) << change;
        EXPECT_EQ(played.colorAt(onScreen(15), onScreen(25)), 0U) << change;
        EXPECT_EQ(played.colorAt(onScreen(35), onScreen(25)), kRed) << change;
    }
}

/// The frame's script sees the clips where the timeline has just put them, however deep.
TEST_P(ScreenGeometry, HitTestsSeeWhereTheTimelineHasJustPutAClip) {
    MovieBuilder movie;
    const Id box = movie.sprite(movie.box(kRed, 20, 20));
    Timeline holder;
    // "inner" does not move within its holder. In the second frame only the holder does, so an
    // answer about "inner" is right only if the change of its parent reaches it.
    holder.place(1, box, {.name = "inner"}).showFrame();
    const Expr inner = var("holder")["inner"];
    movie.place(1, box, {.name = "a"}).place(2, movie.sprite(holder), {.name = "holder", .matrix = at(0, 50)});
    movie.script(ActionBuilder{set("held", hitsAt(inner, 5, 55)), set("placed", hitsAt(a, 5, 5))}).showFrame();
    movie.move(1, {.matrix = at(50, 0)}).move(2, {.matrix = at(50, 50)});
    // Without stop() the movie would go back to its first frame and put the clips where they were.
    movie.script(ActionBuilder{set("carried", hitsAt(inner, 55, 55)), set("moved", hitsAt(a, 55, 5)),
                               set("left", hitsAt(a, 5, 5)), stop()});
    movie.showFrame();
    Stage played(movie, {onScreen(100), onScreen(100)});
    played.frame();
    EXPECT_EQ(played.text("placed"), "true,true");
    EXPECT_EQ(played.text("held"), "true,true");
    played.frame();
    EXPECT_EQ(played.text("moved"), "true,true");
    EXPECT_EQ(played.text("left"), "false,false");
    EXPECT_EQ(played.text("carried"), "true,true");
}

/// What a script has just attached and moved, the shape form of a hit test sees as well as the bounds form does.
TEST_P(ScreenGeometry, ShapeHitTestsSeeWhereAScriptHasJustPutAClip) {
    const Expr added = var("added");
    // "added" is moved to (50, 50) in the script that attaches it, before a frame has shown it.
    // "a" then moves to x 40 and covers x from 40 to 60, so 45 hits and its old place at 15
    // misses.
    stage.run({
        root.call("attachMovie", {"Box", "added", 5}),
        added.set("_x", 50),
        added.set("_y", 50),
        set("attached", hitsAt(added, 55, 55)),
        a.set("_x", 40),
        set("moved", hitsAt(a, 45, 25)),
        set("left", hitsAt(a, 15, 25)),
    });
    expectAll({{var("attached"), "true,true"}, {var("moved"), "true,true"}, {var("left"), "false,false"}});
}

/// A clip's own timeline moves, places and removes what it holds, at any depth, before the clip's onEnterFrame asks.
TEST_P(ScreenGeometry, HitTestsSeeWhatAClipsOwnTimelineHasJustDone) {
    MovieBuilder movie;
    const Id shape = movie.box(kRed, 20, 10);
    const Id box = movie.sprite(shape);
    Timeline deep;
    // "leaf" jumps from x 0 to x 50 in the second frame. It lies two levels below the root, inside
    // "deep", whose own place in "a" does not change.
    deep.place(1, box, {.name = "leaf"}).showFrame().move(1, {.matrix = at(50, 0)}).showFrame();
    Timeline own;
    own.place(1, shape).place(2, box, {.name = "kid", .matrix = at(0, 20)});
    own.place(3, box, {.name = "gone", .matrix = at(0, 40)}).place(4, movie.sprite(deep), {.name = "deep"});
    own.showFrame().move(1, {.matrix = at(50, 0)}).move(2, {.matrix = at(50, 20)}).remove(3);
    own.place(5, box, {.name = "added", .matrix = at(50, 80)}).showFrame();
    // The timeline of "slide" does nothing but move a shape. A parent that plays would set its matrix each frame, and
    // that alone would make its bounds be worked out anew, so it lies on the root, which has a single frame.
    Timeline slide;
    slide.place(1, shape, {.matrix = at(0, 60)}).showFrame().move(1, {.matrix = at(50, 60)}).showFrame();
    const Expr self = var("this");
    // The answers are stored on the root under "frame" and the number of the current frame, which
    // gives "frame1" and "frame2". Eight points are asked: five of the clip itself, then one each
    // of "leaf", "kid" and "slide".
    const ActionBuilder asking = var("_root").set(
        lit("frame") + self["_currentframe"],
        hitsAt(self, 55, 5) + ";" + hitsAt(self, 5, 5) + ";" + hitsAt(self, 55, 25) + ";" + hitsAt(self, 5, 45) + ";" +
            hitsAt(self, 55, 85) + ";" + hitsAt(self["deep"]["leaf"], 55, 5) + ";" + hitsAt(self["kid"], 55, 25) + ";" +
            hitsAt(var("_root")["slide"], 55, 65));
    movie.place(1, movie.sprite(own), {.name = "a", .events = {{kOnEnterFrame, asking}}});
    movie.place(2, movie.sprite(slide), {.name = "slide"});
    Stage played(movie, {onScreen(100), onScreen(100)});
    // The third frame shows the first again.
    played.frame(3);
    // In the first frame the shape is at (0, 0) and "gone" at (0, 40), so only the second and
    // fourth answers are true. The third frame writes this text anew, so it also shows that the
    // moves and the removal are undone when the timeline starts over.
    EXPECT_EQ(played.text("frame1"),
              "false,false;true,true;false,false;true,true;false,false;false,false;false,false;false,false");
    // Now the shape, "kid", "added", "leaf" and "slide" stand at x 50 and "gone" is away. The
    // bounds of the clip run from x 50 to 70, so (5, 5) and (5, 45) miss in both forms.
    EXPECT_EQ(played.text("frame2"),
              "true,true;false,false;true,true;false,false;true,true;true,true;true,true;true,true");
}

/// What a button shows as it goes down and up counts at once in the bounds of the clip around it. Its hit area, which
/// the shape form asks about, stays.
TEST_P(ScreenGeometry, HitTestsSeeWhatAButtonHasJustShown) {
    MovieBuilder movie;
    // The red part is 20 wide and serves as the hit area, and the blue part is 60 wide and shows
    // only while the button is down. At (55, 5) the bounds thus hit during the press, the shape
    // form misses, and after the release both miss.
    const std::vector<ButtonPart> parts = {{movie.box(kRed, 20, 20), kUp | kOver | kHit},
                                           {movie.box(kBlue, 60, 20), kDown}};
    const Expr holder = var("_root")["holder"];
    const std::vector<Handler> handlers = {{kPress, var("_root").set("pressed", hitsAt(holder, 55, 5))},
                                           {kRelease, var("_root").set("released", hitsAt(holder, 55, 5))}};
    Timeline inside;
    inside.place(1, movie.button({parts, handlers}), {.name = "button"});
    movie.place(1, movie.sprite(inside), {.name = "holder"});
    Stage played(movie, {onScreen(100), onScreen(100)});
    played.frame();
    played.tap(onScreen(5), onScreen(5));
    EXPECT_EQ(played.text("pressed"), "false,true");
    EXPECT_EQ(played.text("released"), "false,false");
}

/// A drawing counts in the bounds as soon as it is drawn, and no longer once it is cleared. The shapes alone take part
/// in the shape form.
TEST_P(ScreenGeometry, HitTestsSeeADrawingInTheFrameThatDrewIt) {
    const Expr probe = var("probe");
    // The probe covers x from 75 to 95 and y from 85 to 95, well away from "a" itself. It can
    // touch "a" only through the drawing.
    show({root.call("attachMovie", {"Box", "probe", 9}), probe.set("_x", 75), probe.set("_y", 85)});
    // The points are in the clip's own coordinates. With "a" at (10, 20), the square from (60, 60)
    // to (80, 80) lies from (70, 80) to (90, 100) on the stage and takes in (75, 85). The answers
    // are stored between the drawing calls, because after the script nothing of the square is
    // left.
    stage.run({a.call("beginFill", {0x00FF00}), a.call("moveTo", {60, 60}), a.call("lineTo", {80, 60}),
               a.call("lineTo", {80, 80}), a.call("lineTo", {60, 80}), a.call("endFill"),
               set("drawn", hitsAt(a, 75, 85) + ";" + a.call("hitTest", {probe})), a.call("clear"),
               set("cleared", hitsAt(a, 75, 85) + ";" + a.call("hitTest", {probe}))});
    expectAll({{var("drawn"), "false,true;true"}, {var("cleared"), "false,false;false"}});
}

/// The clips in a bitmap cache answer on the stage, where they are drawn.
TEST_P(ScreenGeometry, HitTestsInACachedClipAnswerOnTheStage) {
    MovieBuilder movie;
    const Id box = movie.sprite(movie.box(kRed, 20, 10));
    Timeline holder;
    holder.place(1, box, {.name = "c"}).showFrame();
    // The holder stands at x 50, so "c" covers x from 50 to 70 of the stage but starts at 0 within
    // its holder. A test made in the holder's coordinates would answer for (5, 5) instead of (55,
    // 5), and would miss "near", which starts at (60, 5).
    movie.place(1, movie.sprite(holder), {.name = "h", .matrix = at(50, 0)});
    movie.place(2, box, {.name = "near", .matrix = at(60, 5)}).place(3, box, {.name = "far", .matrix = at(0, 50)});
    movie.script(ActionBuilder{var("h").set("cacheAsBitmap", true)}).showFrame();
    Stage played(movie, {onScreen(100), onScreen(100)});
    played.frame(2);
    const Expr c = var("h")["c"];
    EXPECT_EQ(played.colorAt(onScreen(55), onScreen(5)), kRed);
    EXPECT_EQ(played.textOf(hitsAt(c, 55, 5) + ";" + hitsAt(c, 5, 5)), "true,true;false,false");
    EXPECT_EQ(played.textOf(c.call("hitTest", {var("near")}) + ";" + c.call("hitTest", {var("far")})), "true;false");
    // "c" moves within the cached clip, to x 50 + 30 = 80 on the stage. The question follows in
    // the same script, before the cache has been drawn again.
    played.run({c.set("_x", 30), set("moved", hitsAt(c, 85, 5) + ";" + hitsAt(c, 55, 5))});
    EXPECT_EQ(played.text("moved"), "true,true;false,false");
}

/// A movie on a screen, or on one that the host has resized it to from there, after a script has touched the root or
/// not.
struct Fit {
    Stage::Screen movie;
    Stage::Screen screen;
    // A width of 0 means that the screen is not resized.
    Stage::Screen resizedTo{};
    bool touched = false;

    /// The fit that the root is placed with: the smaller ratio of the sides, on the 1/1024 grid of factors. A root that
    /// a script has touched keeps its own.
    double placed() const {
        // The resized screen counts only for an untouched root. For a touched one the fit still
        // comes from the first screen.
        const Stage::Screen& shown = resizedTo.width == 0 || touched ? screen : resizedTo;
        // For 550 x 400 on 299 x 218 the ratios are about 0.5436 and 0.5450. The smaller one times
        // 1024 is 556.68, so the fit is 557 / 1024, about 0.5439.
        const double ratio = std::min(double(shown.width) / movie.width, double(shown.height) / movie.height);
        return nearest(ratio * kFixedOne) / double(kFixedOne);
    }

    // GoogleTest finds this function by its name and prints the parameter with it when a test
    // fails, for example "100x100 on 150x150 resized to 300x300, touched".
    friend void PrintTo(const Fit& fit, std::ostream* out) {
        const auto size = [out](const Stage::Screen& s) { *out << s.width << "x" << s.height; };
        size(fit.movie);
        *out << " on ";
        size(fit.screen);
        if (fit.resizedTo.width == 0) return;
        *out << " resized to ";
        size(fit.resizedTo);
        if (fit.touched) *out << ", touched";
    }
};

/// The movie's own size times `fit`, and perhaps resized to `resizedTo` times it.
Fit square(double fit, double resizedTo = 0, bool touched = false) {
    // The sides are rounded to whole pixels: a fit of 2.25 gives a screen of 225 x 225.
    const auto times = [](double by) { return Stage::Screen{nearest(100 * by), nearest(100 * by)}; };
    return {{100, 100}, times(fit), resizedTo == 0 ? Stage::Screen{} : times(resizedTo), touched};
}

/// Screens of any shape around three movies, most of them at fits whose squares lie off the grid of factors. A script
/// that touches the root keeps its fit, so those screens only grow, and the stage stays on them.
std::vector<Fit> seededScreens() {
    // The fixed seed makes runs repeat the same screens. The standard leaves the algorithm of
    // uniform_int_distribution open, so another standard library may draw others from the same
    // seed.
    std::mt19937 random(29);
    const auto side = [&](int movieSide) {
        // A side is between 0.3 and 3 times the movie's, and at most 1200. For a movie side of 550
        // that is 165 to 1200, for one of 100 it is 30 to 300.
        return std::uniform_int_distribution(movieSide * 3 / 10, std::min(movieSide * 3, 1200))(random);
    };
    std::vector<Fit> fits;
    for (const Stage::Screen movie : {Stage::Screen{100, 100}, {550, 400}, {240, 320}}) {
        for (int i = 0; i < 30; ++i) {
            // A braced list is evaluated from left to right, so the width is drawn before the
            // height. A change in the order or number of draws changes the screens that follow.
            Fit fit{movie, {side(movie.width), side(movie.height)}};
            // One screen in three is resized, and of those the ones with an even index are touched
            // as well: 0, 6, 12, 18 and 24 of each thirty.
            if (i % 3 == 0) {
                fit.touched = i % 2 == 0;
                fit.resizedTo = {side(movie.width), side(movie.height)};
                if (fit.touched)
                    fit.resizedTo = {std::max(fit.resizedTo.width, fit.screen.width),
                                     std::max(fit.resizedTo.height, fit.screen.height)};
            }
            fits.push_back(fit);
        }
    }
    return fits;
}

// The movie's size is part of the parameter, so the stage is built in the test body and not in a
// fixture.
class GlobalPoints : public testing::TestWithParam<Fit> {};

INSTANTIATE_TEST_SUITE_P(OnAnyScreen, GlobalPoints,
                         testing::Values(square(1), square(1.5), square(2), square(2.25), square(3), square(4.5),
                                         square(9), square(1, 2), square(1, 2, true), square(1.5, 3, true),
                                         square(3, 1.5), Fit{{550, 400}, {299, 218}}, Fit{{550, 400}, {591, 430}}));
INSTANTIATE_TEST_SUITE_P(OnSeededScreens, GlobalPoints, testing::ValuesIn(seededScreens()));

/// On a root that no script has moved, the questions that a script asks about places get the movie's own numbers, on
/// any screen and after any resize, to a twentieth of a pixel. A clip in the far corner of the stage has them too.
TEST_P(GlobalPoints, AreTheMoviesOwn) {
    const Fit& fit = GetParam();
    const double scale = fit.placed();
    // Rounds down, to the screen pixel that holds the point.
    const auto onScreen = [&](double length) { return static_cast<int>(std::floor(length * scale)); };
    const double width = fit.movie.width, height = fit.movie.height;
    Stage stage(testMovie(fit.movie.width, fit.movie.height), fit.screen);
    stage.frame();
    // An alpha of 100 counts as touching the root but does not move it. It has to be set before
    // the resize, since the resize is what a touched root no longer follows.
    if (fit.touched) stage.run(var("_root").set("_alpha", 100));
    if (fit.resizedTo.width != 0) stage.resize(fit.resizedTo);
    stage.frame();
    // The expected numbers below are all worked out from this scale, so a wrong fit ends the test
    // here instead of failing row after row.
    ASSERT_EQ(stage.player()->placedFit.a, nearest(scale * kFixedOne));
    // The tap goes near the far corner, where an error in the scale adds up to the most. At a fit
    // of 557 / 1024 the movie's x of 526 falls in screen pixel 286, which is x 525.79 of the stage
    // and not 526. The expected mouse positions are therefore worked back from the pixel.
    const int tapX = onScreen(width - 24), tapY = onScreen(height - 2);
    stage.tap(tapX, tapY);
    // Where the tap is on the stage: a touch is at the corner of its screen pixel.
    const double mouseX = tapX / scale, mouseY = tapY / scale;

    const Expr a = var("a"), film = var("film"), pad = var("pad"), root = var("_root"), spot = var("spot");
    const Expr holder = var("holder"), inner = holder["inner"];
    // A "Box" is 20 x 10, so placed here it fills the far corner of the stage exactly.
    const int spotX = fit.movie.width - 20, spotY = fit.movie.height - 10;
    // A hit test maps the point back only under a cache, so one is beside the spot.
    const int innerX = spotX - 30;
    // "holder" is itself a "Box", with "inner" at its origin. Both end 10 pixels to the left of
    // "spot", which leaves empty stage between them for the points and the pixel read beside
    // "spot".
    stage.run({root.call("attachMovie", {"Box", "spot", 9}), spot.set("_x", spotX), spot.set("_y", spotY),
               root.call("attachMovie", {"Box", "holder", 10}), holder.call("attachMovie", {"Box", "inner", 1}),
               holder.set("_x", innerX), holder.set("_y", spotY), holder.set("cacheAsBitmap", true)});
    // The method changes the point that it is given, so a new one is made for each question and
    // read back afterwards.
    const auto point = [&](const Expr& clip, const char* member, double x, double y) {
        stage.run({set("p", object({{"x", x}, {"y", y}})), clip.call(member, {var("p")})});
        return stage.textOf(var("p")["x"] + "," + var("p")["y"]);
    };
    const auto mouse = [&](const Expr& clip) { return stage.textOf(clip["_xmouse"] + "," + clip["_ymouse"]); };
    const std::pair<std::string, std::pair<double, double>> kPoints[] = {
        {point(spot, "localToGlobal", 0, 0), {spotX, spotY}},
        {point(spot, "localToGlobal", 19.5, 9.75), {spotX + 19.5, spotY + 9.75}},
        {point(spot, "globalToLocal", spotX + 3, spotY + 5), {3, 5}},
        {point(film, "localToGlobal", 3, 4), {73, 4}},
        {point(pad, "localToGlobal", 1, 1), {2, 52}},
        {point(pad, "globalToLocal", 4, 56), {2, 3}},
        {point(root, "localToGlobal", 7.5, 9.25), {7.5, 9.25}},
        {point(root, "globalToLocal", 7.5, 9.25), {7.5, 9.25}},
        {point(root, "globalToLocal", width - 0.5, height - 0.25), {width - 0.5, height - 0.25}},
        {mouse(root), {mouseX, mouseY}},
        {mouse(film), {mouseX - 70, mouseY}},
        {mouse(spot), {mouseX - spotX, mouseY - spotY}},
        {mouse(pad), {mouseX / 2, (mouseY - 50) / 2}},
    };
    for (size_t i = 0; i < std::size(kPoints); ++i) {
        const auto& [text, expected] = kPoints[i];
        // The script gives both numbers as one text. They are parted here to be compared with a
        // tolerance, which a comparison of texts could not allow.
        const size_t comma = text.find(',');
        ASSERT_NE(comma, std::string::npos) << "point " << i << ": " << text;
        EXPECT_NEAR(std::stod(text.substr(0, comma)), expected.first, 0.05) << "point " << i << ": " << text;
        EXPECT_NEAR(std::stod(text.substr(comma + 1)), expected.second, 0.05) << "point " << i << ": " << text;
    }
    // Hit tests answer to the screen's pixel, so their points lie a pixel and a half within and beside the edges.
    const int margin = static_cast<int>(std::ceil(1.5 / scale));
    const std::pair<Expr, std::string> kAnswers[] = {
        {hitsAt(spot, spotX + margin, spotY + margin) + ";" + hitsAt(spot, spotX + 20 - margin, spotY + 10 - margin) +
             ";" + hitsAt(spot, spotX - margin, spotY + margin),
         "true,true;true,true;false,false"},
        {hitsAt(inner, innerX + margin, spotY + margin) + ";" +
             hitsAt(inner, innerX + 20 - margin, spotY + 10 - margin) + ";" +
             hitsAt(inner, innerX - margin, spotY + margin),
         "true,true;true,true;false,false"},
        {hitsAt(a, 10 + margin, 20 + margin) + ";" + hitsAt(a, 10 - margin, 20 + margin) + ";" + hitsAt(film, 75, 5),
         "true,true;false,false;true,true"},
        {a.call("hitTest", {root}) + ";" + spot.call("hitTest", {film}), "true;false"},
    };
    for (size_t i = 0; i < std::size(kAnswers); ++i)
        EXPECT_EQ(stage.textOf(kAnswers[i].first), kAnswers[i].second) << "answer " << i;
    // "spot" was attached after the last frame, so the picture needs one more to show it.
    stage.frame();
    // A screen pixel wholly inside the clip, and one wholly beside it.
    EXPECT_EQ(stage.colorAt(onScreen(spotX + 10), onScreen(spotY + 5)), kRed);
    // The left edge may fall within a pixel, which is then partly covered. One pixel further left
    // is clear of the clip: at 557 / 1024 the edge at x 530 is at 288.29, so pixel 287 is read.
    EXPECT_EQ(stage.colorAt(onScreen(spotX) - 1, onScreen(spotY + 5)), 0U);
}

/// A hit test brings up to date only what it reads, so that its price does not grow with the clips elsewhere on the
/// stage: 2,000 of them would otherwise make a few hundred questions use up a frame's turn.
TEST(HitTests, PayForWhatTheyReadAndNotForTheRestOfTheStage) {
    constexpr int kOthers = 2'000;
    constexpr int kMoves = 20;
    MovieBuilder movie(480, 800);
    const Id box = movie.sprite(movie.box(kRed, 10, 10));
    // Sets the clips out in rows of 47, each 10 pixels from the next, which fills x up to 470 of
    // the 480.
    for (int i = 1; i <= kOthers; ++i) movie.place(i, box, {.matrix = at(i % 47 * 10, i / 47 * 10)});
    movie.place(kOthers + 1, box, {.name = "a"});
    movie.place(kOthers + 2, box, {.name = "b", .matrix = at(300, 300)});
    Stage stage(movie);
    stage.frame();
    const Expr a = var("a");
    // Gives the steps that one pass of the loop takes from the turn's budget. "a" moves in each
    // pass, so an answer from the pass before cannot be used again. Steps are counted, not time,
    // so the speed of the machine does not matter.
    const auto stepsOf = [&](const Expr& question) {
        const ScriptTurn turn;
        const int32_t before = ScriptTurn::budget().steps;
        stage.run(forLoop("i", 0, kMoves, {a.set("_x", var("i") * 7), set("hit", question)}));
        return (before - ScriptTurn::budget().steps) / kMoves;
    };
    // The same loop with a constant for the question measures the loop and the move. Taking it
    // away leaves the price of the hit test.
    const int32_t moveAlone = stepsOf(lit(true));
    const std::pair<const char*, Expr> kForms[] = {
        {"bounds", a.call("hitTest", {5, 5})},
        {"shape", a.call("hitTest", {5, 5, true})},
        {"target", a.call("hitTest", {var("b")})},
    };
    // Even a single step for each of the 2,000 other clips would go far beyond this limit.
    for (const auto& [form, question] : kForms) EXPECT_LT(stepsOf(question) - moveAlone, 100) << form;
}

TEST_F(DisplayClasses, ScriptsDrawAndClear) {
    // Three sides are drawn, and endFill closes the fourth. The caller begins the fill first, so
    // the same path serves for a plain colour and for a gradient.
    const auto square = [&](int x, int y) -> ActionBuilder {
        return {root.call("moveTo", {x, y}), root.call("lineTo", {x + 20, y}), root.call("lineTo", {x + 20, y + 20}),
                root.call("lineTo", {x, y + 20}), root.call("endFill")};
    };
    // The gradient is centred on (10, 50) and 20 wide, so it runs from black at x 0 to white at x
    // 20. Pixel 1 should have a red of about 19 and pixel 18 one of about 236, which the limits of
    // 40 and 215 allow for.
    const Expr gradientMatrix = object({{"a", 20}, {"b", 0}, {"d", 0}, {"e", 20}, {"g", 10}, {"h", 50}});
    // The line style is set after the square, which so gets no outline. The curve from (60, 40) to
    // (80, 40) bends towards (70, 60) and reaches halfway there, to (70, 50), where blue is
    // expected. clear with an argument leaves the drawings in place.
    show({root.call("beginFill", {0x00FF00}), square(0, 70), root.call("lineStyle", {4, 0x0000FF, 100}),
          root.call("moveTo", {60, 40}), root.call("curveTo", {70, 60, 80, 40}), root.call("clear", {1})});
    EXPECT_EQ(stage.colorAt(1, 80), kGreen);
    EXPECT_EQ(stage.colorAt(70, 50), kBlue);

    // No frame is played between the clear and the new drawing. The old square and curve must be
    // gone while the gradient drawn after them stays.
    stage.run(root.call("clear"));
    show({root.call("beginGradientFill",
                    {"linear", array({0, 0xFFFFFF}), array({100, 100}), array({0, 255}), gradientMatrix}),
          square(0, 40)});
    EXPECT_EQ(stage.colorAt(1, 80), 0U) << "drawn again in the frame of the clear";
    EXPECT_EQ(stage.colorAt(70, 50), 0U);
    EXPECT_LT(redOf(stage.colorAt(1, 50)), 40);
    EXPECT_GT(redOf(stage.colorAt(18, 50)), 215);
    EXPECT_EQ(alphaOf(stage.colorAt(1, 50)), 255);
}

TEST_F(DisplayClasses, SaveBitmapWritesTheClipAloneWhereItStands) {
    const ScratchFolder folder;
    // The answer is 0 when the file is written. The picture is as large as the stage and not as
    // the clip, so "a" keeps its place: its corner is at (10, 20), (9, 20) beside it is empty, and
    // "film" at (75, 5) is left out.
    EXPECT_EQ(stage.textOf(a.call("saveBitmap", {folder.path("a.png")})), "0");
    const ImagePtr picture = CDecoder::DecodeBuffer(fileBytes(folder.path("a.png")));
    ASSERT_TRUE(picture);
    EXPECT_EQ(ddImage_getWidth(picture.get()), 100);
    EXPECT_EQ(ddImage_getPixel(picture.get(), 10, 20), kRed);
    EXPECT_EQ(ddImage_getPixel(picture.get(), 9, 20), 0U);
    EXPECT_EQ(ddImage_getPixel(picture.get(), 75, 5), 0U);
}

TEST_P(ScreenGeometry, Button) {
    const Expr key = var("pad")["key"];
    // A clip or button placed by the timeline has a depth counted from -16384, so "go", placed at
    // 3, answers -16381.
    expectAll({{go, "_level0.go"}, {go.call("getDepth"), "-16381"}, {go["_width"], "10"}, {go["_y"], "80"}});
    show({go.set("_x", 30), go.set("_y", 60), go.set("_xscale", 200), go.set("_yscale", 300), go.set("_rotation", 90),
          go.set("onPress", function({}, trace("down"))), go.set("onRelease", function({}, trace("up")))});
    expectAll({{go["_x"], "30"}, {go["_height"], "30"}, {go["_xscale"], "200"}, {go["_rotation"], "90"}});
    // At 200 % by 300 % the button measures 20 x 30 from (30, 60), and its last pixel is (49, 89).
    // _rotation reads back as 90, yet the picture and the tap are expected in that upright box.
    EXPECT_EQ(stage.colorAt(onScreen(49), onScreen(89)), kBlue);
    stage.tap(onScreen(45), onScreen(85));
    EXPECT_THAT(stage.traces(), ElementsAre("down", "up"));

    // A width of 40 over the button's own 10 is a scale of 400 %, so it now reaches x 70. An alpha
    // of 20 % is 0.2 * 255 = 51.
    show({go.set("_width", 40), go.set("_alpha", 20)});
    expectAll({{go["_xscale"], "400"}, {go["_width"], "40"}, {go["_alpha"], "20"}});
    EXPECT_EQ(alphaOf(stage.colorAt(onScreen(69), onScreen(70))), 51);

    // As a clip's, the size of a button in a scaled clip is in that clip's coordinates.
    expectAll({{key["_width"], "10"}, {key["_xscale"], "100"}});
    // In "pad", which is scaled by 2, a size of 15 x 5 covers 30 x 10 of the stage from (0, 50).
    // Pixel (29, 59) is the last inside, and (31, 59) is beside it.
    show({key.set("_width", 15), key.set("_height", 5)});
    expectAll({{key["_width"], "15"}, {key["_xscale"], "150"}, {key["_height"], "5"}, {key["_yscale"], "50"}});
    EXPECT_EQ(stage.colorAt(onScreen(29), onScreen(59)), kBlue);
    EXPECT_EQ(stage.colorAt(onScreen(31), onScreen(59)), 0U);
}

TEST(ButtonMembers, AButtonThatShowsNothingMeasuresNothing) {
    MovieBuilder movie;
    // The button has a hit area and nothing for its other states, so it can be asked for a size
    // without having one to show.
    const Id ghost = movie.button({{{movie.box(kBlue, 10, 10), kHit}}});
    Timeline pad;
    pad.place(1, ghost, {.name = "ghost"});
    movie.place(1, ghost, {.name = "ghost", .matrix = at(50, 80)});
    movie.place(2, movie.sprite(pad), {.name = "pad", .matrix = at(0, 50).scaled(2)});
    // The scale must be 100 whether the screen enlarges the movie or not, and inside the scaled
    // "pad" as on the root. With a width of 0 it cannot be worked out from the size.
    for (const int screen : {100, 200}) {
        Stage stage(movie, {screen, screen});
        stage.frame();
        for (const Expr& button : {var("ghost"), var("pad")["ghost"]}) {
            EXPECT_EQ(stage.textOf(button["_width"] + "," + button["_height"]), "0,0") << screen;
            EXPECT_EQ(stage.textOf(button["_xscale"]), "100") << screen;
        }
    }
}

TEST_F(DisplayClasses, Color) {
    const Expr color = var("color");
    show({set("color", construct("Color", {"a"})), color.call("setRGB", {0x2080FF})});
    EXPECT_EQ(stage.colorAt(15, 25), 0xFF2080FF);

    // Both runs of the change count for the offset: green goes from 0x80 by 10 twice to 0x6C. "ra"
    // still reads 50 after the second run, and "aa", which was not given, stays at 100. A path
    // with a slash and a button are no targets for a Color, and the constructor gives null.
    const Expr change = color.call("setTransform", {object({{"ra", 50}, {"gb", -10}})});
    stage.run({change, change});
    expectAll({
        {color.call("getRGB"), std::to_string(0x206CFF)},
        {color.call("getTransform")["ra"], "50"},
        {color.call("getTransform")["aa"], "100"},
        {construct("Color", {"/a"}), "null"},
        {construct("Color", {go}), "null"},
    });

    // The Color outlives the clip that it was made for. Its methods must then answer without one.
    show({set("color", construct("Color", {a.call("duplicateMovieClip", {"twin", 1})})),
          var("twin").call("removeMovieClip")});
    expectAll({{color.call("getRGB"), "undefined"}, {color.call("setRGB", {1}), "null"}});
}

TEST(ClipMembers, ShowTheirFramesAndChildrenInThePicture) {
    MovieBuilder movie;
    Timeline frames;
    // stop() holds the clip at its red first frame, so the blue second one shows only when a step
    // asks for it.
    frames.place(1, movie.box(kRed, 10, 10)).script(stop()).showFrame();
    frames.remove(1).place(1, movie.box(kBlue, 10, 10)).showFrame();
    movie.place(1, movie.sprite(frames), {.name = "f"});
    Stage stage(movie);
    stage.frame();
    const Expr f = var("f");
    const Expr twin = var("twin");
    const Expr pad = var("pad");
    // The steps follow on from one another. The copy starts at its first frame, red, although "f"
    // stands at the blue second one. Moved back to x 0 it covers "f", and after the swap of depths
    // "f" covers it. It is removed before the last step, where unloading "f" must leave (5, 5)
    // empty.
    const struct {
        ActionBuilder change;
        int x, y;
        uint32_t color;
    } kSteps[] = {
        {f.call("gotoAndStop", {2}), 5, 5, kBlue},
        {f.call("prevFrame"), 5, 5, kRed},
        {f.call("nextFrame"), 5, 5, kBlue},
        {{f.call("duplicateMovieClip", {"twin", 1}), twin.set("_x", 20)}, 25, 5, kRed},
        {twin.set("_x", 0), 5, 5, kRed},
        {twin.call("swapDepths", {f}), 5, 5, kBlue},
        {{twin.set("_x", 20), twin.call("removeMovieClip")}, 25, 5, 0},
        {{var("_root").call("createEmptyMovieClip", {"pad", 2}), pad.call("beginFill", {0x00FF00}),
          pad.call("moveTo", {40, 0}), pad.call("lineTo", {50, 0}), pad.call("lineTo", {50, 10}),
          pad.call("lineTo", {40, 10}), pad.call("endFill")},
         45,
         5,
         kGreen},
        {f.call("unloadMovie"), 5, 5, 0},
    };
    for (const auto& step : kSteps) {
        stage.run(step.change);
        stage.frame();
        EXPECT_EQ(stage.colorAt(step.x, step.y), step.color) << "step " << &step - kSteps;
    }
}

TEST(TextFieldMembers, AutoScrollRestartsOnlyForALowByteOrTrue) {
    MovieBuilder movie;
    movie.place(1, movie.editText({.bounds = {0, 0, 30, 20}, .text = "HHH"}), {.name = "t"});
    Stage stage(movie);
    stage.frame();
    // Finds the last column of the field with any colour in it, or -1 if the field is blank. Text
    // that scrolls to the left makes this number smaller.
    const auto rightmostInk = [&stage] {
        int right = -1;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 30; ++x) {
                if (stage.colorAt(x, y) != 0) right = std::max(right, x);
            }
        }
        return right;
    };
    const int start = rightmostInk();
    ASSERT_GT(start, 0);
    int last = start;
    // 256 has a low byte of 0, so it does not restart the scroll, and neither does the text "yes".
    // One frame need not move the ink by a whole pixel, so each step may stay equal, and only the
    // three frames together must show a move.
    for (const Expr& argument : Exprs{false, 256, "yes"}) {
        EXPECT_EQ(stage.textOf(var("t").call("autoScroll", {argument})), "false");
        stage.frame();
        EXPECT_LE(rightmostInk(), last);
        last = rightmostInk();
    }
    EXPECT_LT(last, start);
    // 257 has a low byte of 1 and counts as true does. After the restart and one frame, the ink
    // must be back exactly where the first frame had it.
    for (const Expr& argument : Exprs{257, true}) {
        stage.run(var("t").call("autoScroll", {false}));
        stage.run(var("t").call("autoScroll", {argument}));
        stage.frame();
        EXPECT_EQ(rightmostInk(), start);
    }
}

}  // namespace
