// Colour transforms: each channel becomes add + channel x mult / 256, clamped to 0..255.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/color.h"

/// The identity unless given its terms.
struct _ddCXform {
    static constexpr int16_t kOne = 256;

    int16_t rMult = kOne;
    int16_t gMult = kOne;
    int16_t bMult = kOne;
    int16_t aMult = kOne;
    int16_t rAdd = 0;
    int16_t gAdd = 0;
    int16_t bAdd = 0;
    int16_t aAdd = 0;

    constexpr bool operator==(const _ddCXform&) const = default;
};

/// The identity, under both of its names.
inline constexpr _ddCXform ddEmptyCXform;
inline constexpr _ddCXform ddConstrast;

/// Each term is cut to 16 bits.
constexpr _ddCXform dd_makeCXform(int rMult, int gMult, int bMult, int aMult, int rAdd, int gAdd, int bAdd, int aAdd) {
    const auto cut = [](int term) { return static_cast<int16_t>(term); };
    return {cut(rMult), cut(gMult), cut(bMult), cut(aMult), cut(rAdd), cut(gAdd), cut(bAdd), cut(aAdd)};
}
std::unique_ptr<_ddCXform> dd_makepCXform(int rMult, int gMult, int bMult, int aMult, int rAdd, int gAdd, int bAdd,
                                          int aAdd);

constexpr bool ddCXform_equals(const _ddCXform& cx1, const _ddCXform& cx2) { return cx1 == cx2; }

/// Applies `inner` first: a parent's transform is the outer one.
_ddCXform ddCXform_compose(const _ddCXform& outer, const _ddCXform& inner);

uint32_t ddCXform_apply(const _ddCXform& cx, uint32_t color);

/// The same for a premultiplied 0xAARRGGBB word.
uint32_t ddCXform_applyPremultiplied(const _ddCXform& cx, uint32_t color);
