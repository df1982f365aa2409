/*
 * Lets scripts read and change the colour of a movie clip through its transform, which holds a
 * multiplier and an addition for each channel. A Color object keeps nothing but its target; each
 * method finds the display clip again through coloredClip, so a change made elsewhere shows at
 * once and a clip that has left the stage is noticed. Two tables tie the script's keys to the
 * fields of the transform, and getTransform and setTransform both walk them, so the two agree on
 * names.
 */
#include "action/classes/color_class.h"

#include "action/classes/movie_clip_class.h"
#include "action/context.h"
#include "action/function.h"
#include "action/native_args.h"
#include "graphics/color.h"
#include "player/display/draw_clip.h"

_ddActionClass* ddActionColorClass = nullptr;

namespace {

/// The multiplier that leaves a channel as it is.
constexpr int kUnitMultiplier = 256;

// Holds the script object of the clip, not the display clip. The reference keeps that object alive
// even after its clip has left the stage.
struct ddActionColor final : _ddActionObject {
    static constexpr ObjectKind kKind = ObjectKind::Color;
    explicit ddActionColor(_ddActionMovieClip* target) : _ddActionObject(kKind, ddActionColorClass), target(target) {}

    // Reports the strong reference below. A further Ref field would have to be listed here as
    // well. The target is null once the destroy hook has run.
    void listHeldObjects(std::vector<_ddActionObject*>& held) const override {
        if (target) held.push_back(target.get());
    }

    Ref<_ddActionMovieClip> target;
};

// Pairs a script key with a pointer to the member it stands for, so one loop can serve all four
// channels.
struct Term {
    const char* key;
    int16_t _ddCXform::*field;
};

// Multipliers travel as percentages, additions as plain numbers.
constexpr Term kMultipliers[] = {
    {"aa", &_ddCXform::aMult}, {"ra", &_ddCXform::rMult}, {"ga", &_ddCXform::gMult}, {"ba", &_ddCXform::bMult}};
constexpr Term kAdditions[] = {
    {"ab", &_ddCXform::aAdd}, {"rb", &_ddCXform::rAdd}, {"gb", &_ddCXform::gAdd}, {"bb", &_ddCXform::bAdd}};

/// Null for another `this`, and for a Color whose clip has left the stage.
_ddDrawClip* coloredClip(_ddActionObject* self) {
    const auto* color = instanceOf<ddActionColor>(self);
    return color ? displayClipOf(color->target.get()) : nullptr;
}

// Used where coloredClip gave nothing, to tell the two reasons apart: a Color without a clip
// answers null, any other `this` answers undefined.
_ddActionValue nullForAColor(_ddActionObject* self) {
    return instanceOf<ddActionColor>(self) ? ddNullValue : ddUndefValue;
}

void dd_destroyActionColor(_ddActionObject* object) {
    if (auto* color = instanceOf<ddActionColor>(object)) color->target = nullptr;
}

_ddActionValue Color_constructor(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    // A string is taken as the name of a property of the current scope: "ball" stands for whatever
    // the scope holds under that name.
    const _ddActionValue target =
        args[0].isString() ? ddActionObject_getProperty(context, context->scope.get(), args[0].asText()) : args[0];
    auto* clip = instanceOf<_ddActionMovieClip>(target);
    // Anything but a movie clip makes the constructor answer null and no Color is created.
    return clip ? dd_newActionValue_object(makeRef<ddActionColor>(clip)) : ddNullValue;
}

_ddActionValue Color_getRGB(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    const _ddDrawClip* clip = coloredClip(self);
    if (!clip) return ddUndefValue;
    const _ddCXform& transform = clip->cxform;
    // Only the additions are read, which gives back what setRGB stored: 255, 128 and 0 pack into
    // 0xFF8000. The multipliers play no part.
    return dd_newActionValue_int(transform.rAdd << 16 | transform.gAdd << 8 | transform.bAdd);
}

_ddActionValue Color_setRGB(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    if (_ddDrawClip* clip = coloredClip(self)) {
        const auto rgb = static_cast<uint32_t>(args.intAt(0));
        ddDrawClip_setFollowing(clip, false);
        // Zero multipliers wipe out the clip's own colours and the additions put the given one in
        // their place, so the whole clip turns one flat colour. Alpha gets the unit multiplier and
        // no addition, which also undoes an earlier alpha change made through the transform.
        ddDrawable_setCXform(clip, dd_makeCXform(0, 0, 0, kUnitMultiplier, redOf(rgb), greenOf(rgb), blueOf(rgb), 0),
                             false);
    }
    return nullForAColor(self);
}

_ddActionValue Color_getTransform(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    const _ddDrawClip* clip = coloredClip(self);
    if (!clip) return ddUndefValue;
    auto terms = dd_newActionObject();
    for (const auto& [key, field] : kMultipliers) {
        // Multiplying before dividing keeps the fraction: 128 * 100 / 256 is 50. Both directions
        // cut off decimals, so a value can come back lower: 33 percent is stored as 84 and reads
        // as 32.
        ddActionObject_setProperty2(terms.get(), key,
                                    dd_newActionValue_int(clip->cxform.*field * 100 / kUnitMultiplier));
    }
    for (const auto& [key, field] : kAdditions) {
        ddActionObject_setProperty2(terms.get(), key, dd_newActionValue_int(clip->cxform.*field));
    }
    return dd_newActionValue_object(std::move(terms));
}

_ddActionValue Color_setTransform(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    _ddDrawClip* clip = coloredClip(self);
    const _ddActionObject* terms = heldObject(args[0]);
    if (!clip || !terms) return nullForAColor(self);

    // Changes are collected in a copy and applied in one call at the end.
    _ddCXform transform = clip->cxform;
    for (const auto& [key, field] : kMultipliers) {
        // Looks straight into the object's own properties, so inherited ones are not considered. A
        // key that is missing leaves its multiplier as it was.
        const _ddActionValue percent = ddActionHash_findValue(&terms->properties, key);
        if (percent.isUndefined()) continue;
        // The product is formed in 64 bits because it can exceed an int: 20000000 * 256 does. 50
        // percent becomes 128.
        transform.*field = static_cast<int16_t>(int64_t{ddActionValue_getIntValue(percent)} * kUnitMultiplier / 100);
    }
    // Movies rely on the additions piling up from call to call.
    for (const auto& [key, field] : kAdditions) {
        // With "rb" at 20, two calls raise a red addition of 0 to 40. To replace an addition, a
        // script has to pass the difference.
        const int addition = ddActionValue_getIntValue(ddActionHash_findValue(&terms->properties, key));
        transform.*field = static_cast<int16_t>(wrappingAdd(transform.*field, addition));
    }
    ddDrawable_setCXform(clip, transform, false);
    return ddNullValue;
}

constexpr NativeMethod kMethods[] = {
    {"getRGB", Color_getRGB, 0},
    {"setRGB", Color_setRGB, 1},
    {"getTransform", Color_getTransform, 0},
    {"setTransform", Color_setTransform, 1},
};

}  // namespace

Ref<_ddActionFunction> dd_initColorClass() {
    return declareClass(ddActionColorClass, {.constructor = Color_constructor,
                                             .declaredCount = 1,
                                             .hooks = {.destroy = dd_destroyActionColor},
                                             .methods = kMethods});
}
