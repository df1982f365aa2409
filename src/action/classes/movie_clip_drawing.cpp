// The MovieClip members that draw into a clip or take a picture of it.
#include <array>
#include <optional>
#include <string>

#include "action/classes/array_class.h"
#include "action/classes/movie_clip_members.h"
#include "action/script_turn.h"
#include "foundation/file_system.h"
#include "foundation/movie_path.h"
#include "graphics/color.h"
#include "player/display/bitmap_cache.h"
#include "player/display/draw_clip.h"
#include "player/display/dynamic_shape.h"
#include "player/player.h"

namespace {

constexpr int kOpaque = 255;
/// As many stops as a gradient in a movie file can have.
constexpr int kMaxGradientStops = 255;
/// An image that is shown at no more than this share of its area is worth replacing by a smaller one.
constexpr float kShrinkableArea = 0.8F;
/// What a picture costs a turn.
constexpr int kPixelsPerStep = 4;

int alphaOfPercent(int percent) { return wrappingMultiply(percent, kOpaque) / 100; }

int alphaAt(const NativeArgs& args, int index) {
    return index < args.count() ? alphaOfPercent(args.intAt(index)) : kOpaque;
}

/// A hit test in the same frame sees the drawing as it is about to be.
ddDynamicShape* existingDrawing(_ddActionObject* self) {
    _ddDrawClip* clip = displayClipOf(self);
    if (!clip || !clip->drawing) return nullptr;
    ddDrawClip_forgetExtent(clip);
    return clip->drawing.get();
}

ddDynamicShape* drawingOf(_ddActionObject* self) {
    _ddDrawClip* clip = displayClipOf(self);
    if (clip && !clip->drawing) clip->drawing = dd_newDynamicShape();
    return existingDrawing(self);
}

/// Null unless all three are arrays of one length.
GradientPtr ddActionObject_makeGradient(const ddActionArray* colors, const ddActionArray* alphas,
                                        const ddActionArray* ratios) {
    if (!colors || !alphas || !ratios) return nullptr;
    const int count = colors->count();
    if (alphas->count() != count || ratios->count() != count) return nullptr;
    if (count > kMaxGradientStops || !ScriptTurn::charge(count)) return nullptr;

    GradientPtr gradient = dd_newGradient();
    ddGradient_AllocGradEntry(gradient.get(), count);
    for (int i = 0; i < count; ++i) {
        const auto intIn = [i](const ddActionArray* array) { return ddActionValue_getIntValue(array->elements[i]); };
        const uint32_t color = withAlpha(intIn(colors), static_cast<uint8_t>(alphaOfPercent(intIn(alphas))));
        ddGradient_add(gradient.get(), color, static_cast<uint8_t>(intIn(ratios)));
    }
    return gradient;
}

/// The matrix of a gradient, whose terms give the size of its square in pixels. The identity when one is missing.
_ddMatrix ddActionObject_getMatrix(_ddActionContext* context, _ddActionObject* object) {
    constexpr std::array kKeys = {"a", "b", "d", "e", "g", "h"};
    std::array<int32_t, kKeys.size()> terms{};
    for (size_t i = 0; i < kKeys.size(); ++i) {
        const _ddActionValue term = ddActionObject_getProperty(context, object, kKeys[i]);
        if (term.isUndefined()) return ddIdentityMatrix;
        terms[i] = ddActionValue_getIntValue(term);
    }
    const auto factor = [](int32_t pixels) {
        return doubleToFixed(static_cast<float>(pixels) * kTwipsPerPixel / (2 * kGradientRadiusTwips));
    };
    const auto [a, b, d, e, g, h] = terms;
    return dd_makeMatrix(factor(a), factor(b), factor(d), factor(e), pixelsToFixed(g), pixelsToFixed(h));
}

_ddActionValue ddActionMovieClip_lineStyle(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    if (ddDynamicShape* drawing = args.count() > 0 ? drawingOf(self) : nullptr) {
        ddDynamicShape_lineStyle(drawing, args.intAt(0), args.intAt(1), alphaAt(args, 2));
    }
    return ddNullValue;
}

template <auto draw>
_ddActionValue penMember(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 2);
    if (ddDynamicShape* drawing = args.count() == 2 ? drawingOf(self) : nullptr) {
        draw(drawing, args.intAt(0), args.intAt(1));
    }
    return ddNullValue;
}

_ddActionValue ddActionMovieClip_curveTo(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 4);
    if (ddDynamicShape* drawing = args.count() == 4 ? existingDrawing(self) : nullptr) {
        ddDynamicShape_curveTo(drawing, args.intAt(0), args.intAt(1), args.intAt(2), args.intAt(3));
    }
    return ddNullValue;
}

_ddActionValue ddActionMovieClip_beginFill(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    if (ddDynamicShape* drawing = args.count() > 0 ? drawingOf(self) : nullptr) {
        ddDynamicShape_beginFill(drawing, args.intAt(0), alphaAt(args, 1));
    }
    return ddNullValue;
}

_ddActionValue ddActionMovieClip_beginGradientFill(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    if (args.count() != 5) return ddNullValue;
    const ScriptText type = args.textAt(0);
    const bool linear = type.view() == "linear";
    if (!linear && type.view() != "radial") return ddNullValue;

    GradientPtr gradient = ddActionObject_makeGradient(
        instanceOf<ddActionArray>(args[1]), instanceOf<ddActionArray>(args[2]), instanceOf<ddActionArray>(args[3]));
    const _ddMatrix matrix = ddActionObject_getMatrix(context, heldObject(args[4]));
    if (ddDynamicShape* drawing = gradient && matrix != ddIdentityMatrix ? drawingOf(self) : nullptr) {
        const auto begin = linear ? ddDynamicShape_beginLinearGradientFill : ddDynamicShape_beginRadialGradientFill;
        begin(drawing, std::move(gradient), matrix);
    }
    return ddNullValue;
}

/// These do nothing when a script gives them arguments.
template <auto finish>
_ddActionValue finishMember(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    if (ddDynamicShape* drawing = args.count() == 0 ? existingDrawing(self) : nullptr) finish(drawing);
    return ddNullValue;
}

/// Writes a picture of the screen's size in which the clip alone stands where it does on the stage, into a regular file
/// only.
void savePicture(_ddDrawClip* clip, const std::string& path) {
    _ddPlayer* player = clip->player;
    if (!ScriptTurn::charge(clampToInt32(int64_t{player->screenWidth} * player->screenHeight / kPixelsPerStep))) return;
    const _ddMatrix& global = clip->globalMatrix;
    const _ddRect area = ddRect_displace(dd_makePixelRect(0, 0, player->screenWidth, player->screenHeight),
                                         clampCoordinate(-int64_t{global.tx}), clampCoordinate(-int64_t{global.ty}));
    const BitmapCachePtr cache = dd_newBitmapCache(player);
    ddBitmapCache_reDrawCache(cache.get(), global, clip->cxform, clip, &area);
    if (!cache->image) return;
    // The encoder opens a file by its name, so it gets the name of the one that was checked: a pipe or a device put in
    // that file's place meanwhile cannot make it wait.
    const FilePtr file = openRegularFileForWriting(path.c_str());
    if (file) ddBitmapCache_createPNGByCache(cache.get(), nameOfOpenFile(file.get()).c_str());
}

_ddActionValue ddActionMovieClip_saveBitmap(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    const ScriptText path = args.textAt(0);
    _ddDrawClip* clip = displayClipOf(self);
    if (const std::optional<std::string> file = clip ? pathOfMovieFile(path) : std::nullopt) savePicture(clip, *file);
    return dd_newActionValue_int(0);
}

_ddActionValue ddActionMovieClip_resetCurrentBitmapSize(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    _ddDrawClip* clip = displayClipOf(self);
    if (!clip) return ddUndefValue;
    const _ddMatrix global = clip->globalMatrix;
    if (fixedToFloat(global.a) * fixedToFloat(global.d) > kShrinkableArea) return ddUndefValue;
    ddBitmapCache_changeExternBitmapMemory(dd_newBitmapCache(clip->player).get(), clip->object.get(), global);
    return ddUndefValue;
}

constexpr NativeMethod kMethods[] = {
    {"lineStyle", ddActionMovieClip_lineStyle, kAnyArgumentCount},
    {"moveTo", penMember<ddDynamicShape_moveTo>, 2},
    {"lineTo", penMember<ddDynamicShape_lineTo>, 2},
    {"curveTo", ddActionMovieClip_curveTo, 4},
    {"beginFill", ddActionMovieClip_beginFill, kAnyArgumentCount},
    {"beginGradientFill", ddActionMovieClip_beginGradientFill, kAnyArgumentCount},
    {"endFill", finishMember<ddDynamicShape_endFill>, 0},
    {"clear", finishMember<ddDynamicShape_clear>, 0},
    {"saveBitmap", ddActionMovieClip_saveBitmap, 1},
    {"resetCurrentBitmapSize", ddActionMovieClip_resetCurrentBitmapSize, 0},
};

}  // namespace

std::span<const NativeMethod> movieClipDrawingMethods() { return kMethods; }
