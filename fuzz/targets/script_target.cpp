// Bytecode, as the script of the second frame of the furnished movie. The movie loops, so it runs more than once.
#include "foundation/limits.h"
#include "rigs/paced_engine.h"
#include "rigs/scene.h"
#include "rigs/script_mutator.h"
#include "rigs/script_names.h"

using namespace script;

namespace {

void run(Input input) {
    static const MovieBuilder scene = furnishedMovie();
    MovieBuilder movie = scene;
    movie.script({input.begin(), input.end()}).showFrame().label("second").remove(2).showFrame(2);
    playAndRecover(movie.bytes());
}

/// Things that take several right arguments, or several steps, which chance is slow to find.
std::vector<ActionBuilder> recipes() {
    const Expr clip = var("clip");
    const Expr other = var("other");
    const Expr root = var("_root");
    const Expr hide = function({}, {other.call("removeMovieClip"), clip.set("_visible", false)});
    const Expr matrix = object({{"a", 20}, {"b", 0}, {"d", 0}, {"e", 20}, {"g", 8}, {"h", 8}});
    return {
        {clip.call("lineStyle", {2, 255, 50}), clip.call("beginFill", {255, 50}), clip.call("moveTo", {1, 1}),
         clip.call("curveTo", {30, 0, 30, 30}), clip.call("endFill"),
         clip.call("beginGradientFill", {"radial", var("b"), var("b"), var("b"), matrix}), clip.call("lineTo", {0, 30}),
         clip.call("lineTo", {9, 9}), clip.call("endFill"), clip.call("saveBitmap", {"out.png"})},
        {clip.set("cacheAsBitmap", true), other.set("cacheAsBitmapMatrix", matrix), other.set("_cache", true),
         other.set("_xscale", 50), other.call("setMask", {clip}), clip.call("startDrag", {true, 0, 0, 30, 30})},
        {var("Object").call("registerClass", {"Clip", var("g")}), root.call("attachMovie", {"Clip", "x", 5, var("o")}),
         clip.call("duplicateMovieClip", {"y", 6}), root.call("createEmptyMovieClip", {"z", 7}),
         clip.call("swapDepths", {var("x")}), var("y").set("onUnload", hide), var("y").call("removeMovieClip")},
        {clip.call("loadMovie", {"child.swf"}), other.call("loadMovie", {"picture.png", 0, 0, 0, "", true}),
         other.set("_xscale", 20), other.call("resetCurrentBitmapSize"), clip.call("enableFrameRate")},
        {clip.call("loadMovie", {"absent.swf", 0, 0, 5000, "address"}), loadMovie("film.mp4", "other")},
        {root.call("loadMovie", {"child.swf"})},
        {set("x", call("setInterval", {function({}, call("clearInterval", {var("x")})), 20})),
         call("setInterval", {clip, "nextFrame", 30}), call("asyTask", {var("f"), hide})},
        {clip.set("onPress", hide), clip.set("onEnterFrame", var("f")), var("o").set("onKeyDown", hide),
         var("o").set("onMouseDown", hide), var("Key").call("addListener", {var("o")}),
         var("Mouse").call("addListener", {var("o")}), var("sensor").call("startListen", {hide})},
        {call("registerCallBackFunction", {"a", hide}), call("registerGestureHandler", {hide}),
         call("registerSizeChangedEventHandler", {hide}), call("downloadFile", {"address", "new.swf", 9, hide}),
         call("uploadFile", {"address", "data.xml", hide}), call("lazyLoad", {"service", var("p")}),
         call("toLazyLoad", {"service", var("a"), hide}), call("addASData", {"a", var("a")}),
         call("sendPacket", {"1", "2", "3", "4", "5", "6"}), call("setDisplay", {true, false})},
        {var("sound").call("loadSound", {"tone.mp3", true}), var("sound").call("start", {0, 2}),
         var("file").call("open", {"data.xml"}), var("file").call("write", {var("xml")}),
         var("xml").set("onLoad", hide), var("xml").call("load", {"data.xml"}),
         var("node").call("insertBefore", {var("node").call("cloneNode", {true}), var("node")["lastChild"]})},
        {var("a").call("sort", {var("f")}), var("a").call("sortOn", {"x", "NUMERIC"}),
         var("a").call("filter", {var("f")}), set("bound", var("a").call("join", {"\n"})),
         var("field").set("scroll", 2), var("field").call("autoScroll", {1})},
        {ActionBuilder().constantPool({"o", "x"}).pushAll({PushItem::constant(0), PushItem::single(1)}),
         setReg(1, var("o")), setTarget("clip"), gotoLabel("second"), gotoFrame(0), setTarget(""), call("pauseMovie")},
        // A node's children while a script holds their list, and a load that ends unheard, told once a handler is set.
        {set("kids", var("node")["childNodes"]),
         var("node").call("appendChild", {var("xml").call("createElement", {"n"})}),
         var("node").call("insertBefore", {var("xml").call("createTextNode", {"t"}), var("node")["firstChild"]}),
         var("node")["lastChild"].call("removeNode"), var("xml").call("load", {"data.xml"}),
         var("xml").set("onLoad", var("f"))},
        // Timers cleared while they wait and while they fire.
        {set("t", call("setInterval", {var("f"), 5})), call("clearInterval", {var("t")}),
         set("u", call("setInterval", {function({}, call("clearInterval", {var("_root")["u"]})), 1}))},
        // Sorts that refuse ties, pieces counted from the end, members that take a clip or an object, and deep copies.
        {var("a").call("sort", {var("f"), 4}), var("a").call("sortOn", {"x", 4}), var("a").call("sort", {20}),
         var("s").call("split", {""}), var("s").call("substr", {-3, 2}), var("s").call("substr", {-2}),
         var("color").call("setTransform", {var("o")}), apply(Opcode::GetProperty, {"clip", 11}),
         clip.call("hitTest", {other}), array({construct("String", {"x"}), var("a")}).call("clone")},
        // Actions that take a path, a frame that has not loaded, a superclass, or a handler to delete.
        {when(var("x") == 2.5, trace("x")), clip.set("onEnterFrame", var("f")), clip.erase("onEnterFrame"),
         perform(Opcode::Call, {"clip:second"}), call("super", {1}), loadMovie("", "other"),
         ActionBuilder().op(Opcode::WaitForFrame, {99, 0, 1}), trace("skipped")},
        // Paths that climb above the movie's folder, and loads into level 0.
        {clip.call("saveBitmap", {"../out.png"}), var("sound").call("loadSound", {"../tone.mp3", false}),
         var("xml").call("load", {"sub/../../data.xml"}), loadMovie("../child.swf", "_level0"),
         loadMovie("", "_level0"), loadMovie("child.swf", "_root")},
        // A root that a script moves and scales, hitTests in the script that moved the clip, an empty mask, line feeds,
        // and loadMovieNum and unloadMovieNum into level 0.
        {root.set("_x", 7), root.set("_yscale", 50), clip.set("_x", 40), clip.call("hitTest", {45, 5, true}),
         other.call("hitTest", {clip}), root.call("createEmptyMovieClip", {"e", 11}), clip.call("setMask", {var("e")}),
         var("field").set("text",
                          "a\nb\r\nc\x01"
                          "d"),
         var("field").set("scroll", 2), ActionBuilder().pushAll({"child.swf", "_level0"}).op(Opcode::GetURL2, {0}),
         ActionBuilder().pushAll({"", "_level0"}).op(Opcode::GetURL2, {0})},
        // A mask of several pieces, and geometry that scripts read in the root's space.
        {clip.call("setMask", {root}), other.call("setMask", {clip}), clip.call("hitTest", {20, 20}),
         var("button").set("_width", 30), set("x", var("button")["_xscale"]), clip.call("globalToLocal", {var("o")}),
         other.call("localToGlobal", {var("o")}), clip.call("hitTest", {20, 20, true})},
        // Sorts whose compare function never answers 0, as movies write them, and loadMovieNum and unloadMovieNum with
        // constant arguments.
        {set("t", array({1, 3, 1, 2, 2})),
         var("t").call("sort", {function({"x", "y"}, when(var("x") > var("y"), ret(1), ret(-1)))}),
         var("t").call("sort", {function({"x", "y"}, when(var("x") < var("y"), ret(-1), ret(1))), 2}),
         var("a").call("sort", {function({"x", "y"}, ret(-1)), 8}), getURL("child.swf", "_level0"),
         getURL("", "_level0")},
    };
}

/// Functions nested deeper than the reader follows.
ActionBuilder deepFunctions() {
    ActionBuilder body = trace("deep");
    for (int depth = 0; depth <= limits::kTreeDepth; ++depth) body = ActionBuilder(function({}, body));
    return body;
}

std::vector<Bytes> seeds() {
    std::vector<Bytes> scripts;
    for (const ActionBuilder& recipe : recipes()) scripts.push_back(recipe);
    scripts.push_back(deepFunctions());
    // Every member and every extension function, a class at a time.
    for (const SceneVariable& variable : sceneVariables()) {
        ActionBuilder calls;
        for (const std::string& member : scriptNames().members.at(variable.className)) {
            calls.append(var(variable.name).call(member, {"a", 1, var("f")}));
        }
        scripts.push_back(calls);
    }
    Mutation chance{};
    for (int i = 0; i < 20; ++i) scripts.push_back(randomScript(10, chance));
    return scripts;
}

}  // namespace

const FuzzTarget kScriptTarget{"script", run, seeds, mutateScript};
