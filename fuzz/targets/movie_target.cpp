// A whole movie file: loaded, played, touched, drawn and destroyed.
#include <algorithm>

#include "rigs/paced_engine.h"
#include "rigs/scene.h"
#include "rigs/script_mutator.h"

using namespace script;
using namespace swf;

namespace {

// Seeds

MovieBuilder pictures() {
    MovieBuilder movie(64, 64);
    const std::vector<uint32_t> colors = {kRed, kGreen, 0x80000080, kWhite};
    Bytes tables;
    const Bytes bare = encodeJpeg(2, 2, colors, {.tables = &tables});
    movie.tag(Tag::JpegTables, tables);
    const auto lossless = [&](Tag tag, Writer header, const Bytes& data) {
        return movie.define(tag, header.raw(deflated(data)));
    };
    const Id bitmaps[] = {
        movie.define(Tag::DefineBits, bare),
        movie.jpeg(encodeJpeg(2, 2, colors, {.progressive = true})),
        movie.jpeg(encodeJpeg(2, 2, colors, {.greyscale = true}), {255, 64, 0, 1}),
        movie.bitmap(2, 2, colors),
        lossless(Tag::DefineBitsLossless, Writer().u8(3).u16(2).u16(1).u8(1), {1, 2, 3, 4, 5, 6, 0, 1, 0, 0}),
        lossless(Tag::DefineBitsLossless, Writer().u8(4).u16(2).u16(1), {1, 2, 3, 4}),
        lossless(Tag::DefineBitsLossless, Writer().u8(5).u16(1).u16(1), {1, 2, 3, 4}),
        lossless(Tag::DefineBitsLossless2, Writer().u8(3).u16(1).u16(1).u8(0), {1, 2, 3, 4, 0, 0, 0, 0}),
        // Behind the end and start markers that some tools write first, with the start repeated and without.
        movie.jpeg(Writer().raw({0xFF, 0xD9, 0xFF, 0xD8}).raw(encodeJpeg(2, 2, colors)).bytes()),
        movie.jpeg(Writer().raw({0xFF, 0xD9}).raw(encodeJpeg(2, 2, colors)).bytes()),
    };
    for (const Id id : bitmaps) {
        const Fill fill = id % 2 ? Fill::tiled(id, at(1, 1).rotated(20)) : Fill::bitmap(id, at(0, 0).scaled(4));
        movie.place(id, movie.box(fill, 8, 8), {.matrix = at(id * 6, id * 6), .color = faded(id / 8.0)});
    }
    return movie;
}

MovieBuilder shapes() {
    MovieBuilder movie(64, 64);
    const auto outline = [](double size, uint32_t color) {
        const std::vector<Stop> stops = {{0, color}, {128, 0x80FFFFFF}, {255, kBlack}};
        Shape shape;
        shape.fill(Fill::linear(stops, Box{0, 0, size, size})).line(size / 9, color).roundRect({0, 0, size, size}, 3);
        return shape.leftFill(color).fill(Fill::radial(stops, {size, size}, size)).circle(size, size, size / 2);
    };
    const Shape layered = outline(16, kRed).newLayer().fill(kGreen).polygon({{0, 0}, {9, 0}, {9, 9}});
    movie.background(kWhite).place(1, movie.shape(layered, Tag::DefineShape2), {.clipDepth = 3});
    movie.place(2, movie.morph(outline(10, kRed), outline(30, 0x800000FF)), {.ratio = 100});
    const Id plain = movie.shape(outline(20, kBlue), Tag::DefineShape);
    movie.tag(Tag::PlaceObject, Writer().u16(plain).u16(3).matrix(at(9, 9)).cxform(tinted(kRed), false));
    movie.place(4, movie.sprite(movie.shape(layered)), {.matrix = at(40, 20).rotated(45)}).showFrame();
    movie.move(2, {.ratio = 50000}).move(1, {.matrix = at(3, 3).scaled(2)}).showFrame();
    movie.tag(Tag::RemoveObject, Writer().u16(plain).u16(3)).remove(1).showFrame();
    return movie;
}

MovieBuilder texts() {
    MovieBuilder movie(64, 64);
    const Id old = movie.font(blockFont("ab"), Tag::DefineFont);
    movie.tag(Tag::DefineFontInfo2, Writer().u16(old).countedString("Face").u8(1).u8(0).u16('a').u16('b'));
    const Id font = movie.font(blockFont("ab "));
    const std::vector<TextRun> runs = {{font, "ab", 9, kRed, Point{2, 12}}, {old, "b", 6}};
    movie.place(1, movie.text(runs, Tag::DefineText)).place(2, movie.text(runs), {.matrix = at(0, 12)});
    movie.place(3, movie.editText({{0, 24, 40, 20}, "a b\\nab ab", "v", 9, kBlue, font, 2, true, 9, 1, 2, 3, 1}));
    movie.place(4, movie.editText({.text = "x \xE4\xB8\xAD", .variable = "/:w"}), {.name = "field"}).showFrame();
    // A field without a name that a script attaches finds the variable of its path while the script runs.
    movie.exportAs(movie.sprite(movie.editText({.text = "b", .variable = "/:v"})), "Field");
    movie.script(ActionBuilder{set("v", "ba"), set("w", 5), var("field").set("scroll", 2),
                               var("_root").call("attachMovie", {"Field", "attached", 9})});
    movie.showFrame();
    return movie;
}

MovieBuilder buttonsAndEvents() {
    MovieBuilder movie(64, 64);
    const Id box = movie.box(kRed, 16, 16);
    Timeline frames;
    frames.place(1, box).showFrame().label("second").script(gotoFrame(0)).showFrame();
    const Id sprite = movie.exportAs(movie.sprite(frames), "Clip");
    movie.initScript(sprite, ActionBuilder(var("Object").call("registerClass", {"Clip", function({}, trace("made"))})));

    Button button{{{box, kUp | kHit}, {sprite, kOver | kDown, 2, at(2, 2), faded(0.5)}}};
    for (uint32_t condition = kRollOver; condition <= kReleaseOutside; condition <<= 1) {
        button.handlers.push_back({condition | keyPress(29), perform(Opcode::NextFrame)});
    }
    Placement listening{.name = "clip"};
    for (uint32_t event = kOnLoad; event <= kOnRelease; event <<= 1)
        listening.events.push_back({event, increment("_x")});
    movie.place(1, sprite, listening).place(2, movie.button(button), {.name = "button"});
    movie.place(3, movie.button(button, Tag::DefineButton), {.matrix = at(32, 32)}).showFrame(4);
    movie.remove(1).showFrame().remove(2).showFrame();
    return movie;
}

MovieBuilder sounds() {
    MovieBuilder movie(64, 64);
    const Bytes& tone = sideFiles().at("tone.mp3");
    const Bytes start(tone.begin(), tone.begin() + 600);
    const Id sound = movie.sound(start);
    movie.streamHead().streamBlock(start).startSound(sound, {3, {{100, 32768, 0}}, 10, 2000, true}).showFrame();
    movie.streamBlock(start).stopSound(sound).showFrame();
    return movie;
}

/// On a stage half the engine's size, so that all of it is drawn and measured scaled: masks of several pieces, a field
/// with blank lines, a button that is only a hit area, and loads into level 0, one of them from above the movie's
/// folder.
MovieBuilder halfSizeStage() {
    MovieBuilder movie(32, 32);
    Timeline bars;
    bars.place(1, movie.box(kBlack, 6, 32)).place(2, movie.box(kBlack, 6, 32), {.matrix = at(10, 0)}).showFrame();
    bars.move(2, {.matrix = at(14, 0)}).showFrame();
    const Id pieces = movie.sprite(bars);
    movie.place(1, pieces, {.clipDepth = 3}).place(2, movie.box(kRed, 32, 32));
    const Button hitOnly{{{movie.box(kBlue, 8, 8), kHit}}, {{kPress | kRelease, increment("pressed")}}};
    movie.place(4, movie.button(hitOnly), {.name = "button", .matrix = at(20, 20)});
    const Id font = movie.font(blockFont("ABC"));
    movie.place(5, movie.editText({.bounds = {0, 0, 30, 12}, .text = "A\r\rB\r\rC", .size = 5, .font = font}),
                {.name = "field"});
    movie.place(6, pieces, {.name = "pieces"}).place(7, movie.box(kGreen, 32, 32), {.name = "masked"});
    const Expr point = var("point");
    movie.script(ActionBuilder{
        var("masked").call("setMask", {var("pieces")}),
        var("field").set("scroll", 3),
        var("button").set("_width", 16),
        set("hit", var("masked").call("hitTest", {5, 5})),
        set("point", object({{"x", var("_root")["_xmouse"]}, {"y", 5}})),
        var("pieces").call("globalToLocal", {point}),
        var("pieces").call("localToGlobal", {point}),
    });
    movie.showFrame();
    movie.move(2, {.matrix = at(4, 0)}).script(loadMovie("../child.swf", "_level0")).showFrame();
    movie.script(loadMovie("", "_root")).showFrame();
    movie.script(loadMovie("child.swf", "_level0")).showFrame();
    return movie;
}

/// What content does with hit areas, geometry, text and masks: buttons whose hit areas reach beyond what they show, in
/// a scaled clip under the rig's press; a root that a script moves, scales and turns; hitTests in the frame that moved
/// a clip; line feeds and undrawable characters in a field; empty masks, one filled later by drawing; and loads into
/// level 0 as loadMovieNum writes them.
MovieBuilder reachingHitAreas() {
    MovieBuilder movie(64, 64);
    const Button reaching{{{movie.box(kBlue, 4, 4), kUp | kOver | kDown}, {movie.box(kRed, 16, 16), kHit, 2, at(4, 4)}},
                          {{kPress | kRelease | kReleaseOutside, increment("pressed")}}};
    Timeline holder;
    holder.place(1, movie.button(reaching), {.name = "button"}).showFrame();
    const Id empty = movie.sprite(Timeline().showFrame());
    movie.place(1, movie.sprite(holder), {.name = "holder", .matrix = at(2, 2).scaled(0.5)});
    movie.place(2, movie.button(reaching), {.matrix = at(30, 30).rotated(30).scaled(1.5)});
    movie.place(3, empty, {.clipDepth = 4}).place(4, movie.box(kGreen, 20, 20), {.matrix = at(40, 0)});
    const Id font = movie.font(blockFont("ABCD"));
    movie.place(5,
                movie.editText({.bounds = {0, 40, 30, 12},
                                .text = "A\nB\r\nC\n\nD\x01"
                                        "A\tB",
                                .size = 5,
                                .font = font}),
                {.name = "field"});
    movie.place(6, movie.box(kRed, 20, 20), {.name = "a"}).place(7, movie.box(kBlue, 20, 20), {.name = "masked"});
    const Expr root = var("_root");
    const Expr a = var("a");
    const Expr point = var("point");
    movie.script(ActionBuilder{
        root.call("createEmptyMovieClip", {"hole", 10}),
        var("masked").call("setMask", {var("hole")}),
        root.set("_x", 5),
        root.set("_xscale", 150),
        root.set("_rotation", 10),
        a.set("_x", 30),
        set("shape", a.call("hitTest", {35, 5, true})),
        set("box", a.call("hitTest", {35, 5})),
        set("other", a.call("hitTest", {var("masked")})),
        set("point", object({{"x", 0}, {"y", 0}})),
        a.call("localToGlobal", {point}),
        root.call("globalToLocal", {point}),
        var("field").set("text",
                         "one\ntwo\r\nthree\x02"
                         "four"),
        var("field").set("scroll", var("field")["maxscroll"]),
    });
    movie.showFrame();
    movie.script(ActionBuilder{var("hole").call("beginFill", {255, 100}), var("hole").call("moveTo", {0, 0}),
                               var("hole").call("lineTo", {30, 0}), var("hole").call("lineTo", {30, 30}),
                               var("hole").call("endFill"), root.set("_yscale", 50), a.set("_y", 10),
                               set("shape", a.call("hitTest", {35, 15, true}))});
    movie.showFrame();
    movie.script(ActionBuilder().pushAll({"child.swf", "_level0"}).op(Opcode::GetURL2, {0})).showFrame();
    movie.script(ActionBuilder().pushAll({"", "_level0"}).op(Opcode::GetURL2, {0})).showFrame();
    return movie;
}

/// Loads and unloads as loadMovieNum and unloadMovieNum write them with constant arguments, with targets that open
/// nothing before them, and sorts whose compare function never answers 0 for equal elements.
MovieBuilder levelZeroByConstants() {
    MovieBuilder movie(32, 32);
    movie.place(1, movie.box(kRed, 16, 16), {.name = "box"});
    const Expr x = var("x");
    const Expr y = var("y");
    const Expr list = var("list");
    movie.script(ActionBuilder{
        set("list", array({1, 3, 1, 2, 2, 3})),
        list.call("sort", {function({"x", "y"}, when(x > y, ret(1), ret(-1)))}),
        list.call("sort", {function({"x", "y"}, when(x < y, ret(-1), ret(1))), 2}),
        set("items", array({object({{"y", 2}}), object({{"y", 1}}), object({{"y", 2}})})),
        var("items").call("sortOn", {"y", 16}),
        getURL("child.swf", "_blank"),
        getURL("child.swf", "_level1"),
        getURL("", "_root"),
    });
    movie.showFrame();
    movie.script(getURL("../child.swf", "_level0")).showFrame();
    movie.script(getURL("child.swf", "_level0")).showFrame();
    movie.script(getURL("", "_level0")).showFrame();
    return movie;
}

/// Fields whose texts have characters without a glyph next to line breaks, next to spaces that wrap and after lines
/// that fill the field, in fields that wrap and fields that do not, while scripts ask for their lines and widths.
MovieBuilder glyphlessCharactersAtBreaks() {
    MovieBuilder movie(64, 64);
    const Id font = movie.font(blockFont("AB"));
    movie.place(1, movie.editText({.bounds = {0, 0, 40, 24}, .text = "\r\t\rA\t\r\n\tB", .size = 5, .wordWrap = true}),
                {.name = "wrapping"});
    movie.place(2, movie.editText({.bounds = {0, 30, 20, 12}, .text = "\t\nA\r\t\n", .size = 5, .font = font}),
                {.name = "single"});
    const Expr wrapping = var("wrapping");
    const Expr single = var("single");
    movie.script(ActionBuilder{
        wrapping.set("text", "AAAA AAAA\t \tAAAA,\t,A\x01\r\x01\r"),
        set("lines", wrapping["linenum"] + single["linenum"]),
        set("widths", wrapping["itemwidth"] + single["textWidth"]),
        single.set("text", "WWWWWWWWWWWW\t\r\n\t"),
        single.set("hscroll", single["maxhscroll"]),
        wrapping.set("scroll", wrapping["maxscroll"]),
    });
    movie.showFrame();
    movie.script(ActionBuilder{wrapping.set("text", "\t\t\t"), single.set("text", "\x01")}).showFrame();
    return movie;
}

/// Shape tweens whose gradient stops meet at ratio 0 at the start, at the end or at both, linear and radial, placed at
/// the start, in between and at the end.
MovieBuilder tweensWithStopsMeetingAtZero() {
    MovieBuilder movie(64, 64);
    const std::vector<Stop> apart = {{0, kRed}, {128, kGreen}, {255, kBlue}};
    const std::vector<Stop> meeting = {{0, kRed}, {0, kGreen}, {255, kBlue}};
    const std::vector<Stop> allAtZero = {{0, kBlue}, {0, 0x80FF0000}, {0, kGreen}};
    const auto square = [](const std::vector<Stop>& stops, const Box& box, bool radial) {
        const Fill fill = radial ? Fill::radial(stops, {box.x, box.y}, box.width) : Fill::linear(stops, box);
        return Shape().fill(fill).rect(box);
    };
    const Box small = {0, 0, 20, 20};
    const Box large = {10, 10, 50, 40};
    movie.place(1, movie.morph(square(apart, small, false), square(meeting, large, false)), {.ratio = 0});
    movie.place(2, movie.morph(square(meeting, large, true), square(apart, small, true)), {.ratio = 32768});
    movie.place(3, movie.morph(square(meeting, small, false), square(allAtZero, large, false)), {.ratio = 65535});
    movie.showFrame();
    for (const int ratio : {32768, 65535, 0}) {
        movie.move(1, {.ratio = ratio}).move(2, {.ratio = 65535 - ratio}).move(3, {.ratio = ratio / 2}).showFrame();
    }
    return movie;
}

/// Buttons that their own release moves under the rig's next tap, which comes in the same frame: one on the stage, one
/// in a scaled clip, and one whose hit frame holds a clip masked to a part of it.
MovieBuilder buttonsMovedByTheirRelease() {
    MovieBuilder movie(64, 64);
    const Id square = movie.box(kBlue, 12, 12);
    Timeline masked;
    masked.place(1, movie.box(kBlack, 6, 12), {.clipDepth = 3}).place(2, movie.box(kRed, 24, 12)).showFrame();
    const auto moving = [&](Id hitArea, const char* name) {
        const Button button{
            {{square, kUp | kOver | kDown}, {hitArea, kHit, 2}},
            {{kPress, increment("pressed")},
             {kRelease, ActionBuilder{var(name).set("_x", 2), var(name).set("_y", 2), increment("released")}}}};
        return movie.button(button);
    };
    movie.place(1, moving(square, "plain"), {.name = "plain", .matrix = at(34, 34)});
    Timeline holder;
    holder.place(1, moving(movie.sprite(masked), "inner"), {.name = "inner", .matrix = at(20, 20)}).showFrame();
    movie.place(2, movie.sprite(holder), {.name = "holder", .matrix = at(4, 4).scaled(1.5)});
    movie.showFrame();
    movie
        .script(
            ActionBuilder{var("plain").set("_x", 34), var("plain").set("_y", 34), var("holder")["inner"].set("_y", 20)})
        .showFrame();
    return movie;
}

/// Masks whose pieces are hidden, or that are hidden themselves, on layers and by scripts, empty or not, and then shown
/// again or drawn into.
MovieBuilder masksOfHiddenPieces() {
    MovieBuilder movie(64, 64);
    const Id square = movie.box(kBlack, 16, 16);
    Timeline pieces;
    pieces.place(1, movie.sprite(square), {.name = "piece"}).showFrame();
    const Id hiddenPieces = movie.sprite(pieces);
    const Id full = movie.sprite(square);
    const Id empty = movie.sprite(Timeline().showFrame());
    const Id bar = movie.box(kRed, 64, 8);
    const std::pair<const char*, Id> masks[] = {
        {"pieces", hiddenPieces},       {"full", full},       {"empty", empty},
        {"scriptPieces", hiddenPieces}, {"scriptFull", full}, {"scriptEmpty", empty},
    };
    ActionBuilder hide;
    for (int index = 0; index < std::ssize(masks); ++index) {
        const auto& [name, mask] = masks[index];
        const bool byScript = index >= 3;
        const int depth = index * 2 + 1;
        movie.place(depth, mask, {.name = name, .clipDepth = byScript ? std::nullopt : std::optional(depth + 1)});
        movie.place(depth + 1, bar, {.name = std::string("bar") + name, .matrix = at(0, index * 10)});
        if (byScript) hide = {hide, var(std::string("bar") + name).call("setMask", {var(name)})};
        hide = {hide, index % 3 == 0 ? var(name)["piece"].set("_visible", false) : var(name).set("_visible", false)};
    }
    movie.script(hide).showFrame();
    ActionBuilder change;
    for (const auto& [name, mask] : masks) {
        change = {change,
                  var(name).set("_visible", true),
                  var(name).call("beginFill", {0, 100}),
                  var(name).call("lineTo", {20, 0}),
                  var(name).call("lineTo", {20, 20}),
                  var(name).call("endFill")};
    }
    movie.script(change).showFrame();
    return movie;
}

/// A clip whose own timeline moves, places and removes what it holds, a level deep too, before its onEnterFrame asks
/// both forms of hitTest and the target form.
MovieBuilder ownTimelineMovesBeforeHitTests() {
    MovieBuilder movie(64, 64);
    const Id shape = movie.box(kRed, 10, 10);
    const Id box = movie.sprite(shape);
    Timeline deep;
    deep.place(1, box, {.name = "leaf"}).showFrame().move(1, {.matrix = at(20, 0)}).showFrame();
    Timeline own;
    own.place(1, shape).place(2, box, {.name = "kid", .matrix = at(0, 12)}).place(3, box, {.name = "gone"});
    own.place(4, movie.sprite(deep), {.name = "deep", .matrix = at(0, 30)}).showFrame();
    own.move(1, {.matrix = at(30, 0)}).move(2, {.matrix = at(30, 12).rotated(20)}).remove(3);
    own.place(5, box, {.name = "added", .matrix = at(30, 40)}).showFrame();
    const Expr self = var("this");
    const ActionBuilder asking = {
        set("shape", self.call("hitTest", {35, 5, true})),
        set("box", self.call("hitTest", {35, 5})),
        set("leaf", self["deep"]["leaf"].call("hitTest", {25, 35, true})),
        set("touching", self["kid"].call("hitTest", {var("_root")["other"]})),
    };
    movie.place(1, movie.sprite(own), {.name = "a", .events = {{kOnEnterFrame, asking}}});
    movie.place(2, box, {.name = "other", .matrix = at(32, 14)});
    movie.showFrame(3);
    return movie;
}

/// Drawings asked about in the frame that drew them, and after they are cleared, in a clip and on the root.
MovieBuilder drawingsHitTestedAsTheyAreDrawn() {
    MovieBuilder movie(64, 64);
    movie.place(1, movie.sprite(movie.box(kRed, 10, 10)), {.name = "a", .matrix = at(5, 5)});
    const auto square = [](const Expr& clip) -> ActionBuilder {
        return {clip.call("beginFill", {0x00FF00, 50}), clip.call("moveTo", {20, 20}), clip.call("lineTo", {40, 20}),
                clip.call("curveTo", {40, 40, 20, 40}), clip.call("endFill")};
    };
    const Expr a = var("a");
    const Expr root = var("_root");
    movie
        .script(ActionBuilder{square(a), set("drawn", a.call("hitTest", {30, 30})),
                              set("shape", a.call("hitTest", {30, 30, true})), square(root),
                              set("rooted", root.call("hitTest", {a}))})
        .showFrame();
    movie
        .script(ActionBuilder{a.call("clear"), set("cleared", a.call("hitTest", {30, 30})), root.call("clear"),
                              a.call("lineStyle", {3, 0xFF}), a.call("lineTo", {50, 50}),
                              set("lined", a.call("hitTest", {54, 54}))})
        .showFrame();
    return movie;
}

/// hitTests of the clips in a bitmap cache, one with a cache matrix and one cached within another, after the cache and
/// its children move.
MovieBuilder hitTestsInACachedClip() {
    MovieBuilder movie(64, 64);
    const Id box = movie.sprite(movie.box(kRed, 10, 10));
    Timeline inner;
    inner.place(1, box, {.name = "c"}).showFrame().move(1, {.matrix = at(4, 2)}).showFrame();
    Timeline outer;
    outer.place(1, movie.sprite(inner), {.name = "in"}).place(2, box, {.name = "c", .matrix = at(12, 0)}).showFrame();
    movie.place(1, movie.sprite(outer), {.name = "h", .matrix = at(30, 4).scaled(1.5)});
    movie.place(2, box, {.name = "near", .matrix = at(40, 6)});
    const Expr h = var("h");
    movie
        .script(ActionBuilder{h.set("cacheAsBitmap", true), h["in"].set("cacheAsBitmap", true),
                              h["c"].set("cacheAsBitmapMatrix", array({2, 0, 0, 2, 0, 0}))})
        .showFrame();
    movie.script(ActionBuilder{
        set("inner", h["in"]["c"].call("hitTest", {35, 8})),
        set("shape", h["c"].call("hitTest", {52, 8, true})),
        set("touching", h["in"]["c"].call("hitTest", {var("near")})),
        h.set("_x", 10),
        h["c"].set("_y", 20),
        set("moved", h["c"].call("hitTest", {30, 38})),
        h.set("cacheAsBitmap", false),
        set("uncached", h["in"]["c"].call("hitTest", {15, 8, true})),
    });
    movie.showFrame(2);
    return movie;
}

/// A root that a script touches, whose every frame asks where things are; the rig resizes the view meanwhile.
MovieBuilder resizeAfterTheRootIsTouched() {
    MovieBuilder movie(40, 40);
    movie.place(1, movie.sprite(movie.box(kRed, 10, 10)), {.name = "a", .matrix = at(20, 22)});
    const Expr a = var("a");
    const Expr point = var("point");
    movie.script(ActionBuilder{var("_root").set("_alpha", 100)}).showFrame();
    movie.script(ActionBuilder{
        set("point", object({{"x", 1}, {"y", 1}})),
        a.call("localToGlobal", {point}),
        a.call("globalToLocal", {point}),
        set("box", a.call("hitTest", {25, 25})),
        set("shape", a.call("hitTest", {25, 25, true})),
        set("mouse", a["_xmouse"] + a["_ymouse"]),
        gotoAndPlay(2),
    });
    movie.showFrame();
    return movie;
}

/// A root that no script touches, whose every frame asks where things are near the stage's far corner, in a cached
/// clip too. A fifth of 550 x 400, it has fits whose squares lie off the grid of factors: 596/1024 on the rig's view,
/// and 447/1024 once the rig resizes it.
MovieBuilder resizeToAnOffGridFit() {
    MovieBuilder movie(110, 80);
    const Id box = movie.sprite(movie.box(kRed, 10, 10));
    Timeline holder;
    holder.place(1, box, {.name = "c"}).showFrame();
    movie.place(1, box, {.name = "a", .matrix = at(96, 66)});
    movie.place(2, movie.sprite(holder), {.name = "h", .matrix = at(80, 66)});
    const Expr a = var("a");
    const Expr c = var("h")["c"];
    const Expr point = var("point");
    movie.script(ActionBuilder{var("h").set("cacheAsBitmap", true)}).showFrame();
    movie.script(ActionBuilder{
        set("point", object({{"x", 9.5}, {"y", 9.5}})),
        a.call("localToGlobal", {point}),
        var("_root").call("globalToLocal", {point}),
        c.call("globalToLocal", {point}),
        set("box", a.call("hitTest", {105, 75})),
        set("shape", a.call("hitTest", {105, 75, true})),
        set("cached", c.call("hitTest", {85, 71, true})),
        set("mouse", var("_root")["_xmouse"] + a["_ymouse"] + c["_xmouse"]),
        gotoAndPlay(2),
    });
    movie.showFrame();
    return movie;
}

std::vector<Bytes> seeds() {
    std::vector<Bytes> files;
    for (const MovieBuilder& movie :
         {pictures(), shapes(), texts(), buttonsAndEvents(), sounds(), halfSizeStage(), reachingHitAreas(),
          levelZeroByConstants(), glyphlessCharactersAtBreaks(), tweensWithStopsMeetingAtZero(),
          buttonsMovedByTheirRelease(), masksOfHiddenPieces(), ownTimelineMovesBeforeHitTests(),
          drawingsHitTestedAsTheyAreDrawn(), hitTestsInACachedClip(), resizeAfterTheRootIsTouched(),
          resizeToAnOffGridFit(), furnishedMovie()}) {
        files.push_back(movie.bytes());
    }
    for (const Packing packing : {Packing::Compressed, Packing::Scrambled, Packing::ScrambledAndCompressed}) {
        files.push_back(shapes().bytes(packing));
    }
    return files;
}

// Mutation

struct RawTag {
    Tag code;
    Bytes body;
};

std::vector<RawTag> splitTags(Input bytes) {
    std::vector<RawTag> tags;
    const auto take = [&bytes](size_t count) {
        const Input taken = bytes.first(std::min(count, bytes.size()));
        bytes = bytes.subspan(taken.size());
        return taken;
    };
    const auto number = [&take](size_t size) {
        uint32_t value = 0;
        for (int shift = 0; const uint8_t byte : take(size)) value |= uint32_t{byte} << 8 * shift++;
        return value;
    };
    while (!bytes.empty()) {
        const uint32_t word = number(2);
        const Input body = take((word & kLongLengthMark) == kLongLengthMark ? number(4) : word & kLongLengthMark);
        tags.push_back({static_cast<Tag>(word >> kShortLengthBits), {body.begin(), body.end()}});
    }
    return tags;
}

/// Changes the tags that start at `offset`, and keeps their lengths right.
void mutateTags(Bytes& bytes, size_t offset, Mutation& mutation) {
    constexpr size_t kSpriteHeaderBytes = 4;
    if (bytes.size() <= offset) return mutation.blindly(bytes);
    std::vector<RawTag> tags = splitTags(Input(bytes).subspan(offset));
    const auto anyTag = [&] { return tags.begin() + static_cast<ptrdiff_t>(mutation.pick(tags.size())); };

    const auto tag = anyTag();
    const size_t choice = mutation.pick(12);
    if (choice == 0) {
        tags.erase(tag);
    } else if (choice == 1) {
        tags.insert(tag, RawTag(*anyTag()));
    } else if (choice == 2) {
        tags.insert(tag, {Tag::DoAction, randomScript(2, mutation)});
    } else if (tag->code == Tag::DoAction) {
        mutateScript(tag->body, mutation);
    } else if (tag->code == Tag::DefineSprite) {
        mutateTags(tag->body, kSpriteHeaderBytes, mutation);
    } else {
        mutation.blindly(tag->body);
    }

    bytes.resize(offset);
    Writer writer;
    for (const auto& [code, body] : tags) writer.tag(code, body);
    bytes.insert(bytes.end(), writer.bytes().begin(), writer.bytes().end());
}

void mutate(Bytes& file, Mutation& mutation) {
    if (file.size() <= kFileHeaderBytes || file[0] != 'F' || mutation.pick(5) == 0) return mutation.blindly(file);
    // The stage's rectangle, the frame rate and the frame count.
    const size_t stageBytes = (5 + 4 * (file[kFileHeaderBytes] >> 3) + 7) / 8 + 4;
    mutateTags(file, kFileHeaderBytes + stageBytes, mutation);
    if (file.size() < kFileHeaderBytes) return;
    std::ranges::copy(Writer().u32(static_cast<uint32_t>(file.size())).bytes(), file.begin() + 4);
}

}  // namespace

const FuzzTarget kMovieTarget{"movie", playAndRecover, seeds, mutate};
