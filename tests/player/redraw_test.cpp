// Whatever happens on the stage, the frame drawn through its dirty rectangles is the frame drawn whole.
// QUILLBY_FRAMES names a folder for pictures of the frames, and QUILLBY_SEEDS the number of random sequences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>
#include <random>
#include <sstream>

#include "action/classes/movie_clip_class.h"
#include "action/context.h"
#include "player/display/draw_button.h"
#include "player/display/draw_clip.h"
#include "player/display/dynamic_shape.h"
#include "support/stage.h"
#include "support/test_canvas.h"

namespace {

using namespace script;
using namespace swf;

constexpr uint32_t kHalfBlue = 0x800000FF;
constexpr uint32_t kOrange = 0xFFFF9020;

/// The pixels that differ from the stage drawn whole.
int stalePixels(Stage& stage) { return countDifferentPixels(stage.image(), stage.drawWhole().get()); }

void dropCachedImages(_ddDrawClip* clip) {
    if (clip->cacheAsBitmap) ddBitmapCache_dropImage(ddDrawClip_getBitmapCache(clip));
    forEachChildClip(clip, dropCachedImages);
}

Id wanderer(MovieBuilder& movie, Id character, int frames) {
    Timeline timeline;
    timeline.place(1, character, {.name = "part"}).showFrame();
    for (int i = 1; i < frames; ++i) timeline.move(1, {.matrix = at(i * 2.3, i % 3).rotated(i * 9)}).showFrame();
    return movie.sprite(timeline);
}

ActionBuilder drawKite(const Expr& clip) {
    return {clip.call("lineStyle", {3, 0x204060, 100}),
            clip.call("beginFill", {0xFFD000, 80}),
            clip.call("moveTo", {0, -14}),
            clip.call("lineTo", {12, 0}),
            clip.call("curveTo", {4, 8, 0, 24}),
            clip.call("lineTo", {-12, 0}),
            clip.call("endFill")};
}

/// Something of every kind, each in a clip of its own, on 240 x 180 pixels.
MovieBuilder everythingMovie() {
    MovieBuilder movie(240, 180);
    const Id ball = movie.shape(Shape().fill(kOrange).line(3, kBlack).circle(0, 0, 12));
    const Id hair = movie.shape(Shape().line(0.05, kBlue).polygon({{0, 0}, {20, 3}, {7, 18}}));
    const Id veil = movie.box(kHalfBlue, 44, 30);
    const Id rainbow = movie.box(Fill::linear({{0, kRed}, {128, kGreen}, {255, kBlue}}, {0, 0, 50, 40}), 50, 40);
    const Id tiles =
        movie.box(Fill::tiled(movie.bitmap(2, 2, {kRed, kWhite, kWhite, kBlue}), at(0, 0).scaled(5)), 40, 30);
    const Id hole = movie.circle(kBlack, 14, 18, 14);
    const Id rolling = wanderer(movie, movie.sprite(ball), 9);

    Timeline morphing;
    morphing.place(1, movie.morph(Shape().fill(kRed).line(1, kBlack).rect({0, 0, 30, 10}),
                                  Shape().fill(kGreen).line(4, kBlue).rect({8, -6, 12, 40})));
    for (int ratio = 0; ratio < 65536; ratio += 13107) morphing.move(1, {.ratio = ratio}).showFrame();

    Timeline layered;
    layered.place(1, wanderer(movie, hole, 6), {.name = "hole", .clipDepth = 4}).place(2, rainbow);
    layered.place(3, movie.sprite(veil), {.name = "veil", .matrix = at(10, 12)});
    layered.place(5, hair, {.matrix = at(30, 25)}).showFrame(4).remove(1).showFrame(2);

    Timeline nest;
    nest.place(1, movie.sprite(veil), {.name = "veil"}).place(2, rolling, {.name = "inner", .matrix = at(8, 14)});

    // A mask of two pieces, one of which moves.
    Timeline pair;
    pair.place(1, hole).place(2, wanderer(movie, hole, 5), {.matrix = at(22, 4)});
    const Id twoHoles = movie.sprite(pair);
    Timeline twins;
    twins.place(1, twoHoles, {.clipDepth = 3}).place(2, rainbow);
    twins.place(3, movie.sprite(veil), {.matrix = at(12, 8)}).place(4, hair, {.matrix = at(20, 20)});

    const Id label =
        movie.text({{.font = movie.font(blockFont("ab")), .text = "abba", .color = kGreen, .at = Point{0, 10}}});
    const Id field = movie.editText(
        {.bounds = {0, 0, 70, 48}, .text = "Words that wrap in a field", .variable = "words", .wordWrap = true});
    const Id button = movie.button({.parts = {{ball, kUp | kOver | kHit}, {veil, kDown}}});

    const std::pair<const char*, Id> cast[] = {
        {"roller", rolling},
        {"morph", movie.sprite(morphing)},
        {"layers", movie.sprite(layered)},
        {"nest", movie.sprite(nest)},
        {"label", movie.sprite(label)},
        {"field", movie.sprite(field)},
        {"pad", movie.sprite(button)},
        {"canvas", movie.sprite()},
        {"tiles", movie.sprite(tiles)},
        {"peep", wanderer(movie, hole, 7)},
        {"cached", movie.sprite(nest)},
        {"twins", movie.sprite(twins)},
    };
    int index = 0;
    for (const auto& [name, character] : cast) {
        movie.place(index + 1, character, {.name = name, .matrix = at(16 + index % 4 * 54, 18 + index / 4 * 54)});
        ++index;
    }
    movie.place(index + 1, twoHoles, {.name = "duo", .matrix = at(10, 66)});
    movie.exportAs(rolling, "rolling");
    movie.script(ActionBuilder{drawKite(var("canvas")), var("peep").set("_x", 14),
                               var("tiles").call("setMask", {var("peep")}), var("label").call("setMask", {var("duo")}),
                               var("cached").set("cacheAsBitmap", true)});
    return movie;
}

TEST(Redraw, PlaysAMovieWithSomethingOfEveryKind) {
    Stage stage(everythingMovie());
    for (int frame = 0; frame < 20; ++frame) {
        if (frame == 5) stage.press(124, 72);
        if (frame == 8) stage.run(var("field").set("words", "Other words, and more of them than before"));
        if (frame == 9) stage.release(130, 80);
        ASSERT_TRUE(stage.frame());
        ASSERT_EQ(stalePixels(stage), 0) << "frame " << frame;
        if (const char* folder = std::getenv("QUILLBY_FRAMES")) {
            stage.writePng(std::string(folder) + "/everything" + std::to_string(frame) + ".png");
        }
    }
    stage.run(var("_root").call("stopRecurse"));
    stage.frame();
    EXPECT_FALSE(stage.frame());
}

/// A point on the stage, in pixels.
struct StagePoint {
    double x, y;
};

StagePoint onStage(Stage& stage, int32_t x, int32_t y) {
    ddDrawClip_screenToStage(stage.player(), &x, &y);
    return {fixedToDouble(x), fixedToDouble(y)};
}

/// A rectangle on the stage, in pixels.
struct StageBox {
    double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;

    StagePoint middle() const { return {(xmin + xmax) / 2, (ymin + ymax) / 2}; }
    bool holds(StagePoint point, double margin) const {
        return xmin - margin <= point.x && point.x <= xmax + margin && ymin - margin <= point.y &&
               point.y <= ymax + margin;
    }
};

/// The clip's matrix to the screen, multiplied out from the root down, as no pass keeps it.
_ddMatrix screenMatrixOf(const _ddDrawClip* clip) {
    // The ceiling on the depth of the display tree bounds this recursion.
    return clip->parent ? ddMatrix_multiply(screenMatrixOf(clip->parent.get()), clip->matrix) : clip->matrix;
}

/// Whether the drawable masks the drawables above it in its list, as a mask layer does, which cuts their bounds too.
bool masksALayer(const _ddDrawable* drawable) {
    return drawable->clipDepth != kNoClipDepth && drawable->clipDepth != kScriptMaskClipDepth;
}

bool liesBesideALayerMask(const _ddDrawClip* clip) {
    return std::ranges::any_of(clip->parent->displayList.byDepth,
                               [](const auto& placed) { return masksALayer(placed.second.get()); });
}

std::optional<_ddRect> contentOf(_ddDrawClip* clip);

/// What a list holds, in its own space, by the rectangles of its characters under the matrices of its drawables, and
/// not by the bounds that the passes keep. None where that says nothing of those bounds: where a mask cuts them, or a
/// drawable shows what no character's rectangle tells.
std::optional<_ddRect> contentOf(const ddDisplayList& list) {
    _ddRect content;
    for (const auto& [depth, drawable] : list.byDepth) {
        if (masksALayer(drawable.get())) return std::nullopt;
        // The rectangles of characters come under the drawable's matrix already.
        std::optional<_ddRect> held;
        switch (drawable->type) {
            case DrawableType::Shape:
            case DrawableType::Text:
            case DrawableType::TextField: held = drawable->getRect(); break;
            case DrawableType::Clip: held = contentOf(drawableAs<_ddDrawClip>(drawable.get())); break;
            case DrawableType::Button: held = contentOf(drawableAs<ddDrawButton>(drawable.get())->stateList); break;
            default: return std::nullopt;
        }
        if (!held) return std::nullopt;
        const bool holdsList = drawable->type == DrawableType::Clip || drawable->type == DrawableType::Button;
        if (holdsList && !ddRect_isEmpty(*held)) held = ddMatrix_applyRect(drawable->matrix, *held);
        content = ddRect_containRect(content, *held);
    }
    return content;
}

/// The same for a clip, in its own space: what its list holds, and its drawing while that counts, which is while the
/// clip is shown and not cached.
std::optional<_ddRect> contentOf(_ddDrawClip* clip) {
    std::optional<_ddRect> content = contentOf(clip->displayList);
    const ddDynamicShape* drawing = clip->drawing.get();
    if (content && drawing && drawing->shape && ddDrawClip_isVisible(clip) && !clip->cacheAsBitmap) {
        content = ddRect_containRect(*content, drawing->shape->bounds);
    }
    return content;
}

/// Where the clip's content lies on the stage: its corners under the matrices from the root down. None for a box too
/// thin to have an inside that the rounding of the bounds cannot miss.
std::optional<StageBox> contentOnStage(Stage& stage, _ddDrawClip* clip) {
    const std::optional<_ddRect> held = contentOf(clip);
    if (!held || ddRect_isEmpty(*held)) return std::nullopt;
    const _ddRect content = *held;
    const _ddMatrix toScreen = screenMatrixOf(clip);
    StageBox box;
    for (const int32_t x : {content.xmin, content.xmax}) {
        for (const int32_t y : {content.ymin, content.ymax}) {
            int32_t atX = x, atY = y;
            ddMatrix_apply(toScreen, &atX, &atY);
            const StagePoint corner = onStage(stage, atX, atY);
            box = {std::min(box.xmin, corner.x), std::max(box.xmax, corner.x), std::min(box.ymin, corner.y),
                   std::max(box.ymax, corner.y)};
        }
    }
    constexpr double kThinnest = 4;
    if (box.xmax - box.xmin < kThinnest || box.ymax - box.ymin < kThinnest) return std::nullopt;
    return box;
}

/// Where the middle of the clip's content lies on the stage once the clip has moved by whole pixels in its parent.
StagePoint middleMovedBy(Stage& stage, _ddDrawClip* clip, int dx, int dy) {
    const _ddRect content = contentOf(clip).value_or(ddInvalidRect);
    int32_t x = content.xmin / 2 + content.xmax / 2, y = content.ymin / 2 + content.ymax / 2;
    ddMatrix_apply(clip->matrix, &x, &y);
    x += dx * kFixedOne;
    y += dy * kFixedOne;
    ddMatrix_apply(screenMatrixOf(clip->parent.get()), &x, &y);
    return onStage(stage, x, y);
}

/// Does to the clips of a stage what scripts do, at random.
class Meddler {
public:
    Meddler(Stage& stage, unsigned seed) : stage_(stage), random_(seed) {}

    /// Answers what it did.
    std::string meddle() {
        clips_.clear();
        buttons_.clear();
        collect(stage_.root());
        if (clips_.empty()) return "nothing";
        _ddDrawClip* clip = anyClip();
        const auto& [name, deed] = deeds_[random_() % deeds_.size()];
        const std::string what = std::string(name) + " " + clip->object->name.c_str();
        deed(clip);
        return what + std::exchange(note_, {});
    }

    /// What a deed found wrong as it went, once.
    std::string takeComplaint() { return std::exchange(complaint_, {}); }

private:
    using Deed = std::function<void(_ddDrawClip*)>;

    void collect(_ddDrawClip* parent) {
        forEachChildClip(parent, [&](_ddDrawClip* child) {
            clips_.push_back(child);
            collect(child);
        });
        for (const auto& [depth, drawable] : parent->displayList.byDepth) {
            if (auto* button = drawableAs<ddDrawButton>(drawable.get())) buttons_.push_back(button);
        }
    }

    /// Moves a button as its _x or _y would.
    void shiftButton() {
        if (buttons_.empty()) return;
        ddDrawButton* button = buttons_[random_() % buttons_.size()];
        const int by = upTo(40000) - 20000;
        if (upTo(2)) return ddDrawButton_setX(button, ddDrawButton_getX(button) + by);
        ddDrawButton_setY(button, ddDrawButton_getY(button) + by);
    }

    /// A script moves the clip, asks a hit test of it and of its parent where its content now lies and then changes it
    /// once more: within one turn a hit test sees the changes before it, and leaves the stage so that the redraw still
    /// sees those after it. The parent's bounds hold the clip's, unless a mask beside it cuts them.
    void askBetweenChanges(_ddDrawClip* clip) {
        const int dx = upTo(60) - 30;
        const int dy = upTo(60) - 30;
        const bool placed = contentOnStage(stage_, clip).has_value();
        const bool held = placed && !liesBesideALayerMask(clip);
        const StagePoint there = placed ? middleMovedBy(stage_, clip, dx, dy) : StagePoint{-1, -1};
        const ActionBuilder then =
            upTo(2) ? self_.set("_visible", !ddDrawClip_isVisible(clip))
                    : ActionBuilder{self_.call("lineStyle", {2}), self_.call("lineTo", {upTo(40), upTo(40)})};
        script(clip, {self_.set("_x", self_["_x"] + dx), self_.set("_y", self_["_y"] + dy),
                      var("_root").set("answer", self_.call("hitTest", {there.x, there.y})),
                      var("_root").set("around", self_["_parent"].call("hitTest", {there.x, there.y})), then});
        const auto complain = [&](const char* whose) {
            complaint_ = std::string("a hit test of ") + whose + " within the turn misses " +
                         clip->object->name.c_str() + " at the middle of what it holds, where it has just been moved";
        };
        if (placed && stage_.text("answer") != "true") complain("it");
        if (held && stage_.text("around") != "true") complain("its parent");
    }

    _ddDrawClip* anyClip() { return clips_[random_() % clips_.size()]; }

    /// Half the time one of the clips of that kind, where there is one, and otherwise the other; named in the history.
    _ddDrawClip* oftenOne(bool (*ofTheKind)(const _ddDrawClip*), _ddDrawClip* other, const char* role) {
        std::vector<_ddDrawClip*> kind;
        std::ranges::copy_if(clips_, std::back_inserter(kind), ofTheKind);
        _ddDrawClip* chosen = !kind.empty() && upTo(2) ? kind[random_() % kind.size()] : other;
        note_ = std::string(" (") + role + " " + chosen->object->name.c_str() + ")";
        return chosen;
    }

    int upTo(int limit) { return static_cast<int>(random_() % limit); }
    double between(double low, double high) { return low + (high - low) * upTo(1000) / 1000; }

    void script(_ddDrawClip* clip, const ActionBuilder& actions) {
        ddPlayer_runFrameAction(stage_.player(), actions.block(), clip->object.get());
    }

    Stage& stage_;
    std::mt19937 random_;
    std::vector<_ddDrawClip*> clips_;
    std::vector<ddDrawButton*> buttons_;
    std::string complaint_;
    std::string note_;
    const Expr self_ = var("this");
    const std::vector<std::pair<const char*, Deed>> deeds_ = {
        {"move", [&](auto clip) { ddDrawClip_displaceXY(clip, upTo(40000) - 20000, upTo(40000) - 20000); }},
        {"nudge", [&](auto clip) { ddDrawClip_displaceXY(clip, upTo(600) - 300, upTo(600) - 300); }},
        {"mirror x", [&](auto clip) { ddDrawClip_setXScale(clip, -ddDrawClip_getXScale(clip)); }},
        {"mirror y", [&](auto clip) { ddDrawClip_setYScale(clip, -ddDrawClip_getYScale(clip)); }},
        {"zoom x", [&](auto clip) { ddDrawClip_setXScale(clip, between(0.2, 2.2)); }},
        {"zoom y", [&](auto clip) { ddDrawClip_setYScale(clip, between(0.2, 2.2)); }},
        {"turn", [&](auto clip) { ddDrawClip_setRotation(clip, between(-3, 3)); }},
        {"fade", [&](auto clip) { ddDrawClip_setAlpha(clip, between(0, 1.2)); }},
        {"tint", [&](auto clip) { script(clip, construct("Color", {self_}).call("setRGB", {upTo(0xFFFFFF)})); }},
        {"hide", [&](auto clip) { ddDrawClip_setVisible(clip, false); }},
        {"show", [&](auto) { std::ranges::for_each(clips_, [](auto clip) { ddDrawClip_setVisible(clip, true); }); }},
        {"swap",
         [&](auto picked) {
             // Often beside the mask of a layer and with a neighbour, which may take it under the mask or out from
             // under it.
             _ddDrawClip* clip = oftenOne(liesBesideALayerMask, picked, "clip");
             const auto& neighbours = clip->parent->displayList.byDepth;
             const int depth = std::next(neighbours.begin(), upTo(static_cast<int>(neighbours.size())))->first;
             ddDrawClip_swapDepths(clip, upTo(2) ? depth : anyClip()->depth);
         }},
        {"cache", [&](auto clip) { ddDrawClip_setNeedCache(clip, !clip->cacheAsBitmap); }},
        {"cache by matrix",
         [&](auto picked) {
             // Often one cached already, whose children's bounds then go to the space of the matrix. A clip of one
             // frame keeps its first image on purpose.
             _ddDrawClip* clip =
                 oftenOne([](const _ddDrawClip* c) { return c->cacheAsBitmap && ddDrawClip_getTotalFrames(c) != 1; },
                          picked, "clip");
             if (ddDrawClip_getTotalFrames(clip) != 1) ddDrawClip_setNeedCacheByMatrix(clip, true, clip->matrix);
         }},
        {"mask",
         [&](auto clip) {
             // Often the mask of a layer, which then cuts the bounds of its neighbours no longer.
             _ddDrawClip* mask = oftenOne([](const _ddDrawClip* c) { return masksALayer(c); }, anyClip(), "mask");
             ddActionObject_setProperty2(stage_.rootObject(), "chosen", dd_newActionValue_object(mask->object));
             script(clip, self_.call("setMask", {var("_root")["chosen"]}));
         }},
        {"draw",
         [&](auto clip) {
             script(clip, {self_.call("lineStyle", {upTo(5)}), self_.call("lineTo", {upTo(40), upTo(40)})});
         }},
        {"clear", [&](auto clip) { script(clip, self_.call("clear")); }},
        {"write", [&](auto) { stage_.run(var("field").set("words", std::string(upTo(30), 'w') + " fin")); }},
        {"jump", [&](auto clip) { script(clip, upTo(2) ? gotoAndStop(upTo(8)) : gotoAndPlay(upTo(8))); }},
        // What a playing clip's timeline does to its children in a frame, while all else may stand still.
        {"next frame",
         [&](auto clip) { script(clip, gotoAndStop(self_["_currentframe"] % self_["_totalframes"] + 1)); }},
        {"attach",
         [&](auto clip) {
             script(clip, self_.call("attachMovie", {"rolling", "guest", upTo(3)}));
         }},
        {"duplicate",
         [&](auto clip) {
             script(clip, self_.call("duplicateMovieClip", {"twin", upTo(3)}));
         }},
        {"remove", [&](auto clip) { ddDisplayList_removeDrawable(stage_.player(), &clip->parent->displayList, clip); }},
        {"unload", [&](auto clip) { script(clip, self_.call("unloadMovie")); }},
        {"ask for bounds", [&](auto) { ddPlayer_updateBounds(stage_.player()); }},
        {"hit test",
         [&](auto clip) {
             ddActionObject_setProperty2(stage_.rootObject(), "chosen", dd_newActionValue_object(anyClip()->object));
             script(clip,
                    {self_.call("hitTest", {upTo(240), upTo(180)}), self_.call("hitTest", {upTo(240), upTo(180), true}),
                     self_.call("hitTest", {var("_root")["chosen"]})});
         }},
        {"ask between changes", [&](auto clip) { askBetweenChanges(clip); }},
        // A clip that takes presses ends the touch's search where its bounds hold the point.
        {"listen",
         [&](auto clip) {
             script(clip, {self_.set("onPress", function({}, {})), self_.set("onRelease", function({}, {}))});
         }},
        {"touch", [&](auto) { ddPointList_addPoint(&stage_.player()->pointList, 124, 72, PointType{1 + upTo(2)}); }},
        {"shift button", [&](auto) { shiftButton(); }},
    };
};

/// Whether the clip's bounds lie in the space of a bitmap cache above it.
bool isUnderACache(const _ddDrawClip* clip) {
    for (const _ddDrawClip* parent = clip->parent.get(); parent; parent = parent->parent.get()) {
        if (parent->cacheAsBitmap) return true;
    }
    return false;
}

using ScreenPoint = std::pair<int32_t, int32_t>;

/// Where the oracle presses and releases, in 1/1024 pixel of the screen: on a grid over the whole screen, and at the
/// middles of the sides of each clip's reach and bounds as whole pixels. There the draw pass leaves them, so that a
/// touch that counted the exact bounds would land elsewhere before that pass than after an update pass.
std::vector<ScreenPoint> touchPoints(Stage& stage, const std::vector<_ddDrawClip*>& clips) {
    constexpr int kStep = 16;
    std::vector<ScreenPoint> points;
    for (int y = 0; y < stage.image()->height; y += kStep) {
        for (int x = 0; x < stage.image()->width; x += kStep) points.emplace_back(x * kFixedOne, y * kFixedOne);
    }
    const auto sidesOf = [&points](const _ddRect& extent) {
        const int32_t x = extent.xmin / 2 + extent.xmax / 2, y = extent.ymin / 2 + extent.ymax / 2;
        points.insert(points.end(), {{extent.xmin, y}, {extent.xmax, y}, {x, extent.ymin}, {x, extent.ymax}});
    };
    for (const _ddDrawClip* clip : clips) {
        if (isUnderACache(clip) || ddRect_isEmpty(clip->reach)) continue;
        const _ddRect reach = ddRect_integerRect(clip->reach);
        sidesOf(reach);
        if (const _ddRect shown = ddRect_integerRect(clip->bounds); !ddRect_isEmpty(shown) && shown != reach) {
            sidesOf(shown);
        }
    }
    return points;
}

/// What presses and releases reach at those points.
std::vector<_ddDrawable*> touchLandings(Stage& stage, const std::vector<ScreenPoint>& points) {
    std::vector<_ddDrawable*> landings;
    for (const auto& [x, y] : points) {
        landings.push_back(ddDrawClip_findPressTaker(stage.root(), stage.player(), x, y).drawable);
        landings.push_back(ddDrawClip_findReleaseTaker(stage.root(), stage.player(), x, y).drawable);
    }
    return landings;
}

std::string nameOf(_ddDrawable* landing) {
    if (!landing) return "nothing";
    if (const auto* clip = drawableAs<_ddDrawClip>(landing)) return std::string("clip ") + clip->object->name.c_str();
    return "a button";
}

/// Every clip on the stage, the root first and each before what it holds.
std::vector<_ddDrawClip*> clipsOn(Stage& stage) {
    std::vector<_ddDrawClip*> clips{stage.root()};
    for (size_t i = 0; i < clips.size(); ++i) {
        forEachChildClip(clips[i], [&](_ddDrawClip* child) { clips.push_back(child); });
    }
    return clips;
}

/// The bounds and the reach of each clip in whole pixels, as the draw pass leaves them: what a question has brought up
/// to date differs there.
std::vector<std::pair<_ddRect, _ddRect>> extentsOf(const std::vector<_ddDrawClip*>& clips) {
    std::vector<std::pair<_ddRect, _ddRect>> extents;
    for (const _ddDrawClip* clip : clips) {
        extents.emplace_back(ddRect_integerRect(clip->bounds), ddRect_integerRect(clip->reach));
    }
    return extents;
}

/// The questions of the hit-test oracle: both forms at a few points all over the stage and at two points of the clip's
/// own, where its bounds were and where its origin lies; the bounds form at the middle of its content and just within
/// each of its sides, where a mask that cuts its bounds or cuts them no longer shows; and the target form against a few
/// of the clips.
class HitTestQuestions {
public:
    HitTestQuestions() {
        for (const double x : {40, 120, 200}) {
            for (const double y : {45, 135}) grid_.push_back({x, y});
        }
        for (size_t i = 0; i < kPoints; ++i) {
            xNames_.emplace_back("x" + std::to_string(i));
            yNames_.emplace_back("y" + std::to_string(i));
        }
        for (size_t i = 0; i < kTargets; ++i) targetNames_.emplace_back("target" + std::to_string(i));
        const Expr root = var("_root");
        ActionBuilder atPoints = set("answers", "");
        ActionBuilder atTargets = set("answers", "");
        const auto ask = [](ActionBuilder& questions, const Expr& answer) {
            questions.append(set("answers", var("answers") + answer + ","));
        };
        for (size_t i = 0; i < kPoints; ++i) {
            const Expr x = root["x" + std::to_string(i)], y = root["y" + std::to_string(i)];
            ask(atPoints, root["asked"].call("hitTest", {x, y}));
            if (i < kGridPoints + kOwnPoints) ask(atPoints, root["asked"].call("hitTest", {x, y, true}));
        }
        for (size_t i = 0; i < kTargets; ++i) {
            ask(atTargets, root["asked"].call("hitTest", {root["target" + std::to_string(i)]}));
        }
        atPoints_ = atPoints.block();
        atTargets_ = atTargets.block();
    }

    /// For each clip: the middle of its bounds, a point near its origin, the middle of its content and points just
    /// within the middles of its sides; or a point off the stage for what it lacks.
    std::vector<StagePoint> pointsOf(Stage& stage, _ddDrawClip* clip) const {
        std::vector<StagePoint> points = grid_;
        const _ddRect bounds = ddDrawClip_getBoundsOnScreen(clip);
        if (ddRect_isEmpty(bounds)) {
            points.push_back({-1, -1});
        } else {
            points.push_back(onStage(stage, bounds.xmin / 2 + bounds.xmax / 2, bounds.ymin / 2 + bounds.ymax / 2));
        }
        int x = 3 * kFixedOne, y = 3 * kFixedOne;
        ddDrawClip_localToGlobal(clip, &x, &y);
        points.push_back(onStage(stage, x, y));
        if (const std::optional<StageBox> content = contentOnStage(stage, clip)) {
            const auto [middleX, middleY] = content->middle();
            points.insert(points.end(), {{middleX, middleY},
                                         {content->xmin + 1, middleY},
                                         {content->xmax - 1, middleY},
                                         {middleX, content->ymin + 1},
                                         {middleX, content->ymax - 1}});
        } else {
            points.resize(kPoints, StagePoint{-1, -1});
        }
        return points;
    }

    /// The point at the middle of the content, and the question there: the first of the bounds form alone.
    static size_t contentMiddle() { return kGridPoints + kOwnPoints; }
    static size_t atContent() { return 2 * contentMiddle(); }

    /// What each clip answers at its points, an answer and a comma a question.
    std::vector<std::string> ask(Stage& stage, const std::vector<_ddDrawClip*>& clips,
                                 const std::vector<std::vector<StagePoint>>& points) const {
        _ddActionObject* root = stage.rootObject();
        for (size_t i = 0; i < kTargets; ++i) {
            ddActionObject_setProperty2(root, targetNames_[i], dd_newActionValue_object(target(clips, i)->object));
        }
        std::vector<std::string> answers(clips.size());
        for (const size_t c : inAskingOrder(clips)) {
            ddActionObject_setProperty2(root, "asked", dd_newActionValue_object(clips[c]->object));
            for (size_t i = 0; i < points[c].size(); ++i) {
                ddActionObject_setProperty2(root, xNames_[i], dd_newActionValue_double(points[c][i].x));
                ddActionObject_setProperty2(root, yNames_[i], dd_newActionValue_double(points[c][i].y));
            }
            stage.run(atPoints_);
            answers[c] = answersOf(stage);
        }
        for (size_t c = 0; c < clips.size(); ++c) {
            ddActionObject_setProperty2(root, "asked", dd_newActionValue_object(clips[c]->object));
            stage.run(atTargets_);
            answers[c] += answersOf(stage);
        }
        return answers;
    }

    /// The questions whose answer the draw pass may change, in the bounds that it rounds outward to whole pixels.
    /// Bounds are exact after an update pass.
    std::vector<bool> onEdges(Stage& stage, const std::vector<_ddDrawClip*>& clips, _ddDrawClip* clip,
                              const std::vector<StagePoint>& points) const {
        std::vector<bool> edges;
        for (size_t i = 0; i < points.size(); ++i) {
            int atX = doubleToFixed(points[i].x), atY = doubleToFixed(points[i].y);
            ddDrawClip_stageToScreen(stage.player(), &atX, &atY);
            ddDrawClip_screenToBoundsSpace(clip, &atX, &atY);
            edges.push_back(ddRect_containsPoint(ddRect_integerRect(clip->bounds), atX, atY) &&
                            !ddRect_containsPoint(clip->bounds, atX, atY));
            if (i < kGridPoints + kOwnPoints) edges.push_back(false);
        }
        // A bitmap cache may scale a rounded rectangle within it.
        const auto nearly = [](_ddDrawClip* c) { return ddRect_grow(ddDrawClip_getBoundsOnScreen(c), 3 * kFixedOne); };
        for (size_t i = 0; i < kTargets; ++i) {
            _ddDrawClip* other = target(clips, i);
            edges.push_back(
                ddRect_intersectsRect(nearly(clip), nearly(other)) &&
                !ddRect_intersectsRect(ddDrawClip_getBoundsOnScreen(clip), ddDrawClip_getBoundsOnScreen(other)));
        }
        return edges;
    }

private:
    static constexpr size_t kGridPoints = 6;
    static constexpr size_t kOwnPoints = 2;
    static constexpr size_t kContentPoints = 5;
    static constexpr size_t kPoints = kGridPoints + kOwnPoints + kContentPoints;
    static constexpr size_t kTargets = 4;

    /// A hit test brings up to date the bounds of the clip and of all that it holds, or where its place is not that
    /// simple (as a mask, under a bitmap cache) those of the nearest clip above it whose place is, up to the root. So
    /// the clips are asked at their points in the order that leaves each stage as the deed left it, for as long as can
    /// be: the deepest of those clips first, and the target form after all, which brings the targets up to date too.
    static std::vector<size_t> inAskingOrder(const std::vector<_ddDrawClip*>& clips) {
        const auto levelOf = [](const _ddDrawClip* clip) {
            int level = 0;
            for (; clip->parent; clip = clip->parent.get()) ++level;
            return level;
        };
        const auto broughtUpToDateWith = [](const _ddDrawClip* clip) {
            const _ddDrawClip* around = clip;
            for (const _ddDrawClip* child = clip; const _ddDrawClip* parent = child->parent.get(); child = parent) {
                const bool plain = child->clipDepth == kNoClipDepth && !parent->cacheAsBitmap &&
                                   ddDisplayList_drawableAtLevel(&parent->displayList, child->depth) == child;
                if (!plain) around = parent;
            }
            return around;
        };
        std::vector<std::pair<int, int>> levels;
        for (const _ddDrawClip* clip : clips) levels.emplace_back(levelOf(broughtUpToDateWith(clip)), levelOf(clip));
        std::vector<size_t> order(clips.size());
        std::iota(order.begin(), order.end(), 0);
        std::ranges::stable_sort(order, std::greater{}, [&](size_t c) { return levels[c]; });
        return order;
    }

    /// Read as the variable that it is: a script that reads it would cost the oracle more than its questions do.
    static std::string answersOf(Stage& stage) {
        _ddActionContext context(stage.player(), stage.rootObject());
        return std::string(ddActionValue_getStringValue(&context, stage.get("answers")).view());
    }

    static _ddDrawClip* target(const std::vector<_ddDrawClip*>& clips, size_t i) {
        return clips[clips.size() * i / kTargets];
    }

    std::vector<StagePoint> grid_;
    std::vector<ScriptText> xNames_, yNames_, targetNames_;
    ActionPtr atPoints_, atTargets_;
};

/// The answer to question k.
std::string_view answerAt(std::string_view answers, size_t k) {
    for (; k > 0; --k) answers.remove_prefix(answers.find(',') + 1);
    return answers.substr(0, answers.find(','));
}

std::vector<std::string> answersIn(const std::string& text) {
    std::vector<std::string> answers;
    std::stringstream stream(text);
    for (std::string answer; std::getline(stream, answer, ',');) answers.push_back(answer);
    return answers;
}

/// After an update pass, a hit test finds a clip where the geometry of its content puts it, which knows nothing of
/// bounds or of the spaces of bitmap caches: its bounds on the screen are centred within that, and hold its middle.
void expectBoundsWhereTheContentLies(Stage& stage, _ddDrawClip* clip, const std::vector<StagePoint>& points,
                                     const std::string& answers, const std::string& history) {
    const std::optional<StageBox> content = contentOnStage(stage, clip);
    if (!content) return;
    const StagePoint middle = content->middle();
    // A clip that moved only as the update pass brought its matrices up to date was asked elsewhere.
    const StagePoint asked = points[HitTestQuestions::contentMiddle()];
    if (asked.x == middle.x && asked.y == middle.y && answerAt(answers, HitTestQuestions::atContent()) != "true") {
        ADD_FAILURE() << "a hit test of " << clip->object->name.c_str() << " misses the middle of its content at "
                      << middle.x << "," << middle.y << ", after:\n"
                      << history;
    }
    // Rounding, the soft edges of a cache's image and the lines of a drawing reach a few pixels further.
    constexpr double kMargin = 4;
    const _ddRect bounds = ddDrawClip_getBoundsOnScreen(clip);
    if (ddRect_isEmpty(bounds)) return;
    const StagePoint centre = onStage(stage, bounds.xmin / 2 + bounds.xmax / 2, bounds.ymin / 2 + bounds.ymax / 2);
    if (content->holds(centre, kMargin)) return;
    ADD_FAILURE() << "the bounds of " << clip->object->name.c_str() << " on the screen are centred at " << centre.x
                  << "," << centre.y << ", outside its content at " << content->xmin << ".." << content->xmax << ","
                  << content->ymin << ".." << content->ymax << ", after:\n"
                  << history;
}

/// After any deed, a hit test answers and a touch lands as after a full update pass, and a hit test finds each clip
/// where its content lies. All are asked on the stage exactly as the deed left it, the hit tests first, since a touch
/// may run an update pass. Whatever forgets a clip's extent forgets that of every clip around it, up to the root. Where
/// the deed has left the root without a reach, the first touch runs a full update pass, and the touches need no asking.
/// Where it has not, a hit test has nothing to bring up to date but bounds that were forgotten; this is checked, so the
/// touches too see the stage as the deed left it. False once a touch lands elsewhere.
bool expectAnswersAsAfterAnUpdate(Stage& stage, const std::string& history) {
    static const HitTestQuestions questions;
    const std::vector<_ddDrawClip*> clips = clipsOn(stage);
    std::vector<std::vector<StagePoint>> points;
    for (_ddDrawClip* clip : clips) points.push_back(questions.pointsOf(stage, clip));
    const bool rootKeepsItsReach = !ddRect_isEmpty(stage.root()->reach);
    const std::vector<ScreenPoint> touches = rootKeepsItsReach ? touchPoints(stage, clips) : std::vector<ScreenPoint>{};

    const auto extents = extentsOf(clips);
    const auto fresh = questions.ask(stage, clips, points);
    if (rootKeepsItsReach) {
        const auto asked = extentsOf(clips);
        for (size_t i = 0; i < clips.size(); ++i) {
            if (ddRect_isEmpty(extents[i].first) || asked[i] == extents[i]) continue;
            ADD_FAILURE() << "a hit test brought the bounds of " << clips[i]->object->name.c_str()
                          << " up to date under a root that kept its reach, after:\n"
                          << history;
            break;
        }
    }
    const std::vector<_ddDrawable*> landings = touchLandings(stage, touches);

    ddPlayer_updateList(stage.player());
    const auto updated = questions.ask(stage, clips, points);
    const std::vector<_ddDrawable*> landingsAfter = touchLandings(stage, touches);

    if (const auto [stale, expected] = std::ranges::mismatch(landings, landingsAfter); stale != landings.end()) {
        const auto& [x, y] = touches[(stale - landings.begin()) / 2];
        ADD_FAILURE() << "a touch at " << fixedToDouble(x) << "," << fixedToDouble(y) << " of the screen reaches "
                      << nameOf(*stale) << ", where after an update pass it reaches " << nameOf(*expected)
                      << ", after:\n"
                      << history;
        return false;
    }
    for (size_t i = 0; i < clips.size(); ++i) {
        expectBoundsWhereTheContentLies(stage, clips[i], points[i], updated[i], history);
        if (fresh[i] == updated[i]) continue;
        const std::vector<bool> edges = questions.onEdges(stage, clips, clips[i], points[i]);
        const std::vector<std::string> before = answersIn(fresh[i]), after = answersIn(updated[i]);
        EXPECT_EQ(before.size(), edges.size());
        EXPECT_EQ(after.size(), edges.size());
        for (size_t k = 0; k < std::min({edges.size(), before.size(), after.size()}); ++k) {
            if (edges[k] || before[k] == after[k]) continue;
            ADD_FAILURE() << "hit test " << k << " of " << clips[i]->object->name.c_str() << " answers " << before[k]
                          << " and then " << after[k] << ", after:\n"
                          << history;
            return true;
        }
    }
    return true;
}

TEST(Redraw, SurvivesRandomMeddling) {
    const Bytes movie = everythingMovie();
    const char* wanted = std::getenv("QUILLBY_SEEDS");
    for (int seed = 0; seed < (wanted ? std::atoi(wanted) : 12); ++seed) {
        Stage stage(movie, seed % 3 == 0 ? Stage::Screen{187, 187} : Stage::Screen{});
        Meddler meddler(stage, seed);
        stage.frame();
        // On a stage at rest no other change can cover up for one that is missed.
        if (seed % 2 == 0) stage.run(var("_root").call("stopRecurse"));
        std::string history;
        for (int frame = 0; frame < 40; ++frame) {
            for (int deeds = frame % 3; deeds >= 0; --deeds) {
                history += meddler.meddle() + ", ";
                if (const std::string complaint = meddler.takeComplaint(); !complaint.empty()) {
                    ADD_FAILURE() << complaint << ", after:\n" << history;
                }
                if (!expectAnswersAsAfterAnUpdate(stage, history)) return;
            }
            stage.step();
            if (!expectAnswersAsAfterAnUpdate(stage, history + "a step")) return;
            stage.draw();
            history += "\n";
            dropCachedImages(stage.root());
            if (stalePixels(stage) == 0) continue;
            ADD_FAILURE() << stalePixels(stage) << " stale pixels with seed " << seed << " after:\n" << history;
            if (const char* folder = std::getenv("QUILLBY_FRAMES")) {
                stage.writePng(std::string(folder) + "/" + std::to_string(seed) + "-dirty.png");
                writePng(stage.drawWhole().get(), std::string(folder) + "/" + std::to_string(seed) + "-whole.png");
            }
            break;
        }
    }
}

/// A red square of 20 pixels as the clip "box" at (10, 10), and a blue one as "box.dot" at its corner.
MovieBuilder boxMovie() {
    MovieBuilder movie;
    Timeline box;
    box.place(1, movie.box(kRed, {-5, -5, 20, 20})).place(2, movie.sprite(movie.box(kBlue, 4, 4)), {.name = "dot"});
    movie.place(1, movie.sprite(box), {.name = "box", .matrix = at(10, 10)});
    return movie;
}

TEST(Redraw, DrawsOnlyWhatChanged) {
    Stage stage(boxMovie());
    EXPECT_TRUE(stage.frame());
    EXPECT_FALSE(stage.frame());

    stage.run({var("box").set("_x", 10), var("box").set("_visible", true)});
    EXPECT_FALSE(stage.frame());

    stage.run(var("box")["dot"].set("_x", 2));
    stage.frame();
    EXPECT_EQ(stage.drawnRects(), std::vector{dd_makePixelRect(9, 9, 8, 6)});

    stage.player()->fullRedraw = true;
    stage.frame();
    EXPECT_EQ(stage.drawnRects(), std::vector{dd_makePixelRect(0, 0, 100, 100)});
    EXPECT_FALSE(stage.frame());

    stage.run(var("box").set("_visible", false));
    EXPECT_TRUE(stage.frame());
    stage.run(var("box")["dot"].set("_x", 30));
    EXPECT_FALSE(stage.frame());
}

TEST(Redraw, RepaintsWhereAClipWasAfterAHitTestHasSeenItMove) {
    for (const int scale : {1, 2}) {
        Stage stage(boxMovie(), {100 * scale, 100 * scale});
        stage.frame();
        const Expr box = var("box");
        stage.run({box.set("_x", 60), set("shape", box.call("hitTest", {65, 15, true})), box["dot"].set("_y", 30),
                   set("bounds", box.call("hitTest", {62, 42}))});
        EXPECT_EQ(stage.text("shape") + "," + stage.text("bounds"), "true,true") << scale;
        stage.frame();
        EXPECT_EQ(stalePixels(stage), 0) << scale;
        EXPECT_EQ(stage.colorAt(15 * scale, 15 * scale), 0U) << scale;
        EXPECT_EQ(stage.colorAt(65 * scale, 15 * scale), kRed) << scale;
    }
}

TEST(Masks, NestInOneListAndEndAtTheirClipDepth) {
    MovieBuilder movie;
    const auto stripe = [&](uint32_t color, int y) { return movie.box(color, {0, y * 1.0, 100, 10}); };
    movie.place(1, movie.box(kBlack, 60, 100), {.clipDepth = 5}).place(2, movie.box(kBlack, 30, 100), {.clipDepth = 3});
    movie.place(3, stripe(kRed, 0)).place(5, stripe(kGreen, 10)).place(6, stripe(kBlue, 20));
    Stage stage(movie);
    stage.frame();
    const auto row = [&](int y) {
        return std::vector{stage.colorAt(15, y), stage.colorAt(45, y), stage.colorAt(75, y)};
    };
    EXPECT_EQ(row(5), (std::vector<uint32_t>{kRed, 0, 0}));
    EXPECT_EQ(row(15), (std::vector<uint32_t>{kGreen, kGreen, 0}));
    EXPECT_EQ(row(25), (std::vector<uint32_t>{kBlue, kBlue, kBlue}));
    EXPECT_EQ(row(50), (std::vector<uint32_t>{0, 0, 0}));
}

/// Puts the content above the mask in the timeline, masked as a layer or by a script.
void placeMasked(Timeline& timeline, Id mask, Id content, bool byScript) {
    if (!byScript) {
        timeline.place(1, mask, {.name = "mask", .clipDepth = 2}).place(2, content);
        return;
    }
    timeline.place(1, mask, {.name = "mask"}).place(2, content, {.name = "content"});
    timeline.script(ActionBuilder{var("content").call("setMask", {var("mask")})});
}

TEST(Masks, OfSeveralPiecesLetThroughWhatAnyCoversAndNest) {
    enum class Outer { None, Layer, Script };
    const struct {
        Outer outer;
        bool innerByScript;
        std::vector<uint32_t> row;
    } kCases[] = {
        {Outer::None, false, {kRed, kRed, 0, kRed, kRed, 0}}, {Outer::None, true, {kRed, kRed, 0, kRed, kRed, 0}},
        {Outer::Layer, false, {0, kRed, 0, kRed, 0, 0}},      {Outer::Layer, true, {0, kRed, 0, kRed, 0, 0}},
        {Outer::Script, false, {0, kRed, 0, kRed, 0, 0}},     {Outer::Script, true, {0, kRed, 0, kRed, 0, 0}},
    };
    for (const auto& expected : kCases) {
        // Bars at x 0 to 30 and 50 to 80 mask a red box, and the outer mask lets through x 20 to 60 of that.
        MovieBuilder movie;
        Timeline bars;
        bars.place(1, movie.box(kBlack, 30, 20)).place(2, movie.box(kBlack, {50, 0, 30, 20}));
        Timeline inner;
        placeMasked(inner, movie.sprite(bars), movie.sprite(movie.box(kRed, 100, 20)), expected.innerByScript);
        if (expected.outer == Outer::None) {
            movie.place(1, movie.sprite(inner));
        } else {
            placeMasked(movie, movie.sprite(movie.box(kBlack, {20, 0, 40, 20})), movie.sprite(inner),
                        expected.outer == Outer::Script);
        }
        Stage stage(movie);
        stage.frame();
        std::vector<uint32_t> row;
        for (const int x : {10, 25, 40, 55, 70, 90}) row.push_back(stage.colorAt(x, 10));
        const int index = static_cast<int>(&expected - kCases);
        EXPECT_EQ(row, expected.row) << "row " << index;
        EXPECT_EQ(stalePixels(stage), 0) << "row " << index;
        if (const char* folder = std::getenv("QUILLBY_FRAMES")) {
            stage.writePng(std::string(folder) + "/masks" + std::to_string(index) + ".png");
        }
    }
}

/// What a mask may hold. Its pieces lie on x 0 to 20 of a red bar of 100 x 20 pixels.
enum class MaskContent { Nothing, HiddenPieces, Text, TextAndHiddenPieces, TextAndShape, Shape };

/// The bar masked by a clip "mask" that holds the content, on a layer or by a script, shown or hidden.
MovieBuilder maskedBar(MaskContent content, bool byScript, bool hidden) {
    MovieBuilder movie;
    const Id square = movie.box(kBlack, 20, 20);
    const Id text = movie.editText({.bounds = {0, 0, 20, 20}, .text = "Hi"});
    Timeline pieces;
    switch (content) {
        case MaskContent::Nothing: break;
        case MaskContent::HiddenPieces:
            pieces.place(1, movie.sprite(square), {.name = "piece"}).place(2, movie.sprite(square), {.name = "other"});
            break;
        case MaskContent::Text: pieces.place(1, text); break;
        case MaskContent::TextAndHiddenPieces:
            pieces.place(1, text).place(2, movie.sprite(square), {.name = "piece"});
            pieces.place(3, movie.sprite(square), {.name = "other"});
            break;
        case MaskContent::TextAndShape: pieces.place(1, text).place(2, square); break;
        case MaskContent::Shape: pieces.place(1, square); break;
    }
    placeMasked(movie, movie.sprite(pieces), movie.sprite(movie.box(kRed, 100, 20)), byScript);
    ActionBuilder hide;
    if (content == MaskContent::HiddenPieces || content == MaskContent::TextAndHiddenPieces) {
        hide = {var("mask")["piece"].set("_visible", false), var("mask")["other"].set("_visible", false)};
    }
    if (hidden) hide = {hide, var("mask").set("_visible", false)};
    movie.script(hide);
    return movie;
}

TEST(Masks, FollowOneRuleOnALayerAndByAScript) {
    using Row = std::vector<uint32_t>;
    const Row kAll = {kRed, kRed, kRed};
    const Row kNone = {0, 0, 0};
    // Each row of the bar at x 10, 40 and 90, while the mask is shown: before a script draws into the mask from x 20
    // to 60, and after. A hidden mask masks nothing. A text field has no outline: a mask of nothing else lets
    // everything through. Nothing to draw hides everything. A hidden piece draws nothing, not even its outline.
    const struct {
        const char* name;
        MaskContent content;
        Row before, drawn;
    } kCases[] = {
        {"nothing", MaskContent::Nothing, kNone, {0, kRed, 0}},
        {"hidden pieces only", MaskContent::HiddenPieces, kNone, {0, kRed, 0}},
        {"a text", MaskContent::Text, kAll, {0, kRed, 0}},
        {"a text and hidden pieces", MaskContent::TextAndHiddenPieces, kAll, {0, kRed, 0}},
        {"a text and a shape", MaskContent::TextAndShape, {kRed, 0, 0}, {kRed, kRed, 0}},
        {"a shape", MaskContent::Shape, {kRed, 0, 0}, {kRed, kRed, 0}},
    };
    const Expr mask = var("mask");
    const ActionBuilder drawIntoMask = {mask.call("beginFill", {0, 100}), mask.call("moveTo", {20, 0}),
                                        mask.call("lineTo", {60, 0}),     mask.call("lineTo", {60, 20}),
                                        mask.call("lineTo", {20, 20}),    mask.call("endFill")};
    const struct {
        const char* name;
        ActionBuilder change;
        bool drawn;
        bool toggles;
    } kSteps[] = {
        {"at first", {}, false, false},   {"drawn into", drawIntoMask, true, false},     {"toggled", {}, true, true},
        {"toggled back", {}, true, true}, {"cleared", mask.call("clear"), false, false},
    };
    for (const int factor : {1, 2}) {
        for (const auto& expected : kCases) {
            for (const bool hiddenFirst : {false, true}) {
                const Stage::Screen screen = {100 * factor, 100 * factor};
                Stage layer(maskedBar(expected.content, false, hiddenFirst), screen);
                Stage script(maskedBar(expected.content, true, hiddenFirst), screen);
                bool hidden = hiddenFirst;
                for (const auto& step : kSteps) {
                    if (step.toggles) hidden = !hidden;
                    const std::string where = std::string(expected.name) + (hiddenFirst ? ", hidden first, " : ", ") +
                                              step.name + (hidden ? " (hidden)" : " (shown)") + ", screen x" +
                                              std::to_string(factor);
                    for (Stage* stage : {&layer, &script}) {
                        stage->run(step.toggles ? ActionBuilder{mask.set("_visible", !hidden)} : step.change);
                        // The second frame draws only what changed, as any later one does.
                        for (int frame = 0; frame < 2; ++frame) stage->frame();
                        const Row row = {stage->colorAt(10 * factor, 10 * factor),
                                         stage->colorAt(40 * factor, 10 * factor),
                                         stage->colorAt(90 * factor, 10 * factor)};
                        const char* form = stage == &layer ? " on a layer" : " by a script";
                        EXPECT_EQ(row, hidden ? kAll : step.drawn ? expected.drawn : expected.before) << where << form;
                        EXPECT_EQ(stalePixels(*stage), 0) << where << form;
                    }
                    EXPECT_EQ(countDifferentPixels(layer.image(), script.image()), 0) << where;
                    if (const char* folder = std::getenv("QUILLBY_FRAMES")) {
                        const std::string name = std::string(folder) + "/mask-" + std::to_string(&expected - kCases) +
                                                 "x" + std::to_string(factor) + (hiddenFirst ? "h" : "s") + "-" +
                                                 std::to_string(&step - kSteps);
                        layer.writePng(name + "-layer.png");
                        script.writePng(name + "-script.png");
                    }
                }
            }
        }
    }
}

TEST(Masks, MadeEmptyByAScriptHideAllUntilItDrawsIntoThem) {
    MovieBuilder movie;
    movie.place(2, movie.sprite(movie.box(kRed, 100, 20)), {.name = "content"});
    movie.script(ActionBuilder{var("_root").call("createEmptyMovieClip", {"mask", 1}),
                               var("content").call("setMask", {var("mask")})});
    Stage stage(movie);
    const auto row = [&stage] {
        stage.frame();
        EXPECT_EQ(stalePixels(stage), 0);
        return std::vector{stage.colorAt(10, 10), stage.colorAt(40, 10), stage.colorAt(90, 10)};
    };
    EXPECT_EQ(row(), (std::vector<uint32_t>{0, 0, 0}));
    const Expr mask = var("mask");
    stage.run({mask.call("beginFill", {0, 100}), mask.call("moveTo", {20, 0}), mask.call("lineTo", {60, 0}),
               mask.call("lineTo", {60, 20}), mask.call("lineTo", {20, 20}), mask.call("endFill")});
    EXPECT_EQ(row(), (std::vector<uint32_t>{0, kRed, 0}));
    stage.run(mask.call("clear"));
    EXPECT_EQ(row(), (std::vector<uint32_t>{0, 0, 0}));
}

TEST(Masks, OfAScriptCoverOneClipOnlyAndMayFormACycle) {
    MovieBuilder movie;
    const Id square = movie.sprite(movie.box(kRed, 20, 20));
    Timeline holder;
    holder.place(1, square, {.name = "mask", .matrix = at(10, 0)}).place(2, square, {.name = "masked"});
    holder.place(3, square, {.name = "apart", .matrix = at(60, 60)});
    movie.place(1, movie.sprite(holder), {.name = "holder"});
    Stage stage(movie);
    stage.frame();
    const Expr mask = var("holder")["mask"];
    const Expr masked = var("holder")["masked"];

    stage.run(masked.call("setMask", {mask}));
    stage.frame();
    EXPECT_EQ((std::vector{stage.colorAt(5, 5), stage.colorAt(15, 5), stage.colorAt(25, 5), stage.colorAt(70, 70)}),
              (std::vector<uint32_t>{0, kRed, 0, kRed}));
    EXPECT_EQ(stage.textOf(var("holder").call("hitTest", {70, 70})), "true");

    stage.run({mask.call("setMask", {masked}), var("holder").call("setMask", {mask}), mask.call("setMask", {mask})});
    stage.frame();
    EXPECT_EQ(stalePixels(stage), 0);
}

TEST(Masks, MayBeDrawnByAScript) {
    Stage stage(boxMovie());
    stage.frame();
    stage.run({var("_root").call("createEmptyMovieClip", {"kite", 1}), drawKite(var("kite")),
               var("box").call("setMask", {var("kite")})});
    stage.frame();
    EXPECT_EQ((std::vector{stage.colorAt(1, 1), stage.colorAt(5, 5), stage.colorAt(20, 20)}),
              (std::vector<uint32_t>{0, kRed, 0}));
}

TEST(BitmapCache, ShowsWhatTheUncachedClipShows) {
    const Expr box = var("box");
    const ActionBuilder changes[] = {
        {},
        box.set("_x", 47),
        box["dot"].set("_y", -9),
        box.set("_xscale", 200),
        box["dot"].set("_x", 6),
        box["dot"].set("_rotation", 30),
        box.set("_alpha", 50),
        box["dot"].set("_visible", false),
        box.set("_rotation", 30),
    };
    Stage plain(boxMovie());
    Stage cached(boxMovie());
    plain.frame();
    cached.frame();
    cached.run({box.set("cacheAsBitmap", true), box["dot"].set("cacheAsBitmap", true)});
    for (const ActionBuilder& change : changes) {
        for (Stage* stage : {&plain, &cached}) {
            stage->run(change);
            stage->frame();
        }
        EXPECT_TRUE(cached.clip("box")->bitmapCache->image && cached.clip("box.dot")->bitmapCache->image);
        EXPECT_EQ(countDifferentPixels(plain.image(), cached.image(), 3), 0) << &change - changes;
    }
}

TEST(BitmapCache, ShowsEveryKindOfContentInItsPlace) {
    Stage plain(everythingMovie());
    Stage cached(everythingMovie());
    for (Stage* stage : {&plain, &cached}) {
        stage->frame();
        stage->run({var("field").set("_x", 60), var("_root").set("_x", 7)});
    }
    cached.run({var("_root").set("cacheAsBitmap", true), var("field").set("cacheAsBitmap", true),
                var("layers").set("cacheAsBitmap", true), var("morph").set("cacheAsBitmap", true)});
    for (int frame = 0; frame < 8; ++frame) {
        plain.frame();
        cached.frame();
        EXPECT_EQ(countDifferentPixels(plain.image(), cached.image(), 4), 0) << "frame " << frame;
    }
}

TEST(BitmapCache, KeepsItsImageWhileTheClipOnlyMoves) {
    Stage stage(boxMovie());
    stage.frame();
    stage.run(var("box").set("cacheAsBitmap", true));
    stage.frame();
    ddImage_clear(stage.clip("box")->bitmapCache->image.get(), kGreen);

    stage.run(var("box").set("_x", 60));
    stage.frame();
    EXPECT_EQ(stage.colorAt(58, 8), kGreen);
    EXPECT_EQ(stage.drawnRects().size(), 2u);

    stage.run(var("box")["dot"].set("_x", 3));
    stage.frame();
    EXPECT_EQ(stage.colorAt(58, 8), kRed);
}

TEST(BitmapCache, WithAMatrixRendersAClipOfOneFrameOnceAndMapsIt) {
    Stage stage(boxMovie());
    stage.frame();
    stage.run(var("box").set("cacheAsBitmapMatrix", true));
    stage.frame();
    stage.run({var("box").set("_xscale", 300), var("box").set("_x", 40), var("box")["dot"].set("_y", 8)});
    stage.frame();
    EXPECT_EQ(stage.clip("box")->bitmapCache->image->width, 20);
    EXPECT_EQ((std::vector{stage.colorAt(23, 12), stage.colorAt(27, 12), stage.colorAt(46, 12), stage.colorAt(83, 12)}),
              (std::vector<uint32_t>{0, kRed, kBlue, kRed}));
    EXPECT_EQ(stalePixels(stage), 0);
}

TEST(BitmapCache, DrawsContentThatIsTooLargeForAnImageUncached) {
    Stage stage(boxMovie());
    stage.frame();
    stage.run({var("box").set("cacheAsBitmap", true), var("box").set("_xscale", 1e5), var("box").set("_yscale", 1e5)});
    stage.frame();
    EXPECT_FALSE(stage.clip("box")->bitmapCache->image);
    EXPECT_EQ(stage.colorAt(5, 5), kRed);
    EXPECT_EQ(stage.colorAt(90, 90), kBlue);
    EXPECT_FALSE(stage.frame());
}

}  // namespace
