/*
 * Exercises the script object model from two sides: direct calls to its C-style functions, and
 * small scripts assembled from builder expressions and executed through run, eval and expectAll.
 * Both sides meet in scope, the fixture's object, so a property set by one can be read by the
 * other. Results are compared as the text that show gives, which also tells types apart: 2 is an
 * int and 2d a double. The heap tests note liveObjectCount first and compare it at the end, so a
 * reference left in a local or in scope changes their outcome.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <thread>

#include "action/native_args.h"
#include "action/object_model_fixture.h"
#include "graphics/matrix.h"

using namespace script;

namespace {

_ddActionValue number(int value) { return dd_newActionValue_int(value); }
_ddActionValue real(double value) { return dd_newActionValue_double(value); }
_ddActionValue text(std::string_view value) { return dd_newActionValue_string(value); }
// Passes no context, so the property is read from the host's side and not by a running script. The
// two can differ: with numeric stored as 0, this returns 0 while a script that reads the same
// property gets 16.
_ddActionValue read(_ddActionObject* object, const char* name) {
    return ddActionObject_getProperty(nullptr, object, name);
}

using Values = ObjectModelFixture;
using Tables = ObjectModelFixture;
using Objects = ObjectModelFixture;
using Calls = ObjectModelFixture;
using Contexts = ObjectModelFixture;
using Heap = ObjectModelFixture;

TEST_F(Values, ConvertByTheDialectsTables) {
    const struct {
        _ddActionValue value;
        const char* text;
        double real;
        // Doubles round down and clamp, so -2.25 gives -3 and 1e20 gives INT32_MAX. Strings follow
        // C's prefixes: "0x1A" is 26 and "-010" is octal, hence -8.
        int32_t integer;
        // An int keeps its bits, so INT32_MIN becomes 0x80000000, whereas a negative double clamps
        // to 0. A string gives the bits of its signed result: "5000000000" stops at INT32_MAX
        // here, not at UINT32_MAX.
        uint32_t natural;
        // Strings are read as decimal here, so "0x1A" stops at the x and gives 0, and "-010" gives
        // -10. A value made as a long yields its number through this conversion, while the double,
        // int and unsigned ones give 0.
        int64_t wide;
        // A string is true unless it is empty, so "0" is true. NaN is true as well, while -0.0 is
        // false.
        bool truth;
    } cases[] = {
        {ddNullValue, "null", 0, 0, 0, 0, false},
        {ddUndefValue, "undefined", 0, 0, 0, 0, false},
        {ddTrueValue, "true", 1, 1, 1, 1, true},
        {number(INT32_MIN), "-2147483648", INT32_MIN, INT32_MIN, 0x80000000, INT32_MIN, true},
        {dd_newActionValue_long(5), "[type unknown]", 0, 0, 0, 5, false},
        {real(100), "100", 100, 100, 100, 100, true},
        {real(-2.25), "-2.25", -2.25, -3, 0, -3, true},
        {real(1e-7), "0", 1e-7, 0, 0, 0, true},
        {real(-0.0), "-0", 0, 0, 0, 0, false},
        {real(1e20), "100000000000000000000", 1e20, INT32_MAX, UINT32_MAX, INT64_MAX, true},
        {real(-INFINITY), "-Infinity", -INFINITY, INT32_MIN, 0, INT64_MIN, true},
        {real(NAN), "NaN", NAN, 0, 0, 0, true},
        {text(""), "", NAN, 0, 0, 0, false},
        {text("0"), "0", 0, 0, 0, 0, true},
        {text("px"), "px", NAN, 0, 0, 0, true},
        {text(" +12.5px"), " +12.5px", 12.5, 12, 12, 12, true},
        {text("0x1A"), "0x1A", 26, 26, 26, 0, true},
        {text("-010"), "-010", -10, -8, 0xFFFFFFF8, -10, true},
        {text("5000000000"), "5000000000", 5e9, INT32_MAX, INT32_MAX, 5'000'000'000, true},
        {text("-99999999999999999999"), "-99999999999999999999", -1e20, INT32_MIN, 0x80000000, INT64_MIN, true},
        {dd_newActionValue_object(scope), "[type Object]", NAN, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ddActionValue_getStringValue(nullptr, c.value).view(), c.text);
        // NaN is an expected result for several rows and does not equal itself, so a plain
        // comparison would fail on them.
        EXPECT_THAT(ddActionValue_getDoubleValue(c.value), testing::NanSensitiveDoubleEq(c.real));
        EXPECT_EQ(ddActionValue_getIntValue(c.value), c.integer);
        EXPECT_EQ(ddActionValue_getUnsignedValue(c.value), c.natural);
        EXPECT_EQ(ddActionValue_getLongValue(c.value), c.wide);
        EXPECT_EQ(ddActionValue_getBooleanValue(c.value), c.truth);
    }
    // The number is written out in full: 309 digits and the sign make 310 characters, which a
    // shorter fixed buffer could not hold.
    EXPECT_EQ(ddActionValue_getStringValue(nullptr, real(-1.7976931348623157e308)).size(), 310u);
    // An int wraps around and stays an int; it is not widened to a double.
    EXPECT_EQ(show(ddActionValue_increment(number(INT32_MAX))), "-2147483648");
    // A string operand is converted first, and the result is a double even for a whole number.
    EXPECT_EQ(show(ddActionValue_decrement(text("3"))), "2d");
    // Entries are scaled by 1024, and strings are converted on the way: 0.5 becomes 512 and "-1"
    // becomes -1024. With five entries instead of six the whole array is passed over and the
    // identity comes back.
    EXPECT_EQ(ddActionValue_getMatrixValue(run(ret(array({2, 0.5, "-1", 2, 10, 20})))),
              dd_makeMatrix(2048, 512, -1024, 2048, 10240, 20480));
    EXPECT_EQ(ddActionValue_getMatrixValue(run(ret(array({2, 0, 0, 2, 10})))), ddIdentityMatrix);
}

TEST_F(Values, AskAnObjectForItsTextOnlyWithAContext) {
    _ddActionContext context(&*player, scope.get());
    // Builds an object whose toString returns the given answer. The conversion can call it only
    // when it has a context to run the function in.
    const auto answering = [&](const Expr& answer) {
        return run(ret(object({{"toString", function({}, ret(answer))}})));
    };
    EXPECT_EQ(ddActionValue_getStringValue(&context, answering("me")).view(), "me");
    EXPECT_EQ(ddActionValue_getStringValue(nullptr, answering("me")).view(), "[type Object]");
    // An answer that is not a string is dropped in favour of the default text; 5 does not become
    // "5".
    EXPECT_EQ(ddActionValue_getStringValue(&context, answering(5)).view(), "[type Object]");
    EXPECT_EQ(ddActionValue_getStringValue(&context, run(ret(var("Array")))).view(), "[type Function]");
}

TEST_F(Tables, HashWithTheSignCarriedAlong) {
    // The hash shifts by four bits and adds the character: 0x61 * 16 + 0x62 = 0x672.
    EXPECT_EQ(dd_hashFunction("ab"), 0x672u);
    // The seventh character brings the sum to 0x6789ABC7. Its top nibble, moved down by 24 bits,
    // is 0x60; that is folded into the low byte, C7 to A7, and the nibble itself is cleared.
    EXPECT_EQ(dd_hashFunction("abcdefg"), 0x0789ABA7u);
    EXPECT_EQ(dd_hashFunction("abcdefgh"), 0x089ABAA8u);
    // Here the sum is 0x89ABAAE9, whose top bit is set. The signed shift turns 0x80000000 into
    // 0xFFFFFF80, so the fold flips the upper bits too and gives 0xF6545569. An unsigned shift
    // would give another bucket.
    EXPECT_EQ(dd_hashFunction("abcdefghi"), 0xF6545569u);
}

TEST_F(Tables, HideOlderEntriesAndKeepToTheirFlags) {
    const HashPtr table = dd_newActionHash_size(16);
    // Adding does not replace: three entries named x now exist, and a lookup finds the newest.
    // removeValue takes off that newest one, the 3, while removeChild picks the entry that holds
    // the given object even though it lies beneath the others. The 2 is left.
    ddActionHash_addValue(table.get(), "x", dd_newActionValue_object(scope));
    ddActionHash_addValue(table.get(), "x", number(2));
    ddActionHash_addValue(table.get(), "x", number(3));
    EXPECT_EQ(show(ddActionHash_findValue(table.get(), "X")), "undefined");
    ddActionHash_removeValue(table.get(), "x");
    ddActionHash_removeChild(table.get(), "x", scope.get());
    EXPECT_EQ(show(ddActionHash_findValue(table.get(), "x")), "2");
    EXPECT_EQ(table->entryCount, 1);

    // ReadOnly makes the setValue below a no-op, and Permanent does the same for removeValue. The
    // rehash to 7 buckets must carry both x and k over, hence the count of 2.
    ddActionHash_addValue_flags(table.get(), "k", number(1), {PropertyFlag::ReadOnly, PropertyFlag::Permanent});
    ddActionHash_setValue(table.get(), "k", number(2));
    ddActionHash_removeValue(table.get(), "k");
    ddActionHash_rehash(table.get(), 7);
    EXPECT_EQ(show(ddActionHash_findValue(table.get(), "k")), "1");
    EXPECT_EQ(table->entryCount, 2);
}

// The bucket numbers are the character codes modulo 31: 97 and 66 both leave 4, 98 leaves 5 and
// 122 leaves 29. Within bucket 4, "B" was added after "a" and so comes first.
TEST_F(Tables, EnumerateFromTheLastBucketAndTheNewestEntry) {
    // "B" and "a" share bucket 4; "b" has 5 and "z" 29.
    for (const char* name : {"a", "z", "B", "b"}) ddActionObject_setProperty2(scope.get(), name, ddTrueValue);
    ddActionHash_addValue_flags(&scope->properties, "hidden", ddTrueValue, PropertyFlag::Hidden);
    const Ref<ddActionArray> keys = dd_newActionArray();
    _ddActionStack stack;
    ddActionHash_pushKeys(&scope->properties, &stack);
    // The stack's values become the array's elements as they lie, so the text shows the keys in
    // the order in which they were pushed.
    keys->elements = stack.values;
    EXPECT_EQ(show(dd_newActionValue_object(keys)), "['z', 'b', 'B', 'a']");
}

TEST_F(Objects, InheritAndAnswerTheKnownNames) {
    // o holds y itself, but as undefined, and the lookup then goes on to base and finds 2. The
    // link is set under an upper-case spelling and read in lower case, so this name ignores case.
    run({set("base", object({{"x", 1}, {"y", 2}})), set("o", object({{"y", undefined()}, {"numeric", 0}})),
         var("o").set("__PROTO__", var("base"))});
    expectAll({
        {var("o")["x"], "1"},
        {var("o")["y"], "2"},
        {var("o")["numeric"], "16"},
        {var("o")["__proto__"]["x"], "1"},
        {var("o")["this"]["x"], "1"},
        {typeOf(var("o")["_global"]["Math"]), "'object'"},
        {var("o").call("clone")["x"], "undefined"},
        {var("base").call("clone")["x"], "1"},
        {var("o").call("watch", {"x", 1}), "null"},
    });
    EXPECT_EQ(show(read(heldObject(read(scope.get(), "o")), "numeric")), "0");
    // Assigning a number as the prototype cuts the link to base. A property put on Object's
    // prototype is not seen by a new plain object, whereas one put on Array's prototype is seen by
    // an array.
    run({var("o").set("__proto__", 5), var("Object")["prototype"].set("z", 1), var("Array")["prototype"].set("z", 2)});
    expectAll({{var("o")["x"], "undefined"}, {construct("Object")["z"], "undefined"}, {array()["z"], "2"}});
}

TEST_F(Objects, RefuseACycleAndEndALookupAtTheCeiling) {
    // Lengthened at its far end, the chain passes the ceiling without any one change showing it.
    std::vector<Ref<_ddActionObject>> chain{dd_newActionString("")};
    for (int i = 0; i < 5000; ++i) {
        // Strings and plain objects alternate, so neighbouring links differ in class and a lookup
        // cannot carry one link's property method over to the next.
        chain.push_back(i % 2 ? dd_newActionObject() : dd_newActionString(""));
        ddActionObject_cacheGetPropertyMethod(chain[i].get());
        ddActionObject_setPrototype(chain[i].get(), chain[i + 1].get());
    }
    // From the start, 200 links are still within the ceiling and 4000 are beyond it, so the lookup
    // for "far" ends with undefined instead of walking on.
    ddActionObject_setProperty2(chain[200].get(), "near", number(1));
    ddActionObject_setProperty2(chain[4000].get(), "far", number(2));
    EXPECT_EQ(show(read(chain[0].get(), "near")), "1");
    EXPECT_EQ(show(read(chain[0].get(), "far")), "undefined");

    // The last object is tried as its own prototype, then linked to one ten places back, then to
    // the start, which lies further away than a lookup walks. The refused change must leave the
    // previous prototype in place.
    for (const int closing : {5000, 4990, 0}) {
        ddActionObject_setPrototype(chain.back().get(), chain[closing].get());
        EXPECT_EQ(chain.back()->prototype, ddActionObjectClass);
    }
}

TEST_F(Objects, DoNotPassForTheClassWhoseHooksTheyBorrow) {
    // Reading a property of f comes before the clone, so the copy is taken from a function on
    // which a lookup has already run. The copy still must not answer as a function.
    run({set("fake", object()), var("fake").set("__proto__", var("Array")["prototype"]), set("f", function({}, {})),
         var("f")["x"], set("copy", var("f").call("clone")), set("o", object({{"pop", array()["pop"]}}))});
    expectAll({
        {var("fake")["length"], "undefined"},
        {var("copy")["prototype"], "undefined"},
        {var("o").call("pop"), "undefined"},
    });
}

TEST_F(Objects, FunctionsMakeTheirPrototypeOnce) {
    // The first mention of the prototype creates it, and x is stored there. Constructing from f
    // later finds x, which shows that the same object is used again.
    run({define("f", {}, set("ran", true)), var("f")["PROTOTYPE"].set("x", 1)});
    expectAll({
        {construct("f")["x"], "1"},
        {typeOf(var("f")["prototype"]["constructor"]), "'function'"},
        {function({}, ret(1)).call("call", {1, 2}), "null"},
        {typeOf(var("Function")["prototype"]["apply"]), "'function'"},
    });
    // An object assigned by the script is taken as it is, without a constructor entry. After 5 is
    // assigned, the next read gives a prototype whose constructor is a function again.
    run(var("f").set("prototype", object()));
    EXPECT_EQ(eval(var("f")["prototype"]["constructor"]), "undefined");
    run(var("f").set("prototype", 5));
    EXPECT_EQ(eval(typeOf(var("f")["prototype"]["constructor"])), "'function'");
    EXPECT_EQ(heldObject(run(ret(construct("Object"))))->creationScope, scope.get());
}

TEST_F(Calls, TakeExactlyTheGivenArguments) {
    ddActionObject_addNativeMethod(
        scope.get(), "native",
        [](_ddActionObject*, _ddActionContext* context, int argc) {
            // The count is the number that the caller passed, while reading an index beyond it
            // gives undefined. With three arguments the third is counted and leaves the stack,
            // although it is not read.
            const NativeArgs args(context, argc, 2);
            return text(std::to_string(args.count()) + ' ' + show(args[0]) + ' ' + show(args[1]));
        },
        2);
    ddActionObject_addExternMethod(
        scope.get(), "host",
        [](const _ddActionValue* arguments, int argc) {
            const Ref<ddActionArray> seen = dd_newActionArray();
            // One value more than argc is copied, because the object of the call follows the
            // arguments. It comes directly after those given, without padding: one argument yields
            // [1, object] although two are declared.
            seen->elements.assign(arguments, arguments + argc + 1);
            return dd_newActionValue_object(seen);
        },
        2);
    run({define("script", {"a"}, ret(var("arguments"))),
         define2("fast", {{"a", 3}, {"b", 9}}, ret(array({reg(2), reg(3), reg(9), reg(2)["callee"]["tag"]})),
                 {4, {Preload::This, Preload::Arguments}}),
         var("fast").set("tag", 7)});
    // The 0 lies on the stack beneath each call.
    expectAll({
        {array({call("native"), 0}), "['0 undefined undefined', 0]"},
        {array({call("native", {1}), 0}), "['1 1 undefined', 0]"},
        {array({call("native", {1, 2, 3}), 0}), "['3 1 2', 0]"},
        {array({call("host", {1}), 0}), "[[1, [type Object]], 0]"},
        {array({call("host", {1, 2, 3}), 0}), "[[1, 2, 3, [type Object]], 0]"},
        {array({call("script", {1, 2, 3}), 0}), "[[1, 2, 3], 0]"},
        {array({call("fast", {1, 2}), 0}), "[[[1, 2], 1, null, 7], 0]"},
        {array({call("missing", {1, 2}), 0}), "[null, 0]"},
    });
}

TEST_F(Calls, ReachAClassThatAPlayerAdded) {
    const NativeEntry same = [](_ddActionObject* self, _ddActionContext* context, int argc) {
        // Nothing reads args, yet constructing it takes the call's arguments into account even
        // when a method declares none.
        const NativeArgs args(context, argc, 0);
        return dd_newActionValue_object(self);
    };
    _ddActionClass* added = ddPlayer_addClass(&*player, "Added", same, 0);
    ddActionClass_addNativeMethod(added, "same", same, 0);
    const _ddActionValue instance = run(ret(construct("Added")));
    EXPECT_TRUE(ddActionObject_isKindOfClass(heldObject(instance), added));
    EXPECT_FALSE(ddActionObject_isKindOfClass(scope.get(), added));

    _ddActionContext context(&*player, scope.get());
    _ddActionContext* current = &context;
    ddActionContext_pushValue(current, number(1));
    // The call claims 1000 arguments while one value lies on the stack. Afterwards the stack must
    // hold the result and nothing else.
    ddActionObject_callMethod(heldObject(instance), "same", &current, 1000);
    ASSERT_EQ(ddActionStack_count(&context.stack), 1);
    EXPECT_EQ(heldObject(ddActionContext_popValue(current)), heldObject(instance));
}

TEST_F(Calls, BindMoreThan127Parameters) {
    std::vector<std::string> names;
    std::vector<_ddActionValue> arguments;
    // 255 parameters exceed what a signed byte can count, so a count kept in one would turn
    // negative and the last names would stay unbound.
    for (int i = 0; i < 255; ++i) {
        names.push_back("p" + std::to_string(i));
        arguments.push_back(number(i));
    }
    const _ddActionValue last = run(ret(function(names, ret(var("p254")))));
    // The list ends with the object on which the function is called, after the 255 arguments. With
    // null in that place the body does not run and the result is null, not 254.
    arguments.push_back(dd_newActionValue_object(scope));
    EXPECT_EQ(show(ddActionObject_callFunction(&*player, last, arguments)), "254");
    EXPECT_EQ(scope->properties.entryCount, 0);
    arguments.back() = ddNullValue;
    EXPECT_EQ(show(ddActionObject_callFunction(&*player, last, arguments)), "null");
}

TEST_F(Contexts, TakeEachLocalOutOfTheTableThatItWentInto) {
    const Ref<_ddActionObject> other = dd_newActionObject();
    ddActionObject_setProperty2(scope.get(), "x", number(0));
    _ddActionContext outer(&*player, scope.get());
    _ddActionContext* current = &outer;

    // pushContext moves current to the new context and returns it, so the local belongs to the
    // pushed context while its entry goes into scope's table.
    ddActionContext_addLocal(ddActionContext_pushContext(&current, scope.get()), "x", number(1));
    ddActionContext_addLocal(ddActionContext_pushContext(&current, scope.get()), "x", number(2));
    ddActionContext_addLocal(current, "gone", number(3));
    // The local's entry is replaced by another of the same name. Popping the context must leave
    // this new entry alone, so removal cannot go by name.
    ddActionHash_removeValue(&scope->properties, "gone");
    ddActionObject_setProperty2(scope.get(), "gone", number(4));
    // Locals added from here on go into the other table, while x and gone stay recorded against
    // scope. The pop must therefore clean two tables.
    current->scope = other;
    ddActionContext_addLocal_noName(current, number(5));
    EXPECT_EQ(show(read(other.get(), "_loc0")), "5");

    ddActionContext_popContext(&current);
    EXPECT_EQ(show(read(scope.get(), "x")), "1");
    EXPECT_EQ(show(read(scope.get(), "gone")), "4");
    EXPECT_EQ(other->properties.entryCount, 0);
    ddActionContext_unwind(&current);
    EXPECT_EQ(current, &outer);
    EXPECT_EQ(show(read(scope.get(), "x")), "0");
}

TEST_F(Contexts, EndWithTheOutermostHoweverManyThereAre) {
    ContextPtr outer = dd_newActionContext(&*player, scope.get());
    _ddActionContext* current = outer.get();
    // The contexts are not popped one by one; destroying the outermost must end them. The number
    // is large enough that a stack frame for each could exhaust the thread's stack.
    for (int i = 0; i < 100'000; ++i) {
        ddActionContext_addLocal(ddActionContext_pushContext(&current, scope.get()), "n", number(i));
    }
    outer.reset();
    EXPECT_EQ(scope->properties.entryCount, 0);
    EXPECT_EQ(scope->referenceCount(), 1);
}

TEST_F(Heap, FreesALongChainWithoutRecursion) {
    const size_t before = liveObjectCount();
    _ddActionValue head;
    for (int i = 0; i < 200'000; ++i) {
        const Ref<ddActionArray> link = dd_newActionArray();
        // Each new array holds the previous one, so head ends up owning a chain of 200,000.
        // Dropping it must free them by reference counts alone, as no collection is run here.
        ddActionArray_append(link.get(), head);
        head = dd_newActionValue_object(link);
    }
    head = ddNullValue;
    EXPECT_EQ(liveObjectCount(), before);
}

TEST_F(Heap, CollectsCyclesAndNothingThatIsHeld) {
    const size_t before = liveObjectCount();
    // The inner function is held by the outer one's body, and holds the outer one.
    run({define("outer", {}, ret(function({}, ret(7)))), call("outer").set("maker", var("outer")),
         var("outer")["prototype"], set("a", array()), var("a").call("push", {var("a")}),
         set("x", construct("XML", {"<a><c/><b/></a>"})), var("x")["firstChild"]["firstChild"].set("top", var("x")),
         var("x")["firstChild"]["childNodes"]});
    // Two things are held from outside: the XML node b and the body of outer. The body keeps the
    // inner function alive, and through its maker property also outer, even after the names are
    // erased. Node b does not hold its parent, so after the collection its parentNode is null.
    _ddActionValue sibling = run(ret(var("x")["firstChild"]["lastChild"]));
    ActionPtr body = ddActionFunction_getBytecodeAction(ddActionObject_getFunctionNamed(scope.get(), "outer").get());
    run({erase("outer"), erase("a"), erase("x")});

    collectCycles();
    ddActionObject_setProperty2(scope.get(), "b", sibling);
    ddActionObject_setProperty2(scope.get(), "again", dd_newActionValue_function(dd_newActionBytecodeFunction(body)));
    expectAll({
        {var("b")["nodeName"], "String('b')"},
        {var("b")["parentNode"], "null"},
        {call("again").construct("maker")["constructor"]["prototype"]["NUMERIC"], "16"},
    });

    // With these holders gone the objects still refer to one another, so reference counts cannot
    // reach zero. The count stays above the start until the second collection.
    sibling = ddNullValue;
    body = nullptr;
    ddActionObject_clearProperties(scope.get());
    EXPECT_GT(liveObjectCount(), before);
    collectCycles();
    EXPECT_EQ(liveObjectCount(), before);
}

TEST_F(Heap, KeepsAHeldFunctionWhoseDefinerIsCollected) {
    // Asking outer for its prototype creates an object whose constructor refers back to outer.
    // That cycle is why erasing the name does not free it and a collection is needed.
    const _ddActionValue inner =
        run({define("outer", {}, ret(function({}, ret(7)))), var("outer")["prototype"], ret(call("outer"))});
    const Weak<_ddActionObject> outer = heldObject(read(scope.get(), "outer"));
    run(erase("outer"));
    collectCycles();
    EXPECT_FALSE(outer);
    EXPECT_EQ(show(ddActionObject_callFunction2(&*player, scope.get(), ddActionValue_getFunctionValue(inner), {})),
              "7");
}

TEST_F(Heap, StaysFlatWhileScriptsKeepMakingCycles) {
    const size_t before = liveObjectCount();
    for (int frame = 0; frame < 200; ++frame) {
        // Each pass replaces o and leaves behind an object that refers to itself. 200 frames make
        // 20,000 of them, so the bound fails unless collectCyclesIfGrown frees them along the way.
        run(forLoop("i", 0, 100, {set("o", object()), var("o").set("self", var("o"))}));
        collectCyclesIfGrown();
        ASSERT_LT(liveObjectCount(), 2 * before + 2000);
    }
}

TEST_F(Heap, AdoptsWhatAnotherThreadBuilt) {
    _ddActionValue built;
    std::thread host([&built] {
        // Objects built in this scope stay out of the test thread's count until adopt. Without
        // that, the collection and the count running in parallel below could meet half-built
        // objects.
        const DetachedObjects detached;
        const Ref<ddActionArray> list = dd_newActionArray();
        const Ref<_ddActionObject> item = dd_newActionObject();
        ddActionObject_setProperty2(item.get(), "list", dd_newActionValue_object(list));
        ddActionArray_append(list.get(), dd_newActionValue_object(item));
        built = dd_newActionValue_object(list);
    });
    collectCycles();
    const size_t before = liveObjectCount();
    host.join();
    EXPECT_EQ(liveObjectCount(), before);
    // The list and the item in it are the two objects added. They refer to each other, so clearing
    // built is not enough and a collection must free them.
    adopt(built);
    EXPECT_EQ(liveObjectCount(), before + 2);
    built = ddNullValue;
    collectCycles();
    EXPECT_EQ(liveObjectCount(), before);
}

TEST_F(Heap, LeavesSafeShellsOfWhatOutlivesTheEngine) {
    const _ddActionValue list = run(ret(array({object(), var("Date")})));
    const _ddActionValue classRecord = run(ret(var("Array")["prototype"]));
    // The list and the class record outlive their classes. They stay readable but have lost their
    // contents: the array shows no elements and push is gone.
    destroyBuiltins();
    EXPECT_EQ(ddActionArrayClass, nullptr);
    EXPECT_EQ(show(list), "[]");
    EXPECT_EQ(show(read(heldObject(classRecord), "push")), "undefined");

    // A new global object and a new scope bring the classes back, so a script can construct an
    // array again.
    player->globalObject = buildGlobalObject();
    scope = dd_newActionObject();
    EXPECT_EQ(eval(construct("Array", {1, 2}).call("join")), "'1,2'");
}

TEST(Turns, ShareOneBudgetUntilTheOutermostEnds) {
    {
        const ScriptTurn outer;
        EXPECT_TRUE(ScriptTurn::charge(limits::kStepsPerTurn - 10));
        // A nested turn gets no budget of its own. Ten steps are left of the outer one, and
        // joining 1001 characters costs more, so the join fails and the budget counts as used up.
        const ScriptTurn inner;
        EXPECT_FALSE(ScriptText::join(std::string(1000, 'a'), "b"));
        EXPECT_TRUE(ScriptTurn::exhausted());
    }
    const ScriptTurn next;
    EXPECT_TRUE(ScriptText::join(std::string(1000, 'a'), "b"));
    // The budget is fresh, yet the result would be one byte longer than kStringBytes and is
    // refused.
    EXPECT_FALSE(ScriptText::join(std::string(limits::kStringBytes, 'a'), "b"));
}

}  // namespace
