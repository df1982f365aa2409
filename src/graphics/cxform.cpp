/*
 * Builds, joins and applies colour transforms in integer arithmetic. Composition makes one
 * transform out of a parent's and a child's, and either apply function then puts it on a colour.
 * Both treat alpha as a channel like the rest; the premultiplied one also takes the old alpha out
 * of the colour channels and puts the new one in.
 */
#include "graphics/cxform.h"

#include <algorithm>

namespace {

int scaled(int mult, int value) { return (mult * value) >> 8; }
uint32_t clampChannel(int value) { return std::clamp(value, 0, 255); }
uint32_t transformChannel(int mult, int add, int value) { return clampChannel(add + scaled(mult, value)); }

}  // namespace

std::unique_ptr<_ddCXform> dd_makepCXform(int rMult, int gMult, int bMult, int aMult, int rAdd, int gAdd, int bAdd,
                                          int aAdd) {
    return std::make_unique<_ddCXform>(dd_makeCXform(rMult, gMult, bMult, aMult, rAdd, gAdd, bAdd, aAdd));
}

_ddCXform ddCXform_compose(const _ddCXform& outer, const _ddCXform& inner) {
    if (outer == ddEmptyCXform) return inner;
    if (inner == ddEmptyCXform) return outer;
    // The outer multiplier also scales what the inner transform adds: an outer mult of 128 and add
    // of 10 turn an inner add of 100 into 10 + 50 = 60.
    return dd_makeCXform(scaled(outer.rMult, inner.rMult), scaled(outer.gMult, inner.gMult),
                         scaled(outer.bMult, inner.bMult), scaled(outer.aMult, inner.aMult),
                         outer.rAdd + scaled(outer.rMult, inner.rAdd), outer.gAdd + scaled(outer.gMult, inner.gAdd),
                         outer.bAdd + scaled(outer.bMult, inner.bAdd), outer.aAdd + scaled(outer.aMult, inner.aAdd));
}

uint32_t ddCXform_apply(const _ddCXform& cx, uint32_t color) {
    if (cx == ddEmptyCXform) return color;
    return makeColor(
        transformChannel(cx.aMult, cx.aAdd, alphaOf(color)), transformChannel(cx.rMult, cx.rAdd, redOf(color)),
        transformChannel(cx.gMult, cx.gAdd, greenOf(color)), transformChannel(cx.bMult, cx.bAdd, blueOf(color)));
}

uint32_t ddCXform_applyPremultiplied(const _ddCXform& cx, uint32_t color) {
    if (cx == ddEmptyCXform) return color;
    const int oldAlpha = alphaOf(color);
    const uint32_t alpha = transformChannel(cx.aMult, cx.aAdd, oldAlpha);
    // Leaving here also keeps the division below from dividing by zero.
    if (oldAlpha == 0 || alpha == 0) return 0;

    // With value 64, old alpha 128, mult 256 and add 0, plain is 256 * 64 / 128 = 128; a new alpha
    // of 128 then gives 128 * 128 >> 8 = 64 again.
    const auto channel = [&](int mult, int add, int value) {
        // Dividing by the old alpha undoes the premultiplication and the multiplier's scale at once.
        const uint32_t plain =
            oldAlpha < 255 ? clampChannel(add + mult * value / oldAlpha) : transformChannel(mult, add, value);
        // An opaque result skips the scaling, since 255 * 255 >> 8 would darken white to 254.
        return alpha < 255 ? alpha * plain >> 8 : plain;
    };
    return makeColor(alpha, channel(cx.rMult, cx.rAdd, redOf(color)), channel(cx.gMult, cx.gAdd, greenOf(color)),
                     channel(cx.bMult, cx.bAdd, blueOf(color)));
}
