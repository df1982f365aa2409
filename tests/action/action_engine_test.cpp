// What each player has of its own, the global functions, and the scripts that run later: intervals and tasks.
#include "action/action_engine.h"

#include "action/as_task.h"
#include "action/script_fixture.h"
#include "action/task_manager.h"
#include "foundation/draw_thread.h"

namespace {

using namespace script;
using testing::ElementsAre;
using testing::IsEmpty;

using ActionEngine = ScriptFixture;
using KeyAndMouse = ScriptFixture;

const Expr key = var("Key");

// Parsing stops at the first character that is no decimal digit, so "0x1A" gives 0, and a radix of
// 8 leaves "017" at 17. Results are ints on both functions: parseFloat cuts toward zero, 3.99 to 3
// and -2.5 to -2, and what does not fit is clamped, 99999999999 to 2147483647 and "-inf" to the
// smallest int. No argument gives 0.
TEST_F(ActionEngine, ParsesDecimalIntsOnly) {
    const std::pair<Expr, const char*> cases[] = {
        {call("parseInt", {" -42abc"}), "-42"},
        {call("parseInt", {"0x1A"}), "0"},
        {call("parseInt", {"017", 8, "more"}), "17"},
        {call("parseInt", {"99999999999"}), "2147483647"},
        {call("parseInt"), "0"},
        {call("parseFloat", {"3.99", 1}), "3"},
        {call("parseFloat", {-2.5}), "-2"},
        {call("parseFloat", {"1e3"}), "1000"},
        {call("parseFloat", {"-inf"}), "-2147483648"},
        {call("parseFloat"), "0"},
    };
    for (const auto& [expression, result] : cases) EXPECT_EQ(eval(expression), result);
}

TEST_F(ActionEngine, MovieControlLeavesARequest) {
    const std::pair<const char*, PlayerRequest> cases[] = {{"pauseMovie", PlayerRequest::Pause},
                                                           {"resumeMovie", PlayerRequest::Resume},
                                                           {"closeAllMovie", PlayerRequest::CloseAll},
                                                           {"closeMovie", PlayerRequest::Close}};
    for (const auto& [name, request] : cases) {
        // The trace stands behind the call in the same script, so it tells whether the script goes
        // on after the command.
        run({call(name, {1, 2}), trace(name)});
        EXPECT_EQ(player()->requests.get(), request);
        // Cleared so that the next round cannot pass on the request of this one.
        player()->requests.clear(request);
    }
    // "closeMovie" is missing: it ends the running script before the trace, while the other three
    // let it go on.
    EXPECT_THAT(traces(), ElementsAre("pauseMovie", "resumeMovie", "closeAllMovie"));
}

TEST_F(KeyAndMouse, BelongToTheNewestPlayerThatLives) {
    const auto globalKey = [&] {
        return heldObject(ddActionObject_getProperty(nullptr, player()->globalObject.get(), "Key"));
    };
    // Counted before the other players exist, to show at the end that their coming and going adds
    // no property to this global object.
    const int entries = player()->globalObject->properties.entryCount;
    PlayerPtr second = dd_newPlayer_file_size2({}, 0, 0);
    PlayerPtr third = dd_newPlayer_file_size2({}, 0, 0);
    // An older player goes while a newer one lives, which must leave "Key" with the newer one.
    second = nullptr;
    EXPECT_EQ(third->keyObject.get(), globalKey());

    // The script hides the object behind a number. When the newest player goes, the lookup must
    // find the first player's own key object again, not this 1.
    run(var("_global").set("Key", 1));
    third = nullptr;
    EXPECT_EQ(player()->keyObject.get(), globalKey());
    EXPECT_EQ(player()->globalObject->properties.entryCount, entries);
}

TEST_F(KeyAndMouse, KeyReadsThePlayersKeys) {
    // 0x141 is 321, or 256 + 65, and both getCode and getAscii answer 65. An explicit 322 gives 66
    // in the same way, but two arguments give 0.
    player()->keyCode = 0x141;
    // The code sits in slot 9, so isDown has to search the table for it and cannot take the code
    // or the first slot as the place.
    player()->keyDownTable[9].code = 37;
    // The constant SPACE can be overwritten, as the last case shows, but isDown stays callable
    // after the same attempt.
    run({key.set("SPACE", 1), key.set("isDown", 1)});
    const std::pair<Expr, const char*> cases[] = {
        {key.call("getCode", {1}), "65"},
        {key.call("getAscii"), "65"},
        {key.call("getAscii", {322}), "66"},
        {key.call("getAscii", {1, 2}), "0"},
        {key.call("isDown", {key.member("LEFT")}), "true"},
        {key.call("isDown", {key.member("RIGHT")}), "false"},
        {key.call("isDown", {0}), "false"},
        {key.call("isToggled", {key.member("CAPSLOCK")}), "false"},
        {key.member("SPACE"), "1"},
    };
    for (const auto& [expression, result] : cases) EXPECT_EQ(eval(expression), result);
}

// A second add of "a" takes no new slot, and neither a function nor a text is kept. Removing "a"
// frees the first slot, removing the unknown "c" changes nothing, and adding "c" then fills the
// free slot, so it is called before "b". The borrowed addListener, called on a plain object,
// registers nothing.
TEST_F(KeyAndMouse, ListenersKeepOneSlotEach) {
    const auto listener = [](const char* name) {
        const Expr handler = function({}, {trace(name)});
        return set(name, object({{"onKeyDown", handler}, {"onMouseDown", handler}}));
    };
    run({listener("a"), listener("b"), listener("c")});
    for (const Expr& source : {key, var("Mouse")}) {
        const auto add = [&](const Expr& value) { return source.call("addListener", {value}); };
        run({add(var("a")), add(var("a")), add(var("b")), add(function({}, {})), add("text"),
             source.call("removeListener", {var("a")}), source.call("removeListener", {var("c")}), add(var("c")),
             object({{"borrowed", source.member("addListener")}}).call("borrowed", {var("a")})});
    }
    // Two, not three: the freed slot was used again instead of the list growing behind it.
    EXPECT_EQ(player()->keyObject->listeners.size(), 2u);
    ddPlayer_doKeyDown(player(), 'A');
    ddPlayer_doMouseDown(player(), 0, 0);
    EXPECT_THAT(traces(), ElementsAre("c", "b", "c", "b"));
}

/// The test's thread is the draw thread, and lets go of the engine lock only while it waits for a message.
class LaterScripts : public ScriptFixture {
protected:
    LaterScripts() {
        setDrawThread(&thread_);
        thread_.ProcessMessages(0);
        setScriptTaskManager(tasks.get());
    }
    // The manager is unregistered and then destroyed by hand while the thread is still the draw
    // thread. Left to the members' own destruction, thread_ would go first, as it is declared
    // last.
    ~LaterScripts() override {
        setScriptTaskManager(nullptr);
        tasks = nullptr;
        setDrawThread(nullptr);
    }

    // Tests the condition under the lock before each wait, so one that already holds returns at
    // once. The patience counts per message, not for the whole wait. A failed assertion leaves
    // only this helper, and the calling test goes on.
    template <class Condition>
    void deliverUntil(Condition reached) {
        constexpr int kPatienceMs = 30'000;
        while (!reached()) {
            Message message;
            // Task threads need this lock to run their scripts, so waiting with it held would keep
            // them from ever posting a message. It is taken again before the assertion, so the
            // caller holds it on a timeout too.
            engineLock().Leave();
            const bool came = thread_.Get(&message, kPatienceMs);
            engineLock().Enter();
            ASSERT_TRUE(came);
            thread_.Dispatch(&message);
        }
    }

    // Compares the newest trace only, once after each message. The text must therefore be the last
    // thing that some message traces, or the wait runs on.
    void deliverUntilTraced(const std::string& text) {
        deliverUntil([&] { return !traces().empty() && traces().back() == text; });
    }

    /// Every interval of a few milliseconds that is still there fires before this returns.
    void outlastIntervals() {
        // This interval clears itself when it first fires, through the id that the script has
        // stored in "last". It leaves "last" behind as a trace, so the lists expected after a call
        // end with it.
        run(set("last",
                call("setInterval", {function({}, {trace("last"), call("clearInterval", {var("last")})}), 20})));
        deliverUntilTraced("last");
    }

    std::unique_ptr<CAsyTaskManager> tasks = std::make_unique<CAsyTaskManager>();

private:
    AutoThread thread_;
};

using Intervals = LaterScripts;
using Tasks = LaterScripts;

const Expr idle = function({}, {});

// The period has to be a positive int: 0, -5, the double 10.0 and the text "10" are refused with
// null, and so is a method name whose member is missing or no function. A lone function gives
// undefined instead.
TEST_F(Intervals, TakeOnlyAFunctionAndAPositiveInt) {
    const Expr holder = object({{"m", idle}, {"n", 1}});
    for (const Exprs& refused : std::vector<Exprs>{{idle, 0},
                                                   {idle, -5},
                                                   {idle, 10.0},
                                                   {idle, "10"},
                                                   {5, 10, 10},
                                                   {holder, "m"},
                                                   {holder, "n", 10},
                                                   {holder, "missing", 10, 1}}) {
        EXPECT_EQ(eval(call("setInterval", refused)), "null");
    }
    EXPECT_EQ(eval(call("setInterval", {idle})), "undefined");

    // The refused calls have used up no id, so the first interval gets 1. After it is cleared the
    // next one gets 2: ids are not handed out again at once.
    EXPECT_EQ(eval(call("setInterval", {idle, 10})), "1");
    EXPECT_EQ(eval(call("clearInterval", {1})), "null");
    EXPECT_EQ(eval(call("setInterval", {holder, "m", 10})), "2");
}

TEST_F(Intervals, CallWithThisAndArgumentsUntilTheyClearThemselves) {
    // The clear comes before the trace, so the second call also shows that an interval which
    // clears itself still finishes its current call.
    const ActionBuilder body = {increment("calls"), when(var("calls") == 2, {call("clearInterval", {var("id")})}),
                                trace(var("tag") + var("a") + var("calls"))};
    // The arguments 1 and "-" reach the method as its own id and a mark, and `this` is "o", which
    // gives "o-1" and "o-2". Clearing with no argument or with two does nothing, or "o-2" would
    // never come.
    run({set("o", object({{"tag", "o"}, {"calls", 0}, {"m", function({"id", "a"}, body)}})),
         call("setInterval", {var("o"), "m", 1, 1, "-"}), call("clearInterval"), call("clearInterval", {1, 1})});
    deliverUntilTraced("o-2");
    // The bare function runs with the root's "tag" and "calls" instead of those of "o", and goes
    // on after "o" is erased. Its id is 2.
    run({set("tag", "root"), set("calls", 0), call("setInterval", {var("o.m"), 1, 2, "+"}), erase("o")});
    deliverUntilTraced("root+2");
    outlastIntervals();
    EXPECT_THAT(traces(), ElementsAre("o-1", "o-2", "root+1", "root+2", "last"));
}

TEST_F(Intervals, EndWhenAnotherClearsThemAndWithTheirPlayer) {
    // The first interval clears the second before that has fired, then itself, then itself again;
    // the repeated clear must do no harm.
    const ActionBuilder clearBoth = {call("clearInterval", {2}), call("clearInterval", {1}),
                                     call("clearInterval", {1})};
    run({call("setInterval", {function({}, {trace("first"), clearBoth}), 1}),
         call("setInterval", {function({}, {trace("second")}), 1})});
    outlastIntervals();
    EXPECT_THAT(takeTraces(), ElementsAre("first", "last"));

    run(call("setInterval", {function({}, {trace("old movie")}), 1}));
    // Loading another movie replaces the player, and the interval of the old one must not fire any
    // more.
    load(MovieBuilder());
    outlastIntervals();
    EXPECT_THAT(traces(), ElementsAre("last"));
}

TEST_F(Intervals, AreRefusedBeyondTheCeiling) {
    // A period of 1000 seconds keeps these intervals from firing while the test counts them.
    const Expr another = call("setInterval", {idle, 1'000'000});
    run(forLoop("i", 0, static_cast<int>(limits::kIntervalTimers), {set("id", another)}));
    EXPECT_EQ(eval(var("id")), std::to_string(limits::kIntervalTimers));
    EXPECT_EQ(eval(another), "null");
}

// The work gets the arguments behind the two functions and gives "root" + 1 + 2; its result
// becomes the argument of the report. A native such as parseInt can be the work as well, and an
// interval that a task starts fires here like any other.
TEST_F(Tasks, HandTheResultToTheDrawThread) {
    const Expr work = function({"a", "b"}, {ret(var("tag") + var("a") + var("b"))});
    const Expr report = function({"result"}, {trace(var("result"))});
    run(set("tag", "root"));
    EXPECT_EQ(eval(typeOf(call("asyTask", {work, report, 1, 2}))), "'number_int'");
    deliverUntilTraced("root12");
    run(call("asyTask", {var("parseInt"), report, "42"}));
    deliverUntilTraced("42");
    run(call("asyTask", {function({}, {call("setInterval", {report, 1, "interval"})}), idle}));
    deliverUntilTraced("interval");

    // Waits until the earlier tasks are gone, so that the count of 0 below proves that the refused
    // calls have started none.
    deliverUntil([&] { return tasks->Count() == 0; });
    for (const Exprs& refused : std::vector<Exprs>{{}, {work}, {1, report, 2}, {work, object()}}) {
        EXPECT_EQ(eval(call("asyTask", refused)), "null");
    }
    EXPECT_EQ(tasks->Count(), 0);
    EXPECT_FALSE(tasks->CreateFlashTask()->Start(nullptr, true));
}

TEST_F(Tasks, NeverRaceWithTheDrawThreadsScripts) {
    // Work and report both count, so 8 tasks add 2 * 500 each, 8000 in all. An increment reads and
    // then writes, and two scripts at once would lose some.
    const ActionBuilder count = forLoop("i", 0, 500, {increment("n")});
    run({set("n", 0), forLoop("i", 0, 8, {call("asyTask", {function({}, count), function({}, count)})})});
    deliverUntil([&] { return tasks->Count() == 0; });
    EXPECT_EQ(eval(var("n")), "8000");
}

TEST_F(Tasks, CallNothingOnceTheirPlayerIsGone) {
    const Expr mark = function({}, {var("_global").set("ran", true)});
    run(call("asyTask", {mark, mark}));
    // The test has held the lock since the call, so the player is replaced before the task could
    // run its work. Neither the work nor the report may then be called.
    load(MovieBuilder());
    deliverUntil([&] { return tasks->Count() == 0; });
    EXPECT_EQ(eval(var("ran")), "undefined");
}

TEST_F(Tasks, AreJoinedUnderTheLockThatTheyWaitFor) {
    run(forLoop("i", 0, 3, {call("asyTask", {function({}, {trace("ran")}), idle})}));
    EXPECT_EQ(tasks->Count(), 3);
    // Destroying the manager has to end three threads that wait for the lock held right here. It
    // must return without their scripts having run.
    tasks = nullptr;
    EXPECT_THAT(traces(), IsEmpty());
}

}  // namespace
