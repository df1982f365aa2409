/*
 * Meets the natives, property hooks and members of the script classes with `this` values,
 * arguments and property values of many kinds, and checks that each answers without upsetting the
 * script around it. A fixture enters a scratch folder and shows a movie whose first frame is
 * played, and from that stage one function builds the expressions for the `this` values. Natives
 * are found on the script heap and called from C++, while hooks and members are reached through
 * scripts that the stage runs. The last two tests pin exact answers, for members on a plain object
 * and for clips without a display.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "action/classes/array_class.h"
#include "action/context.h"
#include "action/function.h"
#include "action/interpreter/opcodes.h"
#include "action/script_heap.h"
#include "support/fake_host.h"
#include "support/scratch_folder.h"
#include "support/stage.h"

using namespace script;
using namespace swf;

namespace {

/// "saveBitmap" takes any of the values for a path.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& path) { std::filesystem::current_path(path); }
    ~WorkingFolder() { std::filesystem::current_path(previous_); }

private:
    // Initialised before the constructor's body changes the folder, so it holds the one to return
    // to.
    std::filesystem::path previous_ = std::filesystem::current_path();
};

/// On the root and again in a clip "a": a clip "inner", a button "go" and a text field "t" bound to "shown".
MovieBuilder movieOfEveryKind() {
    // Both timelines use the depths 1 to 3 only. The script that makes the further kinds adds its
    // own clips at 4 and 5, so a new placement here should stay below those.
    MovieBuilder movie;
    const Id box = movie.sprite(movie.box(kRed, 10, 10));
    const Id button = movie.button(movie.box(kBlue, 10, 10));
    const Id field = movie.editText({.text = "text", .variable = "shown"});
    Timeline outer;
    outer.place(1, box, {.name = "inner"});
    outer.place(2, button, {.name = "go", .matrix = at(20, 0)});
    outer.place(3, field, {.name = "t", .matrix = at(0, 20)});
    movie.place(1, movie.sprite(outer), {.name = "a", .matrix = at(10, 10)});
    movie.place(2, button, {.name = "go", .matrix = at(50, 50)});
    movie.place(3, field, {.name = "t"});
    return movie;
}

/// A plain object that has borrowed the hooks and members of the class whose prototype this is.
Expr borrowing(const Expr& prototype) { return object({{"__proto__", prototype}}); }

/// `this` values of every kind, as the scripts of the stage name them. The stage has played its first frame.
Exprs everyKindOfThis(Stage& stage) {
    // The duplicate is removed again after "gone" and "goneButton" have taken hold of it and of
    // its button, which gives a clip and a button that outlive their display. The button has to be
    // fetched before the removal, as it is found through the clip.
    stage.run({
        var("a").call("createEmptyMovieClip", {"made", 4}),
        set("gone", var("a").call("duplicateMovieClip", {"twin", 5})),
        set("goneButton", var("twin")["go"]),
        var("twin").call("removeMovieClip"),
    });
    // The last child of the element is the text node, so the list gets a node without a tag name
    // as well as the document and a loose element.
    const Expr xml = construct("XML", {"<a k='v'><b/>text</a>"});
    // The undefined value has to stay at index 1: the test of the natives accepts undefined there
    // alone, and so notices a kind that could not be made.
    return {
        null(),
        undefined(),
        -1,
        INT32_MAX,
        2.5,
        true,
        "",
        "a/b",
        object(),
        function({}, {}),
        array({1, "b"}),
        var("Array")["prototype"],
        construct("String", {"abc"}),
        construct("Date"),
        construct("File"),
        xml,
        xml["firstChild"]["lastChild"],
        construct("XML").call("createElement", {"e"}),
        var("Key"),
        var("Mouse"),
        var("Math"),
        construct("Color", {var("_root")}),
        construct("Color", {var("gone")}),
        construct("Sound"),
        construct("Sound", {var("a")}),
        var("_root"),
        var("a"),
        var("a")["inner"],
        var("a")["made"],
        var("gone"),
        construct("MovieClip"),
        var("go"),
        var("t"),
        var("a")["go"],
        var("a")["t"],
        var("goneButton"),
        borrowing(var("Array")["prototype"]),
        borrowing(var("String")["prototype"]),
        borrowing(var("XML")["prototype"]),
        borrowing(var("MovieClip")["prototype"]),
        borrowing(var("Sound")["prototype"]),
        borrowing(var("File")["prototype"]),
        borrowing(var("go")["__proto__"]),
        borrowing(var("t")["__proto__"]),
    };
}

/// A shown movie with something of every kind on it, and a host and a folder for what its members reach.
class StageOfEveryKind : public testing::Test {
protected:
    // Runs after the members are built and before a test's body, since the kinds refer to clips,
    // buttons and fields that stand on the stage only once a frame has been played.
    StageOfEveryKind() { stage.frame(); }

    const FakeHost host;
    const ScratchFolder folder;
    // Declared after the scratch folder, whose path it needs, and so destroyed before it: the
    // process has left the folder by the time that goes. The stage comes last and is destroyed
    // first, while the host and the folder are still there.
    const WorkingFolder working{folder.root()};
    Stage stage{movieOfEveryKind()};
};

using EveryNative = StageOfEveryKind;
using EveryPropertyHook = StageOfEveryKind;
using EveryMember = StageOfEveryKind;

// The natives are called directly: ddActionFunction_call would even out a stack that one of them left unbalanced.
TEST_F(EveryNative, TakesItsDeclaredArgumentsWhateverTheyAndThisAre) {
    std::vector<_ddActionValue> values;
    // Evaluated once for the whole test. What one native does to an object, such as removing a
    // clip, is still there when the next one gets it.
    for (const Expr& expression : everyKindOfThis(stage)) values.push_back(stage.evaluate(expression));
    for (size_t i = 0; i < values.size(); ++i) ASSERT_FALSE(values[i].isUndefined() && i != 1) << "value " << i;

    int natives = 0;
    size_t next = 0;
    // Walking the heap finds a native through its function object, whatever its name and class, so
    // a newly added one is covered without a list to keep.
    for (const Ref<_ddActionObject>& object : ScriptHeap::all()) {
        const auto* function = instanceOf<_ddActionFunction>(object.get());
        // "asyTask" would start threads that wait for the lock which the stage holds.
        if (!function || !function->nativeEntry || function->nativeEntry == ddAction_asyTask) continue;
        ++natives;
        for (const _ddActionValue& self : values) {
            // Goes from no argument to 7, so a native meets both fewer and more arguments than it
            // declares.
            for (int argc = 0; argc <= 7; ++argc) {
                const BusyScope busy(stage.player());
                _ddActionContext context(stage.player(), stage.rootObject());
                // One value lies below the arguments. A native that takes its declared number
                // brings the count back to exactly 1; 0 would mean that it took one too many, and
                // 2 that it left one.
                ddActionContext_pushValue(&context, ddTrueValue);
                // A fixed count gets that many values whatever argc says. With a count of 2, argc
                // 1 pushes undefined and then one value, and argc 7 pushes two values. A native
                // for any number finds exactly argc.
                const int taken = function->declaredCount == kAnyArgumentCount ? argc : function->declaredCount;
                // The last argument is pushed first, so that the first one lies on top.
                for (int i = taken - 1; i >= 0; --i) {
                    // A fixed sequence instead of a random one, so that a failure comes back on
                    // the next run. From 0 it goes 1, 32, 993, which picks the indexes 1, 32 and
                    // 25 out of the 44 values.
                    next = next * 31 % 65'537 + 1;
                    ddActionContext_pushValue(&context, i < argc ? values[next % values.size()] : ddUndefValue);
                }
                function->nativeEntry(heldObject(self), &context, argc);
                ASSERT_EQ(ddActionStack_count(&context.stack), 1)
                    << "native " << natives << ", " << argc << " arguments";
                // An array that has come to contain itself would use up a whole turn each time that it is printed.
                if (auto* list = instanceOf<ddActionArray>(self)) list->elements = {ddTrueValue, ddNullValue};
                // Some natives ask the player to close or reload; the request is dropped so that
                // the following call does not meet it.
                stage.player()->requests.clear({PlayerRequest::Close, PlayerRequest::Reload});
            }
        }
    }
    // Keeps the test from passing because the walk found few natives or none.
    EXPECT_GT(natives, 150);
}

/// Every name that a class hook answers or acts on, in some of the spellings that scripts use.
const char* const kHookedNames[] = {
    "length",
    "LENGTH",
    "0",
    "",
    "7",
    "size",
    "text",
    "TEXT",
    "itemheight",
    "itemwidth",
    "linenum",
    "scroll",
    "hscroll",
    "_height",
    "_width",
    "height",
    "width",
    "enableScroll",
    "textColor",
    "maxscroll",
    "maxhscroll",
    "textHeight",
    "textWidth",
    "_x",
    "_Y",
    "_root",
    "_level0",
    "_name",
    "_alpha",
    "_cache",
    "_cacheAsBitmap",
    "_parent",
    "_xscale",
    "_yscale",
    "_xmouse",
    "_ymouse",
    "_visible",
    "_rotation",
    "_totalframes",
    "_currentframe",
    "_framesloaded",
    "_other",
    "..",
    "onLoad",
    "onUnload",
    "onEnd",
    "onEnterFrame",
    "onPress",
    "onRelease",
    "onOther",
    "cacheAsBitmap",
    "cacheAsBitmapMatrix",
    "loaded",
    "status",
    "contentType",
    "docTypeDecl",
    "ignoreWhite",
    "nodeType",
    "nodeName",
    "nodeValue",
    "attributes",
    "childNodes",
    "firstChild",
    "lastChild",
    "nextSibling",
    "previousSibling",
    "parentNode",
    "prototype",
    "__proto__",
    "constructor",
};

// Each property is read and written by the bytecode of a movie, with values of every type, on `this` values of every
// kind, and so are the property numbers of GetProperty and SetProperty.
TEST_F(EveryPropertyHook, ReadsAndWritesWhateverTheValueAndThisAre) {
    const Exprs kinds = everyKindOfThis(stage);
    const Exprs values = {
        null(),     undefined(),  -3,          2.5, "7", true, object({{"a", 2}}), function({}, trace("run")),
        array({1}), var("_root"), var("shown")};
    // Runs on from kind to kind and is never reset. The 70 names and 25 numbers move it by 95,
    // which is 7 more than a multiple of the 11 values, so a name meets all 11 within 11 kinds. If
    // the total became a multiple of 11, a name would get the same value on each kind.
    size_t next = 0;
    for (size_t kind = 0; kind < kinds.size(); ++kind) {
        // Evaluated once into a variable, so that the reads and writes of the script all meet one
        // object.
        stage.run(set("it", kinds[kind]));
        const Expr it = var("it");
        ActionBuilder script;
        for (const char* name : kHookedNames) {
            next = (next + 1) % values.size();
            // The read after the write also covers hooks that answer differently once a value has
            // been stored.
            script.append({set("seen", it[name]), it.set(name, values[next]), set("seen", it[name])});
        }
        // The property numbers of Flash go from 0 to 21, so both ends are overrun.
        for (int number = -1; number <= 23; ++number) {
            next = (next + 1) % values.size();
            script.append({set("seen", apply(Opcode::GetProperty, {it, number})),
                           perform(Opcode::SetProperty, {it, number, values[next]})});
        }
        // Traced as the last action: it is missing if something before it ended the script early.
        // The function among the values traces "run" when it is called, which is why only the last
        // trace is compared.
        script.append(trace("end"));
        stage.takeTraces();
        stage.run(script);
        EXPECT_EQ(stage.takeTraces().back(), "end") << "kind " << kind;
        // Plays a frame while the written values are still in place, so that handlers and changed
        // clip properties are met by the playback too.
        stage.frame();
    }
}

/// A member called on an object of another kind, through the bytecode of a movie.
struct ForeignCall {
    Expr member;
    Exprs arguments;
    const char* answer;
};

TEST_F(EveryMember, AnswersAForeignThisAsItsClassSays) {
    const Expr array = var("Array")["prototype"];
    const Expr string = var("String")["prototype"];
    const Expr date = var("Date")["prototype"];
    const Expr color = var("Color")["prototype"];
    const Expr file = var("File")["prototype"];
    const Expr sound = var("Sound")["prototype"];
    // The members of a node are not on the XML prototype itself but one step further up its chain.
    const Expr node = var("XML")["prototype"]["__proto__"];
    // Buttons and text fields are reached through the prototype of an instance on the stage, so
    // "go" and "t" must be there.
    const Expr button = var("go")["__proto__"];
    const Expr field = var("t")["__proto__"];
    const Expr clip = var("MovieClip")["prototype"];
    const Expr point = object({{"x", 1}, {"y", 2}});
    // The answers differ within one class, and scripts can see it: on a foreign object "pop" gives
    // undefined but "shift" null, and "filter" gives an empty list. They are listed one by one so
    // that a change to shared code cannot even them out unnoticed.
    std::vector<ForeignCall> calls = {
        {array["concat"], {1}, "null"},
        {array["join"], {}, "undefined"},
        {array["pop"], {}, "undefined"},
        {array["push"], {1}, "undefined"},
        {array["reverse"], {}, "undefined"},
        {array["shift"], {}, "null"},
        {array["slice"], {0}, "null"},
        {array["sort"], {}, "null"},
        {array["sortOn"], {"n"}, "null"},
        {array["splice"], {0, 1}, "null"},
        {array["toString"], {}, "undefined"},
        {array["unshift"], {1}, "null"},
        {array["clone"], {}, "null"},
        {array["filter"], {function({}, ret(true))}, "[]"},
        {color["getRGB"], {}, "undefined"},
        {color["setRGB"], {1}, "undefined"},
        {color["getTransform"], {}, "undefined"},
        {color["setTransform"], {object({{"ra", 1}})}, "undefined"},
        {file["open"], {"x"}, "undefined"},
        {file["replace"], {"x"}, "undefined"},
        {file["close"], {}, "undefined"},
        {file["write"], {"x"}, "undefined"},
        {sound["loadSound"], {"x", true}, "undefined"},
        {sound["start"], {0, 2}, "undefined"},
        {sound["stop"], {}, "undefined"},
        {node["appendChild"], {construct("XML").call("createElement", {"e"})}, "undefined"},
        {node["cloneNode"], {true}, "undefined"},
        {node["hasChildNodes"], {}, "false"},
        {node["insertBefore"], {null(), null()}, "false"},
        {node["removeNode"], {}, "false"},
        {node["toString"], {}, "undefined"},
        {button["toString"], {}, "undefined"},
        {button["getDepth"], {}, "undefined"},
        {field["autoScroll"], {true}, "false"},
        {clip["gotoAndPlay"], {2}, "undefined"},
        {clip["gotoAndStop"], {2}, "undefined"},
        {clip["nextFrame"], {}, "undefined"},
        {clip["prevFrame"], {}, "undefined"},
        {clip["play"], {}, "null"},
        {clip["stop"], {}, "undefined"},
        {clip["playRecurse"], {}, "null"},
        {clip["stopRecurse"], {}, "undefined"},
        {clip["createEmptyMovieClip"], {"x", 1}, "undefined"},
        {clip["removeMovieClip"], {}, "undefined"},
        {clip["swapDepths"], {1}, "undefined"},
        {clip["getDepth"], {}, "undefined"},
        {clip["getInstanceAtDepth"], {1}, "undefined"},
        {clip["getNextHighestDepth"], {}, "undefined"},
        {clip["setMask"], {var("a")}, "undefined"},
        {clip["getBounds"], {}, "undefined"},
        {clip["getBytesLoaded"], {}, "undefined"},
        {clip["getBytesTotal"], {}, "undefined"},
        {clip["hitTest"], {}, "undefined"},
        {clip["hitTest"], {1, 2}, "undefined"},
        {clip["globalToLocal"], {point}, "undefined"},
        {clip["localToGlobal"], {point}, "undefined"},
        {clip["stopDrag"], {}, "null"},
        {clip["toString"], {}, "undefined"},
        {clip["lineStyle"], {1}, "null"},
        {clip["moveTo"], {1, 2}, "null"},
        {clip["lineTo"], {1, 2}, "null"},
        {clip["curveTo"], {1, 2, 3, 4}, "null"},
        {clip["beginFill"], {1}, "null"},
        {clip["endFill"], {}, "null"},
        {clip["clear"], {}, "null"},
        {clip["resetCurrentBitmapSize"], {}, "undefined"},
        {clip["enableFrameRate"], {}, "null"},
        {clip["disableFrameRate"], {}, "null"},
        {clip["loadMovie"], {"x"}, "undefined"},
        {clip["unloadMovie"], {}, "undefined"},
    };
    for (const char* name : {"charAt", "charCodeAt", "concat", "indexOf", "lastIndexOf", "slice", "split", "substr",
                             "substring", "toLowerCase", "toUpperCase", "toString", "valueOf"}) {
        calls.push_back({string[name], {0}, "undefined"});
    }
    for (const char* name : {"getDate",           "getDay",          "getFullYear",
                             "getHours",          "getMilliseconds", "getMinutes",
                             "getMonth",          "getSeconds",      "getTime",
                             "getTimezoneOffset", "getUTCDate",      "getUTCDay",
                             "getUTCFullYear",    "getUTCHours",     "getUTCMilliseconds",
                             "getUTCMinutes",     "getUTCMonth",     "getUTCSeconds",
                             "getYear",           "toString",        "UTC"}) {
        calls.push_back({date[name], {}, "undefined"});
    }
    for (const char* name :
         {"setDate", "setFullYear", "setHours", "setMilliseconds", "setMinutes", "setMonth", "setSeconds", "setTime",
          "setUTCDate", "setUTCFullYear", "setUTCHours", "setUTCMilliseconds", "setUTCMinutes", "setUTCMonth",
          "setUTCSeconds", "setYear", "addSeconds"}) {
        calls.push_back({date[name], {1}, "undefined"});
    }
    for (size_t i = 0; i < calls.size(); ++i) {
        // A new object for each case, so nothing left by an earlier member is met. Calling the
        // member as "m" of that object makes the object its `this`.
        stage.run({set("o", object()), var("o").set("m", calls[i].member)});
        // A member that is missing or misspelt would be undefined, and calling it could pass for
        // one of the many undefined answers. This check makes sure that there is a function to
        // call.
        ASSERT_EQ(stage.textOf(typeOf(var("o")["m"])), "function") << "call " << i;
        EXPECT_EQ(stage.textOf(var("o").call("m", calls[i].arguments)), calls[i].answer) << "call " << i;
    }
}

// A clip object without a display clip, and a Color on one.
TEST_F(EveryMember, AnswersAClipWithoutDisplayAsItsClassSays) {
    stage.run({set("d", construct("MovieClip")), set("dc", construct("Color", {var("d")}))});
    const Expr d = var("d");
    const Expr dc = var("dc");
    // The same call can answer otherwise than on a foreign object: gotoAndPlay with 2 gives null
    // here and undefined there. Even neighbours differ, as with the label "x" gotoAndPlay gives
    // null and gotoAndStop undefined.
    const std::vector<std::pair<Expr, const char*>> cases = {
        {d.call("gotoAndPlay", {"x"}), "null"},
        {d.call("gotoAndPlay", {2}), "null"},
        {d.call("gotoAndStop", {2}), "null"},
        {d.call("gotoAndStop", {"x"}), "undefined"},
        {d.call("getBounds"), "null"},
        {d.call("getBytesLoaded"), "null"},
        {d.call("getBytesTotal"), "null"},
        {d.call("toString"), "null"},
        {d.call("getNextHighestDepth"), "undefined"},
        {d.call("duplicateMovieClip", {"x", 1}), "null"},
        {d.call("createEmptyMovieClip", {"x", 1}), "null"},
        {d.call("attachMovie", {"x", "y", 1}), "null"},
        {d.call("removeMovieClip"), "null"},
        {d.call("swapDepths", {var("a")}), "null"},
        {d.call("hitTest"), "false"},
        {d.call("hitTest", {1, 2}), "false"},
        {d.call("hitTest", {var("a")}), "false"},
        {d.call("globalToLocal", {object({{"x", 1}, {"y", 2}})}), "null"},
        {d.call("startDrag"), "null"},
        {d.call("setMask", {var("a")}), "undefined"},
        {d["_x"], "undefined"},
        {dc.call("getRGB"), "undefined"},
        {dc.call("setRGB", {1}), "null"},
        {dc.call("getTransform"), "undefined"},
        {dc.call("setTransform", {object({{"ra", 1}})}), "null"},
    };
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(stage.textOf(cases[i].first), cases[i].second) << "case " << i;
}

}  // namespace
