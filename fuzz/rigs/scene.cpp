/*
 * Builds the movie that scripts under test run in, and the files they can load. furnishedMovie()
 * makes the symbols first, places them on the main timeline, and ends the first frame with the
 * script of setVariables(), which needs the placed clips. The table of variables repeats the names
 * given by the placements and by that script, so a name changed in one place must change in the
 * other.
 */
#include "rigs/scene.h"

#include "support/scratch_folder.h"

using namespace script;
using namespace swf;

namespace {

// The class is the key under which the mutator looks up fitting names. "Object" suits the instance
// o, while "Object()" suits the global Object itself.
constexpr SceneVariable kVariables[] = {
    {"_root", "MovieClip"}, {"clip", "MovieClip"},  {"other", "MovieClip"}, {"inner", "MovieClip"},
    {"this", "MovieClip"},  {"button", "Button"},   {"field", "TextField"}, {"a", "Array"},
    {"b", "Array"},         {"o", "Object"},        {"p", "Object"},        {"f", "Function"},
    {"g", "Function"},      {"s", "String"},        {"xml", "XML"},         {"node", "XMLNode"},
    {"date", "Date"},       {"color", "Color"},     {"sound", "Sound"},     {"file", "File"},
    {"sensor", "Sensor"},   {"Key", "Key"},         {"Mouse", "Mouse"},     {"Math", "Math"},
    {"_global", "_global"}, {"Object", "Object()"}, {"String", "String()"}, {"Date", "Date()"},
};

// The order counts: p holds o, a holds both, and node is read from xml. The clip and its inner
// clip must already be on the stage.
ActionBuilder setVariables() {
    // One object that serves several uses: x and y make a point, and ra and bb are parts of a
    // Color transform.
    const Expr point = object({{"x", 1}, {"y", 2}, {"a", 20}, {"e", 20}, {"ra", 50}, {"bb", 99}});
    return {
        set("inner", var("clip")["inner"]),
        set("o", point),
        set("p", object({{"x", "text"}, {"o", var("o")}})),
        set("a", array({3, "1", 2.5, var("o"), var("p"), null()})),
        set("b", array({0, 100, 255})),
        set("s", "one,two, thr\xC3\xA9\xE4\xB8\xAD"),
        define("f", {"x", "y"}, ret(var("x") - var("y"))),
        define2("g", {{"x", 1}}, {var("this").set("x", reg(1)), ret(reg(1))}),
        set("xml", construct("XML", {kXmlText})),
        set("node", var("xml")["firstChild"]),
        set("date", construct("Date", {2013, 1, 2})),
        set("color", construct("Color", {var("clip")})),
        set("sound", construct("Sound", {var("clip")})),
        set("file", construct("File")),
        set("sensor", construct("Sensor", {"AccelerometerXYZAxisData"})),
    };
}

// Calls f on _root in its first frame, and has lost its only clip by the second. It is compressed,
// so that loading it also takes the unpacking path.
Bytes childMovie() {
    MovieBuilder child(20, 20, 30);
    child.place(1, child.exportAs(child.sprite(child.circle(kGreen, 10, 10, 10)), "Clip"), {.name = "inner"});
    child.script(ActionBuilder(var("_root").call("f"))).showFrame().remove(1).showFrame();
    return child.bytes(Packing::Compressed);
}

}  // namespace

MovieBuilder furnishedMovie() {
    MovieBuilder movie(64, 64);
    const Id box = movie.box(Fill::tiled(movie.bitmap(2, 1, {kBlue, 0x80FF0000})), 16, 16);
    const Id ball = movie.shape(Shape().fill(kGreen).line(1, kBlack).circle(8, 8, 6));
    const Id font = movie.font(blockFont("ab"));
    const Id tone = movie.exportAs(movie.sound(sideFiles().at("tone.mp3")), "Tone");

    // Three frames: "inner" is there in the first two and removed in the third, so a script that
    // holds clip.inner can outlive the clip.
    Timeline frames;
    frames.place(1, movie.sprite(ball), {.name = "inner"}).place(2, box).showFrame();
    frames.label("second")
        .move(1, {.matrix = at(9, 9).rotated(30)})
        .script(ActionBuilder(var("_root").call("g")))
        .showFrame();
    frames.remove(1).place(3, movie.text({{font, "ab"}})).startSound(tone).showFrame();
    const Id clip = movie.exportAs(movie.sprite(frames), "Clip");

    // Both clips are instances of one sprite. This one also calls f while it is being unloaded, so
    // script runs in the middle of a removal.
    movie.place(1, clip, {.name = "clip", .events = {{kOnUnload, ActionBuilder(var("_root").call("f"))}}});
    movie.place(2, clip, {.name = "other", .matrix = at(30, 30), .color = faded(0.5)});
    movie.place(3, movie.button(box, ActionBuilder(call("f"))), {.name = "button"});
    const EditText field{.bounds = {0, 40, 40, 20}, .text = "a b", .variable = "bound", .wordWrap = true};
    movie.place(4, movie.editText(field), {.name = "field"});
    // Comes after the placements, because the script reads clip and clip.inner. The builder is
    // returned without being turned into bytes, so a caller can add further frames.
    movie.script(setVariables()).showFrame();
    return movie;
}

std::span<const SceneVariable> sceneVariables() { return kVariables; }

// Made at the first call and kept for the life of the process, so the reference stays valid.
// childMovie() runs while the map is being made and therefore must not call this function.
const std::map<std::string, Bytes>& sideFiles() {
    static const std::map<std::string, Bytes> files = {
        {"child.swf", childMovie()},
        {"picture.png", fileBytes(fixturePath("palette_1_bit.png"))},
        {"tone.mp3", fileBytes(fixturePath("tone_440_mono_44k.mp3"))},
        {"data.xml", bytesOf(kXmlText)},
    };
    return files;
}

Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }
