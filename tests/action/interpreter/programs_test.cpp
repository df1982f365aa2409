// Variables, calls, construction and control flow in whole programs, and the loop that runs them.
#include "action/interpreter/action_reader.h"
#include "action/interpreter/interpreter.h"
#include "action/interpreter/variables.h"
#include "action/script_fixture.h"
#include "action/script_heap.h"

namespace {

using namespace script;
using testing::ElementsAre;
using testing::IsEmpty;

using Variables = ScriptFixture;
using CallActions = ScriptFixture;
using Interpreter = ScriptFixture;

// Looked up where it is used, so inside a function it means the object that the function runs on,
// and in a frame script the root.
const Expr self = var("this");
const Expr global = var("_global");

/// Gives a name either as a constant, which is fused into the action that uses it, or as a computed value.
class Names : public ScriptFixture, public testing::WithParamInterface<bool> {
protected:
    Expr name(const char* text) const { return GetParam() ? lit(text) : unfused(text); }
};
// Runs each of the tests below twice, with the same expected results for both forms.
INSTANTIATE_TEST_SUITE_P(FusedAndPlain, Names, testing::Bool());

TEST_P(Names, ReachVariablesAndMembers) {
    // Setting a member of the number 7 has no effect and must not stop the script.
    run({set(name("n"), 5), set("o", object({{"a", 1}})), var("o").set(name("b"), "two"), lit(7).set(name("x"), 1)});
    EXPECT_EQ(eval(var(name("n"))), "5");
    EXPECT_EQ(eval(var("o").member(name("b")) + var("o").member(name("a"))), "'two1'");
    // A member that an object lacks is undefined, but a member of something that is no object,
    // such as the number in n, is null. Strings do answer for length.
    EXPECT_EQ(eval(var("o").member(name("c"))), "undefined");
    EXPECT_EQ(eval(var("n").member(name("c"))), "null");
    EXPECT_EQ(eval(lit("abc").member(name("length"))), "3");

    // Deleting a name that does not exist, or a member of a number, passes quietly.
    run({erase(name("n")), var("o").erase(name("a")), lit(7).erase(name("a")), erase(name("missing"))});
    EXPECT_EQ(eval(var("n")), "undefined");
    EXPECT_EQ(eval(var("o.a")), "undefined");
}

TEST_P(Names, DefineLocalsInFunctionsAndPropertiesInFrameScripts) {
    // In a frame script a local becomes a property that stays, so x is still "frame" after the
    // call. In the function the declaration of y without a value hides the outer y, and the
    // assignment after it goes to the local, which leaves "kept" untouched.
    run({local(name("x"), "frame"), set("y", "kept"),
         define("f", {}, {local(name("x"), "local"), local(name("y")), trace(var("x")), trace(var("y")), set("y", 1)}),
         call("f"), trace(var("x")), trace(var("y"))});
    EXPECT_THAT(traces(), ElementsAre("local", "undefined", "frame", "kept"));
}

TEST_P(Names, ReachFunctionsMethodsAndConstructors) {
    // The tag shows which object a call ran on. Box returns 0 to show that construction gives the
    // new object whatever its function returns.
    run({set("tag", "root"), define("f", {"a", "b"}, {ret(self.member("tag") + var("a") + var("b"))}),
         set("o", object({{"tag", "o"}, {"m", var("f")}})), define("Box", {"v"}, {self.set("value", var("v")), ret(0)}),
         var("o").set("Box", var("Box"))});
    EXPECT_EQ(eval(call(name("f"), {1, 2})), "'root12'");
    // Arguments are pushed from the last to the first, then their count, then the name, so a is 1
    // and b is 2.
    EXPECT_EQ(eval(apply(Opcode::CallFunction, {2, 1, unfused(2), name("f")})), "'root12'");
    // A function called by a path runs on the root, so it sees the tag "root"; only a method call
    // on o makes o its this. The surplus argument 3 below is ignored.
    EXPECT_EQ(eval(call(name("o.m"), {1, 2})), "'root12'");
    EXPECT_EQ(eval(var("o").call(name("m"), {1, 2, 3})), "'o12'");
    EXPECT_EQ(eval(lit("abc").call(name("toUpperCase"))), "'ABC'");
    EXPECT_EQ(eval(construct(name("Box"), {4}).member("value")), "4");
    EXPECT_EQ(eval(construct(name("Array"), {4, 5})[1]), "5");
    EXPECT_EQ(eval(var("o").construct(name("Box"), {5}).member("value")), "5");
    EXPECT_EQ(eval(var("Box").construct(name(""), {6}).member("value")), "6");
    // Constructing through o sets value on the new object and leaves o alone.
    EXPECT_EQ(eval(var("o").member("value")), "undefined");

    // The tag is a string and not a function, and 5 has no methods: calling or constructing these
    // gives null instead of failing.
    for (const Expr& none :
         {call(name("tag"), {1, 2}), var("o").call(name("tag"), {1}), lit(5).call(name("m"), {1}),
          construct(name("tag"), {1}), var("o").construct(name("tag"), {1}), var("o").construct(name(""), {1})}) {
        EXPECT_EQ(eval(none), "null");
    }
}

TEST_F(Variables, PathsSplitAtSlashesThenPointsThenColons) {
    // The name "x.y" is stored literally as one member. The assignment to a.q.c is lost, because a
    // has no q to hold it.
    run({set("a", object({{"b", object()}})), set("a/b:c", 1), self.set("x.y", object({{"z", 2}})), set("a.q.c", 3)});
    for (const char* path : {"a/b:c", "/a/b:c", "a.b.c", "a/b.c", "a.b:c", "_root.a.b.c"}) {
        EXPECT_EQ(eval(var(path)), "1") << path;
    }
    // The slash is split off first, so "x.y" stays whole and is found as the literal member.
    EXPECT_EQ(eval(var("x.y/z")), "2");
    EXPECT_EQ(eval(var("a.b.missing")), "undefined");
    // A path gives null when it breaks off before its last step: c holds a number, so a.b.c.d has
    // nothing to look in. Only a last name that is missing from an existing object gives
    // undefined. In "a:b.c" the point splits first, which leaves "a:b" as a name that nobody has.
    for (const char* path : {"a.q.c", "a.", "/", "a:b.c", "a.b.c.d"}) EXPECT_EQ(eval(var(path)), "null") << path;

    // Inside the block a path starts at the with object. It has no member a, so a.b.c gives null,
    // while a leading slash starts at the root again.
    run({with(var("a"), {trace(var("b.c")), trace(var("a.b.c")), trace(var("/a.b.c"))}), erase("a/b:c")});
    EXPECT_THAT(traces(), ElementsAre("1", "null", "1"));
    EXPECT_EQ(eval(var("a.b.c")), "undefined");
}

TEST_F(Variables, AnswerTheSameOnceTheirNamesAreKnown) {
    const Expr list = var("list");
    // Traces the values in the order given, so that the loop below can read them all twice.
    const auto traceAll = [](const Exprs& values) {
        ActionBuilder actions;
        for (const Expr& value : values) actions.append(trace(value));
        return actions;
    };
    // Each read runs twice, since the second pass meets names that are already known and must not
    // answer differently. A property that holds undefined does not end the search: g is found on
    // the global object and gap on the prototype. As a variable "a.b" is a path, as a member it is
    // literal. The member this is the object itself, even with a string stored under that name.
    // The object holding only is kept alive by nothing but the stack while it is read.
    run({self.set("a.b", "literal"), set("a", object({{"b", "path"}})), set("g", undefined()),
         global.set("g", "global"), set("list", array({"element"})), var("a").set("this", "stored"),
         var("a").set("gap", undefined()), var("a").set("__proto__", object({{"gap", "inherited"}})),
         with(list, {local("0", "local"), forLoop("n", 0, 2, {trace(self.member("list").member("0"))})}),
         forLoop("i", 0, 2,
                 traceAll({var("a.b"), self.member("a.b"), var("g"), var("a").member("gap"),
                           typeOf(var("a").member("this")), object({{"only", "held"}}).member("only")}))});
    EXPECT_THAT(takeTraces(), ElementsAre("element", "element", "path", "literal", "global", "inherited", "object",
                                          "held", "path", "literal", "global", "inherited", "object", "held"));

    // A local of a display property's name does not keep an assignment from the display.
    run({define("move", {"_x"}, {forLoop("i", 0, 3, {set("_x", var("i"))})}), call("move", {0})});
    // The value of the last round, 2, is still there after the function has returned, as the
    // display took it and not the parameter.
    EXPECT_EQ(eval(var("_x")), "2.0");
}

TEST_F(Variables, ADottedPathForNativesStartsAtAVariable) {
    // Put on the global object to show the difference: ddAction_getObject finds its first step by
    // a variable lookup, which reaches that far, and getSlashPath does not.
    run(global.set("g", object({{"text", "abc"}})));
    _ddActionContext context(player(), root());
    EXPECT_EQ(describe(ddAction_getObject(&context, "g.text.length")), "3");
    EXPECT_EQ(describe(ddAction_getObject(&context, "g")), "object");
    EXPECT_EQ(describe(ddAction_getObject(&context, "h.text")), "null");
    EXPECT_EQ(describe(getSlashPath(&context, "g.text")), "null");
    EXPECT_EQ(describe(ddAction_getObject(nullptr, "g")), "null");
}

TEST_F(Variables, AreFoundOnThisThenItsCreatorThenTheGlobalObject) {
    // Reads both names before assigning them, so one body shows where a lookup finds a name and
    // where an assignment puts it.
    const ActionBuilder body = {trace(var("onRoot")), trace(var("onGlobal")), set("onRoot", "changed"),
                                set("onGlobal", "changed"), set("fresh", 1)};
    // Run again before each program, because the body changes these values.
    const ActionBuilder reset = {set("onRoot", "root"), global.set("onGlobal", "global")};

    run({reset, set("o", object({{"m", function({}, body)}})), var("o").call("m")});
    EXPECT_THAT(takeTraces(), ElementsAre("undefined", "global"));
    // In a method the root is not searched: onRoot is undefined there and the assignment makes a
    // new member of o, so the root keeps "root". onGlobal is found on the global object and
    // changed.
    EXPECT_EQ(eval(var("onRoot") + var("onGlobal") + var("o.fresh")), "'rootchanged1'");

    for (const Expr& construction : {construct("C"), var("C").construct("")}) {
        run({reset, define("C", {}, body), set("c", construction)});
        EXPECT_THAT(takeTraces(), ElementsAre("root", "global"));
        // In a constructor the root, which creates the object, is searched too, so onRoot is
        // changed there. onGlobal stays as it was on the global object, and the new object gets a
        // member of that name.
        EXPECT_EQ(eval(var("onRoot") + var("onGlobal") + var("c.onGlobal")), "'changedglobalchanged'");
    }
}

TEST_F(Variables, AreDeletedFromThisThenTheRootThenTheGlobalObject) {
    // Three copies of x and three calls, each of which deletes the nearest one left: that of o,
    // then the root's, then the global one. Adding undefined to a string adds nothing, so a
    // deleted copy vanishes from the trace.
    run({set("x", "root"), global.set("x", "global"), set("o", object({{"x", "own"}, {"m", function({}, erase("x"))}})),
         forLoop("i", 0, 3, {var("o").call("m"), trace(lit("") + var("o.x") + var("_root.x") + var("_global.x"))})});
    EXPECT_THAT(traces(), ElementsAre("rootglobal", "global", ""));
}

TEST_F(Variables, WithSeesEveryCallerButWritesOneLevelOut) {
    const ActionBuilder block = with(var("o"), {trace(var("a") + var("b") + var("c") + var("d")), set("a", 1),
                                                set("b", 2), set("c", 3), local("temporary", 4)});
    // Each letter is found one level further out: a on o, b on p, c on the root, d on the global
    // object. The dashes mark values that a nearer one must hide.
    run({global.set("o", object({{"a", "o"}})), set("a", "-"), set("b", "-"), set("c", "caller"), global.set("d", "g"),
         set("p", object({{"a", "-"}, {"b", "p"}, {"m", function({}, block)}})), var("p").call("m")});
    EXPECT_THAT(takeTraces(), ElementsAre("opcallerg"));
    // The write to a stays on o and the write to b goes to p, one level out. The name c exists
    // only on the root, two levels out, so p gets a new c of 3 and the root keeps "caller".
    EXPECT_EQ(eval(lit("") + var("o").member("a") + var("p.a") + var("p.b") + var("p.c") + var("c")), "'1-23caller'");
    EXPECT_EQ(eval(var("o").member("temporary")), "undefined");

    // A number has no members, so names inside the block are found at the caller. The value left
    // at the end of the inner block must not end the script.
    run({with(5, {trace(var("c")), with("text", {trace(var("length")), lit(1).actions()})}), trace("after")});
    EXPECT_THAT(takeTraces(), ElementsAre("caller", "4", "after"));
}

TEST_F(Variables, SetTargetChangesTheScopeButNotWhereLocalsLeaveFrom) {
    const ActionBuilder show = trace(var("x"));
    // While the target leads nowhere, reads give undefined and the assignment to x reaches neither
    // object. The calls, the construction and play() are there to show that actions survive
    // without a target.
    run({set("x", "root"), set("o", object({{"x", "o"}})), setTarget("o"), show, setTarget("nowhere"), show,
         set("x", 1), local("y", 1), define("f", {}, {}), erase("y"), call("super"), construct("Object"), play(),
         setTarget(""), show, perform(Opcode::SetTarget2, {"o"}), perform(Opcode::SetTarget2, {""}), show});
    EXPECT_THAT(takeTraces(), ElementsAre("o", "undefined", "root", "o"));

    // The parameter x lives on the root, where the call was made, and has to be taken off there
    // although the target has moved to o. Otherwise the root would keep "local" or o would lose
    // its own x.
    run({define("f", {"x"}, {setTarget("o"), show}), call("f", {"local"}), show, trace(var("o.x"))});
    EXPECT_THAT(takeTraces(), ElementsAre("o", "root", "o"));
}

TEST_F(Variables, RegistersAreThePlayersOutsideADefineFunction2) {
    // Changes the register inside a with block, which must share the registers of the function
    // around it.
    const ActionBuilder change = {trace(reg(1)), with(self, {setReg(1, "changed")}), trace(reg(1))};
    run({setReg(1, "global"), define2("own", {}, change), call("own"), trace(reg(1)), define("shared", {}, change),
         call("shared"), trace(reg(1))});
    // The first function has registers of its own: they start as null, and the player's register 1
    // is still "global" afterwards. The second one reads and changes the player's.
    EXPECT_THAT(takeTraces(), ElementsAre("null", "changed", "global", "global", "changed", "changed"));

    // Register 16 of the player keeps nothing, and neither does register 2 of a function that asks
    // for two, which has only 0 and 1.
    run({setReg(16, 1), trace(reg(16)), define2("f", {}, {setReg(2, 1), trace(reg(2))}, {.count = 2}), call("f")});
    EXPECT_THAT(takeTraces(), ElementsAre("null", "null"));
}

TEST_F(Variables, EnumerationGivesOwnNamesFromTheLastBucket) {
    // The names go in as b, c, a and come out as a, b, c, so the order is that of the table and
    // not of insertion. Inherited names, arrays, functions and strings add nothing to the traces.
    run({set("o", object({{"b", 1}, {"c", 2}, {"a", 3}})), var("o").set("__proto__", object({{"inherited", 1}})),
         forIn("k", var("o"), {trace(var("k"))}), forIn("k", array({1}), {trace(var("k"))}),
         forIn("k", var("Array"), {trace(var("k"))}), forIn("k", "text", {trace(var("k"))})});
    EXPECT_THAT(takeTraces(), ElementsAre("a", "b", "c"));

    const ActionBuilder next = perform(Opcode::Trace);
    // Taking the names off by hand shows the null beneath them that ends a loop. A variable that
    // does not exist gives this null alone.
    run({perform(Opcode::Enumerate, {"o"}), next, next, next, next, perform(Opcode::Enumerate, {"missing"}), next});
    EXPECT_THAT(takeTraces(), ElementsAre("a", "b", "c", "null", "null"));
}

TEST_F(CallActions, RecurseWithBothKindsOfFunction) {
    // The same body reads its argument from a variable or from register 1. After the first
    // recursive call n must still hold the caller's value, or the second call would get a wrong
    // one.
    const auto fibonacci = [](const char* name, const Expr& n) -> ActionBuilder {
        return {when(n < 2, {ret(n)}), ret(call(name, {n - 1}) + call(name, {n - 2}))};
    };
    run({define("named", {"n"}, fibonacci("named", var("n"))), define2("fast", {{"n", 1}}, fibonacci("fast", reg(1)))});
    EXPECT_EQ(eval(call("named", {15})), "610.0");
    EXPECT_EQ(eval(call("fast", {15})), "610.0");
    EXPECT_EQ(eval(var("n")), "undefined");

    // Caller and callee both stand at the end of the same body, and the result still comes through.
    run(define("last", {"n"}, {when(var("n") == 0, {ret("deep")}), call("last", {var("n") - 1}).actions()}));
    // The calls go 3, 2, 1, 0, and the text passes back through three bodies that have nothing
    // left to run.
    EXPECT_EQ(eval(call("last", {3})), "'deep'");
}

TEST_F(CallActions, ConstructThroughAChainOfSuperclasses) {
    // Each class adds its own name and hands the result to its superclass. The base must be
    // defined first, as its prototype is read here.
    const auto derive = [](const char* name, const char* base) -> ActionBuilder {
        return {define(name, {"v"}, {call("super", {var("v") + name})}),
                var(name).member("prototype").set("__proto__", var(base).member("prototype"))};
    };
    run({define("A", {"v"}, {self.set("path", var("v") + "A")}),
         var("A").member("prototype").set("describe", function({}, {ret(var("path"))})), derive("B", "A"),
         derive("C", "B")});
    // The argument grows to ">C", then ">CB", then ">CBA". On each level super has to start from
    // the function that is running, not from the class of the object; otherwise B would call
    // itself without end. The method is found two prototypes up.
    EXPECT_EQ(eval(construct("C", {">"}).call("describe")), "'>CBA'");

    // Without a superclass the call gives null and the construction still succeeds.
    run(define("Alone", {}, {trace(call("SUPER", {1, 2}))}));
    EXPECT_EQ(eval(construct("Alone")), "object");
    EXPECT_THAT(traces(), ElementsAre("null"));
}

TEST_F(CallActions, ReturnLeavesTheFunctionFromInsideWith) {
    const ActionBuilder body = {with(object(), {with(object({{"x", 7}}), {ret(var("x"))})}), trace("went on")};
    run(define("f", {}, body));
    // The return leaves both blocks and the function at once. When constructing, the returned 7 is
    // dropped in favour of the object, and in a frame script the return ends the script itself.
    EXPECT_EQ(eval(call("f")), "7");
    EXPECT_EQ(eval(construct("f").member("x")), "undefined");
    EXPECT_EQ(run(body), "7");
    EXPECT_THAT(traces(), IsEmpty());
}

TEST_F(CallActions, CountsAreCutToTheStack) {
    run(define("count", {}, {ret(var("arguments").member("length"))}));
    // A count beyond what the stack holds is cut down, here to 2. A negative one counts as 0 and
    // leaves the values where they are, which the second result shows as one more value beneath.
    EXPECT_EQ(eval(apply(Opcode::CallFunction, {"a", "b", INT32_MAX, "count"})), "2");
    EXPECT_EQ(eval(apply(Opcode::CallFunction, {"a", -1, "count"})), "0, above 1 more");
    // The top of the stack becomes the first element, so "a", pushed first, is at index 1.
    EXPECT_EQ(eval(apply(Opcode::InitArray, {"a", "b", INT32_MAX})[1]), "'a'");
    EXPECT_EQ(eval(apply(Opcode::InitArray, {-1}).member("length")), "0");
    EXPECT_EQ(eval(apply(Opcode::InitObject, {"a", 1, INT32_MAX}).member("a")), "1");
    EXPECT_EQ(eval(apply(Opcode::InitObject, {INT32_MIN})), "object");
}

TEST_F(CallActions, ADefinitionMakesOneFunctionThatOutlivesItsBlockAndItsName) {
    // The function once deletes its only name while it runs, so the call itself has to keep the
    // body alive until the return.
    run({define("make", {}, {ret(function({}, {}))}), define("once", {}, {erase("once"), ret("still here")})});
    EXPECT_EQ(eval(strictEquals(call("make"), call("make"))), "true");
    EXPECT_EQ(eval(call("once")), "'still here'");
    EXPECT_EQ(eval(var("once")), "undefined");
}

TEST_F(CallActions, AProgramLeavesNoObjectBehind) {
    // The inner function is held by the outer one's body, and leads back to it.
    const ActionBuilder program = {
        define("Outer", {}, {self.set("inner", function({}, {})), var("inner").set("owner", var("Outer"))}),
        var("Outer").member("prototype").set("list", array({object()})),
        with(construct("Outer"), {var("list").call("push", {var("inner")})}),
        erase("Outer"),
    };
    // Clears what earlier code left behind, so that the count holds live objects only. Outer and
    // inner refer to each other, so dropping the name Outer is not enough and a second collection
    // has to free them.
    collectCycles();
    const size_t before = liveObjectCount();
    run(program);
    collectCycles();
    EXPECT_EQ(liveObjectCount(), before);
}

TEST_F(Interpreter, EndsAtAnEndRecordOrAtTheEndOfTheBlock) {
    // The push of constant 9 ends the script at that point, so the 1 below it is the result and
    // the trace is not reached.
    EXPECT_EQ(run({lit(1).actions(), ActionBuilder().push(PushItem::constant(9)), trace("went on")}), "1");
    // An End record inside a function ends the whole program and not only the call, with the top
    // value as the result.
    EXPECT_EQ(run({define("f", {}, {perform(Opcode::End, {2})}), call("f"), trace("went on")}), "2");
    EXPECT_EQ(run(readActionBlock(lit(3).actions().bytesWithoutEnd())), "3");
    // The jump leads to the very end of a block that has no End record, so the interpreter must
    // stop there without a record to read.
    EXPECT_EQ(run(readActionBlock(when(false, {trace("fell in")}).bytesWithoutEnd())), "null");
    EXPECT_THAT(traces(), IsEmpty());
}

TEST_F(Interpreter, SkipsTheActionsThatItDoesNotKnow) {
    ActionBuilder unknown = lit("untouched").actions();
    for (const int code : {0x01, 0x09, 0x2A, 0x31, 0x45, 0x54, 0x69, 0x7F, 0x83, 0x89, 0x8D, 0x8F, 0xA0, 0xC1, 0xFF}) {
        // Each code is given two payload bytes, which must not change the stack either: the string
        // pushed first has to come out unchanged.
        unknown.op(static_cast<Opcode>(code), {0x17, 0x17});
    }
    EXPECT_EQ(run(unknown), "'untouched'");
}

TEST_F(Interpreter, TakesOneStepFewerThanItsBudget) {
    // Builds a script whose trace is exactly action number step: step - 2 fillers that do nothing,
    // then the push, then the trace itself.
    const auto tracingAtStep = [](int step) {
        return ActionBuilder().raw(ActionBuilder::Bytes(step - 2, 0x01)).append(trace(step));
    };
    run(tracingAtStep(limits::kStepsPerRun - 1));
    run(tracingAtStep(limits::kStepsPerRun));
    // With a limit of 200000 the action numbered 199999 still runs and the next one does not.
    EXPECT_THAT(traces(), ElementsAre("199999"));
}

TEST_F(Interpreter, CutsEndlessScriptsAndUnwindsThem) {
    // Three ways never to end: a loop that keeps making calls, a recursion without a bottom, and a
    // jump out of a with block that opens a new one each time without closing the last.
    const ActionBuilder endless[] = {
        loop(true, {call("leaf", {1})}),
        {define("f", {"x"}, {call("f", {1})}), call("f", {1})},
        ActionBuilder().label("again").append(with(self, {local("x", var("missing")), ActionBuilder().jump("again")})),
    };
    run({set("x", "own"), define("leaf", {"x"}, {})});
    for (const ActionBuilder& script : endless) {
        EXPECT_EQ(run({script, ret("finished")}), "null");
        // The functions bind x as a parameter and the last script as a local. All of these must be
        // undone when a script is cut, or the own value of x would be lost.
        EXPECT_EQ(eval(var("x")), "'own'");
    }
}

TEST_F(Interpreter, NestedRunsShareTheCeilings) {
    const ActionBuilder convert = apply(Opcode::ToString, {var("o")});
    const auto runWithToString = [&](const ActionBuilder& body, const ActionBuilder& main) {
        // Both names go on the global object, since toString runs on o and does not see the root's
        // variables. The counter rises before the body, so it counts the runs that began, even
        // those that were cut.
        run({global.set("n", 0), global.set("o", object({{"toString", function({}, {increment("n"), body})}})), main});
        return std::stoi(eval(var("n")));
    };
    // Each toString converts the object again from inside, so only the depth ceiling stops it.
    EXPECT_EQ(runWithToString(convert, convert), limits::kNativeDepth - 1);
    // Each inner run loops until its own budget is gone while the outer loop starts another, so
    // the budget of the turn decides how many begin. The outer loop's own steps can shift that by
    // one.
    EXPECT_NEAR(runWithToString(loop(true, {}), loop(true, convert)), limits::kStepsPerTurn / limits::kStepsPerRun, 1);
    EXPECT_EQ(eval(lit(1) + 1), "2") << "the next turn starts afresh";
}

TEST_F(Interpreter, StopsAtABreakpointUntilItIsCleared) {
    const ActionPtr block = ActionBuilder{define("f", {}, {trace(1), trace(2), ret(3)}), ret(call("f"))}.block();
    _ddAction* body = block->records[0].body.get();
    // Record 2 of the body pushes the second value to trace; records 0 and 1 trace the first.
    ddAction_setBreakpoint(body, 2);
    _ddActionContext context(player(), root());
    ddActionContext_setAction(&context, block);
    _ddActionContext* current = &context;
    // Running again without clearing stops at the same record and traces nothing more. Meanwhile
    // current points to the context of the function and not to the outer one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(ddActionContext_execute(player(), &current).tag(), ValueTag::Breakpoint);
        EXPECT_EQ(ddActionContext_getLabel(current).view(), "f");
        EXPECT_EQ(ddActionContext_getActionOffset(current), 2);
    }
    ddAction_clearBreakpoint(body, 2);
    // Runs the stopped record by hand, with pc already moved past it, and lets the loop go on from
    // there. When f returns, current is the outer context again.
    dd_doBytecodeAction(player(), &current, current->pc++);
    EXPECT_EQ(describe(ddActionContext_execute(player(), &current)), "3");
    EXPECT_EQ(current, &context);
    EXPECT_THAT(traces(), ElementsAre("1", "2"));
}

TEST_F(Interpreter, ClosingTheMovieEndsEveryRun) {
    // The movie is closed from a toString that is itself called from a running script, so two runs
    // are open at that moment. Both have to stop, and so does the next block of the chain.
    const Expr closing = object({{"toString", function({}, {call("closeMovie"), trace("inner")})}});
    const ActionPtr chain = ActionBuilder{trace("first"), apply(Opcode::ToString, {closing}), trace("outer")}.block();
    chain->next = trace("next block").block();
    ddAction_execute(player(), chain, root());
    EXPECT_THAT(traces(), ElementsAre("first"));
    EXPECT_FALSE(ddPlayer_isBusy(player()));
}

TEST_F(Interpreter, RunsAChainInOneContextAndAFunctionsBodyAsAHandler) {
    // The return ends only its own block. The next one takes over the stack, where "handed on" is
    // still on top, as the returned 1 is not put there.
    const ActionPtr chain = ActionBuilder{lit("handed on").actions(), ret(1), trace("skipped")}.block();
    chain->next = perform(Opcode::Trace).block();
    ddAction_execute(player(), chain, root());
    EXPECT_THAT(takeTraces(), ElementsAre("handed on"));

    const ActionBuilder body = {trace(reg(1).member("a")), trace(reg(2)), trace(strictEquals(reg(1), self))};
    const ActionBuilder handler = define2("f", {"a", {"b", 2}}, body, {.preload = Preload::This});
    run({set("a", "own"), setReg(2, "global")});
    // Runs the body directly, without a call, so both parameters are null and register 1 holds
    // this. The parameter a hides the root's own a even when read as a member of this; that value
    // and the player's register 2 have to be back afterwards.
    ddAction_execute(player(), handler.block()->records[0].body, root());
    EXPECT_THAT(takeTraces(), ElementsAre("null", "null", "true"));
    EXPECT_EQ(eval(var("a") + reg(2)), "'ownglobal'");
}

}  // namespace
