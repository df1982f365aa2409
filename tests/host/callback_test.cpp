// From the host to scripts and back: named callbacks, values, the engine's extension functions, and input.
#include <gmock/gmock.h>

#include "action/classes/array_class.h"
#include "host/flash_engine.h"
#include "host/java_values.h"
#include "support/hosted_engine.h"
#include "support/movie_builder.h"

using namespace script;
using namespace swf;
using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

/// A function that reports `tag` and its first `count` arguments.
Expr reporter(const char* tag, int count = 0) {
    // With the tag "phone" and a count of 2 this gives function(a0, a1) { report("phone", a0, a1)
    // }. The reports are compared as one text, with a space between the values.
    std::vector<std::string> names;
    Exprs values{tag};
    for (int i = 0; i < count; ++i) values.push_back(var(names.emplace_back("a" + std::to_string(i))));
    return function(names, report(values));
}

JavaValue integer(int value) { return hostValue("IntegerAction", {value}); }

// A test adds to `movie`, plays it with start(), sends host events through `engine`, and compares
// what heard() returns. Each heard() empties the record, so the next one holds just what came
// after it.
class Callbacks : public testing::Test {
protected:
    /// Plays a movie of 100 x 100 until its first frame has run `actions`.
    void start(const ActionBuilder& actions, int size = 100, int x = 0, int y = 0) {
        // stop() holds the timeline on the first of the two frames, so the actions do not run
        // again in a loop.
        movie.script(ActionBuilder{stop(), actions}).showFrame(2);
        engine.play(movie, size, size, x, y);
        ASSERT_TRUE(engine.awaitFrames());
    }

    /// What has been reported since the last time, once all that is queued has been delivered.
    std::vector<std::string> heard() {
        // The order matters: first the queue is delivered, then a frame passes, and the lock keeps
        // a report from slipping in between the reading and the clearing, where it would be lost.
        engine.settle();
        EXPECT_TRUE(engine.awaitFrames());
        const EngineScope lock;
        auto reports = engine.reports();
        engine.host.clearCalls();
        return reports;
    }

    void touch(int action, float x, float y) { engine.call("onTouchEvent", action, x, y); }

    MovieBuilder movie{100, 100, 100};
    HostedEngine engine;
};

using Values = Callbacks;
using Extensions = Callbacks;
using Input = Callbacks;

}  // namespace

TEST_F(Callbacks, EachRegisteringFunctionServesItsNameUntilItsPartnerIsCalled) {
    // `name` is the callback that the registering function fills. The flag tells whether the
    // function is the first argument or follows a number. For gestures the partner is the same
    // function, called without arguments.
    const struct {
        const char* name;
        const char* registers;
        bool functionComesFirst;
        const char* unregisters;
    } rows[] = {
        {"PetSetUI", "registerPetSetUIEventHandler", false, "unregisterPetSetUIEventHandler"},
        {"PetUserCenter", "registerUserCenterEventHandler", false, "unregisterUserCenterEventHandler"},
        {"PhoneSysEngine", "registerPhoneEventHandler", false, "cancelRegisterPhoneEventHandler"},
        {"LiveWallpaper", "registerLiveWallpaperEventHandler", false, "unregisterLiveWallpaperEventHandler"},
        {"RegularConnect", "registerScheduleEventHandler", true, "unregisterScheduleEventHandler"},
        {"cbfilesupdated", "filesUpdated", true, "unregisterFilesUpdated"},
        {"gestrueCbk", "registerGestureHandler", true, "registerGestureHandler"},
    };
    ActionBuilder actions;
    std::vector<std::string> expected;
    for (const auto& row : rows) {
        // The function unregisters its own name while it runs, so the second round finds nothing
        // and `expected` holds just the reports that end in 1.
        const Expr once = function({"n"}, {report({row.name, var("n")}), call(row.unregisters)});
        actions.append(call(row.registers, row.functionComesFirst ? Exprs{once} : Exprs{1, once}));
        expected.push_back(row.name + std::string(" 1"));
    }
    // These three calls have a wrong number or no arguments. They must neither replace nor remove
    // what the rows have registered, so "ignored" is not expected and the rows still answer.
    start({actions, call("registerPhoneEventHandler", {13, reporter("ignored")}), call("filesUpdated"),
           call("registerScheduleEventHandler")});
    for (const int round : {1, 2}) {
        for (const auto& row : rows) engine.callBack(row.name, {integer(round)});
    }
    EXPECT_THAT(heard(), ElementsAreArray(expected));
}

TEST_F(Callbacks, TheNewerFunctionWinsAndLongNamesAreCutAlike) {
    const std::string longName(40, 'n');
    const auto named = [](const std::string& name, const Expr& function) {
        return call("registerCallBackFunction", {name, function});
    };
    start({named("twice", reporter("old")), named("twice", reporter("new")), named(longName, reporter("long")),
           named("gone", reporter("gone")), named("gone", 5)});
    engine.call("callback", "twice", nullptr);
    // "Twice" differs in case and finds nothing, and "gone" has had its function replaced by 5.
    // The name of 40 letters still finds its function, as it is cut in the same way on both sides.
    for (const std::string& name : {std::string("Twice"), std::string("gone"), longName}) engine.callBack(name);
    EXPECT_THAT(heard(), ElementsAre("new", "long"));

    start({});
    engine.call("doStop");
    EXPECT_FALSE(CFlashEngine::GetInstance()->IsExistCallBack("twice"));
}

TEST_F(Callbacks, AnAnswerFromInsideAScriptRunsBeforeTheScriptGoesOn) {
    engine.host.on("report", [&](const HostCall& call) {
        // The script is still inside its call to report here, so the answer runs nested in it,
        // ahead of the report of "on".
        if (call.arguments[0].text() == "ask") engine.callBack("answer");
        return JavaValue();
    });
    start({call("registerCallBackFunction", {"answer", reporter("answer")}), report({"ask"}), report({"on"})});
    EXPECT_THAT(heard(), ElementsAre("ask", "answer", "on"));
}

TEST_F(Callbacks, APauseDropsWaitingAnswersButNoRegistrationAndAResizeDropsNothing) {
    start(call("registerCallBackFunction", {"x", function({"n"}, report({var("n"), call("late")}))}));
    {
        // While the lock is held no frame can deliver anything, so the calls below meet a queue
        // that still holds the first answer. The pause drops that one; the second is queued after
        // it and has to survive the resize.
        const EngineScope drawThreadWaits;
        engine.callBack("x", {integer(1)});
        const auto late = [](const _ddActionValue*, int) { return dd_newActionValue_int(7); };
        // Registered after the movie has started, which works because the script looks the name
        // `late` up when it runs. Its 7 shows that the pause kept this registration too.
        CFlashEngine::GetInstance()->RegisterExternFunction(TExternFunction(late, "late", 0));
        engine.call("doPause", 0);
        engine.call("doPlay");
        engine.callBack("x", {integer(2)});
        engine.call("sizeChanged", 0, 0, 50, 50, 0);
    }
    EXPECT_THAT(heard(), ElementsAre("2 7"));
}

TEST_F(Callbacks, TheFixedReportsCarryTheirValues) {
    start({call("registerPetSetUIEventHandler", {0, reporter("packet", 4)}),
           call("registerPhoneEventHandler", {0, reporter("phone", 3)}),
           call("registerCallBackFunction", {"loadid_1", reporter("upload", 3)})});
    // The null text arrives as an empty value, hence the two spaces in "packet 44 a  9". Of the
    // two phone states below, the one with two numbers is not reported.
    engine.call("onReceivePacket", "a", nullptr, 9);
    engine.call("handlePhoneStateEvent", std::vector<int32_t>{1, 2});
    engine.call("handlePhoneStateEvent", std::vector<int32_t>{1, 2, 3, 4});
    engine.call("setPositionInC", 30, -40);
    engine.call("flashUploadCallback", "loadid_1", 5, 7);
    EXPECT_THAT(heard(), ElementsAre("packet 44 a  9", "phone 1 2 3", "phone 14 30 -40", "upload 5 5 7"));
}

TEST_F(Callbacks, AFunctionKeepsItsOwnKeyUntilItIsCancelled) {
    const auto ask = [](const char* function) { return call("toLazyLoad", {"service", object(), var(function)}); };
    // Five requests, but three reach the host: an undefined function and a value that is no object
    // are turned away. `f` is asked for twice under one key and cancels itself when called, so the
    // third key finds nothing and "f" is heard once.
    start({set("f", function({}, {report({"f"}), call("cancelLazyLoad", {var("f")})})), set("g", reporter("g")),
           ask("f"), ask("g"), ask("f"), ask("nothing"), call("toLazyLoad", {"service", 1, var("g")})});
    std::vector<std::string> keys;
    for (const HostCall& asked : engine.host.calls("calljavaService")) keys.push_back(asked.arguments[2].text());
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], keys[2]);
    for (const std::string& key : keys) engine.callBack(key);
    EXPECT_THAT(heard(), ElementsAre("f", "g"));
}

TEST_F(Values, EveryKindCrossesBothWays) {
    start(call("registerCallBackFunction",
               {"echo", function({"value"}, call("toLazyLoad", {"echo", var("value"), reporter("")}))}));
    // The values are picked to show losses: 2^40 does not fit in 32 bits, 0.5 would vanish as an
    // integer, and the text ends in a character of four UTF-8 bytes, which Java stores as two
    // chars.
    const JavaValue all =
        hostValue("ActionArray", {hostValue("NullAction"), hostValue("UndefineAction"), integer(-7),
                                  hostValue("LongAction", {int64_t{1} << 40}), hostValue("DoubleAction", {0.5}),
                                  hostValue("BooleanAction", {true}), hostValue("StringAction", {""}),
                                  hostValue("StringAction", {"\xE5\xAE\xA0\xF0\x9F\x90\xA4"}),
                                  hostValue("ActionMap", {"x", hostValue("ActionArray", {hostValue("NullAction")})})});
    // Neither a null element, nor an object of an unknown type, nor a text without a string may
    // break the list: each becomes a NullAction in its place.
    engine.host.on("Strange", "getType", [](const HostCall&) { return 99; });
    engine.callBack("echo", {all});
    engine.callBack(
        "echo",
        {hostValue("ActionArray", {nullptr, JavaValue::instance("Strange"), hostValue("StringAction", {nullptr})})});
    engine.settle();

    const auto echoes = engine.host.calls("calljavaService");
    ASSERT_EQ(echoes.size(), 2u);
    EXPECT_EQ(echoes[0].arguments[1].describe(), all.describe());
    EXPECT_EQ(echoes[1].arguments[1].describe(), "ActionArray(NullAction(), NullAction(), NullAction())");
    // Destroyed first, so that the count shows whether any conversion has left a local reference
    // behind.
    engine.destroy();
    EXPECT_EQ(engine.host.liveLocalReferences(), 0);
}

TEST_F(Values, ValuesThatContainThemselvesEndAtTheCeilings) {
    const auto depthOf = [](JavaValue value) {
        int depth = 0;
        // Follows the first element down. The item is copied before the assignment, since
        // replacing `value` could free the parent that holds it.
        for (; !value.object().items.empty(); ++depth) value = JavaValue(value.object().items[0]);
        return depth;
    };
    const EngineScope lock;
    JNIEnv* env = engine.host.env();
    const auto onAShortTurn = [](auto convert) {
        const ScriptTurn turn;
        // Charges all but 50,000 steps of the turn, so a conversion that branches soon uses up its
        // budget. The first branch must still reach the full depth.
        ScriptTurn::charge(limits::kStepsPerTurn - 50'000);
        return convert();
    };
    const auto toJava = [&](const _ddActionValue& value) {
        return onAShortTurn([&] { return engine.host.valueOf(ddActionValue2JavaObject(env, value).get()); });
    };
    // With two branches a plain walk would take 2^64 steps.
    for (const size_t branches : {1, 2}) {
        const Ref<ddActionArray> scriptLoop = dd_newActionArray();
        scriptLoop->elements.assign(branches, dd_newActionValue_object(scriptLoop));
        EXPECT_EQ(depthOf(toJava(dd_newActionValue_object(scriptLoop))), limits::kNativeDepth);

        const JavaValue hostLoop = hostValue("ActionArray");
        hostLoop.object().items.assign(branches, hostLoop);
        const LocalRef<> reference(env, engine.host.newLocalReference(hostLoop));
        const _ddActionValue tree = onAShortTurn([&] { return ddActionValue2CObject(env, reference.get()); });
        // Ends the cycle in the host's object. `tree` has been converted by now and keeps its
        // depth.
        hostLoop.object().items.clear();
        EXPECT_EQ(depthOf(toJava(tree)), limits::kNativeDepth);
    }
}

TEST_F(Extensions, StoredDataOutlastsItsMovieButNotTheEngine) {
    const auto has = [](const Expr& key) { return call("isASDataExisted", {key}); };
    const auto get = [](const Expr& key) { return call("getASData", {key}); };
    // `n` becomes 2 after `o` has been stored, yet the second movie reads 1, so the store holds a
    // copy. The report covers one good deletion and three calls refused for a missing argument or
    // a key that is no text.
    start({set("o", object({{"n", 1}})), call("addASData", {"pet", var("o")}), var("o").set("n", 2),
           call("addASData", {"nothing", null()}), call("addASData", {"age", 1}), call("updateASData", {"age", 2}),
           call("addASData", {"gone", 1}),
           report({call("deleteASData", {"gone"}), call("deleteASData"), call("addASData", {"one"}),
                   call("addASData", {5, 5})})});
    EXPECT_THAT(heard(), ElementsAre("true false false false"));

    // A new builder, so that the second movie does not carry the script of the first and can find
    // just what the engine has kept.
    movie = MovieBuilder(100, 100, 100);
    start({report({get("pet")["n"], get("age"), has("age"), has("nothing"), has("gone")}),
           report({strictEquals(get("gone"), undefined()), strictEquals(call("getASData"), null())})});
    EXPECT_THAT(heard(), ElementsAre("1 2 true false false", "true true"));

    engine.destroy();
    engine.run();
    movie = MovieBuilder(100, 100, 100);
    start(report({has("age")}));
    EXPECT_THAT(heard(), ElementsAre("false"));
}

TEST_F(Extensions, AScriptHearsOfSizeChangesAndTakesTheWholeScreen) {
    const Expr display = function({"full", "keep"}, call("setDisplay", {var("full"), var("keep")}));
    const ActionBuilder actions = {call("registerCallBackFunction", {"display", display}),
                                   call("registerSizeChangedEventHandler", {reporter("size", 4)}),
                                   report({call("getFlashScaleRate") == 2})};
    // 200 pixels for a movie of 100 give the scale 2. The listener is told the size as soon as it
    // registers, so its report comes before "true".
    start(actions, 200, 20, 40);
    EXPECT_THAT(heard(), ElementsAre("size 101 101 0 0", "true"));

    // The same 200 by 200 as before, so nothing is reported. The next call is 300 wide, and 300 /
    // 2 + 1 gives the 151.
    engine.call("sizeChanged", 20, 40, 220, 240, 0);
    engine.call("sizeChanged", 20, 40, 320, 240, 0);
    EXPECT_THAT(heard(), ElementsAre("size 151 101 0 0"));

    // In full screen the last two values are the movie's old corner in its own units: 20 / 2 and
    // 40 / 2.
    engine.callBack("display", {integer(1), hostValue("BooleanAction", {true})});
    EXPECT_THAT(heard(), ElementsAre("size 241 388 10 20"));
    EXPECT_EQ(CFlashEngine::GetInstance()->GetPosition(), TPoint(0, 0));
}

TEST_F(Input, ATapReachesTheMovieAndADragReachesThePhoneCallback) {
    movie.place(1, movie.sprite(),
                {.events = {{kOnMouseDown, ActionBuilder(report({"down", var("_root")["_xmouse"] == 10}))},
                            {kOnMouseUp, ActionBuilder(report({"up"}))}}});
    start(call("registerPhoneEventHandler", {0, reporter("phone", 3)}), 100, 100, 50);

    // The slop is 13 pixels at 160 dpi.
    touch(0, 110, 60);
    EXPECT_THAT(heard(), ElementsAre("down true"));
    // 13 pixels from the press is still a tap. The release at 124 below is 14 away and gives no
    // "up".
    touch(1, 123, 60);
    EXPECT_THAT(heard(), ElementsAre("up"));

    touch(0, 110, 60);
    heard();
    touch(1, 124, 60);
    touch(9, 110, 60);
    EXPECT_THAT(heard(), IsEmpty());

    touch(0, 110, 60);
    heard();
    for (const float x : {115.f, 120.f, 125.f}) touch(2, x, 60);
    // Far outside the range of int: the coordinates must stop at -2147483648, and taking off the
    // movie's corner must not wrap them round. In the report before it, 120 - 100 and 60 - 50 give
    // the final 20;10.
    touch(2, -1e20f, -1e20f);
    touch(1, 140, 60);
    touch(3, 0, 0);
    EXPECT_THAT(heard(), ElementsAre("phone 10 110;60;120;60;20;10 undefined",
                                     "phone 10 110;60;-2147483648;-2147483648;-2147483648;-2147483648 undefined",
                                     "phone 10 -1 undefined", "phone 10 -1, -1 longpress"));
}

TEST_F(Input, APressBesideTheMovieLandsOnTheFixedSpot) {
    start(call("registerPhoneEventHandler", {0, reporter("phone", 2)}), 150, 100, 50);
    // The press is outside the movie and is reported as 400;65 whatever its place. The move keeps
    // its real 0;0, followed by its distance from the corner, -100;-50, in pixels and not scaled
    // by 1.5.
    touch(0, 0, 0);
    touch(2, 0, 0);
    EXPECT_THAT(heard(), ElementsAre("phone 10 400;65;0;0;-100;-50"));
}

TEST_F(Input, AKeyIsDeliveredOnEveryFrameWhileItIsDown) {
    const Expr code = var("Key").call("getCode");
    movie.place(1, movie.sprite(), {.events = {{kOnKeyDown, ActionBuilder(report({code}))}}});
    start({});
    const auto key = [&](const char* native, int number) {
        EXPECT_TRUE(engine.call(native, number, nullptr).boolean());
    };
    {
        // With the lock held, 65 goes down and up before a frame can see it, and must still be
        // delivered once. 164 is not released, yet it is expected once over the two frames, unlike
        // 66 below.
        const EngineScope betweenFrames;
        key("onKeyDown", 65);
        key("onKeyUp", 65);
        key("onKeyDown", 164);
    }
    ASSERT_TRUE(engine.awaitFrames(2));
    EXPECT_THAT(heard(), ElementsAre("65", "164"));

    key("onKeyDown", 66);
    EXPECT_THAT(engine.awaitReports(3), Each("66"));
    key("onKeyUp", 66);
    // Takes away the reports made before the release, so that the next call shows whether more
    // follow.
    heard();
    EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(Input, AFrameTakesTheGesturesThatWereThereWhenItBegan) {
    const Expr root = var("_root");
    const Expr listener = function({"name"}, {report({var("name"), root["frames"]}), call("letLightOn")});
    start({root.set("frames", 0), root.set("onEnterFrame", function({}, root.set("frames", root["frames"] + 1))),
           call("registerGestureHandler", {listener})});
    // The host answers the first report with another gesture.
    engine.host.on("letLightOn", [this, answered = std::make_shared<bool>()](const HostCall&) {
        // exchange() gives false the first time and true from then on, so a single fling is sent,
        // although the listener calls letLightOn for that one as well.
        if (!std::exchange(*answered, true)) engine.call("onFling", 0.f, 0.f, 0.f, 0.f, 0.f, 0.f);
        return JavaValue();
    });
    {
        // The lock puts all three gestures in the queue before the next frame begins. The fling
        // arrives while that frame is handling them and has to wait for a later one.
        const EngineScope betweenFrames;
        for (const char* gesture : {"onDown", "onSingleTapUp", "onLongPress"}) engine.call(gesture, 0.f, 0.f);
    }
    const std::vector<std::string> reports = engine.awaitReports(4);
    ASSERT_EQ(reports.size(), 4u);
    const auto frameOf = [&](size_t i) { return std::stoi(reports[i].substr(reports[i].find(' ') + 1)); };
    EXPECT_THAT(reports[0], testing::StartsWith("down "));
    EXPECT_THAT(reports[3], testing::StartsWith("fling "));
    EXPECT_EQ(frameOf(1), frameOf(0));
    EXPECT_EQ(frameOf(2), frameOf(0));
    EXPECT_GT(frameOf(3), frameOf(0));
}

TEST_F(Input, GesturesAreQueuedOnlyForAListenerAndArriveInMovieUnits) {
    const Expr listener = function({"name", "a", "b", "c", "d", "e", "f"},
                                   report({var("name"), call("parseInt", {var("a")}), call("parseInt", {var("f")})}));
    start(call("registerCallBackFunction", {"listen", function({}, call("registerGestureHandler", {listener}))}), 200);
    // No listener yet, so the gesture is refused and is missing from the reports below.
    EXPECT_FALSE(engine.call("onDown", 1.f, 1.f).boolean());
    engine.callBack("listen");
    engine.settle();

    // At scale 2 the values are halved: 2 becomes 1, and the fling's 12 and -14 become 6 and -7.
    // onShowPress leaves no report.
    EXPECT_TRUE(engine.call("onDown", 2.f, 0.f).boolean());
    engine.call("onShowPress", 0.f, 0.f);
    EXPECT_TRUE(engine.call("onSingleTapUp", 4.f, 0.f).boolean());
    engine.call("onLongPress", 6.f, 0.f);
    EXPECT_TRUE(engine.call("onScroll", 8.f, 0.f, 0.f, 0.f, 0.f, 10.f).boolean());
    EXPECT_TRUE(engine.call("onFling", 12.f, 0.f, 0.f, 0.f, 0.f, -14.f).boolean());
    EXPECT_THAT(heard(), ElementsAre("down 1 0", "singletapup 2 0", "longpress 3 0", "scroll 4 5", "fling 6 -7"));

    // They do not pile up without end while nothing plays.
    engine.call("doPause", 0);
    // Nothing takes from the queue during the pause, so this fills it to the limit and the next
    // gesture is refused.
    for (size_t i = 0; i < limits::kQueuedInputs; ++i) engine.call("onDown", 0.f, 0.f);
    EXPECT_FALSE(engine.call("onDown", 0.f, 0.f).boolean());
}
