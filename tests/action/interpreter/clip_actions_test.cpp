/*
 * Runs the clip actions of the player on a small loaded movie and checks the play head,
 * properties, clones, dragging and movie loading. A test builds actions, runs them in the root or
 * in a clip chosen with setTarget, and then often steps the player, because moves and loads show
 * their effect with a later step. Results are read back as printed values, as collected traces or
 * directly from the player. Several tests check that an action with an unsuitable target or
 * argument does nothing.
 */
#include "action/classes/movie_clip_class.h"
#include "action/script_fixture.h"
#include "player/display/draw_clip.h"
#include "support/fake_host.h"
#include "support/scratch_folder.h"

namespace {

using namespace script;
using enum Opcode;
using testing::ElementsAre;
using testing::IsEmpty;

// These are the numbers by which GetProperty and SetProperty know _x and _name.
constexpr int kX = 0;
constexpr int kName = 13;

Expr property(const Expr& target, int number) { return apply(GetProperty, {target, number}); }

/// The root has the clip "mc" at x = 10, stopped on the first of its four frames.
MovieBuilder movieWithMc() {
    swf::Timeline frames;
    // Two frames are shown before the first label, so it names frame 3, and the second label names
    // frame 4. Only that last frame traces, which makes it easy to tell whether its script ran.
    frames.script(stop()).showFrame(2).label("third").showFrame().label("end").script(trace(var("_name")));
    MovieBuilder movie;
    movie.place(1, movie.sprite(frames), {.name = "mc", .matrix = swf::at(10, 20)});
    return movie;
}

class ClipActions : public ScriptFixture {
protected:
    // Each test starts with a freshly loaded movie, so positions and handlers do not carry over.
    ClipActions() { load(movieWithMc()); }

    /// The frame that mc shows two steps after the actions have run on it.
    std::string frameAfter(const ActionBuilder& actions) {
        // Frame numbers in gotoFrame start at 0, so this puts mc on frame 2 and stops it there.
        // Each call begins from that same position, whatever the previous one did.
        EXPECT_EQ(run({setTarget("mc"), gotoFrame(1), actions}), "null");
        step();
        return eval(var("mc._currentframe"));
    }
};

TEST_F(ClipActions, MoveThePlayHead) {
    EXPECT_EQ(frameAfter({}), "2");
    EXPECT_EQ(frameAfter(play()), "3");
    EXPECT_EQ(frameAfter({play(), stop()}), "2");
    EXPECT_EQ(frameAfter(perform(NextFrame)), "3");
    EXPECT_EQ(frameAfter(perform(PrevFrame)), "1");
    // Labels are found without regard to case.
    EXPECT_EQ(frameAfter(gotoLabel("THIRD")), "3");
    EXPECT_EQ(frameAfter(gotoAndStop(3)), "3");
    EXPECT_EQ(frameAfter(gotoAndPlay("third")), "4");
    // A null frame or an unknown label neither moves the clip nor changes whether it plays.
    EXPECT_EQ(frameAfter(gotoAndPlay(null())), "2");
    EXPECT_EQ(frameAfter(gotoAndStop("nowhere")), "2");
}

// The frame's script runs in the clip that owns the frame, so _name is mc even when the root makes
// the call. A frame can be given by label, by number or, once the target is set, without a path.
TEST_F(ClipActions, CallRunsAFrameWithoutGoingThere) {
    EXPECT_EQ(
        run({perform(Call, {"mc:end"}), perform(Call, {unfused("/mc:4")}), setTarget("mc"), perform(Call, {"end"})}),
        "null");
    EXPECT_THAT(takeTraces(), ElementsAre("mc", "mc", "mc"));
    EXPECT_EQ(eval(var("mc._currentframe")), "1");

    // The root has no such label, the third frame of mc has no script, and the other three names
    // lead nowhere. None of them may trace.
    for (const char* frame : {"end", "mc:third", "mc:99", "mc:nowhere", "nobody:end"}) run(perform(Call, {frame}));
    EXPECT_THAT(traces(), IsEmpty());
}

// Nothing in the script ends the recursion, so the limit on native depth has to. The counter shows
// that the frame ran one time fewer than that limit.
TEST_F(ClipActions, AFrameThatCallsItselfEnds) {
    MovieBuilder movie;
    movie.showFrame().label("again").script(ActionBuilder{increment("n"), perform(Call, {"again"})});
    load(movie);
    run({set("n", 0), perform(Call, {"again"})});
    EXPECT_EQ(eval(var("n")), std::to_string(limits::kNativeDepth - 1));
}

TEST_F(ClipActions, WaitForFrameSkipsRecords) {
    const auto waitFor = [](uint8_t frame) -> ActionBuilder {
        // The last byte is the number of records to skip, and a trace is two: the push and the
        // Trace itself. Frame 4 is loaded, so its trace runs. Frame 5 does not exist, so only the
        // trace after it does.
        return {ActionBuilder().op(WaitForFrame, {frame, 0, 2}), trace(frame), trace("after")};
    };
    run({setTarget("mc"), waitFor(4), waitFor(5)});
    EXPECT_THAT(traces(), ElementsAre("4", "after", "after"));
}

TEST_F(ClipActions, PropertiesByNumberTakeAnObjectAPathOrTheScope) {
    EXPECT_EQ(eval(property("mc", kX)), "10.0");
    EXPECT_EQ(eval(property(var("mc"), kName)), "'mc'");
    EXPECT_EQ(run({perform(SetProperty, {"/mc", kX, 30}), setTarget("mc"), ret(property("", kX))}), "30.0");
    // A path that finds no clip falls back to the current target, so this moves mc itself to 40.
    EXPECT_EQ(run({setTarget("mc"), perform(SetProperty, {"nobody", kX, 40}), ret(var("_x"))}), "40.0");
}

// Taking the prototype of MovieClip does not make an object a clip. Properties by number give null
// for it, but undefined for a real clip object with nothing on display.
TEST_F(ClipActions, ABorrowedPrototypeMakesNoClip) {
    const Expr fake = var("fake");
    run({set("fake", object()), fake.set("__proto__", var("MovieClip").member("prototype"))});
    EXPECT_EQ(eval(property(fake, kX)), "null");
    // A clip object that shows no clip is still a clip object: it reads undefined.
    EXPECT_EQ(eval(property(construct("MovieClip"), kX)), "undefined");
    // Neither target may have any effect: no copy appears, nothing is dragged, and the play head
    // actions inside with do nothing. The null result also shows that no arguments are left behind
    // on the stack.
    for (const Expr& target : {fake, construct("MovieClip")}) {
        EXPECT_EQ(run({perform(SetProperty, {target, kX, 1}), perform(CloneSprite, {target, "copy", 1}),
                       perform(RemoveSprite, {target}), perform(StartDrag, {1, 2, 3, 4, true, true, target}),
                       with(target, {play(), perform(NextFrame), gotoFrame(1), gotoLabel("end"), perform(Call, {1}),
                                     ActionBuilder().op(WaitForFrame, {9, 0, 1}), loadMovie("", "mc")})}),
                  "null");
    }
    EXPECT_EQ(eval(var("copy")), "undefined");
    EXPECT_FALSE(player()->dragClip);
}

TEST_F(ClipActions, CloneAndRemoveSprites) {
    EXPECT_EQ(run(perform(CloneSprite, {"mc", "copy", 5})), "null");
    EXPECT_EQ(eval(var("copy").call("getDepth")), "5");

    // The name's conversion removes the source before it is cloned.
    const Expr removing = object({{"toString", function({}, {perform(RemoveSprite, {"/copy"}), ret("second")})}});
    // The clone must not go on with a source that disappeared while its name was converted, so no
    // clip called second may appear. Removing mc has no effect, because the timeline placed it and
    // no script cloned it.
    EXPECT_EQ(run({perform(CloneSprite, {var("copy"), removing, 6}), perform(RemoveSprite, {"mc"})}), "null");
    EXPECT_EQ(eval(var("copy")), "undefined");
    EXPECT_EQ(eval(var("second")), "undefined");
    EXPECT_EQ(eval(var("mc")), "object");
}

// The limits of the drag are scaled by 1024, so 1 becomes 1024 and 100 becomes 102400. INT32_MAX
// would not fit after scaling and is held at kMaxCoordinate.
TEST_F(ClipActions, Drag) {
    EXPECT_EQ(run(perform(StartDrag, {1, 2, 100, INT32_MAX, true, false, "mc"})), "null");
    ASSERT_TRUE(player()->dragClip);
    EXPECT_EQ(player()->dragClip->object->name.view(), "mc");
    const _ddRect limit = player()->dragConstraint;
    EXPECT_THAT((std::array{limit.xmin, limit.ymin, limit.xmax, limit.ymax}),
                ElementsAre(1024, 2048, 102400, kMaxCoordinate));

    // With the constraint flag false, no rectangle is taken from the stack, so the value pushed
    // below the arguments is still there as the result. The empty target means the root clip, and
    // the old constraint is cleared.
    EXPECT_EQ(run(perform(StartDrag, {"kept", false, false, ""})), "'kept'");
    EXPECT_EQ(player()->dragClip, ddPlayer_getPlayClip(player()));
    EXPECT_EQ(player()->dragConstraint.xmin, ddInvalidRect.xmin);
    run(perform(EndDrag));
    EXPECT_FALSE(player()->dragClip);
}

TEST_F(ClipActions, GetURL2LoadsAndUnloadsOnlyWithItsOwnFlags) {
    FakeHost host;
    const std::string path = "other.swf";
    MovieBuilder other;
    other.showFrame(7);
    host.setFile(path, other);
    // The number of frames tells which movie mc shows: 4 for its own and 7 for the loaded one. The
    // step after the script gives the load time to take place.
    const auto framesAfter = [&](const ActionBuilder& actions) {
        EXPECT_EQ(run(actions), "null");
        step();
        return eval(var("mc._totalframes"));
    };
    // The calls that must not load come before the one that does, since a wrong load would already
    // show 7 here. A URL that is a number is ignored too.
    EXPECT_EQ(framesAfter(ActionBuilder().pushAll({path, "mc"}).op(GetURL2, {0x41})), "4");
    EXPECT_EQ(framesAfter(loadMovie(5, "mc")), "4");
    EXPECT_EQ(framesAfter(loadMovie(path, "_root.mc")), "7");
    // An empty URL unloads the clip. The call after it has no flags and so must not bring the
    // seven frames back.
    EXPECT_NE(framesAfter(loadMovie("", "mc")), "7");
    EXPECT_NE(framesAfter(ActionBuilder().pushAll({path, "mc"}).op(GetURL2, {0})), "7");
}

// Compares whole histories instead of single values: the same load and unload is made in three
// ways, and each has to match either the history of a real load or that of doing nothing.
TEST_F(ClipActions, GetURL2IntoLevelZeroLoadsAndUnloadsTheRoot) {
    const ScratchFolder folder;
    MovieBuilder other;
    other.script(trace("new movie")).showFrame(7);
    const std::string path = folder.path("other.swf");
    other.save(path);
    using Form = std::function<ActionBuilder(const std::string& url, const std::string& target)>;
    const Form withClipFlag = [](const std::string& url, const std::string& target) { return loadMovie(url, target); };
    // loadMovieNum(url, 0) and unloadMovieNum(0) compile to GetURL2 without flags, into "_level0", and to GetURL when
    // their arguments are constants.
    const Form byNumber = [](const std::string& url, const std::string& target) {
        return ActionBuilder().pushAll({url, target}).op(GetURL2, {0});
    };
    const Form byConstants = getURL;
    const Form nothing = [](const std::string&, const std::string&) { return ActionBuilder(); };

    // What a load into the target and then an unload of it leave behind.
    const auto outcome = [&](const Form& form, const std::string& target) {
        // Loads the first movie again, so each history starts from the same state.
        load(movieWithMc());
        // The trace after the load tells whether the rest of the old script still ran. It is
        // missing when the root was replaced.
        run({form(path, target), trace("old script")});
        step();
        Stage::Traces seen = takeTraces();
        seen.push_back("frames " + eval(var("_totalframes")) + ", mc's " + eval(var("mc._totalframes")));
        step();
        seen.push_back("plays to " + eval(var("_currentframe")));
        run(form("", target));
        step();
        // Two steps would move a playing movie on. The unloaded root stays on frame 2 of 7,
        // because unloading stops it without clearing its frame count.
        step();
        seen.push_back("then stands at " + eval(var("_currentframe")) + " of " + eval(var("_totalframes")));
        return seen;
    };

    const Stage::Traces intoTheRoot = outcome(withClipFlag, "_level0");
    ASSERT_THAT(intoTheRoot, ElementsAre("new movie", "frames 7, mc's null", "plays to 2", "then stands at 2 of 7"))
        << "the root no longer moves, and its picture stays";
    EXPECT_EQ(outcome(withClipFlag, "_root"), intoTheRoot);
    // The reference for a load that did not happen: the old script finishes and the first movie
    // plays on.
    const Stage::Traces untouched = outcome(nothing, "");
    // Without flags any other name is a window, which the engine does not open.
    for (const char* target : {"_level0", "_root", "_level00", "_level1", "_blank", "mc", "window", ""}) {
        SCOPED_TRACE(target);
        // Without flags the name has to match exactly. Even _root, which works with the clip flag,
        // and _level00 count as other names.
        const Stage::Traces expected = std::string_view(target) == "_level0" ? intoTheRoot : untouched;
        EXPECT_EQ(outcome(byNumber, target), expected);
        EXPECT_EQ(outcome(byConstants, target), expected);
    }
}

// The root is replaced from inside a toString that the outer script is waiting for. Both scripts
// belong to the old movie, so neither trace after the load may run.
TEST_F(ClipActions, ReplacingTheMovieEndsEveryScriptOfTheOldOne) {
    const ScratchFolder folder;
    MovieBuilder other;
    other.script(trace("new movie"));
    other.save(folder.path("other.swf"));

    const ActionBuilder replace = {var("_root").call("loadMovie", {folder.path("other.swf")}), trace("inner")};
    run({apply(ToString, {object({{"toString", function({}, replace)}})}), trace("outer")});
    step();
    EXPECT_THAT(traces(), ElementsAre("new movie"));
}

TEST_F(ClipActions, DeletingAHandlerTakesTheClipOffItsList) {
    const Expr mc = var("mc");
    run({mc.set("onEnterFrame", function({}, {trace("tick")})), mc.set("onPress", function({}, {}))});
    // The raw pointer stays usable because mc remains on display through the whole test. It is
    // needed to look at the handler state below the script level.
    const _ddDrawClip* clip = displayClipOf(heldObject(ddActionObject_getProperty(nullptr, root(), "mc")));
    step();
    ASSERT_THAT(takeTraces(), ElementsAre("tick"));
    ASSERT_TRUE(clip->onPress);

    // Uses both forms of delete, as a member of the object and by a path in text, since either has
    // to undo the registration.
    run({mc.erase("onEnterFrame"), erase("mc.onPress")});
    step();
    EXPECT_THAT(traces(), IsEmpty());
    EXPECT_FALSE(clip->onPress);
    // Clearing the clip's own field is not enough. The player keeps a separate list of clips that
    // listen for presses, and an entry left there would still be found.
    EXPECT_FALSE(ddEventHandler_findHandler(&player()->handlers.press, clip));
}

// The variable is bound to a text field, and reading it for an assignment takes the text at that
// moment. If the field itself were stored, copy would change to the later text.
TEST_F(ClipActions, AVariableTakesATextFieldsValueAndNotTheField) {
    MovieBuilder movie;
    movie.place(1, movie.editText({.variable = "shown"}));
    load(movie);
    run({set("shown", "before"), set("copy", var("shown")), set("shown", "after")});
    EXPECT_EQ(eval(typeOf(var("shown"))), "'unknown type'");
    EXPECT_EQ(eval(var("copy")), "'before'");
}

}  // namespace
